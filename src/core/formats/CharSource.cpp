/*
 * Feeds a cut file's bytes to a reader, either from a file in 64 KiB chunks or from a string in
 * memory, through three pointers: begin_ and end_ bound what is buffered, and pos_ is the next
 * byte. When pos_ reaches end_, Refill loads the next chunk for a file; a memory source has no
 * file, so its end is final.
 */
#include "formats/CharSource.h"

#include <system_error>

#include "formats/HPGL.h"

namespace tresmont {
namespace {
constexpr size_t kChunk = 64 * 1024;
}

int CharSource::OpenFile(const std::filesystem::path& name) {
  Close();
  std::error_code ec;
  UniqueFile f = OpenRegularFile(name, ec);
  if (!f) return ec == NotARegularFile() ? kOpenNotRegularFile : ec.value();
  file_ = std::move(f);
  buffer_.resize(kChunk);
  return 0;
}

void CharSource::OpenBytes(std::string bytes) {
  Close();
  memory_ = std::move(bytes);
  begin_ = pos_ = memory_.data();
  end_ = memory_.data() + memory_.size();
}

void CharSource::Close() {
  file_.reset();
  memory_.clear();
  buffer_.clear();
  buffer_.shrink_to_fit();
  begin_ = pos_ = end_ = nullptr;
  consumedBefore_ = 0;
  failed_ = false;
}

bool CharSource::Refill() {
  if (!file_) return false;
  const size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
  if (n == 0) {
    if (std::ferror(file_.get())) failed_ = true;
    return false;
  }
  // Refill runs only once pos_ has reached end_, so the whole previous buffer counts as taken.
  consumedBefore_ += uint64_t(end_ - begin_);
  begin_ = pos_ = buffer_.data();
  end_ = buffer_.data() + n;
  return true;
}

}  // namespace tresmont
