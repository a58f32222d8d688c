#pragma once
// The rules of the numeric input fields (TFltEdit, TFltEditU and their older
// twins TFloatEdit, TFloatEditU): bounds, reading and writing the text,
// up/down steps, the keys a field takes and the length unit of the unit
// fields. The Qt widgets hold one of these and only show its text.
//
// A field never takes text that does not convert to a finite number (empty,
// "1-2", "abc", "NaN", "1e999"): leaving the field, or confirming the keypad,
// with such text puts back the last valid value and reports why, so a
// setting is never silently replaced by the lower bound.
//
// Text is read with "." or "," as the decimal separator, whatever the
// locale; it is written with the separator the field was given (the
// operator's locale).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tresmont {

// Floating-point text formats of the fields' ffFormat property. Number and
// Currency are written as Fixed: a field's text must read back, and thousands
// separators or currency signs would not.
enum class FloatFormat { General, Exponent, Fixed, Number, Currency };

struct NumericFormat {
  FloatFormat ffFormat = FloatFormat::General;
  int Precision = 0;  // significant digits; 0: the general shortest form
  int Digit = 0;      // digits after the separator; 0: the general shortest form
};

// Why typed text was not taken.
enum class NumberTextError {
  None,
  Empty,       // nothing typed
  NotANumber,  // "1-2", "abc", "NaN", "5,,2"
  TooLarge,    // beyond the range of numbers ("1e999")
};

struct ParsedNumber {
  std::optional<double> value;
  NumberTextError error = NumberTextError::None;
};

// The whole text (blanks around it ignored) as one finite number: an
// optional sign, digits with at most one "." or ",", an optional exponent.
ParsedNumber ParseFieldNumber(std::string_view text);

// value as the field shows it: with Precision and Digit both non-zero in
// ffFormat, otherwise the general form of 15 significant digits (which hides
// the binary noise of unit conversions); decimalSeparator in place of ".".
// "-0" is written as "0".
std::string FormatFieldNumber(double value, const NumericFormat& format, char decimalSeparator);

// Value bounded as every field bounds it: equal limits leave it unbounded.
double BoundValue(double value, double minValue, double maxValue);

// The step of a unit field: 10^(n-1) in the field's unit, n the decimal
// exponent of the shown value; 0.1 mm at 0. Returned in millimetres.
double UnitFieldIncrement(double valueMm, int32_t unit);

// TFltEdit and TFloatEdit: a plain number.
class NumericField {
 public:
  explicit NumericField(char decimalSeparator = '.');
  virtual ~NumericField() = default;

  double MinValue() const { return min_; }
  double MaxValue() const { return max_; }
  // New limits leave the value as it is; the next write bounds it.
  void SetMinValue(double v) { min_ = v; }
  void SetMaxValue(double v) { max_ = v; }
  double Increment() const { return increment_; }
  void SetIncrement(double v) { increment_ = v; }
  const NumericFormat& Format() const { return format_; }
  void SetFormat(const NumericFormat& f);
  int Digit() const { return format_.Digit; }
  void SetDigit(int digit);
  char DecimalSeparator() const { return separator_; }

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on) { readOnly_ = on; }

  // The text in the box; while the operator types it may not be a number.
  const std::string& Text() const { return text_; }
  // Typed or pasted text; checked when the field is left (Commit).
  void SetText(std::string text) { text_ = std::move(text); }
  // True while the text is not what the field last wrote.
  bool Edited() const { return text_ != written_; }

  // The value: the text read and bounded, or the last valid value while the
  // text does not convert.
  virtual double Value() const;
  // The text as typed, not bounded (millimetres for unit fields); nullopt
  // when it does not convert. For actions that must refuse, rather than
  // bound, a value outside a range.
  virtual std::optional<double> TypedValue() const;
  // Bounds the value and writes it into the text. NaN and infinities are refused.
  virtual void SetValue(double v);
  double Bound(double v) const { return BoundValue(v, min_, max_); }

  // Leaving the field: text that converts becomes the value (reformatted
  // when it was out of bounds); text that does not is replaced by the last
  // valid value and the reason is returned.
  virtual NumberTextError Commit();

  // Up (+1) or down (-1) by one increment, bounded. False on a read-only
  // field (which beeps) or when the text does not convert (reason in lastError()).
  bool Step(int direction);
  NumberTextError lastError() const { return lastError_; }

  // The key filter: digits, "+", "-", "." and "," (both taken as the decimal
  // separator) and control characters other than Enter. The accepted
  // character (the separator replaced), or nullopt for a key to drop.
  std::optional<char> FilterKey(char32_t key) const;

 protected:
  virtual double StepIncrement() const { return increment_; }
  // The last valid value in the field's own terms (millimetres for unit fields).
  double lastValid_ = 0;
  void Write(const std::string& text) { text_ = written_ = text; }
  std::string FormatShown(double shown) const { return FormatFieldNumber(shown, format_, separator_); }

 private:
  char separator_;
  double min_ = 0;
  double max_ = 0;
  double increment_ = 1;
  NumericFormat format_;
  bool readOnly_ = false;
  std::string text_ = "0";
  std::string written_ = "0";
  NumberTextError lastError_ = NumberTextError::None;
};

// TFltEditU and TFloatEditU: a length held in millimetres (frvalue) and shown
// in the field's unit sunit (0 mm, 1 inch, 2 foot; any other unit shows 0).
// MinValue and MaxValue are millimetres. The step follows the value
// (UnitFieldIncrement); the Increment property is not used.
class NumericFieldU : public NumericField {
 public:
  // TFltEditU, or with older = true TFloatEditU (changeunit sets Digit 1, 2
  // or 3 after writing the value back).
  explicit NumericFieldU(char decimalSeparator = '.', bool older = false);

  int32_t sunit() const { return unit_; }
  double frvalue() const { return frvalue_; }

  double Value() const override;
  std::optional<double> TypedValue() const override;
  void SetValue(double mm) override;
  // Rewrites the text every time, bounded and formatted.
  NumberTextError Commit() override;

  // Shows the same length in another unit. The held millimetres are kept
  // exactly unless the operator typed a new value, which is taken first, so
  // switching units back and forth never drifts the setting.
  void changeunit(int32_t unit);

 protected:
  double StepIncrement() const override { return UnitFieldIncrement(Value(), unit_); }

 private:
  void WriteMm(double mm);
  double frvalue_ = 0;
  int32_t unit_ = 0;
  bool older_;
};

}  // namespace tresmont
