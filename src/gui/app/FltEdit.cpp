/*
 * A numeric entry field built on QAbstractSpinBox. Parsing, formatting, stepping and key filtering
 * are all delegated to a NumericField rules object, and the widget keeps the line-edit text and
 * the rules' text in step. On editingFinished, commit validates the text, shows the rules' text
 * again, and on refusal shows a tooltip and beeps. valueCommitted is emitted only when the value
 * differs from the last committed one. The numeric pad's accepted text goes through the same
 * commit, and the unit variants pass a rules object that converts between units.
 */
#include "gui/app/FltEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolTip>
#include <QWheelEvent>

#include "gui/app/NumPadForm.h"

namespace tresmont {

NumericFieldTexts NumericFieldTextsFrom(const tInterfejs& t) {
  auto q = [](const std::string& s) { return QString::fromStdString(s); };
  return {q(t.dajTxt("Universal", "msgPustePole")), q(t.dajTxt("Universal", "msgToNieLiczba")),
          q(t.dajTxt("Universal", "msgLiczbaPozaZakresem")), q(t.dajTxt("Universal", "btnOK")),
          q(t.dajTxt("Universal", "btnCancel"))};
}

// findChildren searches recursively, so nested fields get the texts as well.
void ApplyNumericFieldTexts(QWidget* root, const NumericFieldTexts& texts) {
  for (TFltEdit* f : root->findChildren<TFltEdit*>()) f->setTexts(texts);
}

// Any locale whose decimal point is not "," gets '.'.
char LocaleDecimalSeparator() {
  return QLocale().decimalPoint() == "," ? ',' : '.';
}

TFltEdit::TFltEdit(QWidget* parent)
    : TFltEdit(std::make_unique<NumericField>(LocaleDecimalSeparator()), false, parent) {}

TFltEdit::TFltEdit(std::unique_ptr<NumericField> rules, bool older, QWidget* parent)
    : QAbstractSpinBox(parent), rules_(std::move(rules)), older_(older) {
  setKeyboardTracking(false);
  lineEdit()->installEventFilter(this);
  connect(lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& t) { rules_->SetText(t.toStdString()); });
  connect(this, &QAbstractSpinBox::editingFinished, this, &TFltEdit::commit);
  rules_->SetValue(0);
  showText();
}

TFltEdit::~TFltEdit() = default;

// Pulls text set directly on the line edit into the rules before any read.
void TFltEdit::sync() {
  const std::string text = lineEdit()->text().toStdString();
  if (text != rules_->Text()) rules_->SetText(text);
}

double TFltEdit::Value() {
  sync();
  return rules_->Value();
}

std::optional<double> TFltEdit::TypedValue() {
  sync();
  return rules_->TypedValue();
}

void TFltEdit::showText() {
  lineEdit()->setText(QString::fromStdString(rules_->Text()));
}

void TFltEdit::setFormat(const NumericFormat& f) {
  rules_->SetFormat(f);
  // Setting the value again re-formats it under the new format.
  rules_->SetValue(rules_->Value());
  showText();
}

void TFltEdit::setDigit(int digit) {
  rules_->SetDigit(digit);
  rules_->SetValue(rules_->Value());
  showText();
}

void TFltEdit::setValue(double v) {
  rules_->SetValue(v);
  // committed_ is updated here, so values set in code never emit valueCommitted.
  committed_ = rules_->Value();
  showText();
}

void TFltEdit::changed() {
  const double now = rules_->Value();
  if (now == committed_) return;
  committed_ = now;
  emit valueCommitted(now);
}

void TFltEdit::commit() {
  const QString typed = lineEdit()->text();
  rules_->SetText(typed.toStdString());
  const NumberTextError e = rules_->Commit();
  showText();
  if (e == NumberTextError::None) {
    if (!refusal_.isEmpty()) setToolTip(QString());
    refusal_.clear();
  } else {
    // Any error other than empty or too large is reported as not a number; the quoted text is cut
    // to 40 characters.
    const QString why = e == NumberTextError::Empty      ? texts_.empty
                        : e == NumberTextError::TooLarge ? texts_.tooLarge
                                                         : texts_.notANumber;
    refusal_ = typed.isEmpty() ? why : why + ": \"" + typed.left(40) + "\"";
    setToolTip(refusal_);
    QToolTip::showText(mapToGlobal(rect().bottomLeft()), refusal_, this);
    QApplication::beep();
  }
  changed();
}

void TFltEdit::stepBy(int steps) {
  if (isReadOnly()) {
    QApplication::beep();
    return;
  }
  sync();
  // Steps one at a time and stops at the first step the rules refuse.
  for (int i = 0; i < std::abs(steps); ++i)
    if (!rules_->Step(steps > 0 ? 1 : -1)) break;
  if (rules_->lastError() != NumberTextError::None) commit();  // says why, puts the value back
  showText();
  changed();
}

void TFltEdit::keyPressEvent(QKeyEvent* e) {
  // Ignoring the arrow keys lets the parent handle them when they are not used for stepping.
  if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && !arrowKeysStep()) {
    e->ignore();
    return;
  }
  const QString t = e->text();
  if (t.size() == 1 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    const char32_t key = t.at(0).unicode();
    const auto accepted = rules_->FilterKey(key);
    // Enter, Return and Esc always go to the base class, whatever the filter said.
    if (key == '\r' || key == '\n' || key == 27) {
      QAbstractSpinBox::keyPressEvent(e);
      return;
    }
    if (!accepted) {
      QApplication::beep();
      e->accept();
      return;
    }
    // The filter can map a typed key to another character (the operator's separator), which is
    // then inserted in its place.
    if (char32_t(*accepted) != key && !isReadOnly()) {  // "." or "," typed as the operator's separator
      lineEdit()->insert(QString(QChar(*accepted)));
      rules_->SetText(lineEdit()->text().toStdString());
      e->accept();
      return;
    }
  }
  QAbstractSpinBox::keyPressEvent(e);
}

void TFltEdit::wheelEvent(QWheelEvent* e) {
  // Turning the wheel toward the operator adds, away subtracts.
  const int dy = e->angleDelta().y();
  // One step per wheel event, whatever the size of the delta.
  if (dy != 0) stepBy(dy < 0 ? 1 : -1);
  e->accept();
}

bool TFltEdit::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lineEdit() && isEnabled()) {
    // In one-click mode a press opens the pad; otherwise a double-click does. Older fields always
    // need a double-click.
    const bool oneClick = JedenKlikKalkulator && !older_;
    if ((e->type() == QEvent::MouseButtonPress && oneClick) ||
        (e->type() == QEvent::MouseButtonDblClick && !oneClick)) {
      openNumPad();
      return true;
    }
  }
  return QAbstractSpinBox::eventFilter(watched, e);
}

void TFltEdit::openNumPad() {
  // Uses the shared pad if there is one, otherwise a temporary pad owned for the length of this
  // call.
  std::unique_ptr<TNumPadForm> own;
  TNumPadForm* pad = sharedNumPad();
  if (!pad) {
    own = std::make_unique<TNumPadForm>(nullptr, rules_->DecimalSeparator());
    pad = own.get();
  }
  if (!texts_.ok.isEmpty()) pad->setCommandCaptions(texts_.ok, texts_.cancel);
  pad->bigSize = BigNumPad && !older_;
  // A cancelled pad leaves the field unchanged and commits nothing.
  if (pad->OpenAt(mapToGlobal(QPoint(0, 0))) != QDialog::Accepted) return;
  lineEdit()->setText(pad->text());
  commit();
}

// ---- unit fields ----

TFltEditU::TFltEditU(QWidget* parent) : TFltEditU(false, parent) {}

TFltEditU::TFltEditU(bool older, QWidget* parent)
    : TFltEdit(std::make_unique<NumericFieldU>(LocaleDecimalSeparator(), older), older, parent) {}

void TFltEditU::changeunit(int unit) {
  // Synced first so that text typed but not yet committed is converted into the new unit.
  sync();
  u().changeunit(unit);
  showText();
  changed();
}

TFloatEdit::TFloatEdit(QWidget* parent)
    : TFltEdit(std::make_unique<NumericField>(LocaleDecimalSeparator()), true, parent) {}

TFloatEditU::TFloatEditU(TNumPadForm* numPad, QWidget* parent) : TFltEditU(true, parent), numPad_(numPad) {}

}  // namespace tresmont
