#include "controller/ProgramReader.h"

#include <cstring>
#include <system_error>

#include "program/StreamDecoder.h"

namespace tresmont {

bool ProgramReader::Open(const std::filesystem::path& file) {
  Close();
  file_ = std::fopen(file.c_str(), "rb");
  if (!file_) return false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  size_ = ec ? 0 : static_cast<int64_t>(size);
  buffer_.resize(kBufferSize);
  begin_ = end_ = 0;
  eof_ = failed_ = false;
  position_ = 0;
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
  while (end_ < buffer_.size() && !eof_) {
    const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    end_ += got;
    if (got == 0) {
      if (std::ferror(file_)) failed_ = true;
      eof_ = true;
    }
  }
  return !failed_;
}

bool ProgramReader::AtEnd() {
  if (!file_) return true;
  Fill();
  return begin_ == end_ && eof_;
}

ProgramReader::Next ProgramReader::Read(const StreamLengthTable& lengths) {
  Next next;
  next.offset = position_;
  if (!file_) return next;
  if (!Fill()) {
    next.status = Status::ReadError;
    return next;
  }
  if (begin_ == end_) return next;
  const std::span<const uint8_t> window(buffer_.data() + begin_, end_ - begin_);
  next.firstByte = window[0];
  const auto length = CommandLengthAt(window, 0, lengths);
  if (!length) {
    next.status = Status::Corrupt;
    return next;
  }
  next.status = Status::Command;
  next.bytes = window.first(*length);
  begin_ += *length;
  position_ += static_cast<int64_t>(*length);
  return next;
}

}  // namespace tresmont
