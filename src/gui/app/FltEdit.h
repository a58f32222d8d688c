#pragma once
// The numeric input fields: a text box with up and down buttons over the
// headless NumericField rules. TFltEdit holds a plain number, TFltEditU a
// length kept in millimetres and shown in its unit; TFloatEdit and
// TFloatEditU are their older twins (keypad on a double click only, always
// the normal keypad). Text that does not convert is never taken: the field
// shows its last valid value again and a tip says why.
#include <QAbstractSpinBox>
#include <memory>

#include "app/Interfejs.h"
#include "app/NumericField.h"

namespace tresmont {

class TNumPadForm;

// What a field tells the operator, in the operator's language.
struct NumericFieldTexts {
  QString empty, notANumber, tooLarge;
  QString ok, cancel;  // the keypad's command buttons
};
NumericFieldTexts NumericFieldTextsFrom(const tInterfejs& texts);
// Gives every numeric field below root its texts.
void ApplyNumericFieldTexts(QWidget* root, const NumericFieldTexts& texts);

// The operator's decimal separator ("." or ",").
char LocaleDecimalSeparator();

class TFltEdit : public QAbstractSpinBox {
  Q_OBJECT
 public:
  explicit TFltEdit(QWidget* parent = nullptr);
  ~TFltEdit() override;

  double MinValue() const { return rules_->MinValue(); }
  double MaxValue() const { return rules_->MaxValue(); }
  void setMinValue(double v) { rules_->SetMinValue(v); }
  void setMaxValue(double v) { rules_->SetMaxValue(v); }
  void setIncrement(double v) { rules_->SetIncrement(v); }
  void setFormat(const NumericFormat& f);
  void setDigit(int digit);
  int Digit() const { return rules_->Digit(); }

  double Value();
  // The text as typed, unbounded; nullopt when it does not convert.
  std::optional<double> TypedValue();
  // Bounded and shown; no valueCommitted.
  void setValue(double v);

  // The keypad opens big, and on a single click (touch screens).
  bool BigNumPad = false;
  bool JedenKlikKalkulator = false;

  // Why the last text was refused; empty when it was taken.
  QString refusal() const { return refusal_; }
  void setTexts(const NumericFieldTexts& texts) { texts_ = texts; }

  // Leaving the field: takes the typed text or puts back the last value.
  void commit();
  // Opens the keypad at the field (modal).
  void openNumPad();

 signals:
  // The operator changed the value: by leaving the field, a step or the keypad.
  void valueCommitted(double value);

 protected:
  TFltEdit(std::unique_ptr<NumericField> rules, bool older, QWidget* parent);
  void stepBy(int steps) override;
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
  QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  // The keypad window shared by the field, or nullptr for one per opening.
  virtual TNumPadForm* sharedNumPad() { return nullptr; }
  virtual bool arrowKeysStep() const { return true; }
  void showText();  // the rules' text into the box
  void sync();      // the box's text into the rules
  void changed();

  std::unique_ptr<NumericField> rules_;
  bool older_;
  double committed_ = 0;
  QString refusal_;
  NumericFieldTexts texts_;
};

class TFltEditU : public TFltEdit {
  Q_OBJECT
 public:
  explicit TFltEditU(QWidget* parent = nullptr);

  int sunit() const { return u().sunit(); }
  double frvalue() const { return u().frvalue(); }
  // Shows the same length in another unit (0 mm, 1 inch, 2 foot).
  void changeunit(int unit);

 protected:
  TFltEditU(bool older, QWidget* parent);
  bool arrowKeysStep() const override { return false; }
  NumericFieldU& u() const { return static_cast<NumericFieldU&>(*rules_); }
};

class TFloatEdit : public TFltEdit {
  Q_OBJECT
 public:
  explicit TFloatEdit(QWidget* parent = nullptr);
};

class TFloatEditU : public TFltEditU {
  Q_OBJECT
 public:
  // numPad: the keypad created at start-up, shared by every such field.
  explicit TFloatEditU(TNumPadForm* numPad = nullptr, QWidget* parent = nullptr);

 protected:
  bool arrowKeysStep() const override { return true; }
  TNumPadForm* sharedNumPad() override { return numPad_; }

 private:
  TNumPadForm* numPad_;
};

}  // namespace tresmont
