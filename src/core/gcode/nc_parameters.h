#pragma once
// Numbered parameters and bracketed expressions of part programs, as
// plotting converters write them: "#1003=0.025" sets a parameter, and a
// word's value may be "#1003" or "[#1003*134.7]".
//
// Expressions: numbers, "#n" (n itself a number, "#" or "[...]"), "[...]",
// unary + and -, and the operators + - * / with the usual precedence.
// A parameter never set reads 0. Nesting deeper than kMaxExpressionDepth,
// a division by zero and a result that is not a finite number are errors,
// each with the column of the text that caused it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gcode/nc_errors.h"

namespace tresmont {

inline constexpr int kMaxParameter = 9999;
inline constexpr int kMaxExpressionDepth = 32;

class TGCParameters {
 public:
  TGCParameters() : values_(kMaxParameter + 1, 0.0) {}
  // False for a number outside 1 to kMaxParameter.
  bool Valid(double n) const;
  double Get(int n) const { return values_[size_t(n)]; }
  void Set(int n, double v) { values_[size_t(n)] = v; }

 private:
  std::vector<double> values_;
};

struct ExpressionResult {
  TNCError error = GCE_NO_ERROR;
  double value = 0;
  size_t errorPos = 0;  // 0-based position in the text of the offending part
};

// Reads a value that starts at pos ("#..." or "[...]" or a plain number,
// after blanks) and moves pos past it.
ExpressionResult ReadParameterValue(std::string_view text, size_t& pos, const TGCParameters& params);

// Reads "#n=value" at pos (pos at the '#') and sets the parameter.
ExpressionResult ReadAssignment(std::string_view text, size_t& pos, TGCParameters& params);

// For readers that take words out of a line's text: carries out every
// "#n=value" where a word begins (removing it) and replaces every "#..." or
// "[...]" value after a letter (a sign before it included) with its number
// in plain decimal form. The error, when any, gives its position in line.
ExpressionResult ExpandParameters(std::string& line, TGCParameters& params);

}  // namespace tresmont
