#pragma once
// Files that must never be left half-written (configuration, programs, job
// files) are written to a temporary file in the same folder and renamed over
// the old one. A failure leaves the old file as it was.
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace tresmont {

std::error_code WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Writer for files too big to assemble in memory: write through stream(),
// then Commit() renames into place. Destroying it uncommitted removes the
// temporary file.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  std::error_code Write(std::string_view bytes);
  std::error_code Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::FILE* file_ = nullptr;
  std::error_code error_;
};

}  // namespace tresmont
