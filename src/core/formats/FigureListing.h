#pragma once
// A plain-text listing of the figures of a cut file, one line per figure,
// a line per part of the drawing left out ("note: ...") and a total, as
// tresmont-cli prints it. Coordinates are shown in millimetres.
#include <filesystem>
#include <string>

#include "formats/ReaderSettings.h"
#include "geometry/Points.h"

namespace tresmont {

struct FigureListing {
  std::string text;   // the listing (empty when the file could not be opened)
  std::string error;  // why the file could not be opened or read, or empty
  int exitCode = 0;   // 0 read, 1 malformed file, 2 not opened
};

// "x0 y0 .. x1 y1 mm" with three decimals, as every listing shows a box.
std::string ListingBox(const TPoint& lo, const TPoint& hi);

// fileType 0 takes the type from the file's extension, HPGL for unknown ones.
FigureListing ListFigures(const std::filesystem::path& file, int fileType, const ReaderSettings& settings);

}  // namespace tresmont
