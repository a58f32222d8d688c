// The lexer's tokens and the parser's blocks and error numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gcode/nc_parameters.h"
#include "gcode/nc_parser.h"

namespace tresmont {
namespace {

// Collects the token kinds of one line up to, but not including, tokEndOfInput; the cap of 50
// bounds the loop, so a lexer that keeps returning other tokens gives a wrong vector rather than a
// hang.
std::vector<TToken> Tokens(std::string_view line) {
  TGCLexer lex(line);
  std::vector<TToken> t;
  for (TToken k = lex.GetNextToken(); k != tokEndOfInput && t.size() < 50; k = lex.GetNextToken())
    t.push_back(k);
  return t;
}

// Each letter is a tokCode and its number a separate tokInteger or tokFloat, signed or not, so
// this line gives four pairs.
TEST(GcodeLexer, SplitsALineIntoTokens) {
  EXPECT_EQ(Tokens("N10 G1 X1.5 Y-2"), (std::vector<TToken>{tokCode, tokInteger, tokCode, tokInteger, tokCode,
                                                            tokFloat, tokCode, tokInteger}));
  // A leading point still comes back as tokInteger (the parser later stores 0.5), while a second
  // point makes the whole number one tokError with nothing after it.
  EXPECT_EQ(Tokens("X.5 X1.2.3"), (std::vector<TToken>{tokCode, tokInteger, tokCode, tokError}));
  // A parenthesised comment is one token and lexing goes on after it; a semicolon takes the rest
  // of the line as one tokEndLineComment.
  EXPECT_EQ(Tokens("G1 (note) X1 ; rest"),
            (std::vector<TToken>{tokCode, tokInteger, tokComment, tokCode, tokInteger, tokEndLineComment}));
  EXPECT_EQ(Tokens("G1 (open"), (std::vector<TToken>{tokCode, tokInteger, tokComment}));
  // Each of these characters gives its own tokError and the lexer moves on to the next.
  EXPECT_EQ(Tokens("%/#"), (std::vector<TToken>{tokError, tokError, tokError}));

  TGCLexer lex("  X12.5");
  EXPECT_EQ(lex.GetNextToken(), tokCode);
  EXPECT_EQ(lex.GetNextToken(), tokFloat);
  EXPECT_EQ(lex.CurrentToken(), "12.5");
  // After the float the position is 7: two spaces, the X and the four characters of 12.5.
  EXPECT_EQ(lex.LexErrorPos(), 7u);
  EXPECT_EQ(lex.GetNextToken(), tokEndOfInput);
  // Reaching the end is reported as GCE_END_OF_LINE, so that value alone does not mark a malformed
  // line.
  EXPECT_EQ(lex.LexError(), GCE_END_OF_LINE);
}

// The first call reads the X; the second reads the digits, where 64 is accepted and 65 refused.
TEST(GcodeLexer, RefusesANumberLongerThanSixtyFourCharacters) {
  const std::string longest = "X" + std::string(64, '1');  // the lexer looks at the text, never copies it
  TGCLexer lex(longest);
  lex.GetNextToken();
  EXPECT_EQ(lex.GetNextToken(), tokInteger);
  const std::string longer = "X" + std::string(65, '1');
  TGCLexer lex2(longer);
  lex2.GetNextToken();
  EXPECT_EQ(lex2.GetNextToken(), tokError);
  EXPECT_EQ(lex2.LexError(), GCE_NUMBER_TOO_LONG);
}

// One line to parse, the error it must leave and the 1-based column reported for it.
struct ParseCase {
  std::string line;
  TNCError error;
  size_t column;  // of the error; 0 when none
};

// Columns count from 1: a repeated word is reported at its second letter, e.g. 4 for the second F
// in F1 F2 and 5 for the M of M14 in M12 M14. Lines starting with %, / or #, and an unclosed
// comment, parse without error here because no parameters are set.
TEST(GcodeParser, ErrorNumbersAndColumns) {
  const std::string longNumber(70, '7');
  const std::vector<ParseCase> cases = {
      {"N10 G1 X1.5 Y-2 F300", GCE_NO_ERROR, 0},
      {"N10G1X1.5Y-2F300", GCE_NO_ERROR, 0},
      {"A10", GCE_VALUE_WHITOUT_CODE, 2},  // the A records 3, the 10 then ends the line with 4
      {"L5", GCE_VALUE_WHITOUT_CODE, 2},
      {"B", GCE_CODE_NOT_IMPLEMENTED, 1},
      {"10", GCE_VALUE_WHITOUT_CODE, 1},
      {"g1 x1", GCE_VALUE_WHITOUT_CODE, 2},
      {"X", GCE_EXPECTED_NUMERIC_VALUE, 2},
      {"X1.2.3", GCE_EXPECTED_NUMERIC_VALUE, 2},
      {"FX10", GCE_VALUE_WHITOUT_CODE, 3},  // 5 for F's missing value, then 4
      {"M1.5", GCE_EXPECTED_NUMERIC_VALUE, 2},
      {"U1.5", GCE_EXPECTED_NUMERIC_VALUE, 2},
      {"G1.0", GCE_EXPECTED_INTEGER_VALUE, 2},
      {"N", GCE_EXPECTED_INTEGER_VALUE, 2},
      {"T2.5", GCE_EXPECTED_INTEGER_VALUE, 2},
      {"F1 F2", GCE_MULTIPLE_F_WORDS_ON_ONE_LINE, 4},
      {"G1 G2 X1", GCE_INVALID_G_CODE_NUMBER, 4},
      {"G0 X1", GCE_INVALID_G_CODE_NUMBER, 1},
      {"G5", GCE_INVALID_G_CODE_NUMBER, 1},
      {"G100", GCE_INVALID_G_CODE_NUMBER, 1},
      {"H1 H2", GCE_MULTIPLE_H_WORDS_ON_ONE_LINE, 4},
      {"I1 I2", GCE_MULTIPLE_I_WORDS_ON_ONE_LINE, 4},
      {"J1 J2", GCE_MULTIPLE_J_WORDS_ON_ONE_LINE, 4},
      {"K1 K2", GCE_MULTIPLE_K_WORDS_ON_ONE_LINE, 4},
      {"M3", GCE_INVALID_M_CODE_NUMBER, 1},
      {"M12 M14", GCE_INVALID_M_CODE_NUMBER, 5},
      {"O1 O2", GCE_MULTIPLE_O_WORDS_ON_ONE_LINE, 4},
      {"P1 P2", GCE_MULTIPLE_P_WORDS_ON_ONE_LINE, 4},
      {"Q1 Q2", GCE_MULTIPLE_Q_WORDS_ON_ONE_LINE, 4},
      {"R1 R2", GCE_MULTIPLE_R_WORDS_ON_ONE_LINE, 4},
      {"S1 S2", GCE_MULTIPLE_S_WORDS_ON_ONE_LINE, 4},
      {"T1 T2", GCE_MULTIPLE_T_WORDS_ON_ONE_LINE, 4},
      {"U1 U2", GCE_MULTIPLE_U_WORDS_ON_ONE_LINE, 4},
      {"W1 W2", GCE_MULTIPLE_W_WORDS_ON_ONE_LINE, 4},
      {"X1 X2", GCE_MULTIPLE_X_WORDS_ON_ONE_LINE, 4},
      {"Y1 Y2", GCE_MULTIPLE_Y_WORDS_ON_ONE_LINE, 4},
      {"Z1 Z2", GCE_MULTIPLE_Z_WORDS_ON_ONE_LINE, 4},
      {"X1-2", GCE_MALFORMED_NUMBER, 2},
      {"X+", GCE_MALFORMED_NUMBER, 2},
      {"G99999999999", GCE_MALFORMED_NUMBER, 2},
      {"X" + longNumber, GCE_NUMBER_TOO_LONG, 2},
      {longNumber, GCE_NUMBER_TOO_LONG, 1},
      {"%", GCE_NO_ERROR, 0},
      {"/N10 G1", GCE_NO_ERROR, 0},
      {"#1=5", GCE_NO_ERROR, 0},
      {"G1 X1 (open", GCE_NO_ERROR, 0},
      {"V5", GCE_VALUE_WHITOUT_CODE, 2},
  };
  for (const ParseCase& c : cases) {
    // A fresh parser and block per case, so nothing from an earlier line carries into the next.
    TGCParser parser;
    TNCBlock b;
    InitBlock(b);
    parser.ParseBlock(c.line, &b);
    EXPECT_EQ(parser.ParsingError(), c.error) << c.line;
    if (c.error != GCE_NO_ERROR) {
      EXPECT_EQ(parser.ErrorColumn(), c.column) << c.line;
    }
  }
}

// Each G code lands in its own g_modes slot (G1 in slot 1, G22 in slot 4), slots not named keep
// the -1 from InitBlock, and M12 lands in m_modes[10] with m_count counting it.
TEST(GcodeParser, FillsTheBlock) {
  TGCParser parser;
  TNCBlock b;
  InitBlock(b);
  parser.ParseBlock("N10 G1 X1.5 Y-2 F300 M12 T4 G22 U3 W2", &b);
  ASSERT_EQ(parser.ParsingError(), GCE_NO_ERROR);
  EXPECT_EQ(b.n_number, 10);
  EXPECT_EQ(b.g_modes[1], 1);
  EXPECT_EQ(b.g_modes[4], 22);
  EXPECT_EQ(b.g_modes[0], -1);
  EXPECT_TRUE(b.x_flag);
  EXPECT_DOUBLE_EQ(b.x_number, 1.5);
  EXPECT_DOUBLE_EQ(b.y_number, -2);
  EXPECT_DOUBLE_EQ(b.f_number, 300);
  EXPECT_EQ(b.m_modes[10], 12);
  EXPECT_EQ(b.m_count, 1);
  EXPECT_EQ(b.t_number, 4);
  EXPECT_EQ(b.u_number, 3);
  EXPECT_EQ(b.w_number, 2);

  // A repeated word keeps its first value; the words before an invalid
  // character stand.
  InitBlock(b);
  parser.ClearError();
  parser.ParseBlock("X1 X2", &b);
  EXPECT_DOUBLE_EQ(b.x_number, 1);
  InitBlock(b);
  // The multiple-X error of the line before is cleared, so the GCE_NO_ERROR below belongs to this
  // line alone.
  parser.ClearError();
  // A % after words stops the parse without an error: X1 is kept, Y2 is never read.
  parser.ParseBlock("G1 X1 % Y2", &b);
  EXPECT_EQ(parser.ParsingError(), GCE_NO_ERROR);
  EXPECT_TRUE(b.x_flag);
  EXPECT_FALSE(b.y_flag);
  InitBlock(b);
  // Unlike %, a parenthesised comment lets the words after it count.
  parser.ParseBlock("G1 X1 (comment) Y2", &b);
  EXPECT_TRUE(b.y_flag);
  InitBlock(b);
  parser.ParseBlock("X.5", &b);
  EXPECT_DOUBLE_EQ(b.x_number, 0.5);
}

// The parameters outlive every case, so later lines read the first line's #1003 = 0.5, giving
// 67.35 for X[#1003*134.7]. Multiplication binds before addition (1+2*3 is 7). Error columns point
// at the failing part: the / for division by zero, the unclosed [ at 2, the ] of 1+], the e of
// 9e9, and 35, the 34th [, for the 40-deep nesting.
TEST(GcodeParser, ParametersAndExpressionsWhenGiven) {
  struct Case {
    std::string line;
    TNCError error;
    size_t column;
    double x;
  };
  const std::vector<Case> cases = {
      {"#1003=0.5", GCE_NO_ERROR, 0, 0},
      {"X[#1003*134.7]", GCE_NO_ERROR, 0, 67.35},
      {"X#1003", GCE_NO_ERROR, 0, 0.5},
      {"X[1+2*3]", GCE_NO_ERROR, 0, 7},
      {"X[[1+2]*3]", GCE_NO_ERROR, 0, 9},
      {"X[-2/4]", GCE_NO_ERROR, 0, -0.5},
      {"X##7", GCE_INVALID_PARAMETER_NUMBER, 2, 0},  // parameter 7 is 0: no parameter 0
      {"X[1/0]", GCE_DIVISION_BY_ZERO, 4, 0},
      {"X[1/[#5-#5]]", GCE_DIVISION_BY_ZERO, 4, 0},
      {"X[1+2", GCE_INVALID_EXPRESSION, 2, 0},
      {"X[1+]", GCE_INVALID_EXPRESSION, 5, 0},
      {"X#0", GCE_INVALID_PARAMETER_NUMBER, 2, 0},
      {"#10000=1", GCE_INVALID_PARAMETER_NUMBER, 1, 0},
      {"#1 5", GCE_INVALID_EXPRESSION, 4, 0},
      {"X" + std::string(40, '[') + "1" + std::string(40, ']'), GCE_EXPRESSION_TOO_DEEP, 35, 0},
      {"X[9e9]", GCE_INVALID_EXPRESSION, 4, 0},
  };
  TGCParameters params;
  for (const Case& c : cases) {
    TGCParser parser;
    parser.SetParameters(&params);
    TNCBlock b;
    InitBlock(b);
    parser.ParseBlock(c.line, &b);
    EXPECT_EQ(parser.ParsingError(), c.error) << c.line;
    if (c.error != GCE_NO_ERROR) {
      EXPECT_EQ(parser.ErrorColumn(), c.column) << c.line;
    } else if (b.x_flag) {
      EXPECT_NEAR(b.x_number, c.x, 1e-12) << c.line;
    }
  }
  // The value assigned by the first line stays in the shared parameters after its parser is gone.
  EXPECT_DOUBLE_EQ(params.Get(1003), 0.5);

  // Without parameters a '#' where a letter belongs ends the line.
  TGCParser plain;
  TNCBlock b;
  InitBlock(b);
  // No error; X1 before the # is kept and Y2 after it is dropped.
  plain.ParseBlock("X1 #1=5 Y2", &b);
  EXPECT_EQ(plain.ParsingError(), GCE_NO_ERROR);
  EXPECT_FALSE(b.y_flag);
}

}  // namespace
}  // namespace tresmont
