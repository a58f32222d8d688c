#include "formats/HpglEncoded.h"

#include <algorithm>
#include <cmath>

namespace tresmont {
namespace {

// More digits than this cannot be a coordinate (64^9 is beyond 2^53).
constexpr int kMaxDigits = 9;

}  // namespace

std::vector<HpglEncodedStep> DecodePolylineEncoded(std::string_view data) {
  std::vector<HpglEncodedStep> steps;
  bool sevenBit = false;
  int fractionBits = 0;
  char pendingFlag = 0;  // ':' or '>' waiting for its value
  bool penUp = false, absolute = false;
  bool haveX = false;
  double x = 0;
  uint64_t number = 0, weight = 1;
  int digits = 0;

  auto finish = [&](uint64_t n) {
    const double magnitude = double(n >> 1);
    const double value = (n & 1) ? -magnitude : magnitude;
    if (pendingFlag == ':') {
      steps.push_back({HpglEncodedStep::SelectPen, false, value, 0});
    } else if (pendingFlag == '>') {
      // Kept to what a double can scale by: a wild count would overflow the int.
      fractionBits = int(std::clamp(value, -64.0, 64.0));
    } else if (!haveX) {
      x = std::ldexp(value, -fractionBits);
      haveX = true;
      return;
    } else {
      steps.push_back({penUp ? HpglEncodedStep::Move : HpglEncodedStep::Draw, absolute, x,
                       std::ldexp(value, -fractionBits)});
      haveX = false;
      penUp = absolute = false;
    }
    pendingFlag = 0;
  };

  for (const char ch : data) {
    int c = static_cast<unsigned char>(ch);
    if (sevenBit) c &= 0x7f;
    // Values: low digits 63..126 (63..94 in 7-bit mode), the last digit
    // 191..254 (95..126).
    int digit = -1;
    bool last = false;
    if (sevenBit) {
      if (c >= 63 && c <= 94) digit = c - 63;
      if (c >= 95 && c <= 126) digit = c - 95, last = true;
    } else {
      if (c >= 63 && c <= 126) digit = c - 63;
      if (c >= 191 && c <= 254) digit = c - 191, last = true;
    }
    if (digit >= 0) {
      if (digits < kMaxDigits) number += uint64_t(digit) * weight;
      weight *= sevenBit ? 32 : 64;
      ++digits;
      if (last) {
        // A number too long to be a coordinate is dropped with its pair.
        if (digits <= kMaxDigits)
          finish(number);
        else
          haveX = false, pendingFlag = 0;
        number = 0, weight = 1, digits = 0;
      }
      continue;
    }
    // Flags ignore the eighth bit.
    switch (c & 0x7f) {
      case ':':
      case '>':
        pendingFlag = char(c & 0x7f);
        break;
      case '<':
        penUp = true;
        break;
      case '=':
        absolute = true;
        break;
      case '7':
        sevenBit = true;
        break;
      default:
        break;  // blanks, control characters and the rest are ignored
    }
  }
  return steps;
}

}  // namespace tresmont
