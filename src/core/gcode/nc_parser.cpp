/*
 * Fills a TNCBlock from one line. ParseBlock pulls tokens from the lexer, first carrying out any
 * '#' assignment when parameters are set, and hands each letter to Letter. Letter reads the
 * following value with ReadValue and stores it, with its column, in the block's field for that
 * letter. A value comes either from the lexer's number token or, with parameters, from an
 * expression read straight from the text, after which the lexer is moved past it with Seek. Record
 * keeps the latest error, and Letter's result tells ParseBlock whether to read on.
 */
#include "gcode/nc_parser.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "gcode/nc_parameters.h"

namespace tresmont {
namespace {

// Modal group for each G number from 0 to 99, with -1 for a number outside every group; the table
// is built at compile time and places each number in one group.
constexpr std::array<int8_t, 100> MakeGroups() {
  std::array<int8_t, 100> g{};
  for (auto& v : g) v = -1;
  for (int n : {4, 10, 28, 30, 53, 92}) g[size_t(n)] = 0;
  for (int n : {0, 1, 2, 3}) g[size_t(n)] = 1;
  for (int n = 80; n <= 89; ++n) g[size_t(n)] = 1;
  for (int n : {17, 18, 19}) g[size_t(n)] = 2;
  for (int n : {90, 91}) g[size_t(n)] = 3;
  g[22] = 4;
  for (int n : {93, 94}) g[size_t(n)] = 5;
  for (int n : {20, 21}) g[size_t(n)] = 6;
  for (int n : {40, 41, 42}) g[size_t(n)] = 7;
  for (int n : {43, 49}) g[size_t(n)] = 8;
  for (int n : {98, 99}) g[size_t(n)] = 10;
  for (int n = 54; n <= 59; ++n) g[size_t(n)] = 12;
  for (int n : {61, 64}) g[size_t(n)] = 13;
  return g;
}
constexpr std::array<int8_t, 100> kGroups = MakeGroups();

}  // namespace

int GModalGroup(int g) {
  return g >= 0 && g <= 99 ? kGroups[size_t(g)] : -1;
}

int MModalGroup(int m) {
  return m == 12 || m == 14 ? 10 : -1;
}

bool TGCParser::ConvertInteger(std::string_view text, double& v) {
  // A single leading '+' is dropped unless another sign follows, because from_chars takes no plus;
  // so "+5" converts while "++5" and "+-5" fail.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  int32_t n = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be used and must fit int32_t, so "1-2" and "99999999999" both fail.
  if (ec != std::errc() || p != text.data() + text.size()) return false;
  v = n;
  return true;
}

bool TGCParser::ConvertFloat(std::string_view text, double& v) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
  return ec == std::errc() && p == text.data() + text.size() && std::isfinite(v);
}

TGCParser::Value TGCParser::ReadValue(double& v) {
  if (FParams) {
    size_t pos = FLexer.Position();
    const std::string_view d = FLexer.Data();
    while (pos < d.size() && static_cast<unsigned char>(d[pos]) - 1u < 32u) ++pos;
    // Only '#' or '[' starts an expression; a plain number still goes through the lexer even when
    // parameters are set.
    if (pos < d.size() && (d[pos] == '#' || d[pos] == '[')) {
      FValueColumn = pos + 1;
      const ExpressionResult r = ReadParameterValue(d, pos, *FParams);
      if (r.error != GCE_NO_ERROR) {
        // errorPos is 0-based, so adding 1 turns it into the parser's 1-based column.
        Record(r.error, r.errorPos + 1);
        return Value::Stop;
      }
      FLexer.Seek(pos);
      v = r.value;
      // An expression result is an Integer when it is whole and smaller in size than 2147483647,
      // so "G#1" with parameter 1 at 1 reads as G1, while 1.5 is a Float.
      return std::fabs(v) < 2147483647.0 && v == std::trunc(v) ? Value::Integer : Value::Float;
    }
  }
  FCurToken = FLexer.GetNextToken();
  FValueColumn = FLexer.TokenColumn();
  if (FCurToken == tokInteger || FCurToken == tokFloat) {
    const std::string_view text = FLexer.CurrentToken();
    if (FCurToken == tokInteger) {
      // ".5" has no point after its first character: a whole number's token
      // that only a decimal conversion reads.
      if (ConvertInteger(text, v)) return Value::Integer;
      if (text.find('.') != std::string_view::npos && ConvertFloat(text, v)) return Value::Float;
    } else if (ConvertFloat(text, v)) {
      return Value::Float;
    }
    Record(GCE_MALFORMED_NUMBER, FValueColumn);
    return Value::Stop;
  }
  // A number that is too long is passed on as its own error. Any other token, such as a letter, a
  // comment or the end, is returned as None, and that token has already been consumed.
  if (FCurToken == tokError && FLexer.LexError() == GCE_NUMBER_TOO_LONG) {
    Record(GCE_NUMBER_TOO_LONG, FValueColumn);
    return Value::Stop;
  }
  return Value::None;
}

void TGCParser::Decimal(bool& flag, double& number, TNCError repeated) {
  double v = 0;
  const Value k = ReadValue(v);
  // Stop means ReadValue has already recorded the error.
  if (k == Value::Stop) return;
  if (k == Value::None) return Record(GCE_EXPECTED_NUMERIC_VALUE, FValueColumn);
  // A repeated letter is reported at the letter and keeps the first value.
  if (flag) return Record(repeated, FLetterColumn);
  flag = true;
  number = v;
}

void TGCParser::Whole(bool& flag, int32_t& number, TNCError repeated) {
  double v = 0;
  const Value k = ReadValue(v);
  if (k == Value::Stop) return;
  // Only an Integer result is accepted, so "U2.0" is rejected, while "U#1" passes when parameter 1
  // holds a whole number.
  if (k != Value::Integer) return Record(GCE_EXPECTED_NUMERIC_VALUE, FValueColumn);
  if (flag) return Record(repeated, FLetterColumn);
  flag = true;
  number = int32_t(v);
}

bool TGCParser::Letter(char letter, size_t column) {
  TNCBlock& b = *FBlock;
  FLetterColumn = column;
  // Only the first column of each upper-case letter is kept, capped at 65535 to fit uint16_t.
  if (letter >= 'A' && letter <= 'Z' && b.columns[size_t(letter - 'A')] == 0)
    b.columns[size_t(letter - 'A')] = uint16_t(std::min<size_t>(column, 65535));
  double v = 0;
  switch (letter) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'L':
      Record(GCE_CODE_NOT_IMPLEMENTED, column);
      return true;
    case 'F':
      Decimal(b.f_flag, b.f_number, GCE_MULTIPLE_F_WORDS_ON_ONE_LINE);
      break;
    case 'G': {
      const Value k = ReadValue(v);
      if (k == Value::Stop) break;
      if (k != Value::Integer) {
        Record(GCE_EXPECTED_INTEGER_VALUE, FValueColumn);
        break;
      }
      const int n = int(v);
      // A number outside 1 to 99, a number in no group, or a second code from a group already set
      // on this line is GCE_INVALID_G_CODE_NUMBER at the letter.
      const int g = n >= 1 && n <= 99 ? GModalGroup(n) : -1;
      if (g < 0 || b.g_modes[size_t(g)] != -1) {
        Record(GCE_INVALID_G_CODE_NUMBER, column);
        break;
      }
      b.g_modes[size_t(g)] = n;
      b.g_columns[size_t(g)] = uint16_t(std::min<size_t>(column, 65535));
      break;
    }
    case 'H':
      Decimal(b.h_flag, b.h_number, GCE_MULTIPLE_H_WORDS_ON_ONE_LINE);
      break;
    case 'I':
      Decimal(b.i_flag, b.i_number, GCE_MULTIPLE_I_WORDS_ON_ONE_LINE);
      break;
    case 'J':
      Decimal(b.j_flag, b.j_number, GCE_MULTIPLE_J_WORDS_ON_ONE_LINE);
      break;
    case 'K':
      Decimal(b.k_flag, b.k_number, GCE_MULTIPLE_K_WORDS_ON_ONE_LINE);
      break;
    case 'M': {
      const Value k = ReadValue(v);
      if (k == Value::Stop) break;
      if (k != Value::Integer) {
        Record(GCE_EXPECTED_NUMERIC_VALUE, FValueColumn);
        break;
      }
      const int n = int(v);
      // M12 and M14 both map to group 10, so a line can carry only one of them.
      const int g = n >= 1 && n <= 99 ? MModalGroup(n) : -1;
      if (g < 0 || b.m_modes[size_t(g)] != -1) {
        Record(GCE_INVALID_M_CODE_NUMBER, column);
        break;
      }
      b.m_modes[size_t(g)] = n;
      ++b.m_count;
      break;
    }
    case 'N':
    case 'T': {
      const Value k = ReadValue(v);
      if (k == Value::Stop) break;
      if (k != Value::Integer) {
        Record(GCE_EXPECTED_INTEGER_VALUE, FValueColumn);
        break;
      }
      if (letter == 'N') {
        // A repeated N is not an error, and the last one is kept. T counts as already set once
        // t_number is not negative.
        b.n_number = int32_t(v);
      } else if (b.t_number >= 0) {
        Record(GCE_MULTIPLE_T_WORDS_ON_ONE_LINE, column);
      } else {
        b.t_number = int32_t(v);
      }
      break;
    }
    case 'O':
      Decimal(b.o_flag, b.o_number, GCE_MULTIPLE_O_WORDS_ON_ONE_LINE);
      break;
    case 'P':
      Decimal(b.p_flag, b.p_number, GCE_MULTIPLE_P_WORDS_ON_ONE_LINE);
      break;
    case 'Q':
      Decimal(b.q_flag, b.q_number, GCE_MULTIPLE_Q_WORDS_ON_ONE_LINE);
      break;
    case 'R':
      Decimal(b.r_flag, b.r_number, GCE_MULTIPLE_R_WORDS_ON_ONE_LINE);
      break;
    case 'S':
      Decimal(b.s_flag, b.s_number, GCE_MULTIPLE_S_WORDS_ON_ONE_LINE);
      break;
    case 'U':
      Whole(b.u_flag, b.u_number, GCE_MULTIPLE_U_WORDS_ON_ONE_LINE);
      break;
    case 'W':
      Whole(b.w_flag, b.w_number, GCE_MULTIPLE_W_WORDS_ON_ONE_LINE);
      break;
    case 'X':
      Decimal(b.x_flag, b.x_number, GCE_MULTIPLE_X_WORDS_ON_ONE_LINE);
      break;
    case 'Y':
      Decimal(b.y_flag, b.y_number, GCE_MULTIPLE_Y_WORDS_ON_ONE_LINE);
      break;
    case 'Z':
      Decimal(b.z_flag, b.z_number, GCE_MULTIPLE_Z_WORDS_ON_ONE_LINE);
      break;
    default:  // V, lower-case letters and the characters between 'Z' and 'a'
      return true;
  }
  // A conversion that failed leaves nothing to read on.
  return FParsinError != GCE_MALFORMED_NUMBER && FParsinError != GCE_NUMBER_TOO_LONG &&
         (FParsinError < GCE_INVALID_EXPRESSION || FParsinError > GCE_EXPRESSION_TOO_DEEP);
}

void TGCParser::ParseBlock(std::string_view AData, PNCBlock ABlock) {
  FBlock = ABlock;
  FLexer.SetTokString(AData);
  for (;;) {
    // Assignments are looked for before each token because the lexer would treat '#' as an invalid
    // character and end the line.
    if (FParams) {
      size_t pos = FLexer.Position();
      while (pos < AData.size() && static_cast<unsigned char>(AData[pos]) - 1u < 32u) ++pos;
      if (pos < AData.size() && AData[pos] == '#') {
        const ExpressionResult r = ReadAssignment(AData, pos, *FParams);
        // An assignment error ends the line, reported at the column of the part that caused it.
        if (r.error != GCE_NO_ERROR) return Record(r.error, r.errorPos + 1);
        FLexer.Seek(pos);
        continue;
      }
    }
    FCurToken = FLexer.GetNextToken();
    switch (FCurToken) {
      case tokCode:
        if (!Letter(FLexer.CurrentToken()[0], FLexer.TokenColumn())) return;
        break;
      case tokComment:
        break;
      case tokInteger:
      case tokFloat:
        // A number where a letter belongs has nothing to pair with, so the line ends there.
        return Record(GCE_VALUE_WHITOUT_CODE, FLexer.TokenColumn());
      case tokError:
        if (FLexer.LexError() == GCE_NUMBER_TOO_LONG)
          return Record(GCE_NUMBER_TOO_LONG, FLexer.TokenColumn());
        // Any other invalid character, such as '%', '/' or a '#' when no parameters are set, ends
        // the line with no error.
        return;
      case tokEndLineComment:
      case tokEndOfInput:
        return;
    }
  }
}

}  // namespace tresmont
