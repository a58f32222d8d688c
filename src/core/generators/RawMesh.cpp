/*
 * Turns RAW text into a RawModel: lines are split on blanks, and the last nine fields of a nine-
 * or ten-field line are parsed, scaled to millimetres and stored as a triangle while the bounds
 * widen around it. RawMeshBuilder holds the whole state of one read: the line count, triangles,
 * box and error. ParseRawMesh feeds it lines from memory and ReadRawMesh feeds it lines cut from
 * 64 KiB file blocks; both end with Finish, which turns that state into the RawRead. Take
 * returning false stops the feeding, and any refusal leaves an empty model.
 */
#include "generators/RawMesh.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "app/RegularFile.h"
#include "geometry/Units.h"

namespace tresmont {

void RawBounds::Widen(const TRawTriangle& t) {
  const auto widen = [](double v, double& lo, double& hi) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  };
  // Each of the three vertices widens all three axes; the float coordinates are compared as
  // doubles.
  for (const auto& [x, y, z] :
       {std::array{t.x1, t.y1, t.z1}, std::array{t.x2, t.y2, t.z2}, std::array{t.x3, t.y3, t.z3}}) {
    widen(x, minX, maxX);
    widen(y, minY, maxY);
    widen(z, minZ, maxZ);
  }
}

namespace {

enum class RawField { Number, NotANumber, NonFinite };

// One field: "." or "," as separator. A value beyond the range of a Real, or
// written as infinity or NaN, is a number that is not finite; one too small
// for a Real is zero.
RawField ReadRawField(std::string_view text, double& v) {
  std::array<char, 128> buf{};
  // A field of 128 characters or more cannot fit the buffer, so it counts as no number and its
  // line is skipped.
  if (text.empty() || text.size() >= buf.size()) return RawField::NotANumber;
  std::copy(text.begin(), text.end(), buf.begin());
  char* const end = buf.data() + text.size();
  // Working on a copy lets the comma be replaced, so "1,5" is read as 1.5.
  std::replace(buf.data(), end, ',', '.');
  const char* b = buf.data();
  // from_chars accepts a leading minus but not a plus, so "+2" is read from the "2".
  if (*b == '+') ++b;
  const auto [p, ec] = std::from_chars(b, end, v, std::chars_format::general);
  // Trailing characters, as in "1.5mm", make the whole field no number, and the line is then
  // skipped.
  if (p != end) return RawField::NotANumber;
  if (ec == std::errc::result_out_of_range) {
    // from_chars reports underflow and overflow alike: a negative exponent
    // is the tiny side.
    const std::string_view s(b, std::size_t(end - b));
    const auto e = s.find_first_of("eE");
    // For example "1e-400" gives 0 and Number, while "1e400" gives NonFinite.
    if (e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-') {
      v = 0;
      return RawField::Number;
    }
    return RawField::NonFinite;
  }
  if (ec != std::errc()) return RawField::NotANumber;
  // Spellings of infinity or NaN parse without error and are caught here as NonFinite.
  return std::isfinite(v) ? RawField::Number : RawField::NonFinite;
}

double RawUnitScale(int32_t unit) {
  switch (unit) {
    case kUnitInch:
      return 25.4;
    case kUnitFoot:
      return 304.8;
    default:
      return 1.0;
  }
}

// Takes the lines of one mesh one by one.
class RawMeshBuilder {
 public:
  RawMeshBuilder(int32_t unit, uint64_t maxPoints) : scale_(RawUnitScale(unit)), maxPoints_(maxPoints) {}

  // A line too long to be a triangle.
  void Skip() { ++read_.line; }

  // False once the mesh is refused.
  bool Take(std::string_view line) {
    // The count comes first, so every line, skipped or not, advances it and a refusal's line
    // number is 1-based.
    ++read_.line;
    if (line.size() > kLongestRawLine) return true;
    if (line.find("Object") != std::string_view::npos) return true;
    std::array<std::string_view, 11> fields;
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && IsBlank(line[i])) ++i;
      if (i == line.size()) break;
      const std::size_t start = i;
      while (i < line.size() && !IsBlank(line[i])) ++i;
      if (n == fields.size()) return true;  // more than ten fields: not a triangle
      fields[n++] = line.substr(start, i - start);
    }
    // With ten fields the first is ignored, because fields[n - 9 + k] then starts at the second.
    if (n != 9 && n != 10) return true;
    std::array<float, 9> v{};
    for (std::size_t k = 0; k < 9; ++k) {
      double d = 0;
      switch (ReadRawField(fields[n - 9 + k], d)) {
        case RawField::NotANumber:
          return true;
        case RawField::NonFinite:
          // One non-finite coordinate refuses the whole mesh, and read_.line keeps this line's
          // number.
          return Refuse(RawReadError::NonFinite);
        case RawField::Number:
          break;
      }
      v[k] = float(d * scale_);
      // A value finite in the file can still overflow once scaled and narrowed to float, for
      // example 1e38 in feet, and that refuses the mesh too.
      if (!std::isfinite(v[k])) return Refuse(RawReadError::NonFinite);
    }
    // Each triangle adds three vertices: with maxPoints 9, three triangles fit, and the fourth
    // gives 3 * 4 = 12 > 9 and is refused.
    if (3 * (read_.model.triangles.size() + 1) > maxPoints_) return Refuse(RawReadError::TooManyPoints);
    const TRawTriangle t{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
    read_.model.triangles.push_back(t);
    read_.model.bounds.Widen(t);
    return true;
  }

  RawRead Finish() {
    // An error already set wins over the empty check, so NoTriangles comes only from a read that
    // ended without error and without a triangle.
    if (read_.error == RawReadError::None && read_.model.triangles.empty())
      return Refused(RawReadError::NoTriangles);
    // On success the line is reset to 0, so a line number survives only in a refusal.
    if (read_.error != RawReadError::None)
      read_.model = {};
    else
      read_.line = 0;
    return std::move(read_);
  }

  // Used before any line is read, as for a missing file, as well as during a read; the line count
  // reached so far is kept.
  RawRead Refused(RawReadError e) {
    read_.error = e;
    read_.model = {};
    return std::move(read_);
  }

 private:
  // '\r' counts as blank, so the CR of a CRLF line end is dropped along with the other blanks.
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
  // Returning false makes the feeding loop stop; Finish later clears the model.
  bool Refuse(RawReadError e) {
    read_.error = e;
    return false;
  }

  double scale_;
  uint64_t maxPoints_;
  RawRead read_;
};

}  // namespace

RawRead ParseRawMesh(std::string_view text, int32_t displayUnit, uint64_t maxPoints) {
  RawMeshBuilder builder(displayUnit, maxPoints);
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    const std::string_view line = text.substr(0, eol);
    if (!builder.Take(line)) break;
    // A last line without '\n' is still taken, after which the text is emptied and the loop ends.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
  }
  return builder.Finish();
}

RawRead ReadRawMesh(const std::filesystem::path& file, int32_t displayUnit, uint64_t maxPoints,
                    std::stop_token stop) {
  RawMeshBuilder builder(displayUnit, maxPoints);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return builder.Refused(RawReadError::Missing);
  UniqueFile f = OpenRegularFile(file, ec);
  if (!f) {
    // A directory or a non-regular file maps to NotAFile; any other failure to open maps to
    // Unreadable.
    const bool notAFile = ec == NotARegularFile() || ec == std::errc::is_a_directory;
    return builder.Refused(notAFile ? RawReadError::NotAFile : RawReadError::Unreadable);
  }
  // Lines are cut from fixed blocks; a line longer than any triangle is
  // only counted, never held whole.
  std::string line;
  bool overlong = false;
  std::array<char, 1 << 16> block;
  int64_t blocks = 0;
  for (;;) {
    // The stop is checked before every sixteenth block, about once per MiB of file.
    if ((++blocks & 15) == 0 && stop.stop_requested()) return builder.Refused(RawReadError::Stopped);
    const std::size_t n = std::fread(block.data(), 1, block.size(), f.get());
    if (n == 0) break;
    std::string_view rest(block.data(), n);
    while (!rest.empty()) {
      const std::size_t eol = rest.find('\n');
      const std::string_view piece = rest.substr(0, eol);
      if (!overlong) {
        line.append(piece);
        // The check comes after appending, so a line of exactly kLongestRawLine characters is
        // still taken whole.
        if (line.size() > kLongestRawLine) {
          overlong = true;
          line.clear();
        }
      }
      // When the rest of the block holds no '\n', the piece waits in line for the next block.
      if (eol == std::string_view::npos) break;
      // An overlong line is only counted; a refused line ends the read at once through Finish,
      // which returns the refusal.
      if (overlong)
        builder.Skip();
      else if (!builder.Take(line))
        return builder.Finish();
      line.clear();
      overlong = false;
      rest.remove_prefix(eol + 1);
    }
  }
  // A read error only shows once fread returns 0, so it is checked after the loop and replaces
  // whatever was gathered.
  if (std::ferror(f.get())) return builder.Refused(RawReadError::Unreadable);
  // This is the last line, which has no '\n'; if it is refused, the refusal stays in the builder
  // and Finish returns it.
  if (!overlong && !line.empty()) builder.Take(line);
  return builder.Finish();
}

TextKey RawReadErrorText(RawReadError e) {
  // Missing and Unreadable share one message; None and Stopped have none and give the empty key.
  switch (e) {
    case RawReadError::Missing:
    case RawReadError::Unreadable:
      return {"Universal", "txtPlikuBrak"};
    case RawReadError::NotAFile:
      return {"Universal", "toNieJestPlik"};
    case RawReadError::NoTriangles:
      return {"SerialCutFrom3D", "modelPusty"};
    case RawReadError::NonFinite:
      return {"SerialCutFrom3D", "modelNieskonczony"};
    case RawReadError::TooManyPoints:
      return {"Project_window", "plikZaDuzy"};
    case RawReadError::None:
    case RawReadError::Stopped:
      break;
  }
  return {};
}

}  // namespace tresmont
