#pragma once
// TGCLexer: splits one line of a part program into tokens.
//
//   TGCLexer lex("N10 G1 X1.5");
//   while (lex.GetNextToken() == tokCode) ...   // then CurrentToken(), LexError()
//
// Tokens: blanks and control characters are skipped; 'A' to 'z' (the letters
// of both cases and the six characters between them) is a one-character
// code; '+', '-', '.' and digits make a number (an integer without a point
// after its first character, a float with one, an error with two or more);
// ';' makes the rest of the line a comment, '(' a comment up to its ')' or
// the line's end. Any other character is an error token of one character.
// A number longer than kMaxNumberLength is an error token too (its
// LexError is GCE_NUMBER_TOO_LONG), so no conversion ever sees it.
// The lexer looks at the line it is given and does not copy it: the text
// must outlive the tokens read from it.
#include <cstddef>
#include <string_view>

#include "gcode/nc_errors.h"

namespace tresmont {

enum TToken { tokError, tokEndOfInput, tokCode, tokInteger, tokFloat, tokComment, tokEndLineComment };

inline constexpr size_t kMaxNumberLength = 64;

class TGCLexer {
 public:
  TGCLexer() = default;
  explicit TGCLexer(std::string_view AData) { SetTokString(AData); }

  void SetTokString(std::string_view AData) {
    FData = AData;
    FTokenStart = FCurrPos = FStartAdress;
    FLexError = GCE_NO_ERROR;
  }
  TToken GetNextToken();

  // Text of the token read last.
  std::string_view CurrentToken() const { return FData.substr(FTokenStart, FCurrPos - FTokenStart); }
  // Characters from the line's start to the current position.
  size_t LexErrorPos() const { return FCurrPos - FStartAdress; }
  // 1-based column of the token read last.
  size_t TokenColumn() const { return FTokenStart - FStartAdress + 1; }
  TNCError LexError() const { return FLexError; }

  // For the readers of expressions, which take characters themselves.
  size_t Position() const { return FCurrPos; }
  void Seek(size_t pos) { FTokenStart = FCurrPos = pos < FData.size() ? pos : FData.size(); }
  std::string_view Data() const { return FData; }

 private:
  std::string_view FData;
  size_t FTokenStart = 0;
  size_t FCurrPos = 0;
  TNCError FLexError = GCE_NO_ERROR;
  size_t FStartAdress = 0;
};

inline bool IsNCNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

}  // namespace tresmont
