/*
 * An on-screen number keypad dialog that builds 16 keys: ten digits, the decimal separator, minus,
 * C, CE, OK and Cancel. Each editing key goes through press() into the NumPad model pad_, and the
 * window title shows pad_'s text after every key. OpenAt resets the model, sizes and places the
 * keys, and runs the dialog modally. showEvent then moves the shown window so it stays on one
 * screen. applyLayout finds keys only by the object names given in the constructor, so those names
 * and its grid must match.
 */
#include "gui/app/NumPadForm.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace tresmont {

// With CustomizeWindowHint set, only the listed window hints apply. The separator character goes
// both to pad_ and to the caption of the "Buttonp" key.
TNumPadForm::TNumPadForm(QWidget* parent, char decimalSeparator)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint),
      pad_(decimalSeparator) {
  setObjectName("NumPadForm");
  // The digit keys are named "Button0" to "Button9", which are the names applyLayout's grid looks
  // up. Each lambda captures its own d by value, so every key sends its own digit.
  for (char d = '0'; d <= '9'; ++d) {
    const QString name = QString("Button%1").arg(d);
    // The temporary byte array lives until the end of this statement, long enough for
    // setObjectName to copy the name.
    connect(button(name.toLatin1().constData(), QString(QChar(d))), &QPushButton::clicked, this,
            [this, d] { press(NumPadKey::Digit, d); });
  }
  connect(button("Buttonp", QString(QChar(decimalSeparator))), &QPushButton::clicked, this,
          [this] { press(NumPadKey::Separator); });
  connect(button("ButtonMinus", "-"), &QPushButton::clicked, this, [this] { press(NumPadKey::Minus); });
  connect(button("ButtonC", "C"), &QPushButton::clicked, this, [this] { press(NumPadKey::Clear); });
  connect(button("ButtonCE", "CE"), &QPushButton::clicked, this, [this] { press(NumPadKey::ClearEntry); });
  // OK makes exec() return QDialog::Accepted; Cancel returns Rejected.
  connect(button("ButtonOK", "OK"), &QPushButton::clicked, this, &QDialog::accept);
  // Esc presses Cancel (QDialog's own reject).
  connect(button("ButtonCancel", "Cancel"), &QPushButton::clicked, this, &QDialog::reject);
}

// Keys belong to the dialog but sit in no layout; applyLayout sets their geometry. They never take
// focus and never become the default, so a tap leaves focus where it was and Enter is not tied to
// the last key pressed.
QPushButton* TNumPadForm::button(const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(name);
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// Looks up the two command keys by the object names the constructor gave them.
void TNumPadForm::setCommandCaptions(const QString& ok, const QString& cancel) {
  findChild<QPushButton*>("ButtonOK")->setText(ok);
  findChild<QPushButton*>("ButtonCancel")->setText(cancel);
}

// Non-digit keys pass digit 0. The title is refreshed after every key, so it always matches pad_'s
// current text.
void TNumPadForm::press(NumPadKey key, char digit) {
  pad_.Press(key, digit);
  setWindowTitle(text());
}

// bigSize is read here on each call, so a change takes effect at the next OpenAt. Column 3 holds
// the command keys (C, CE, Cancel, OK), which get commandWidth and their own font size; the other
// keys are square.
void TNumPadForm::applyLayout() {
  const NumPadLayout l = NumPadLayoutFor(bigSize);
  setFixedSize(l.clientWidth, l.clientHeight);
  // Rows 7 8 9 C / 4 5 6 CE / 1 2 3 Cancel / 0 - , OK.
  const char* grid[4][4] = {{"Button7", "Button8", "Button9", "ButtonC"},
                            {"Button4", "Button5", "Button6", "ButtonCE"},
                            {"Button1", "Button2", "Button3", "ButtonCancel"},
                            {"Button0", "ButtonMinus", "Buttonp", "ButtonOK"}};
  QFont font = this->font();
  font.setPixelSize(l.fontPixels);
  // The dialog font is set first, then each key gets either this font or the command font.
  setFont(font);
  QFont commandFont = font;
  commandFont.setPixelSize(l.commandFontPixels);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      auto* b = findChild<QPushButton*>(grid[r][c]);
      // Only the last column counts as a command column, e.g. grid[2][3] is "ButtonCancel".
      const bool command = c == 3;
      b->setGeometry(l.columns[c], l.rows[r], command ? l.commandWidth : l.buttonSize, l.buttonSize);
      b->setFont(command ? commandFont : font);
    }
}

// The order matters. fieldTopLeft_ must be stored before exec() so showEvent can read it. The
// model and title are cleared so no earlier number shows. applyLayout fixes the size before
// showEvent uses width() and height(). exec() blocks until OK, Cancel or Esc.
int TNumPadForm::OpenAt(const QPoint& fieldTopLeft) {
  fieldTopLeft_ = fieldTopLeft;
  pad_.Clear();
  setWindowTitle(QString());
  applyLayout();
  move(fieldTopLeft);
  return exec();
}

// The screen is chosen by the field's corner, not the window's, and availableGeometry leaves out
// areas such as taskbars. PlaceNumPad returns the corrected top-left corner for the current width
// and height.
void TNumPadForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Keep the whole keypad on the screen it opens on.
  QScreen* screen = QGuiApplication::screenAt(fieldTopLeft_);
  if (!screen) screen = QGuiApplication::primaryScreen();
  // With no screen at all, the window stays where OpenAt moved it.
  if (!screen) return;
  const QRect s = screen->availableGeometry();
  const ScreenRect r = PlaceNumPad(fieldTopLeft_.x(), fieldTopLeft_.y(), width(), height(),
                                   {s.x(), s.y(), s.width(), s.height()});
  move(r.left, r.top);
}

}  // namespace tresmont
