#pragma once
// The button rules of the program's message window, kept apart from the
// window so they can be checked without a screen.
#include <cstdint>

namespace tresmont {

// Modal results as the program reports them.
enum class ModalResult : int { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct MessageButtonSet {
  bool yes = false, no = false, ok = false, cancel = false;
  static MessageButtonSet Ok() { return {false, false, true, false}; }
  static MessageButtonSet YesCancel() { return {true, false, false, true}; }
  static MessageButtonSet OkCancel() { return {false, false, true, true}; }
  static MessageButtonSet OkNo() { return {false, true, true, false}; }
  static MessageButtonSet YesNoCancel() { return {true, true, false, true}; }
};

struct MessageButtonPlacement {
  bool okVisible = false, noVisible = false, cancelVisible = false;
  int okLeft = 0, noLeft = 155, cancelLeft = 310;
  const char* okCaptionKey = "OK";  // "btnYes" (section Universal) when Yes is offered
};

// Button panel of width panelWidth holding buttons of buttonWidth, at their
// design positions 0, 155 and 310 before the rules apply.
MessageButtonPlacement PlaceMessageButtons(MessageButtonSet set, int panelWidth, int buttonWidth);

enum class MessageButton { Ok, No, Cancel, Escape };
ModalResult ResultOfMessageButton(MessageButtonSet set, MessageButton pressed);

}  // namespace tresmont
