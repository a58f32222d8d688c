/*
 * Writes a file through a temporary sibling and renames that over the target only after flushing
 * and syncing it to disk. The first failure is kept in error_, and every later Write and the
 * Commit return it. A failed Commit, or a writer destroyed before Commit, removes the temporary
 * file and leaves the target as it was.
 */
#include "app/AtomicFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace tresmont {

namespace {
// The temporary file sits in the target's folder so the rename stays on one file system; "job.xml"
// becomes, for example, "job.xml.tmp482913".
std::filesystem::path TempNameFor(const std::filesystem::path& target) {
  std::random_device rd;
  auto name = target.filename().string() + ".tmp" + std::to_string(rd() % 1000000);
  return target.parent_path() / name;
}
// Falls back to EIO so that a failed call never yields an empty error code.
std::error_code LastWriteError() {
  return std::error_code(errno ? errno : EIO, std::generic_category());
}
}  // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target)
    : target_(std::move(target)), temp_(TempNameFor(target_)) {
  errno = 0;
  file_ = std::fopen(temp_.string().c_str(), "wb");
  if (!file_) error_ = LastWriteError();
}

AtomicFileWriter::~AtomicFileWriter() {
  if (file_) {
    std::fclose(file_);
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
  }
}

std::error_code AtomicFileWriter::Write(std::string_view bytes) {
  if (!file_) return error_ ? error_ : std::make_error_code(std::errc::bad_file_descriptor);
  if (error_) return error_;
  errno = 0;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    error_ = LastWriteError();
  return error_;
}

std::error_code AtomicFileWriter::Commit() {
  if (!file_) return error_ ? error_ : std::make_error_code(std::errc::bad_file_descriptor);
  errno = 0;
  if (!error_ && std::fflush(file_) != 0) error_ = LastWriteError();
  // On the disk before the rename, so that a power cut cannot leave the new
  // name on an empty file.
  if (!error_ && ::fsync(::fileno(file_)) != 0) error_ = LastWriteError();
  // Cleared before closing so that, after Commit, the destructor never closes the file again or
  // removes anything.
  std::FILE* f = file_;
  file_ = nullptr;
  if (std::fclose(f) != 0 && !error_) error_ = LastWriteError();
  std::error_code ec = error_;
  if (!ec) std::filesystem::rename(temp_, target_, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
  }
  return ec;
}

std::error_code WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  AtomicFileWriter w(target);
  if (auto ec = w.Write(bytes)) return ec;
  return w.Commit();
}

}  // namespace tresmont
