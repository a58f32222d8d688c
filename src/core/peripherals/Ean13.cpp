/*
 * Checks and draws EAN-13 codes. Digits 2 .. 7 take the L code, or the G code where the first
 * digit's parity row has '1'. Digits 8 .. 13 take the R code. RCode and GCode derive from the L
 * table.
 */
#include "peripherals/Ean13.h"

#include <algorithm>
#include <array>

namespace tresmont {

namespace {

bool AllDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The L code of each digit; G is R reversed, R is L inverted.
constexpr std::array<std::string_view, 10> kLCode = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                                     "0110001", "0101111", "0111011", "0110111", "0001011"};
// Which of digits 2 .. 7 take the G code, by the first digit ('1' = G).
constexpr std::array<std::string_view, 10> kParity = {"000000", "001011", "001101", "001110", "010011",
                                                      "011001", "011100", "010101", "010110", "011010"};

std::string RCode(int digit) {
  std::string r(kLCode[std::size_t(digit)]);
  // Each character of the L code is flipped, '0' to '1' and '1' to '0'.
  for (char& c : r) c = c == '0' ? '1' : '0';
  return r;
}

std::string GCode(int digit) {
  std::string g = RCode(digit);
  std::reverse(g.begin(), g.end());
  return g;
}

}  // namespace

std::optional<char> Ean13CheckDigit(std::string_view twelveDigits) {
  if (twelveDigits.size() != 12 || !AllDigits(twelveDigits)) return std::nullopt;
  int sum = 0;
  // Digits at even indexes weigh 1 and odd ones 3. The outer % 10 maps a sum already ending in 0
  // to '0', e.g. twelve zeros give '0'.
  for (std::size_t i = 0; i < 12; ++i) sum += (twelveDigits[i] - '0') * (i % 2 == 0 ? 1 : 3);
  return char('0' + (10 - sum % 10) % 10);
}

bool IsThirteenDigits(std::string_view code) {
  return code.size() == 13 && AllDigits(code);
}

bool IsValidEan13(std::string_view code) {
  return IsThirteenDigits(code) && Ean13CheckDigit(code.substr(0, 12)) == code[12];
}

std::string Ean13BarPattern(std::string_view code) {
  if (!IsThirteenDigits(code)) return {};
  // The first digit is not drawn itself; it only picks the parity row.
  const std::string_view parity = kParity[std::size_t(code[0] - '0')];
  std::string bars = "101";
  for (std::size_t i = 1; i <= 6; ++i) {
    const int d = code[i] - '0';
    bars += parity[i - 1] == '1' ? GCode(d) : std::string(kLCode[std::size_t(d)]);
  }
  bars += "01010";
  for (std::size_t i = 7; i <= 12; ++i) bars += RCode(code[i] - '0');
  // 3 + 6·7 + 5 + 6·7 + 3 = 95 modules.
  bars += "101";
  return bars;
}

bool IsEan13GuardModule(int module) {
  // Counting from 1: the start guard is 1 .. 3, the centre guard follows the first six digits at
  // 46 .. 50, and the end guard is 93 .. 95.
  return (module >= 1 && module <= 3) || (module >= 46 && module <= 50) || (module >= 93 && module <= 95);
}

}  // namespace tresmont
