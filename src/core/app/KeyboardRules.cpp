/*
 * Turns one key press of the program-wide hook into an action and feeds typed digits into a
 * barcode buffer. KeyboardHook::OnKeyDown asks ClassifyHookKey first and hands the key to the
 * BarcodeBuffer only when no action came back, so a key with an action, or Insert, leaves a partly
 * scanned code as it is.
 */
#include "app/KeyboardRules.h"

namespace tresmont {

// Space, the arrows and Shift+F12 act in any mode, while the F1 to F5 keys act only in touch mode.
// F12 without Shift ends here as None and never reaches the touch-mode check.
HookAction ClassifyHookKey(const HookKeyPress& press, const HookContext& context) {
  switch (press.key) {
    case HookKey::Space:
      return HookAction::Stop;
    case HookKey::Left:
    case HookKey::Right:
    case HookKey::Up:
    case HookKey::Down:
      return HookAction::ManualPanelKey;
    case HookKey::F12:
      return press.shift ? HookAction::ToggleDebugPanel : HookAction::None;
    default:
      break;
  }
  if (!context.touchMode) return HookAction::None;
  switch (press.key) {
    case HookKey::F1:
      return HookAction::Simulation;
    case HookKey::F2:
      if (press.shift) return HookAction::Continue;
      // Shift+F2 continues even while START is disabled; plain F2 then does nothing.
      return context.startEnabled ? HookAction::Start : HookAction::None;
    case HookKey::F3:
      return HookAction::Open;
    case HookKey::F4:
      return HookAction::Duplicate;
    case HookKey::F5:
      return HookAction::ManualControl;
    default:
      return HookAction::None;
  }
}

std::optional<std::string> BarcodeBuffer::Digit(char digit) {
  buffer_.push_back(digit);
  if (buffer_.size() < kLength) return std::nullopt;
  // A moved-from string is left in an unspecified state, so it is cleared explicitly before the
  // next code is collected.
  std::string code = std::move(buffer_);
  buffer_.clear();
  return code;
}

HookResult KeyboardHook::OnKeyDown(const HookKeyPress& press, const HookContext& context, char digit) {
  HookResult r;
  r.action = ClassifyHookKey(press, context);
  // Insert returns before the buffer is touched, so it neither adds to nor breaks a code being
  // scanned.
  if (r.action != HookAction::None || press.key == HookKey::Insert) return r;
  // A digit typed with Alt, or a Digit key whose character is outside '0'..'9', clears the buffer
  // like any other key.
  if (press.key == HookKey::Digit && !press.alt && digit >= '0' && digit <= '9')
    r.barcode = buffer_.Digit(digit);
  else
    buffer_.Clear();
  return r;
}

}  // namespace tresmont
