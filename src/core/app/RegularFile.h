#pragma once
// Reading a file the operator named (a cut file, a configuration, a program,
// the base points) only when it is a regular file. A pipe, a device or a
// folder given in its place is refused at once: opening or reading one would
// block the program, or never end.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace tresmont {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// The error of a path that names a pipe, a device or a socket.
std::error_code NotARegularFile();

// Opens the file for reading in binary mode; null with ec set (the system's
// error, is_a_directory for a folder, NotARegularFile() otherwise).
UniqueFile OpenRegularFile(const std::filesystem::path& path, std::error_code& ec);

// The whole file, at most maxBytes long; nullopt with ec set when it cannot
// be read or is longer (file_too_large).
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                           std::error_code& ec);

}  // namespace tresmont
