#pragma once
// TDXFWriter: the interpreter's tool path as an ASCII DXF drawing of one
// polyline (only an ENTITIES section), one vertex per moving entry. With
// FWritePPS each vertex also carries its dwell (81), power (82) and speed
// (83), 0 meaning no change; the DXF reader takes them back in its per-point
// mode. Lines end with CR LF; numbers are the shortest decimal form of up
// to 15 significant digits with '.' whatever the locale.
#include <filesystem>
#include <string>
#include <system_error>

#include "gcode/nc_interpreter.h"

namespace tresmont {

// v in the shortest form of up to 15 significant digits ("0", "12.5").
std::string ShortestNumber(double v);

class TDXFWriter {
 public:
  explicit TDXFWriter(const TGCTooPath& ATooPath) : FGCTooPath(ATooPath) {}

  // The whole text, as Write stores it.
  std::string Text() const;
  // Creates or replaces the file (never half-written); the error when it
  // cannot be written, the old file then staying as it was.
  std::error_code Write(const std::filesystem::path& AFileName) const;

  bool FWritePPS = false;

 private:
  const TGCTooPath& FGCTooPath;
};

}  // namespace tresmont
