// The machine time `program --estimate` reads from the written program
// against the virtual cutter's own machine time for the same cut.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "RunCli.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;
using testing::RunCli;

std::string Quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

double Seconds(const std::string& out, const std::string& label) {
  std::smatch m;
  if (!std::regex_search(out, m, std::regex("(^|\\n)" + label + ": ([0-9.]+) s"))) return -1;
  return std::stod(m[2]);
}

class ProgramEstimateTest : public ::testing::Test {
 protected:
  ProgramEstimateTest() {
    dir_ = fs::temp_directory_path() / ("tresmont_estimate_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // Both verbs then plan and run with the same acceleration.
    EXPECT_EQ(RunCli("config set " + Quoted(config()) + " fePrzyspieszenie 4", false).exitCode, 0);
  }
  ~ProgramEstimateTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path config() const { return dir_ / "machine.tcf"; }

  // configured: with the configuration's acceleration; else without a
  // configuration, the model's default.
  void ExpectClose(const fs::path& file, const std::string& model, bool configured = true,
                   double tolerance = 0.02) {
    SCOPED_TRACE(file.filename().string() + " on " + model + (configured ? "" : " unconfigured"));
    const std::string c = configured ? " -c " + Quoted(config()) : "";
    const auto estimate = RunCli("program " + Quoted(file) + c + " --model " + model + " -o " +
                                     Quoted(dir_ / "estimate.cn") + " --estimate",
                                 true);
    ASSERT_EQ(estimate.exitCode, 0) << estimate.out;
    const auto cut = RunCli(
        "cut " + Quoted(file) + " --virtual" + c + " --model " + model + " --data " + Quoted(dir_), true);
    ASSERT_EQ(cut.exitCode, 0) << cut.out;
    ASSERT_NE(cut.out.find("program: finished"), std::string::npos) << cut.out;
    const double expected = Seconds(estimate.out, "estimated machine time");
    const double machine = Seconds(cut.out, "machine time");
    ASSERT_GT(expected, 0) << estimate.out;
    ASSERT_GT(machine, 0) << cut.out;
    EXPECT_NEAR(expected, machine, machine * tolerance);
  }

  fs::path dir_;
};

TEST_F(ProgramEstimateTest, MatchesTheVirtualCutterOnAGeneratedProject) {
  // Squares and many-sided circles: sharp corners with their pauses and
  // gentle turns the machine runs through.
  std::string hpgl = "IN;";
  for (int k = 0; k < 3; ++k) {
    const int x = 4000 + k * 6000;
    hpgl += "SP1;PU" + std::to_string(x) + ",2000;PD" + std::to_string(x + 4000) + ",2000," +
            std::to_string(x + 4000) + ",6000," + std::to_string(x) + ",6000," + std::to_string(x) +
            ",2000;PU;";
    hpgl += "PU" + std::to_string(x + 3000) + ",10000;PD";
    for (int i = 1; i <= 48; ++i) {
      const double a = 2 * 3.141592653589793 * i / 48;
      hpgl += (i > 1 ? "," : "") + std::to_string(std::lround(x + 2000 + 1000 * std::cos(a))) + "," +
              std::to_string(std::lround(10000 + 1000 * std::sin(a)));
    }
    hpgl += ";PU;";
  }
  const fs::path file = dir_ / "generated.plt";
  std::ofstream(file) << hpgl << "\n";
  for (const char* model : {"KSP", "KSX", "oZ"}) ExpectClose(file, model);
  // Unconfigured, both take the KSP's default acceleration, not the one the
  // controller has at power-up: then they agree as closely as the timing
  // model allows (a different factor is off by a few tenths of a per cent).
  ExpectClose(file, "KSP", false, 0.001);
}

TEST_F(ProgramEstimateTest, MatchesTheVirtualCutterOnRealDrawings) {
  const fs::path corpus = "/work/shared/corpus";
  const char* samples[] = {"hpgl/GL-C-O.plt", "hpgl/demo_space_separated.hpgl",
                           "dxf/openfoamcut_polyline_profile.dxf", "eps/tcpdf_box.ai"};
  int found = 0;
  for (const char* s : samples) {
    if (!fs::exists(corpus / s)) continue;
    ++found;
    ExpectClose(corpus / s, "KSP");
    ExpectClose(corpus / s, "oZ");
  }
  if (found == 0) GTEST_SKIP() << "the drawings of " << corpus << " are not here";
}

}  // namespace
}  // namespace tresmont
