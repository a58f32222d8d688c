#pragma once
// Buffered byte input of a cut file: read from a file in fixed-size chunks
// (memory stays constant whatever the file's size or line length) or from
// bytes already in memory.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/RegularFile.h"

namespace tresmont {

class CharSource {
 public:
  CharSource() = default;

  // 0 on success, otherwise the system's error number, or
  // kOpenNotRegularFile for a pipe, a device or a socket (never waited on).
  int OpenFile(const std::filesystem::path& name);
  void OpenBytes(std::string bytes);
  void Close();

  // Next byte (0..255), or -1 at the end of the input or after a read error.
  int Get() {
    if (pos_ == end_ && !Refill()) return -1;
    return static_cast<unsigned char>(*pos_++);
  }
  // The bytes buffered and not yet taken, refilled when empty; empty only at
  // the end of the input. Skip(n) takes n of them.
  std::string_view Available() {
    if (pos_ == end_ && !Refill()) return {};
    return std::string_view(pos_, size_t(end_ - pos_));
  }
  void Skip(size_t n) { pos_ += n; }
  // Bytes taken so far, counted from the start of the input.
  uint64_t Offset() const { return consumedBefore_ + uint64_t(pos_ - begin_); }
  // True when no byte is left.
  bool AtEnd() { return pos_ == end_ && !Refill(); }
  // A read from the file failed (as opposed to reaching its end).
  bool Failed() const { return failed_; }

 private:
  bool Refill();

  UniqueFile file_;
  std::string memory_;
  std::vector<char> buffer_;
  const char* begin_ = nullptr;  // start of what is buffered now
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  uint64_t consumedBefore_ = 0;  // bytes of the buffers before this one
  bool failed_ = false;
};

}  // namespace tresmont
