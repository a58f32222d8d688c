/*
 * Implements the numeric fields' text rules: parsing typed text, formatting values, bounding,
 * stepping and key filtering. NumericField keeps the text, the text it last wrote and the last
 * valid value; Edited compares the first two, and Commit either adopts the text or rewrites it
 * from the last valid value. NumericFieldU adds frvalue_ in millimetres and a unit. It shows
 * values through ZMm and reads typed text back through DoMm, so its text is in the unit while
 * every value, bound and step is in millimetres.
 */
#include "app/NumericField.h"

#include <charconv>
#include <cmath>

#include "app/Text.h"
#include "geometry/Units.h"

namespace tresmont {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// sign? digits* ([.,] digits*)? ([eE] sign? digits+)?, at least one mantissa digit.
bool IsNumberText(std::string_view s) {
  // Checks the shape of the text before conversion. Digits before and after the separator count
  // together, so ".5" and "5." pass while "." and "-" fail.
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  int digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    int exponentDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++exponentDigits;
    // An 'e' with no exponent digits after it, as in "2e" or "2e+", fails.
    if (exponentDigits == 0) return false;
  }
  return i == s.size();
}

std::string ToChars(double v, std::chars_format fmt, int precision) {
  char buf[512];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, fmt, precision);
  if (ec != std::errc()) return "0";
  return std::string(buf, p);
}

}  // namespace

ParsedNumber ParseFieldNumber(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return {std::nullopt, NumberTextError::Empty};
  if (!IsNumberText(text)) return {std::nullopt, NumberTextError::NotANumber};
  // The '+' is dropped and ',' becomes '.', because from_chars takes neither.
  std::string s(text.front() == '+' ? text.substr(1) : text);
  for (char& c : s)
    if (c == ',') c = '.';
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Out-of-range results and overflow to infinity are both reported as TooLarge; "1e999" ends
  // here.
  if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(v)))
    return {std::nullopt, NumberTextError::TooLarge};
  if (ec != std::errc() || p != s.data() + s.size()) return {std::nullopt, NumberTextError::NotANumber};
  return {v, NumberTextError::None};
}

std::string FormatFieldNumber(double value, const NumericFormat& format, char decimalSeparator) {
  if (!std::isfinite(value)) return "0";
  std::string s;
  // Fixed, Number and Currency take this branch and are written in fixed form with Digit decimals;
  // for example, Precision 6 and Digit 2 show 3.14159 as "3.14".
  if (format.Precision > 0 && format.Digit > 0 && format.ffFormat != FloatFormat::General) {
    if (format.ffFormat == FloatFormat::Exponent) {
      // Scientific form with Precision - 1 decimals gives Precision significant digits; Precision
      // 3 shows 1234.5 as "1.23e+03".
      s = ToChars(value, std::chars_format::scientific, format.Precision - 1);
    } else if (std::fabs(value) >= std::pow(10.0, format.Precision)) {
      // More integer digits than the precision holds: the general form, as
      // the fixed format itself falls back to it.
      s = ToChars(value, std::chars_format::general, format.Precision);
    } else {
      s = ToChars(value, std::chars_format::fixed, format.Digit);
    }
  } else if (format.Precision > 0 && format.Digit > 0) {
    // General is used when both Precision and Digit are set: Precision significant digits, with
    // trailing zeros dropped.
    s = ToChars(value, std::chars_format::general, format.Precision);
  } else {
    // Without Precision and Digit, 15 significant digits are kept, so 0.1 + 0.2 is shown as "0.3".
    s = ToChars(value, std::chars_format::general, 15);
  }
  // A value that rounds to zero is shown without its sign.
  if (s.front() == '-' && s.find_first_of("123456789") == std::string::npos) s.erase(0, 1);
  // '.' is replaced only after the zero check; for example, "-0.00" becomes "0.00" and then "0,00"
  // with a ',' separator.
  for (char& c : s)
    if (c == '.') c = decimalSeparator;
  return s;
}

double BoundValue(double value, double minValue, double maxValue) {
  // Equal limits, including the default 0 and 0, mean the value is not bounded at all.
  if (maxValue == minValue) return value;
  if (value < minValue) return minValue;
  if (value > maxValue) return maxValue;
  return value;
}

double UnitFieldIncrement(double valueMm, int32_t unit) {
  double v = std::fabs(ZMm(valueMm, unit));
  // A zero or non-finite shown value gives a fixed step of 0.1, returned as it is.
  if (v == 0 || !std::isfinite(v)) return 0.1;
  // n with 10^n <= v < 10^(n+1), counted rather than taken from log10, which
  // is not exact at the powers of ten.
  int n = 0;
  while (v >= 10) v /= 10, ++n;
  while (v < 1) v *= 10, --n;
  // For example, 250 mm shown in millimetres gives n = 2 and a step of 10 mm, while 0.5 gives n =
  // -1 and a step of 0.01.
  return DoMm(std::pow(10.0, n - 1), unit);
}

// ---- NumericField ----

NumericField::NumericField(char decimalSeparator) : separator_(decimalSeparator) {}

void NumericField::SetFormat(const NumericFormat& f) {
  format_ = f;
}

void NumericField::SetDigit(int digit) {
  format_.Digit = digit;
}

double NumericField::Value() const {
  const ParsedNumber p = ParseFieldNumber(text_);
  // Text that does not convert keeps reporting lastValid_, which is already bounded.
  return p.value ? Bound(*p.value) : lastValid_;
}

std::optional<double> NumericField::TypedValue() const {
  return ParseFieldNumber(text_).value;
}

void NumericField::SetValue(double v) {
  if (!std::isfinite(v)) return;
  lastValid_ = Bound(v);
  // The value is bounded before it is formatted, so the text shows the bounded value. Write also
  // sets written_, so the field is no longer Edited.
  Write(FormatShown(lastValid_));
}

NumberTextError NumericField::Commit() {
  const ParsedNumber p = ParseFieldNumber(text_);
  if (!p.value) {
    // Bad text is overwritten with the last valid value and the reason is returned; lastValid_
    // itself does not change.
    Write(FormatShown(lastValid_));
    return p.error;
  }
  lastValid_ = Bound(*p.value);
  // Text within bounds is kept as typed by marking it as written, so "1,50" is not rewritten as
  // "1.5".
  if (lastValid_ != *p.value)
    Write(FormatShown(lastValid_));
  else
    written_ = text_;  // kept as typed
  return NumberTextError::None;
}

bool NumericField::Step(int direction) {
  lastError_ = NumberTextError::None;
  if (readOnly_) return false;
  // Pending typed text is committed first so the step starts from it. If the text does not
  // convert, the field has already been rewritten with the last valid value and no step is made.
  if (Edited()) {
    if (auto e = Commit(); e != NumberTextError::None) {
      lastError_ = e;
      return false;
    }
  }
  // Value() re-reads the text just written, and SetValue bounds the sum, so stepping past a limit
  // stops at the limit.
  SetValue(Value() + direction * StepIncrement());
  return true;
}

std::optional<char> NumericField::FilterKey(char32_t key) const {
  // Enter is dropped, so it never enters the text.
  if (key == '\r' || key == '\n') return std::nullopt;
  // Other control characters, such as backspace, pass through unchanged.
  if (key < 0x20 || key == 0x7F) return char(key);
  if ((key >= '0' && key <= '9') || key == '+' || key == '-') return char(key);
  // Both separators become the field's own, so typing '.' in a ',' locale shows ','.
  if (key == '.' || key == ',') return separator_;
  return std::nullopt;
}

// ---- NumericFieldU ----

NumericFieldU::NumericFieldU(char decimalSeparator, bool older)
    : NumericField(decimalSeparator), older_(older) {}

double NumericFieldU::Value() const {
  // Unedited text returns the exact millimetres rather than re-reading the rounded text, so the
  // rounding of the shown text never reaches the value.
  if (!Edited()) return frvalue_;
  const ParsedNumber p = ParseFieldNumber(Text());
  // Typed text is in the field's unit and is converted to millimetres before bounding, because
  // MinValue and MaxValue are in millimetres.
  return p.value ? Bound(DoMm(*p.value, unit_)) : frvalue_;
}

std::optional<double> NumericFieldU::TypedValue() const {
  if (!Edited()) return frvalue_;
  const ParsedNumber p = ParseFieldNumber(Text());
  if (!p.value) return std::nullopt;
  const double mm = DoMm(*p.value, unit_);
  // A typed number can be finite yet overflow when converted to millimetres; that case is treated
  // as text that does not convert.
  return std::isfinite(mm) ? std::optional<double>(mm) : std::nullopt;
}

void NumericFieldU::WriteMm(double mm) {
  Write(FormatShown(ZMm(mm, unit_)));
}

void NumericFieldU::SetValue(double mm) {
  if (!std::isfinite(mm)) return;
  // Each write in this class sets frvalue_ and lastValid_ together.
  frvalue_ = lastValid_ = Bound(mm);
  WriteMm(frvalue_);
}

NumberTextError NumericFieldU::Commit() {
  const ParsedNumber p = ParseFieldNumber(Text());
  if (p.value) {
    const double mm = DoMm(*p.value, unit_);
    // When the conversion overflows, the held millimetres are written back and TooLarge is
    // reported.
    if (!std::isfinite(mm)) {
      WriteMm(frvalue_);
      return NumberTextError::TooLarge;
    }
    frvalue_ = lastValid_ = Bound(mm);
  }
  // Unlike the base Commit, the text is rewritten even when it was in bounds, so it always shows
  // the formatted held value.
  WriteMm(frvalue_);
  // For text that does not convert, frvalue_ stays as it was and p.error gives the reason; for
  // good text the error is None.
  return p.error;
}

void NumericFieldU::changeunit(int32_t unit) {
  // Typed text is taken in the old unit before the unit changes. Any error is dropped, because
  // Commit has already written the old value back.
  if (Edited()) Commit();
  unit_ = unit;
  // Older fields set Digit to 1, 2 or 3 by unit. Newer fields change Digit only when it is already
  // non-zero, so a field in the general form stays in it.
  if (older_)
    SetDigit(unit == kUnitInch ? 2 : unit == kUnitFoot ? 3 : 1);
  else if (Digit() != 0)
    SetDigit(unit == kUnitFoot ? 4 : 3);
  WriteMm(frvalue_);
}

}  // namespace tresmont
