/*
 * Evaluates parameter references and bracketed expressions by recursive descent. Sum handles + and
 * -, Product handles * and /, and Factor handles signs, brackets, '#' lookups and numbers; all
 * share one position and keep the first error with its position. ReadParameterValue and
 * ReadAssignment each wrap one reader and move the caller's pos only on success. ExpandParameters
 * walks a whole line and calls them to rewrite values after letters and to carry out and drop
 * assignments.
 */
#include "gcode/nc_parameters.h"

#include <charconv>
#include <cmath>

#include "gcode/nc_lexer.h"

namespace tresmont {
namespace {

class ExpressionReader {
 public:
  ExpressionReader(std::string_view text, size_t pos, const TGCParameters& params)
      : text_(text), pos_(pos), params_(params) {}

  bool Value(double& v, int depth);
  size_t Pos() const { return pos_; }
  ExpressionResult Failure() const { return {error_, 0, errorPos_}; }

  // Only the first error is kept, so outer levels that fail afterwards cannot overwrite the
  // innermost cause; it always returns false so callers can return its result directly.
  bool Fail(TNCError e, size_t at) {
    if (error_ == GCE_NO_ERROR) error_ = e, errorPos_ = at;
    return false;
  }
  void SkipBlanks() {
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) - 1u < 32u) ++pos_;
  }
  char Peek() {
    SkipBlanks();
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }

 private:
  bool Number(double& v);
  bool Bracketed(double& v, int depth);
  bool Sum(double& v, int depth);
  bool Product(double& v, int depth);
  bool Factor(double& v, int depth);
  bool Finite(double v, size_t at) { return std::isfinite(v) || Fail(GCE_INVALID_EXPRESSION, at); }

  std::string_view text_;
  size_t pos_;
  const TGCParameters& params_;
  TNCError error_ = GCE_NO_ERROR;
  size_t errorPos_ = 0;
};

// Takes only digits and points, because Factor handles signs. from_chars must use up the whole
// run, so "1.2.3" or a lone "." is GCE_MALFORMED_NUMBER at its start.
bool ExpressionReader::Number(double& v) {
  const size_t start = pos_;
  while (pos_ < text_.size() && ((text_[pos_] >= '0' && text_[pos_] <= '9') || text_[pos_] == '.')) ++pos_;
  if (pos_ - start > kMaxNumberLength) return Fail(GCE_NUMBER_TOO_LONG, start);
  const auto [p, ec] =
      std::from_chars(text_.data() + start, text_.data() + pos_, v, std::chars_format::fixed);
  if (pos_ == start || ec != std::errc() || p != text_.data() + pos_)
    return Fail(GCE_MALFORMED_NUMBER, start);
  return Finite(v, start);
}

bool ExpressionReader::Bracketed(double& v, int depth) {
  const size_t open = pos_++;
  if (!Sum(v, depth + 1)) return false;
  // A missing ']' is reported at the unexpected character, or at the '[' when the text has ended.
  if (Peek() != ']') return Fail(GCE_INVALID_EXPRESSION, pos_ < text_.size() ? pos_ : open);
  ++pos_;
  return true;
}

bool ExpressionReader::Sum(double& v, int depth) {
  if (!Product(v, depth)) return false;
  for (;;) {
    const char op = Peek();
    if (op != '+' && op != '-') return true;
    const size_t at = pos_++;
    double r = 0;
    if (!Product(r, depth)) return false;
    v = op == '+' ? v + r : v - r;
    if (!Finite(v, at)) return false;
  }
}

bool ExpressionReader::Product(double& v, int depth) {
  if (!Factor(v, depth)) return false;
  for (;;) {
    const char op = Peek();
    if (op != '*' && op != '/') return true;
    const size_t at = pos_++;
    double r = 0;
    if (!Factor(r, depth)) return false;
    // The zero divisor is caught before dividing and reported at the '/'.
    if (op == '/' && r == 0) return Fail(GCE_DIVISION_BY_ZERO, at);
    v = op == '*' ? v * r : v / r;
    if (!Finite(v, at)) return false;
  }
}

bool ExpressionReader::Factor(double& v, int depth) {
  // depth grows by one for each bracket, sign and '#', so nesting beyond kMaxExpressionDepth stops
  // here before the recursion goes any deeper.
  if (depth > kMaxExpressionDepth) return Fail(GCE_EXPRESSION_TOO_DEEP, pos_);
  const char c = Peek();
  const size_t at = pos_;
  if (c == '-' || c == '+') {
    ++pos_;
    if (!Factor(v, depth + 1)) return false;
    if (c == '-') v = -v;
    return true;
  }
  if (c == '[') return Bracketed(v, depth);
  if (c == '#') {
    ++pos_;
    double n = 0;
    // '#' takes a single Factor as its number, so "#1+1" adds 1 to parameter 1, "#[1+1]" reads
    // parameter 2, and "#2.5" fails Valid.
    if (!Factor(n, depth + 1)) return false;
    if (!params_.Valid(n)) return Fail(GCE_INVALID_PARAMETER_NUMBER, at);
    v = params_.Get(int(std::lround(n)));
    return true;
  }
  if ((c >= '0' && c <= '9') || c == '.') return Number(v);
  return Fail(GCE_INVALID_EXPRESSION, at);
}

// A value outside brackets: a signed number, a parameter or a bracket.
bool ExpressionReader::Value(double& v, int depth) {
  return Factor(v, depth);
}

}  // namespace

// Accepts a value within 1e-4 of a whole number, so 3.00001 counts as 3, while 3.5 and 0 are
// rejected.
bool TGCParameters::Valid(double n) const {
  const double r = std::round(n);
  return std::fabs(n - r) < 1e-4 && r >= 1 && r <= kMaxParameter;
}

ExpressionResult ReadParameterValue(std::string_view text, size_t& pos, const TGCParameters& params) {
  ExpressionReader r(text, pos, params);
  double v = 0;
  if (!r.Value(v, 0)) return r.Failure();
  pos = r.Pos();
  return {GCE_NO_ERROR, v, 0};
}

ExpressionResult ReadAssignment(std::string_view text, size_t& pos, TGCParameters& params) {
  // Starts after the '#' at depth 1, counting the '#' as one level as Factor does. For example,
  // "#5=[2*3]" sets parameter 5 to 6 and leaves pos after the ']'.
  ExpressionReader r(text, pos + 1, params);
  double n = 0;
  if (!r.Value(n, 1)) return r.Failure();
  // An invalid parameter number is reported at the '#' itself rather than inside the number.
  if (!params.Valid(n)) return {GCE_INVALID_PARAMETER_NUMBER, 0, pos};
  if (r.Peek() != '=') return {GCE_INVALID_EXPRESSION, 0, r.Pos()};
  size_t at = r.Pos() + 1;
  ExpressionResult value = ReadParameterValue(text, at, params);
  if (value.error != GCE_NO_ERROR) return value;
  params.Set(int(std::lround(n)), value.value);
  pos = at;
  return value;
}

ExpressionResult ExpandParameters(std::string& line, TGCParameters& params) {
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  std::string out;
  out.reserve(line.size());
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // A value is expanded only right after a letter; a '#' anywhere else begins an assignment,
    // which is carried out and left out of the output.
    const bool afterLetter = i > 0 && isLetter(line[i - 1]);
    // A sign joins the value only when '#' or '[' follows it. For example, "X-#1" with parameter 1
    // at 2.5 becomes "X-2.5".
    const bool signed_ =
        (c == '-' || c == '+') && i + 1 < line.size() && (line[i + 1] == '#' || line[i + 1] == '[');
    if (afterLetter && (c == '#' || c == '[' || signed_)) {
      size_t pos = i;
      const ExpressionResult r = ReadParameterValue(line, pos, params);
      if (r.error != GCE_NO_ERROR) return r;
      char buf[400];
      // Fixed notation without a precision gives the shortest digits that round-trip, with no
      // exponent, so very large or very small values are spelled out in full.
      const auto end = std::to_chars(buf, buf + sizeof buf, r.value, std::chars_format::fixed);
      if (end.ec != std::errc()) return {GCE_INVALID_EXPRESSION, 0, i};
      out.append(buf, end.ptr);
      i = pos;
    } else if (c == '#') {
      size_t pos = i;
      const ExpressionResult r = ReadAssignment(line, pos, params);
      if (r.error != GCE_NO_ERROR) return r;
      i = pos;
    } else {
      out += c;
      ++i;
    }
  }
  // The line is replaced only after every part has succeeded; an error returns earlier and leaves
  // it unchanged.
  line.swap(out);
  return {};
}

}  // namespace tresmont
