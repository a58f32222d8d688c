#pragma once
// TGCParser: fills one block record with the words of one line and checks
// their form.
//
//   TNCBlock b; InitBlock(b);
//   parser.ParseBlock("N10 G1 X1.5", &b);
//   if (parser.ParsingError() != GCE_NO_ERROR) ...   // and ErrorColumn()
//
// A recorded error does not stop the line (a later one replaces it) except
// where the line cannot be read on: a number where a letter belongs, a
// number that converts to nothing, an expression in error. ParsingError is
// not reset by ParseBlock: the interpreter stops at the first line that
// leaves it set. An invalid character, '%', '/' or '#' where a letter
// belongs ends the line without an error, unless parameters are given
// (SetParameters): then "#n=value" at a letter's place sets a parameter and
// a word's value may be "#n" or "[expression]" (nc_parameters.h).
#include <cstddef>
#include <string_view>

#include "gcode/nc_block.h"
#include "gcode/nc_errors.h"
#include "gcode/nc_lexer.h"

namespace tresmont {

class TGCParameters;

// Modal group of a G number, -1 for none (numbers outside 0 to 99 too).
int GModalGroup(int g);
// Modal group of an M number: 10 for M12 and M14, else -1.
int MModalGroup(int m);

class TGCParser {
 public:
  void ParseBlock(std::string_view AData, PNCBlock ABlock);
  TNCError ParsingError() const { return FParsinError; }
  // 1-based column of the text that raised ParsingError.
  size_t ErrorColumn() const { return FErrorColumn; }
  void ClearError() { FParsinError = GCE_NO_ERROR, FErrorColumn = 0; }
  // Parameters and expressions are read into params while it is set.
  void SetParameters(TGCParameters* params) { FParams = params; }

 private:
  enum class Value { None, Integer, Float, Stop };
  // Reads the value after a letter: its kind and, for numbers, its value.
  Value ReadValue(double& v);
  bool ConvertInteger(std::string_view text, double& v);
  bool ConvertFloat(std::string_view text, double& v);
  void Record(TNCError e, size_t column) { FParsinError = e, FErrorColumn = column; }
  // false when the line ends here.
  bool Letter(char letter, size_t column);
  void Decimal(bool& flag, double& number, TNCError repeated);
  void Whole(bool& flag, int32_t& number, TNCError repeated);

  TGCLexer FLexer;
  PNCBlock FBlock = nullptr;
  TToken FCurToken = tokEndOfInput;
  TNCError FParsinError = GCE_NO_ERROR;
  size_t FErrorColumn = 0;
  size_t FValueColumn = 0;
  size_t FLetterColumn = 0;
  TGCParameters* FParams = nullptr;
};

}  // namespace tresmont
