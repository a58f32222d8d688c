// tresmont-cli cut --virtual --fault: whatever goes wrong, and whenever,
// the cut ends with the wire cold, the program not running, the wire inside
// the drawing's area and at most one error for the operator.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "RunCli.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;
using testing::RunCli;

// A polygon of many short sides: a program of several hundred commands.
void WriteRing(const fs::path& file) {
  std::ofstream out(file);
  out << "IN;SP1;PU2400,0;";
  constexpr int kSides = 240;
  for (int i = 1; i <= kSides; ++i) {
    const double a = 2 * M_PI * i / kSides;
    out << "PD" << std::lround(1200 + 1200 * std::cos(a)) << "," << std::lround(1200 * std::sin(a)) + 1200
        << ";";
  }
  out << "PU;\n";
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CutFaults, EveryFaultAtStartMiddleAndEndEndsColdWithTheProgramNotRunning) {
  const fs::path dir = fs::temp_directory_path() / ("tresmont_cut_faults_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  WriteRing(dir / "ring.plt");
  for (const char* model : {"KSP", "oZ"}) {
    for (const char* kind : {"write", "unplug", "reads", "wire", "safety", "stall", "memory", "stop"}) {
      for (const char* when : {"start", "middle", "end"}) {
        const std::string fault = std::string(kind) + "@" + when;
        SCOPED_TRACE(std::string(model) + " " + fault);
        const auto run = RunCli("cut '" + (dir / "ring.plt").string() + "' --virtual --model " + model +
                                    " --data '" + (dir / "data").string() + "' --fault " + fault,
                                true);
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.out;
        const auto at = run.out.find("final: ");
        ASSERT_NE(at, std::string::npos) << run.out;
        char heating[8] = {}, program[16] = {};
        double x = 0, y = 0;
        ASSERT_EQ(
            std::sscanf(run.out.c_str() + at, "final: heating %7[a-z], program %15[a-z], position %lf %lf",
                        heating, program, &x, &y),
            4)
            << run.out;
        EXPECT_STREQ(heating, "off") << run.out;
        EXPECT_STRNE(program, "running") << run.out;
        // The ring is 60 mm across, 10 mm from the machine's zero.
        EXPECT_GE(x, 9.9);
        EXPECT_LE(x, 70.1);
        EXPECT_GE(y, 9.9);
        EXPECT_LE(y, 70.1);
        EXPECT_LE(Count(run.out, "error: "), 1) << run.out;
      }
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST(CutFaults, AnUnknownFaultIsBadInput) {
  for (const char* fault : {"melt", "write@", "write@0", "stop@150%", "wire@soon"}) {
    SCOPED_TRACE(fault);
    const auto run = RunCli(std::string("cut nothing.plt --virtual --fault ") + fault, true);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.out.find("unknown fault"), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace tresmont
