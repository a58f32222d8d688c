#pragma once
// The work mode: the item index of the configuration's Mode selection.

namespace tresmont::work_mode {

inline constexpr int kCutting = 0;
inline constexpr int kRotary = 1;
inline constexpr int kSerial = 2;
inline constexpr int kTurning = 3;
inline constexpr int kIndependent = 4;
inline constexpr int kCross = 5;

}  // namespace tresmont::work_mode
