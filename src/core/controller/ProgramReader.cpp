#include "controller/ProgramReader.h"

#include <cstring>
#include <system_error>

#include "app/RegularFile.h"
#include "program/StreamDecoder.h"

namespace tresmont {

bool ProgramReader::Open(const std::filesystem::path& file) {
  Close();
  // A pipe or a device in place of the program would block the stream.
  std::error_code opened;
  file_ = OpenRegularFile(file, opened).release();
  if (!file_) return false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  size_ = ec ? 0 : static_cast<int64_t>(size);
  buffer_.resize(kBufferSize);
  begin_ = end_ = 0;
  eof_ = failed_ = false;
  position_ = read_ = 0;
  return true;
}

void ProgramReader::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool ProgramReader::Fill() {
  if (end_ - begin_ >= kLookahead || eof_ || !file_) return !failed_;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // The file is read as long as it was when it was opened; one that ends
  // sooner or goes on (truncated or rewritten while it streams) is not the
  // program that was meant.
  while (end_ < buffer_.size() && !eof_) {
    const auto wanted = static_cast<std::size_t>(
        std::min<int64_t>(static_cast<int64_t>(buffer_.size() - end_), size_ - read_));
    const std::size_t got = wanted == 0 ? 0 : std::fread(buffer_.data() + end_, 1, wanted, file_);
    end_ += got;
    read_ += static_cast<int64_t>(got);
    if (got == 0) {
      uint8_t beyond = 0;
      const bool goesOn = read_ == size_ && std::fread(&beyond, 1, 1, file_) != 0;
      failed_ = goesOn || read_ != size_ || std::ferror(file_) != 0;
      eof_ = true;
    }
  }
  return !failed_;
}

bool ProgramReader::AtEnd() {
  if (!file_) return true;
  // A read error is not the end: Read reports it.
  return Fill() && begin_ == end_ && eof_;
}

ProgramReader::Next ProgramReader::Read(const StreamLengthTable& lengths) {
  Next next;
  next.offset = position_;
  if (!file_) return next;
  if (!Fill() && begin_ == end_) {
    next.status = Status::ReadError;
    return next;
  }
  if (begin_ == end_) return next;
  const std::span<const uint8_t> window(buffer_.data() + begin_, end_ - begin_);
  next.firstByte = window[0];
  const auto length = CommandLengthAt(window, 0, lengths);
  if (!length) {
    next.status = failed_ ? Status::ReadError : Status::Corrupt;
    return next;
  }
  next.status = Status::Command;
  next.bytes = window.first(*length);
  begin_ += *length;
  position_ += static_cast<int64_t>(*length);
  return next;
}

}  // namespace tresmont
