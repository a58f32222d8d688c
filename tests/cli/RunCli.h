#pragma once
// Runs the built tresmont-cli with the given arguments and collects what it
// prints and its exit code.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace tresmont::testing {

struct CliRun {
  int exitCode = -1;
  std::string out;
};

// With withErrors the error output is collected too, else it is dropped.
inline CliRun RunCli(const std::string& arguments, bool withErrors) {
  const auto cli = std::filesystem::path(TRESMONT_PROGRAM_DIR) / "tresmont-cli";
  CliRun r;
  FILE* pipe = popen((cli.string() + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace tresmont::testing
