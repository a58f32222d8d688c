/*
 * Applies keypad keys to the keyed text, places the keypad beside its field, and gives its two
 * layouts.
 */
#include "app/NumPad.h"

namespace tresmont {

void NumPad::Press(NumPadKey key, char digit) {
  switch (key) {
    case NumPadKey::Digit:
      if (digit >= '0' && digit <= '9') text_ += digit;
      break;
    case NumPadKey::Separator:
      text_ += separator_;
      break;
    case NumPadKey::Minus:
      // Minus only adds a sign and never removes one, so pressing it twice still leaves a single
      // minus sign.
      if (text_.empty() || text_.front() != '-') text_.insert(text_.begin(), '-');
      break;
    case NumPadKey::Clear:
      text_.clear();
      break;
    case NumPadKey::ClearEntry:
      if (!text_.empty()) text_.pop_back();
      break;
  }
}

ScreenRect PlaceNumPad(int fieldLeft, int fieldTop, int width, int height, const ScreenRect& screen) {
  ScreenRect r{fieldLeft, fieldTop, width, height};
  // Each edge is checked on its own, so near the bottom-right corner the pad moves both left and
  // up; for example, field 900, width 200 and screen right 1024 give left 695.
  if (r.right() > screen.right()) r.left = fieldLeft - width - 5;
  if (r.bottom() > screen.bottom()) r.top = fieldTop - height + 5;
  return r;
}

NumPadLayout NumPadLayoutFor(bool bigSize) {
  // The values follow NumPadLayout's field order: client width and height, button size, command
  // width, columns, rows, then the two fonts.
  if (bigSize) return {298, 318, 57, 57, {8, 80, 152, 224}, {8, 80, 152, 224}, 14, 10};
  return {129, 111, 22, 41, {8, 32, 56, 80}, {8, 32, 56, 80}, 11, 11};
}

}  // namespace tresmont
