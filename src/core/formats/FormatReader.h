#pragma once
// The reader framework: Thpgl opens the file and finishes every figure; one
// FormatReader per file type turns the bytes into figure points. A new file
// type adds a FormatReader and one case in Thpgl::open.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/CharSource.h"
#include "formats/DxfCurves.h"
#include "formats/ReaderMemory.h"
#include "formats/ReaderSettings.h"
#include "geometry/figury.h"

namespace tresmont {

// The largest coordinate a reader accepts, in plotter units, for every cut
// file type.
inline constexpr double kMaxCoordinate = 1e8;

enum class ReadErrorKind {
  None,
  MalformedNumber,  // text where a number was required
  OutOfRange,       // a value too large to become a plotter coordinate
  Io,               // the file could not be read to its end
  TooManyPoints,    // the file would give more points than settings.MaxPoints
};

struct ReadError {
  ReadErrorKind kind = ReadErrorKind::None;
  std::string text;     // the offending text from the file
  std::string message;  // one line naming the offending text and its position
  uint64_t offset = 0;  // where the offending text begins, bytes from the start

  explicit operator bool() const { return kind != ReadErrorKind::None; }
};

// State shared by the framework and the format being read.
struct ReaderContext {
  CharSource in;
  ReaderSettings settings;
  ReaderMemory* memory = nullptr;  // never null while a file is read
  bool DadoRozDxfFormat = false;
  bool EndOfFile = false;
  bool EndOfFig = false;
  // Reads a part of the file held apart (a DXF block): positions in it are
  // not positions in the file, so the file's reader gives its own.
  bool nested = false;
  // Where the reader stands, for the message of a failure: the line being
  // read (readers that read lines), else the bytes it read ahead of the
  // text it is working on.
  int64_t line = 0;
  uint64_t heldBack = 0;
  ReadError error;
  // What the operator should know about a file that was read nonetheless
  // (parts of the drawing left out, and why); at most kMaxNotes.
  static constexpr size_t kMaxNotes = 20;
  std::vector<std::string> notes;

  void Note(std::string text) {
    if (notes.size() < kMaxNotes) notes.push_back(std::move(text));
  }

  // Points the readers of this file produced so far. A reader of a part
  // held apart (a DXF block) counts into its file's: sharedPoints.
  uint64_t ownPoints = 0;
  uint64_t* sharedPoints = nullptr;
  uint64_t& Points() { return sharedPoints ? *sharedPoints : ownPoints; }

  // Whether n more points fit within settings.MaxPoints; otherwise the file
  // fails naming the limit. A curve asks for all its points before it is
  // flattened, so an oversized one never takes the memory.
  bool RoomFor(uint64_t n, std::string text = {}) {
    const uint64_t limit = settings.MaxPoints;
    if (Points() <= limit && n <= limit - Points()) return true;
    Fail(ReadErrorKind::TooManyPoints, std::move(text),
         "more than " + std::to_string(limit) + " points, the most one file may give");
    return false;
  }
  // Points left before the limit.
  uint64_t PointsLeft() { return Points() < settings.MaxPoints ? settings.MaxPoints - Points() : 0; }
  // Appends p to fig and counts it; false (nothing appended) past the limit.
  bool AddPoint(tfigura& fig, const TPoint& p) {
    if (!RoomFor(1)) return false;
    ++Points();
    fig.dodajPunkt(p);
    return true;
  }
  // A curve the flattening refused: past the file's limit when fewer points
  // are left than any curve may have, otherwise too large in itself.
  void FailCurve(std::string text, std::string tooLarge) {
    if (double(PointsLeft()) < kMaxCurvePoints)
      RoomFor(PointsLeft() + 1, std::move(text));
    else
      Fail(ReadErrorKind::OutOfRange, std::move(text), std::move(tooLarge));
  }
  // Points a reader dropped again right after producing them.
  void ReturnPoints(uint64_t n) { Points() -= std::min(n, Points()); }

  // Ends the reading of the file; the first failure is the one reported.
  // The message gets the position of the offending text in the file.
  void Fail(ReadErrorKind kind, std::string text, std::string message) {
    if (!error && nested) {
      error = ReadError{kind, std::move(text), std::move(message)};
    } else if (!error) {
      const uint64_t end = in.Offset() - std::min(heldBack, in.Offset());
      const uint64_t start = end > text.size() ? end - text.size() : 0;
      message += line > 0 ? " at line " + std::to_string(line) : " at byte " + std::to_string(start + 1);
      error = ReadError{kind, std::move(text), std::move(message), start};
    }
    EndOfFile = true;
  }
};

class FormatReader {
 public:
  virtual ~FormatReader() = default;
  // Prepares the format's state on the freshly opened input. 0 on success,
  // otherwise the result open() reports (for example -2, not PostScript).
  virtual int Open(ReaderContext& ctx) = 0;
  // Appends the next figure's points to fig and sets its format-specific
  // fields; sets ctx.EndOfFig / ctx.EndOfFile, or ctx.Fail on bad input.
  virtual void ReadFigure(ReaderContext& ctx, tfigura& fig) = 0;
  // Width of a pen as the file set it (HPGL); 0 where the format has none.
  virtual double PenWidth(int pen) const { return 0.0; }
};

std::unique_ptr<FormatReader> MakeHpglReader();
std::unique_ptr<FormatReader> MakeDxfReader();
std::unique_ptr<FormatReader> MakeEpsReader();
std::unique_ptr<FormatReader> MakeGcodeReader();
std::unique_ptr<FormatReader> MakeSvgReader();

}  // namespace tresmont
