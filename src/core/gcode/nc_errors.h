#pragma once
// TNCError: the numbered errors of the part-program lexer, parser and
// interpreter. The number is what the operator sees when an import fails,
// so values never change; new errors are added at the end.
#include <cstdint>
#include <string_view>

namespace tresmont {

enum TNCError : int32_t {
  GCE_NO_ERROR = 0,
  GCE_END_OF_LINE = 1,   // lexer only
  GCE_INVALID_CHAR = 2,  // lexer only
  GCE_CODE_NOT_IMPLEMENTED = 3,
  GCE_VALUE_WHITOUT_CODE = 4,
  GCE_EXPECTED_NUMERIC_VALUE = 5,
  GCE_EXPECTED_INTEGER_VALUE = 6,
  GCE_EMPTY_PROGRAM_FILE = 7,
  GCE_PROGRAM_FILE_NOT_EXIST = 8,
  GCE_MULTIPLE_A_WORDS_ON_ONE_LINE = 9,
  GCE_MULTIPLE_B_WORDS_ON_ONE_LINE = 10,
  GCE_MULTIPLE_C_WORDS_ON_ONE_LINE = 11,
  GCE_MULTIPLE_F_WORDS_ON_ONE_LINE = 12,
  GCE_INVALID_G_CODE_NUMBER = 13,
  GCE_TWO_G_CODES_USED_FROM_SAME_MODAL_GROUP = 14,
  GCE_MULTIPLE_H_WORDS_ON_ONE_LINE = 15,
  GCE_MULTIPLE_I_WORDS_ON_ONE_LINE = 16,
  GCE_MULTIPLE_J_WORDS_ON_ONE_LINE = 17,
  GCE_MULTIPLE_K_WORDS_ON_ONE_LINE = 18,
  GCE_MULTIPLE_L_WORDS_ON_ONE_LINE = 19,
  GCE_INVALID_M_CODE_NUMBER = 20,
  GCE_TWO_M_CODES_USED_FROM_SAME_MODAL_GROUP = 21,
  GCE_MULTIPLE_O_WORDS_ON_ONE_LINE = 22,
  GCE_MULTIPLE_P_WORDS_ON_ONE_LINE = 23,
  GCE_MULTIPLE_Q_WORDS_ON_ONE_LINE = 24,
  GCE_MULTIPLE_R_WORDS_ON_ONE_LINE = 25,
  GCE_MULTIPLE_S_WORDS_ON_ONE_LINE = 26,
  GCE_MULTIPLE_T_WORDS_ON_ONE_LINE = 27,
  GCE_MULTIPLE_U_WORDS_ON_ONE_LINE = 28,
  GCE_MULTIPLE_W_WORDS_ON_ONE_LINE = 29,
  GCE_MULTIPLE_X_WORDS_ON_ONE_LINE = 30,
  GCE_MULTIPLE_Y_WORDS_ON_ONE_LINE = 31,
  GCE_MULTIPLE_Z_WORDS_ON_ONE_LINE = 32,
  GCE_CODE_NOT_G20_OR_G21 = 33,
  GCE_CODE_NOT_G22 = 34,
  GCE_NON_SUBPRG_NAME = 35,
  GCE_INVALID_SUBPRG_NAME = 36,
  GCE_NON_SUBPRG_LOOP_COUNTER = 37,
  GCE_NEGATIVE_SUBPRG_LOOP_COUNTER = 38,
  GCE_CODE_NOT_G98_OR_G99 = 39,
  GCE_NOT_SUPPORTED_AXIS_Z = 40,
  GCE_NOT_IN_G0_G1_MOUTION_MODE = 41,
  GCE_INVALID_R_ARC = 42,
  GCE_INVALID_MOTION_MODE = 43,
  // Bad input that would otherwise crash, hang or take unbounded memory.
  GCE_MALFORMED_NUMBER = 44,         // number characters that make no number ("1-2", "+")
  GCE_NUMBER_TOO_LONG = 45,          // more than kMaxNumberLength characters
  GCE_SUBPRG_NESTING_TOO_DEEP = 46,  // a call deeper than kMaxSubPrgLevel
  GCE_TOOL_PATH_TOO_LONG = 47,       // more entries than the interpreter's cap
  GCE_LINE_TOO_LONG = 48,            // more than kMaxLineLength characters
  GCE_PROGRAM_TOO_LONG = 49,         // more than kMaxProgramLines lines
  // Parameters and expressions ("#3=5", "X[#3*2]"), when the parser takes them.
  GCE_INVALID_EXPRESSION = 50,
  GCE_DIVISION_BY_ZERO = 51,
  GCE_INVALID_PARAMETER_NUMBER = 52,
  GCE_EXPRESSION_TOO_DEEP = 53,
  GCE_COORDINATE_OUT_OF_RANGE = 54,  // a position beyond kMaxPathCoordinateMm mm
};

inline constexpr int32_t kLastNCError = GCE_COORDINATE_OUT_OF_RANGE;

// The enumerator's name ("GCE_INVALID_R_ARC"); "GCE_UNKNOWN" outside the range.
std::string_view NCErrorName(int32_t error);

}  // namespace tresmont
