/*
 * Builds and runs the program's frameless modal message window, and offers four message functions
 * built on it or on QMessageBox. The constructor lays out a header row, five wrapped text lines
 * and a panel of three clickable picture buttons. Callers then fill the public fields, and
 * showEvent copies them into the widgets, places the buttons through PlaceMessageButtons and
 * composes the background. A button click or Escape goes through press, which maps it to a
 * ModalResult and ends the dialog. execMessage keeps a count of open windows so that IsShowing can
 * tell the keyboard rules to stay quiet.
 */
#include "gui/app/Komunikat.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tresmont {

namespace {
// Not atomic; it counts nested windows too, for example 2 while a message is open over another
// message, then back to 1.
int g_showing = 0;  // message windows currently on screen (one thread)

constexpr int kButtonWidth = 152;
constexpr int kButtonHeight = 53;
constexpr int kPanelWidth = 464;

// Falls back to the built-in English text when there is no text table or its language did not
// load.
QString Txt(const tInterfejs* texts, const char* section, const char* key, const char* fallback) {
  if (!texts || !texts->langOk) return fallback;
  return QString::fromStdString(texts->dajTxt(section, key));
}

QString IconPath(const std::filesystem::path& programDir, const char* file) {
  return QString::fromStdString((programDir / "Icons" / file).string());
}

// A click anywhere on the picture button is a click on the button.
class ClickFilter : public QObject {
 public:
  ClickFilter(QObject* parent, std::function<void()> onClick)
      : QObject(parent), onClick_(std::move(onClick)) {}
  // Acts on the left button's release and consumes it, so the child under the cursor does not
  // handle it; presses and other buttons pass on.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
      onClick_();
      return true;
    }
    return false;
  }

 private:
  std::function<void()> onClick_;
};
}  // namespace

TfKomunikat::TfKomunikat(const tInterfejs* texts, std::filesystem::path programDir, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint),
      texts_(texts),
      programDir_(std::move(programDir)) {
  setObjectName("TfKomunikat");
  setModal(true);
  // Arabic texts flip the whole layout from right to left.
  if (texts && texts->arabski) setLayoutDirection(Qt::RightToLeft);
  QFont font("Arial", 16);

  auto* pGlowny = new QFrame(this);
  pGlowny->setObjectName("pGlowny");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(15, 15, 15, 15);
  outer->addWidget(pGlowny);
  auto* column = new QVBoxLayout(pGlowny);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);

  auto* pNaglowek = new QFrame(pGlowny);
  pNaglowek->setObjectName("pNaglowek");
  pNaglowek->setFixedSize(470, 35);
  auto* headRow = new QHBoxLayout(pNaglowek);
  headRow->setContentsMargins(0, 0, 0, 0);
  auto* iIkona = new QLabel(pNaglowek);
  iIkona->setObjectName("iIkona");
  iIkona->setFixedSize(32, 32);
  headRow->addWidget(iIkona);
  header_ = new QLabel(pNaglowek);
  header_->setObjectName("lNaglowek");
  QFont bold = font;
  bold.setBold(true);
  header_->setFont(bold);
  header_->setStyleSheet("color: white;");
  header_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  headRow->addWidget(header_, 1);
  column->addWidget(pNaglowek);
  column->addSpacing(10);

  // The five text lines are centred and word-wrapped at most 470 px wide; showEvent decides which
  // of them are shown.
  const char* labelNames[5] = {"Label1", "Label2", "Label3", "Label4", "Label5"};
  for (int i = 0; i < 5; ++i) {
    labels_[i] = new QLabel(pGlowny);
    labels_[i]->setObjectName(labelNames[i]);
    labels_[i]->setFont(font);
    labels_[i]->setWordWrap(true);
    labels_[i]->setAlignment(Qt::AlignCenter);
    labels_[i]->setMaximumWidth(470);
    column->addWidget(labels_[i]);
  }
  column->addSpacing(15);

  buttonPanel_ = new QFrame(pGlowny);
  buttonPanel_->setObjectName("pPrzyciski");
  buttonPanel_->setFixedSize(kPanelWidth, 60);
  column->addWidget(buttonPanel_, 0, Qt::AlignHCenter);
  column->addSpacing(10);

  btnOk_ = makeButton("btnOk", "OK", MessageButton::Ok);
  btnNo_ = makeButton("btnNo", Txt(texts, "Universal", "btnNo", "No"), MessageButton::No);
  btnCancel_ = makeButton("btnCancel", Txt(texts, "Universal", "btnCancel", "Cancel"), MessageButton::Cancel);
  // This is only an initial size: showEvent calls adjustSize, so the final size follows the
  // content.
  resize(500, 277);
}

QFrame* TfKomunikat::makeButton(const char* name, const QString& caption, MessageButton which) {
  auto* b = new QFrame(buttonPanel_);
  b->setObjectName(name);
  // Every button starts at 0,0 with a fixed size; showEvent moves it to its place or hides it.
  b->setGeometry(0, 0, kButtonWidth, kButtonHeight);
  b->setFrameShape(QFrame::StyledPanel);
  b->setStyleSheet("QFrame { background: #e8f2ff; border: 1px solid #3a6ea5; border-radius: 6px; }");
  b->setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(b);
  auto* glyph = new QLabel(b);
  glyph->setFixedSize(32, 32);
  auto* label = new QLabel(caption, b);
  label->setObjectName(QString(name) + "Caption");
  label->setFont(QFont("Arial", 16));
  label->setStyleSheet("border: none; background: transparent;");
  label->setAlignment(Qt::AlignCenter);
  glyph->setStyleSheet("border: none; background: transparent;");
  row->addWidget(glyph);
  row->addWidget(label, 1);
  // A click lands on whichever child is under the cursor, so the same filter goes on the frame and
  // on both labels.
  auto* filter = new ClickFilter(b, [this, which] { press(which); });
  for (QObject* o : {static_cast<QObject*>(b), static_cast<QObject*>(glyph), static_cast<QObject*>(label)})
    o->installEventFilter(filter);
  return b;
}

void TfKomunikat::press(MessageButton which) {
  // Maps the pressed button to a result according to the current button set; done ends exec with
  // that value.
  result_ = ResultOfMessageButton(przyciski, which);
  done(int(result_));
}

ModalResult TfKomunikat::execMessage() {
  // The count is raised only for the duration of exec, so IsShowing is true exactly while this
  // window is modal.
  ++g_showing;
  exec();
  --g_showing;
  return result_;
}

bool TfKomunikat::IsShowing() {
  return g_showing > 0;
}

void TfKomunikat::showEvent(QShowEvent* e) {
  // The public fields are read on every show, so changes made between shows take effect.
  header_->setText(naglowek);
  const QString lines[5] = {linia1, linia2, linia3, linia4, linia5};
  for (int i = 0; i < 5; ++i) {
    labels_[i]->setText(lines[i]);
    labels_[i]->setVisible(i == 0 || !lines[i].isEmpty());
  }
  // The icon is set only when its file exists; otherwise the label keeps whatever it showed
  // before.
  if (auto* icon = findChild<QLabel*>("iIkona");
      icon && QFile::exists(QString::fromStdString(ikona.string())))
    icon->setPixmap(QPixmap(QString::fromStdString(ikona.string())).scaled(32, 32));

  const auto place = PlaceMessageButtons(przyciski, kPanelWidth, kButtonWidth);
  btnOk_->setVisible(place.okVisible);
  btnNo_->setVisible(place.noVisible);
  btnCancel_->setVisible(place.cancelVisible);
  btnOk_->move(place.okLeft, 0);
  btnNo_->move(place.noLeft, 0);
  btnCancel_->move(place.cancelLeft, 0);
  if (auto* caption = btnOk_->findChild<QLabel*>("btnOkCaption"))
    caption->setText(przyciski.yes ? Txt(texts_, "Universal", "btnYes", "Yes") : QString("OK"));

  // Background pictures when installed; a plain panel otherwise.
  const QString head = IconPath(programDir_, "bgMessageHeader.bmp");
  const QString body = IconPath(programDir_, "bgMessageBody.bmp");
  background_ = QPixmap();
  // Sizes the window to its content before composing, so the background is built at the final
  // size.
  adjustSize();
  if (QFile::exists(head) && QFile::exists(body)) {
    QPixmap h(head), b(body);
    background_ = QPixmap(size());
    background_.fill(QColor(135, 206, 235));
    QPainter p(&background_);
    // below is the height under the header picture; it is filled with the bottom part of the body
    // picture. Example: height 277, header 60, body 300 gives below 217 and copies body rows 83 to
    // 299. A shorter body image leaves sky-blue fill underneath.
    const int below = height() - h.height();
    if (below > 0) p.drawPixmap(0, h.height(), b.copy(0, std::max(0, b.height() - below), b.width(), below));
    // The header picture is stretched to the full window width but keeps its own height.
    p.drawPixmap(QRect(0, 0, width(), h.height()), h);
  }
  // Centres the window on its owner; without an owner it stays where Qt puts it.
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  QDialog::showEvent(e);
}

void TfKomunikat::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!background_.isNull()) {
    p.drawPixmap(0, 0, background_);
    return;
  }
  // Drawn when either picture is missing: a sky-blue body under a 60 px dark blue band.
  p.fillRect(rect(), QColor(135, 206, 235));
  p.fillRect(QRect(0, 0, width(), 60), QColor(30, 90, 160));
}

void TfKomunikat::keyPressEvent(QKeyEvent* e) {
  // Escape goes through press like a button, so the result comes from ResultOfMessageButton.
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    press(MessageButton::Escape);
    return;
  }
  QDialog::keyPressEvent(e);
}

void PokazKomunikat(const tInterfejs* texts, const std::filesystem::path& programDir, const QString& text,
                    bool error, const QString& header) {
  TfKomunikat w(texts, programDir);
  // An explicit header wins; otherwise the translated Error or Information word is used.
  w.naglowek = !header.isEmpty() ? header
               : error           ? Txt(texts, "Universal", "blad", "Error")
                                 : Txt(texts, "Universal", "informacja", "Information");
  w.ikona = programDir / "Icons" / (error ? "ikonError_32.bmp" : "ikonInfo_32.bmp");
  w.linia1 = text;
  w.przyciski = MessageButtonSet::Ok();
  w.execMessage();
}

ModalResult PokazPytanie(const tInterfejs* texts, const std::filesystem::path& programDir,
                         const QString& text, MessageButtonSet buttons, const QString& header) {
  TfKomunikat w(texts, programDir);
  w.naglowek = header;
  w.ikona = programDir / "Icons" / "ikonQuestion_32.bmp";
  w.linia1 = text;
  w.przyciski = buttons;
  return w.execMessage();
}

void KomunikatSystemowy(const QString& text, bool error, const QString& caption) {
  // Builds a QMessageBox directly and does not depend on the text table; only the caption falls
  // back to English.
  QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information,
                  !caption.isEmpty() ? caption : (error ? QString("Error") : QString("Information")), text,
                  QMessageBox::Ok);
  if (QApplication::layoutDirection() == Qt::RightToLeft) box.setLayoutDirection(Qt::RightToLeft);
  box.exec();
}

ModalResult PytanieSystemowe(const QString& text, MessageButtonSet buttons) {
  QMessageBox::StandardButtons set;
  if (buttons.yes) set |= QMessageBox::Yes;
  if (buttons.no) set |= QMessageBox::No;
  if (buttons.ok) set |= QMessageBox::Ok;
  if (buttons.cancel) set |= QMessageBox::Cancel;
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, set);
  // Each StandardButton that was offered maps to its ModalResult; any other return value becomes
  // Cancel.
  switch (box.exec()) {
    case QMessageBox::Yes:
      return ModalResult::Yes;
    case QMessageBox::No:
      return ModalResult::No;
    case QMessageBox::Ok:
      return ModalResult::Ok;
    default:
      return ModalResult::Cancel;
  }
}

}  // namespace tresmont
