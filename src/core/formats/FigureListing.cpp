/*
 * Opens a drawing through Thpgl, reads figures until the reader reports end of file, and builds a
 * text listing. Each valid figure gets one line with its open or closed state, point count, colour
 * and box in millimetres; the reader's notes, the totals and the union box follow. A failed open
 * returns exit code 2 with no listing, while a read error leaves the listing in place and sets
 * exit code 1.
 */
#include "formats/FigureListing.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "formats/HPGL.h"
#include "geometry/Units.h"

namespace tresmont {
namespace {

// Three decimals in millimetres; "?" stands in when to_chars reports an error.
std::string Mm(int32_t units) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, JednostkiNaMm(units), std::chars_format::fixed, 3);
  return ec == std::errc() ? std::string(buf, p) : std::string("?");
}

// Why open() refused the file, in words.
std::string OpenFailure(int rc) {
  // Positive codes are errno values described by strerror; zero and negative ones are the reader's
  // own open results.
  if (rc > 0) return std::strerror(rc);
  switch (rc) {
    case kOpenNotPostScript:
      return "not an Adobe Illustrator 8 (AI/EPS) file";
    case kOpenNoReader:
      return "no reader for this file type";
    case kOpenNotRegularFile:
      return "not a file (a pipe, a device or a socket)";
    default:
      return "result " + std::to_string(rc);
  }
}

}  // namespace

std::string ListingBox(const TPoint& lo, const TPoint& hi) {
  return Mm(lo.X) + " " + Mm(lo.Y) + " .. " + Mm(hi.X) + " " + Mm(hi.Y) + " mm";
}

FigureListing ListFigures(const std::filesystem::path& file, int fileType, const ReaderSettings& settings) {
  FigureListing out;
  if (fileType == 0) fileType = FileTypeFromExtension(file);
  // Type 0 means unknown: the extension is tried first, then HPGL is assumed.
  if (fileType == 0) fileType = kFileHpgl;
  Thpgl reader(settings);
  const int rc = reader.open(file, fileType);
  if (rc != 0) {
    out.error = "cannot open " + file.string() + ": " + OpenFailure(rc);
    out.exitCode = 2;
    return out;
  }
  size_t count = 0, closed = 0, points = 0;
  TPoint lo{}, hi{};
  while (!reader.EndOfFile()) {
    tfigura fig;
    reader.get_figura(fig);
    // Invalid figures are skipped and count nowhere.
    if (!fig.valid) continue;
    ++count;
    points += fig.p.size();
    if (!fig.otwarta) ++closed;
    // The first figure seeds the box; starting from lo{} would pull a drawing at 10..20 mm down to
    // 0.
    if (count == 1) {
      lo = fig.fig_pp;
      hi = fig.fig_pk;
    } else {
      lo = TPoint{std::min(lo.X, fig.fig_pp.X), std::min(lo.Y, fig.fig_pp.Y)};
      hi = TPoint{std::max(hi.X, fig.fig_pk.X), std::max(hi.Y, fig.fig_pk.Y)};
    }
    out.text += std::to_string(count) + (fig.otwarta ? " open   " : " closed ") +
                std::to_string(fig.p.size()) + " points colour " + std::to_string(unsigned(fig.org_color)) +
                " box " + ListingBox(fig.fig_pp, fig.fig_pk) + "\n";
  }
  reader.close();
  for (const std::string& note : reader.notes()) out.text += "note: " + note + "\n";
  out.text += "total " + std::to_string(count) + " figures, " + std::to_string(closed) + " closed, " +
              std::to_string(count - closed) + " open, " + std::to_string(points) + " points";
  // With no figures, lo and hi were never set, so no box is printed.
  if (count > 0) out.text += ", box " + ListingBox(lo, hi);
  out.text += "\n";
  if (reader.error()) {
    out.error = file.string() + ": " + reader.error().message;
    out.exitCode = 1;
  }
  return out;
}

}  // namespace tresmont
