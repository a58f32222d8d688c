/*
 * Opens a path as a stdio stream only after fstat on the opened descriptor shows a regular file,
 * and reads whole files through that stream up to a size cap. Every failure is reported through an
 * error_code: the system's errno, is_a_directory, io_error or file_too_large from the generic set,
 * or the file's own category for pipes, devices and sockets.
 */
#include "app/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tresmont {
namespace {

class NotRegularCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "tresmont.file"; }
  std::string message(int) const override { return "not a file (a pipe, a device or a socket)"; }
};

std::error_code LastError() {
  // A zero errno is reported as EIO, so a failed call never leaves ec empty, which would read as
  // success.
  return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

}  // namespace

std::error_code NotARegularFile() {
  // A single static category object is used because error codes compare categories by address.
  // This makes all NotARegularFile() results equal.
  static const NotRegularCategory category;
  return std::error_code(1, category);
}

UniqueFile OpenRegularFile(const std::filesystem::path& path, std::error_code& ec) {
  ec.clear();
  // Non-blocking, so that opening a pipe without a writer returns at once;
  // the type is then checked on what was opened, not on the name.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    ec = LastError();
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ec = LastError();
    ::close(fd);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    ec = S_ISDIR(st.st_mode) ? std::make_error_code(std::errc::is_a_directory) : NotARegularFile();
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    ec = LastError();
    ::close(fd);
    return nullptr;
  }
  return UniqueFile(f);
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                           std::error_code& ec) {
  UniqueFile f = OpenRegularFile(path, ec);
  if (!f) return std::nullopt;
  std::string bytes;
  char chunk[64 * 1024];
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, f.get());
    if (n == 0) break;
    // The limit is checked before appending. For example, with maxBytes 100000, a second full
    // chunk fails at 131072, while a file of exactly maxBytes passes.
    if (bytes.size() + n > maxBytes) {
      ec = std::make_error_code(std::errc::file_too_large);
      return std::nullopt;
    }
    bytes.append(chunk, n);
  }
  // A read of zero ends the loop both at end of file and on error. ferror tells the two apart.
  if (std::ferror(f.get())) {
    ec = std::make_error_code(std::errc::io_error);
    return std::nullopt;
  }
  return bytes;
}

}  // namespace tresmont
