#pragma once
// Runs the built tresmont-cli with the given arguments and collects what it
// prints and its exit code.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tresmont::testing {

struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;  // RunCliApart only
};

// Runs the tool with its error output sent where errors says.
inline CliRun RunCliRedirected(const std::string& arguments, const std::string& errors) {
  const auto cli = std::filesystem::path(TRESMONT_PROGRAM_DIR) / "tresmont-cli";
  CliRun r;
  FILE* pipe = popen((cli.string() + " " + arguments + " 2>" + errors).c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// With withErrors the error output is collected too, else it is dropped.
inline CliRun RunCli(const std::string& arguments, bool withErrors) {
  return RunCliRedirected(arguments, withErrors ? "&1" : "/dev/null");
}

// The same with the error output kept apart from the normal one.
inline CliRun RunCliApart(const std::string& arguments) {
  const auto errFile =
      std::filesystem::temp_directory_path() / ("tresmont-cli-err-" + std::to_string(::getpid()) + "-" +
                                                std::to_string(reinterpret_cast<std::uintptr_t>(&arguments)));
  CliRun r = RunCliRedirected(arguments, errFile.string());
  if (FILE* f = std::fopen(errFile.c_str(), "rb")) {
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) r.err.append(buf.data(), n);
    std::fclose(f);
  }
  std::filesystem::remove(errFile);
  return r;
}

// The whole of a file the tool wrote ("" when there is none).
inline std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace tresmont::testing
