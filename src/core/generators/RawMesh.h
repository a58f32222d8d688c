#pragma once
// The triangle mesh of serial cutting from 3-D: a RAW text file as Rhinoceros
// exports it, one triangle of nine numbers a line (x1 y1 z1 x2 y2 z2 x3 y3 z3,
// blank separated, "." or "," as decimal separator) in the configuration's
// display unit. Lines holding "Object" are object headers; blank lines, lines
// of other than nine numbers (ten: the last nine, as the exporter's own
// reader takes them) and lines longer than any triangle are skipped without
// a word. The vertical axis is y.
//
// A mesh is refused as a whole, with its message, when it holds no triangle,
// when a coordinate is not a finite number (or overflows in millimetres), or
// when it has more vertices than the installation's point limit.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "config/KonfigMessages.h"

namespace tresmont {

// One triangle, millimetres.
struct TRawTriangle {
  float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0, x3 = 0, y3 = 0, z3 = 0;
};

// The model's box, millimetres; empty (minima above maxima) before a triangle.
struct RawBounds {
  double minX = std::numeric_limits<double>::infinity(), maxX = -std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity(), maxY = -std::numeric_limits<double>::infinity();
  double minZ = std::numeric_limits<double>::infinity(), maxZ = -std::numeric_limits<double>::infinity();

  void Widen(const TRawTriangle& t);
  bool Empty() const { return !(minX <= maxX); }
  double dx() const { return maxX - minX; }
  double dy() const { return maxY - minY; }
  double dz() const { return maxZ - minZ; }
  double cx() const { return minX + dx() / 2; }
  double cy() const { return minY + dy() / 2; }
  double cz() const { return minZ + dz() / 2; }
};

struct RawModel {
  std::vector<TRawTriangle> triangles;
  RawBounds bounds;
};

enum class RawReadError {
  None,
  Missing,        // no such file: Universal/"txtPlikuBrak"
  NotAFile,       // a folder, a device or a pipe: Universal/"toNieJestPlik"
  Unreadable,     // the system refused to read it
  NoTriangles,    // SerialCutFrom3D/"modelPusty"
  NonFinite,      // SerialCutFrom3D/"modelNieskonczony"
  TooManyPoints,  // Project_window/"plikZaDuzy"
  Stopped,        // the caller asked to stop; nothing is kept
};

struct RawRead {
  RawModel model;  // empty unless error is None
  RawReadError error = RawReadError::None;
  int64_t line = 0;  // where a NonFinite value stands (1-based)
};

// The longest line that is still read as a triangle.
inline constexpr std::size_t kLongestRawLine = 4096;

// Reads the mesh; displayUnit 0 mm, 1 inch, 2 foot. maxPoints bounds the
// vertices (three a triangle). The stop token is looked at every few
// thousand lines.
RawRead ReadRawMesh(const std::filesystem::path& file, int32_t displayUnit, uint64_t maxPoints,
                    std::stop_token stop = {});
// The same over text already in memory (tests, fuzzing).
RawRead ParseRawMesh(std::string_view text, int32_t displayUnit, uint64_t maxPoints);

// Section and key of the refusal's message (empty for None and Stopped).
TextKey RawReadErrorText(RawReadError e);

}  // namespace tresmont
