#pragma once
// The output of a program writer: bytes collected in a buffer and written
// to a temporary file beside the target, renamed into place only when the
// whole program has been written. A failed write keeps the first error, and
// the target is then removed, so no program that looks complete is left for
// the transmission to stream.
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <system_error>

#include "app/AtomicFile.h"

namespace tresmont {

class ProgramFile {
 public:
  ProgramFile() = default;
  ~ProgramFile();
  ProgramFile(const ProgramFile&) = delete;
  ProgramFile& operator=(const ProgramFile&) = delete;

  std::error_code Open(const std::filesystem::path& target);
  bool IsOpen() const { return file_ != nullptr; }
  void Write(std::span<const uint8_t> bytes);
  void Write(std::string_view text);
  // Writes the rest, renames into place; on any failure removes the target.
  std::error_code Close();
  // The first failure so far.
  std::error_code Error() const { return error_; }

 private:
  void Flush();

  std::filesystem::path target_;
  std::unique_ptr<AtomicFileWriter> file_;
  std::string buffer_;
  std::error_code error_;
};

}  // namespace tresmont
