#pragma once
// An SVG drawing read whole: libxml2 parses the XML (no DTD loaded, no
// external entity fetched, nothing from the network), SVG++ gives its shapes
// as paths with units, viewBox and transforms resolved, and every subpath
// becomes a figure in millimetres turned into plotter units, y pointing up.
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "formats/FormatReader.h"

namespace tresmont {

// The largest SVG file read; the whole drawing is held in memory at once.
inline constexpr uint64_t kMaxSvgBytes = uint64_t(64) << 20;

struct SvgFigure {
  std::vector<TPoint> p;
  uint8_t colour = 0;  // the stroke's colour code
};

// Appends the drawing's figures to out in the order they are drawn. Points
// count against ctx's limit; a malformed drawing fails through ctx.Fail
// (out then holds nothing of it), parts left out are told through ctx.Note.
void ReadSvgDocument(std::string_view bytes, ReaderContext& ctx, std::deque<SvgFigure>& out);

}  // namespace tresmont
