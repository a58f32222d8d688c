/*
 * Reads one token per call from the line set by SetTokString, moving FCurrPos past it and leaving
 * FTokenStart at its first character for CurrentToken and TokenColumn.
 */
#include "gcode/nc_lexer.h"

namespace tresmont {

TToken TGCLexer::GetNextToken() {
  const size_t n = FData.size();
  while (FCurrPos < n && static_cast<unsigned char>(FData[FCurrPos]) - 1u < 32u) ++FCurrPos;
  FTokenStart = FCurrPos;
  if (FCurrPos >= n) {
    FLexError = GCE_END_OF_LINE;
    return tokEndOfInput;
  }
  const char c = FData[FCurrPos];
  if (c >= 'A' && c <= 'z') {
    ++FCurrPos;
    return tokCode;
  }
  if (IsNCNumberChar(c)) {
    size_t points = 0;
    ++FCurrPos;
    while (FCurrPos < n && IsNCNumberChar(FData[FCurrPos])) points += FData[FCurrPos++] == '.';
    // The length check comes before the count of points, so an overlong number reports
    // GCE_NUMBER_TOO_LONG even when it also has two points.
    if (FCurrPos - FTokenStart > kMaxNumberLength) {
      FLexError = GCE_NUMBER_TOO_LONG;
      return tokError;
    }
    if (points == 0) return tokInteger;
    if (points == 1) return tokFloat;
    FLexError = GCE_INVALID_CHAR;
    return tokError;
  }
  if (c == ';') {
    FCurrPos = n;
    return tokEndLineComment;
  }
  if (c == '(') {
    const size_t close = FData.find(')', FCurrPos + 1);
    FCurrPos = close == std::string_view::npos ? n : close + 1;
    return tokComment;
  }
  ++FCurrPos;
  FLexError = GCE_INVALID_CHAR;
  return tokError;
}

}  // namespace tresmont
