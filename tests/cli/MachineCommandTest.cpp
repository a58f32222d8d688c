// tresmont-cli machine --virtual status: the tool identifies the virtual
// cutter through the program's own link.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace tresmont {
namespace {

struct CliRun {
  int exitCode = -1;
  std::string out;
};

CliRun Cli(const std::string& arguments) {
  const std::filesystem::path cli = std::filesystem::path(TRESMONT_PROGRAM_DIR) / "tresmont-cli";
  CliRun r;
  FILE* pipe = popen((cli.string() + " " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(MachineCommand, VirtualStatusPrintsModelLimitsStateAndPositions) {
  const CliRun r = Cli("machine --virtual --model KSX status");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  for (const char* expected :
       {"controller: KSX-280 (virtual cutter)", "firmware: 9.17.0", "64-bit state: yes", "independent Y: yes",
        "limits: X 3000 mm, Y 1500 mm", "state: 0x0", "position: XF 0.00 YF 0.00"})
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
}

TEST(MachineCommand, UnknownVirtualModelIsRefused) {
  const CliRun r = Cli("machine --virtual --model ABC status");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.out.find("KSP, KSX, oZ"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tresmont
