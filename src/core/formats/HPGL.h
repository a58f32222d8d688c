#pragma once
// Thpgl, read side: one object reads one cut file figure by figure.
//
//   Thpgl r(settings);
//   if (r.open(path, kFileHpgl) != 0) ...;        // I/O error number, -2, ...
//   while (!r.EndOfFile()) { tfigura f; r.get_figura(f); keep f if f.valid; }
//   if (r.error()) ...;                           // the file was malformed
//   r.close();
//
// get_figura finishes every figure: a figure without points is invalid;
// otherwise its bounding box is set, poziom is 0, and it is open unless it
// has more than two points and its first and last points are equal.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "formats/FormatReader.h"
#include "formats/ReaderSettings.h"
#include "geometry/figury.h"

namespace tresmont {

// File types, as the extension of the opened file selects them.
inline constexpr int kFileHpgl = 1;
inline constexpr int kFileDxf = 2;
inline constexpr int kFileEps = 3;
inline constexpr int kFileGcode = 4;
inline constexpr int kFileSvg = 5;

// open() results besides 0 and the system's error numbers.
inline constexpr int kOpenNotPostScript = -2;
inline constexpr int kOpenNoReader = -3;        // no reader for the given type
inline constexpr int kOpenNotRegularFile = -4;  // a pipe, a device or a socket

// Type of a cut file by its extension, compared without case: ".plt" HPGL,
// ".dxf" DXF, ".ai"/".eps" EPS, ".nc"/".cnc" G-code, ".svg" SVG; 0 for any
// other.
int FileTypeFromExtension(const std::filesystem::path& name);

class Thpgl {
 public:
  Thpgl();
  explicit Thpgl(const ReaderSettings& settings);
  // memory: the program's record of what readers keep between files.
  Thpgl(const ReaderSettings& settings, ReaderMemory& memory);
  ~Thpgl();
  Thpgl(const Thpgl&) = delete;
  Thpgl& operator=(const Thpgl&) = delete;

  int open(const std::filesystem::path& name, int ImportFileType);
  // The same over bytes already in memory (tests, fuzzing, pasted drawings).
  int openBytes(std::string bytes, int ImportFileType);
  // Reads the next figure into a freshly created newfig. Returns false once
  // the file turned out malformed; error() then says why and EndOfFile() is set.
  bool get_figura(tfigura& newfig);
  void close();

  bool EndOfFile() const { return ctx_.EndOfFile; }
  bool EndOfFig() const { return ctx_.EndOfFig; }
  int FileType() const { return fileType_; }
  const ReadError& error() const { return ctx_.error; }
  // What was left out of a file read nonetheless, one line each.
  const std::vector<std::string>& notes() const { return ctx_.notes; }
  const ReaderSettings& settings() const { return ctx_.settings; }
  // Pen width as the file set it (HPGL "PW"); 0 for unknown pens.
  double PenWidth(int pen) const;

  // DXF: the file carries per-point process values; set before open.
  bool DadoRozDxfFormat = false;

 private:
  int Start(int ImportFileType);

  ReaderContext ctx_;
  ReaderMemory* memory_ = nullptr;  // the program's record, when given
  ReaderMemory ownMemory_;          // otherwise this reader's own
  std::unique_ptr<FormatReader> format_;
  std::vector<TPoint> scratch_;
  int fileType_ = 0;
};

}  // namespace tresmont
