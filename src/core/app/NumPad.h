#pragma once
// The on-screen keypad's rules (TNumPadForm): what its keys do to the number
// being keyed, and where it opens so that it stays on the screen. The Qt
// window shows the text as its caption and calls these.
#include <string>

namespace tresmont {

enum class NumPadKey { Digit, Separator, Minus, Clear, ClearEntry };

class NumPad {
 public:
  explicit NumPad(char decimalSeparator = '.') : separator_(decimalSeparator) {}

  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }
  // digit is used with NumPadKey::Digit only ('0' .. '9').
  //  - a digit is appended;
  //  - the separator is appended, also when one is already there (the field
  //    then refuses the text when it is confirmed);
  //  - "-" puts a minus sign in front unless the text begins with one;
  //  - "C" clears the text, "CE" removes its last character.
  void Press(NumPadKey key, char digit = 0);
  char DecimalSeparator() const { return separator_; }

 private:
  char separator_;
  std::string text_;
};

struct ScreenRect {
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
};

// Where the keypad opens: at the field's top-left corner, moved left (to
// that corner - width - 5) when it would pass the screen's right edge and up
// (to that corner - height + 5) when it would pass the bottom edge.
ScreenRect PlaceNumPad(int fieldLeft, int fieldTop, int width, int height, const ScreenRect& screen);

// Keypad layouts: four rows of four buttons, the fourth column holding the
// command buttons (C, CE, Cancel, OK).
struct NumPadLayout {
  int clientWidth, clientHeight;
  int buttonSize;         // digits, "-" and ","
  int commandWidth;       // C, CE, Cancel, OK
  int columns[4];         // x of the four columns
  int rows[4];            // y of the four rows
  int fontPixels;         // the window's font
  int commandFontPixels;  // the command buttons' font
};
NumPadLayout NumPadLayoutFor(bool bigSize);

}  // namespace tresmont
