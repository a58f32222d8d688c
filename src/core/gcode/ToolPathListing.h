#pragma once
// The interpreter's outcome as text, for tresmont-cli and the tests.
#include <string>

#include "gcode/nc_interpreter.h"

namespace tresmont {

// One line per entry: its index, "move" or "set", X and Y in mm, then the
// values it changes ("dwell 2", "speed 300", "power 3000", "tool 4").
std::string ListToolPath(const TGCTooPath& path);

// "error 42 GCE_INVALID_R_ARC at line 3, column 8" (no column when 0).
std::string NCErrorMessage(int32_t error, int32_t line, size_t column);

}  // namespace tresmont
