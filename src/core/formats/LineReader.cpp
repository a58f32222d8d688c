/*
 * Reads one line per call, ending it at LF, CR or CR LF.
 */
#include "formats/LineReader.h"

namespace tresmont {

bool LineReader::Read(std::string& line) {
  line.clear();
  int c = Get();
  if (c < 0) return false;
  if (lineNumber_) ++*lineNumber_;
  while (c >= 0 && c != '\n' && c != '\r') {
    // Bytes past kMaxLine are still consumed, so the next line starts after this one.
    if (line.size() < kMaxLine) line += char(c);
    c = Get();
  }
  if (c == '\r') {
    const int next = Get();
    if (next >= 0 && next != '\n') pending_ = next;
  }
  return true;
}

}  // namespace tresmont
