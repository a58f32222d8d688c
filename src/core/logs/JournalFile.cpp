/*
 * POSIX file helpers for the journals: appending one entry durably, reading the tail of a journal
 * and listing a folder's files in name order.
 */
#include "logs/JournalFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

namespace tresmont {

namespace {
std::error_code Errno() {
  // A call that failed without setting errno still reports an error, EIO.
  return {errno ? errno : EIO, std::generic_category()};
}

// Closes the descriptor on every path out.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

bool EndsWithLineEnd(int fd, off_t size) {
  // An empty file needs no separator; a failed read counts as not ending in a line feed.
  if (size == 0) return true;
  char last = 0;
  return ::pread(fd, &last, 1, size - 1) == 1 && last == '\n';
}
}  // namespace

std::error_code AppendJournalEntry(const std::filesystem::path& file, std::string_view entry) {
  errno = 0;
  // O_APPEND puts every write at the current end of the file; O_CREAT makes a missing journal with
  // mode 0644.
  Fd f{::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644)};
  if (f.fd < 0) return Errno();
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return Errno();
  if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::invalid_argument);
  std::string bytes;
  // An earlier entry that was cut short is closed with CRLF, so the new entry starts on its own
  // line.
  if (!EndsWithLineEnd(f.fd, st.st_size)) bytes = "\r\n";
  bytes.append(entry);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
    // Interrupted by a signal before any byte was written: try again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes no bytes is reported as a full device.
      const auto ec = n < 0 ? Errno() : std::make_error_code(std::errc::no_space_on_device);
      // Take back the part that made it, so the journal ends with a whole entry.
      [[maybe_unused]] const int cut = ::ftruncate(f.fd, st.st_size);
      return ec;
    }
    done += size_t(n);
  }
  // The data reaches the disk before success is reported.
  if (::fdatasync(f.fd) != 0) return Errno();
  return {};
}

JournalText ReadJournalText(const std::filesystem::path& file, std::size_t maxBytes) {
  JournalText out;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    out.error = ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory);
    return out;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    out.error = std::make_error_code(std::errc::permission_denied);
    return out;
  }
  in.seekg(0, std::ios::end);
  // A failed tellg gives -1, which counts as an empty file.
  const auto size = static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg()));
  const std::size_t take = std::min(size, maxBytes);
  out.truncated = take < size;
  // Only the last maxBytes are read, so a long journal shows its newest entries; truncated marks
  // the cut.
  in.seekg(static_cast<std::streamoff>(size - take));
  out.text.resize(take);
  in.read(out.text.data(), static_cast<std::streamsize>(take));
  out.text.resize(static_cast<std::size_t>(in.gcount()));
  return out;
}

std::vector<std::string> SortedFileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // An error ends the listing; the names read so far are still returned.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
  }
  // Plain byte-wise order, so upper-case names sort before lower-case ones.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tresmont
