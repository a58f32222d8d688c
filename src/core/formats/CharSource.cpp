#include "formats/CharSource.h"

#include <cerrno>
#include <system_error>

namespace tresmont {
namespace {
constexpr size_t kChunk = 64 * 1024;
}

int CharSource::OpenFile(const std::filesystem::path& name) {
  Close();
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec)) return EISDIR;
  errno = 0;
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return errno != 0 ? errno : EIO;
  file_.reset(f);
  buffer_.resize(kChunk);
  return 0;
}

void CharSource::OpenBytes(std::string bytes) {
  Close();
  memory_ = std::move(bytes);
  pos_ = memory_.data();
  end_ = memory_.data() + memory_.size();
}

void CharSource::Close() {
  file_.reset();
  memory_.clear();
  buffer_.clear();
  buffer_.shrink_to_fit();
  pos_ = end_ = nullptr;
  failed_ = false;
}

bool CharSource::Refill() {
  if (!file_) return false;
  const size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
  if (n == 0) {
    if (std::ferror(file_.get())) failed_ = true;
    return false;
  }
  pos_ = buffer_.data();
  end_ = buffer_.data() + n;
  return true;
}

}  // namespace tresmont
