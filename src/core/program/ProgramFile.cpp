/*
 * Program bytes are collected in memory and handed to an AtomicFileWriter about 1 MiB at a time.
 * Only Close commits them. The first error stops all further writing and is kept. Any failure, or
 * destroying the object before Close, removes the target path.
 */
#include "program/ProgramFile.h"

namespace tresmont {

namespace {
constexpr std::size_t kFlushSize = 1 << 20;
}

ProgramFile::~ProgramFile() {
  if (file_) {
    // Never committed: the writer was abandoned half-way.
    file_.reset();
    std::error_code ignored;
    std::filesystem::remove(target_, ignored);
  }
}

std::error_code ProgramFile::Open(const std::filesystem::path& target) {
  target_ = target;
  buffer_.clear();
  buffer_.reserve(kFlushSize);
  error_.clear();
  file_ = std::make_unique<AtomicFileWriter>(target);
  if (!file_->IsOpen()) {
    error_ = file_->Write({});  // the opening error
    // If the writer gives no error for a failed open, io_error is returned, so a failed Open never
    // looks like success.
    if (!error_) error_ = std::make_error_code(std::errc::io_error);
    file_.reset();
    std::error_code ignored;
    std::filesystem::remove(target_, ignored);
  }
  return error_;
}

void ProgramFile::Write(std::span<const uint8_t> bytes) {
  Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void ProgramFile::Write(std::string_view text) {
  // Once an error is kept, later writes are dropped, so error_ always holds the first failure.
  if (!file_ || error_) return;
  buffer_.append(text);
  if (buffer_.size() >= kFlushSize) Flush();
}

void ProgramFile::Flush() {
  if (!file_ || error_ || buffer_.empty()) return;
  error_ = file_->Write(buffer_);
  buffer_.clear();
}

std::error_code ProgramFile::Close() {
  // Closing before Open, or after a failed Open or Close, returns the kept error, or
  // bad_file_descriptor if there is none.
  if (!file_) return error_ ? error_ : std::make_error_code(std::errc::bad_file_descriptor);
  Flush();
  // Commit runs only when no earlier write failed.
  std::error_code ec = error_ ? error_ : file_->Commit();
  file_.reset();  // an uncommitted writer removes its temporary file
  if (ec) {
    error_ = ec;
    std::error_code ignored;
    std::filesystem::remove(target_, ignored);
  }
  buffer_.clear();
  return ec;
}

}  // namespace tresmont
