#pragma once
// The work mode: the item index of the configuration's Mode selection.

namespace tresmont {

enum WorkMode : int {
  kModeCutting = 0,
  kModeRotary = 1,
  kModeSerial = 2,
  kModeTurning = 3,
  kModeIndependent = 4,
  kModeCross = 5,
};

}  // namespace tresmont
