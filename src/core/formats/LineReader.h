#pragma once
// Line-by-line reading of a text cut file over a CharSource. A line ends at
// CR, LF or a CR LF pair, so files from any system read alike and an empty
// line stays a line. Overlong lines are cut (the rest is dropped) so that a
// binary file cannot make one line take unbounded memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/CharSource.h"

namespace tresmont {

class LineReader {
 public:
  static constexpr size_t kMaxLine = 4096;

  // lineNumber, when given, follows the number of the line last read
  // (1 for the first), for the messages about it.
  explicit LineReader(CharSource& in, int64_t* lineNumber = nullptr) : in_(in), lineNumber_(lineNumber) {}

  // Reads the next line without its end into line. False when no byte was
  // left to read (line is then empty).
  bool Read(std::string& line);
  // True when no further line can be read.
  bool AtEnd() { return pending_ < 0 && in_.AtEnd(); }

 private:
  int Get() {
    if (pending_ >= 0) {
      const int c = pending_;
      pending_ = -1;
      return c;
    }
    return in_.Get();
  }

  CharSource& in_;
  int64_t* lineNumber_;
  int pending_ = -1;  // a byte read ahead after a lone CR
};

}  // namespace tresmont
