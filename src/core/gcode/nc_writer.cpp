/*
 * Turns a tool path into DXF text. The text has a fixed header opening one polyline, one vertex
 * for each moving point with its X, Y and a zero Z, and a closing sequence, with every line ended
 * by CR LF. When FWritePPS is set, each vertex also carries the point's dwell, power and speed
 * under extra group codes. Write sends the text through AtomicFileWriter and commits it only after
 * the write has succeeded.
 */
#include "gcode/nc_writer.h"

#include <charconv>

#include "app/AtomicFile.h"

namespace tresmont {

std::string ShortestNumber(double v) {
  if (v == 0) return "0";  // also -0
  char buf[40];
  // Uses 15 significant digits in general form, so 0.1+0.2 prints as 0.3 and very large or very
  // small values use an exponent.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return std::string(buf, r.ptr);
}

namespace {
void Line(std::string& out, std::string_view s) {
  out += s;
  out += "\r\n";
}
}  // namespace

std::string TDXFWriter::Text() const {
  std::string out;
  out.reserve(FGCTooPath.size() * (FWritePPS ? 120 : 80) + 256);
  for (const char* s : {"  0", "SECTION", "  2", "ENTITIES", "  0", "POLYLINE", "  5", "3C", "  8",
                        "WARSTWA_01", " 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0"})
    Line(out, s);
  for (const TGCPathPoint& p : FGCTooPath) {
    // Points with Move unset add no vertex to the polyline.
    if (!p.Move) continue;
    for (const char* s : {"  0", "VERTEX", "  5", "3D", "  8", "WARSTWA_01", " 10"}) Line(out, s);
    Line(out, ShortestNumber(p.X));
    Line(out, " 20");
    Line(out, ShortestNumber(p.Y));
    Line(out, " 30");
    Line(out, "0");
    if (FWritePPS) {
      Line(out, " 81");
      Line(out, ShortestNumber(p.Dwell));
      Line(out, " 82");
      Line(out, ShortestNumber(p.Power));
      Line(out, " 83");
      Line(out, ShortestNumber(p.Speed));
      Line(out, " 84");
      Line(out, "0");
    }
  }
  for (const char* s : {"  0", "SEQEND", "  5", "4B", "  8", "WARSTWA_01", "  0", "ENDSEC", "  0", "EOF"})
    Line(out, s);
  return out;
}

std::error_code TDXFWriter::Write(const std::filesystem::path& AFileName) const {
  AtomicFileWriter file(AFileName);
  if (!file.IsOpen()) return std::make_error_code(std::errc::io_error);
  std::string text = Text();
  // Adds one more CR LF after the final EOF line.
  text += "\r\n";
  if (auto ec = file.Write(text)) return ec;
  return file.Commit();
}

}  // namespace tresmont
