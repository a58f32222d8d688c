#pragma once
// The reader framework: Thpgl opens the file and finishes every figure; one
// FormatReader per file type turns the bytes into figure points. A new file
// type adds a FormatReader and one case in Thpgl::open.
#include <memory>
#include <string>
#include <vector>

#include "formats/CharSource.h"
#include "formats/ReaderMemory.h"
#include "formats/ReaderSettings.h"
#include "geometry/figury.h"

namespace tresmont {

enum class ReadErrorKind {
  None,
  MalformedNumber,  // text where a number was required
  OutOfRange,       // a value too large to become a plotter coordinate
  Io,               // the file could not be read to its end
};

struct ReadError {
  ReadErrorKind kind = ReadErrorKind::None;
  std::string text;     // the offending text from the file
  std::string message;  // one line naming the offending text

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
  ReadError error;
  // What the operator should know about a file that was read nonetheless
  // (parts of the drawing left out, and why); at most kMaxNotes.
  static constexpr size_t kMaxNotes = 20;
  std::vector<std::string> notes;

  void Note(std::string text) {
    if (notes.size() < kMaxNotes) notes.push_back(std::move(text));
  }

  // Ends the reading of the file; the first failure is the one reported.
  void Fail(ReadErrorKind kind, std::string text, std::string message) {
    if (!error) error = ReadError{kind, std::move(text), std::move(message)};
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

}  // namespace tresmont
