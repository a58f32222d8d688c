#pragma once
// What the program-wide keyboard hook does with one key press, and the
// buffer that collects the 13 digits of a scanned barcode.
#include <optional>
#include <string>

namespace tresmont {

// The keys the hook tells apart; the window layer maps its key codes here.
enum class HookKey {
  // Digit carries its character separately (KeyboardHook::OnKeyDown).
  Space,
  Left,
  Right,
  Up,
  Down,
  Insert,
  F1,
  F2,
  F3,
  F4,
  F5,
  F12,
  Digit,
  Other
};

enum class HookAction {
  None,              // key goes on unchanged
  Stop,              // "S&top"
  ManualPanelKey,    // arrow to the manual panel's key handler (jogging)
  Simulation,        // touch mode F1
  Start,             // touch mode F2 while START is enabled
  Continue,          // touch mode Shift+F2
  Open,              // touch mode F3
  Duplicate,         // touch mode F4
  ManualControl,     // touch mode F5
  ToggleDebugPanel,  // Shift+F12
};

struct HookKeyPress {
  HookKey key = HookKey::Other;
  bool shift = false;
  bool alt = false;
};

struct HookContext {
  bool touchMode = false;
  bool startEnabled = false;
};

// The action of a key press while no excluded window is showing.
HookAction ClassifyHookKey(const HookKeyPress& press, const HookContext& context);

// Digits typed without Alt collect into a code; any other key empties it.
class BarcodeBuffer {
 public:
  static constexpr std::size_t kLength = 13;
  // A complete code when this digit fills the buffer (which then starts afresh).
  std::optional<std::string> Digit(char digit);
  void Clear() { buffer_.clear(); }
  const std::string& text() const { return buffer_; }

 private:
  std::string buffer_;
};

// One key press through the hook: its action, and a barcode when this digit
// completed one.
struct HookResult {
  HookAction action = HookAction::None;
  std::optional<std::string> barcode;
};

class KeyboardHook {
 public:
  HookResult OnKeyDown(const HookKeyPress& press, const HookContext& context, char digit = 0);
  const BarcodeBuffer& buffer() const { return buffer_; }

 private:
  BarcodeBuffer buffer_;
};

}  // namespace tresmont
