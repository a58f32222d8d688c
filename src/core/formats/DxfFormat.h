#pragma once
// DXF drawings beyond reading figures: how many entities of each kind the
// reader takes from a drawing (for diagnostics and for comparing with other
// DXF programs).
#include <cstddef>
#include <string>

#include "formats/FormatReader.h"
#include "formats/ReaderSettings.h"

namespace tresmont {

struct DxfEntityCounts {
  size_t LINE = 0, CIRCLE = 0, ARC = 0, ELLIPSE = 0, SPLINE = 0, POLYLINE = 0, LWPOLYLINE = 0;
  friend bool operator==(const DxfEntityCounts&, const DxfEntityCounts&) = default;
};

// Reads the whole drawing; error (when given) receives why it stopped early.
DxfEntityCounts CountDxfEntities(std::string bytes, const ReaderSettings& settings,
                                 ReadError* error = nullptr);

}  // namespace tresmont
