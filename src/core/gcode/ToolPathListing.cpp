/*
 * Renders the interpreter's tool path and its error numbers as plain text, with every coordinate
 * and value formatted by ShortestNumber.
 */
#include "gcode/ToolPathListing.h"

#include "gcode/nc_writer.h"

namespace tresmont {

std::string ListToolPath(const TGCTooPath& path) {
  std::string out;
  // A guess of 32 characters per entry; longer lines only make the string grow.
  out.reserve(path.size() * 32);
  for (size_t i = 0; i < path.size(); ++i) {
    const TGCPathPoint& p = path[i];
    out += std::to_string(i);
    out += p.Move ? " move " : " set ";
    out += ShortestNumber(p.X) + " " + ShortestNumber(p.Y);
    // Values of 0 are left out, so an entry that changes nothing shows only its position.
    if (p.Dwell != 0) out += " dwell " + ShortestNumber(p.Dwell);
    if (p.Speed != 0) out += " speed " + ShortestNumber(p.Speed);
    if (p.Power != 0) out += " power " + ShortestNumber(p.Power);
    // A negative Tool is not listed.
    if (p.Tool >= 0) out += " tool " + std::to_string(p.Tool);
    out += '\n';
  }
  return out;
}

std::string NCErrorMessage(int32_t error, int32_t line, size_t column) {
  std::string s = "error " + std::to_string(error) + " " + std::string(NCErrorName(error)) + " at line " +
                  std::to_string(line);
  // A column of 0 means the position in the line is not known.
  if (column > 0) s += ", column " + std::to_string(column);
  return s;
}

}  // namespace tresmont
