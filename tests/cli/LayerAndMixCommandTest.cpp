// tresmont-cli program and cut with --layers and --mix: the drawing stacked
// in layers, and a drawing's front and back faces cut by the two towers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunCli.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;
using testing::RunCli;

class LayerAndMixCommandTest : public ::testing::Test {
 protected:
  LayerAndMixCommandTest() {
    dir_ = fs::temp_directory_path() / ("tresmont_layers_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // A 25 mm square.
    std::ofstream(dir_ / "square.plt") << "SP1;PU0,0;PD1000,0,1000,1000,0,1000,0,0;PU;\n";
    // Front (green) a 60 mm square, back (red) a pentagon in its lower left.
    std::ofstream(dir_ / "faces.plt")
        << "SP4;PU400,400;PD2800,400,2800,2800,400,2800,400,400;"
           "SP3;PU400,400;PD2000,400,2000,1600,1200,2000,400,1600,400,400;PU;\n";
  }
  ~LayerAndMixCommandTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Q(const fs::path& p) const { return "'" + p.string() + "'"; }
  // "cutting length: N mm" of the program verb's output.
  static double CuttingLength(const std::string& out) {
    const auto at = out.find("cutting length: ");
    return at == std::string::npos ? -1 : std::stod(out.substr(at + 16));
  }

  fs::path dir_;
};

TEST_F(LayerAndMixCommandTest, LayersRepeatTheDrawingOrNameTheRefusedLayer) {
  const auto one = RunCli("program " + Q(dir_ / "square.plt") + " -o " + Q(dir_ / "one.cn"), true);
  ASSERT_EQ(one.exitCode, 0) << one.out;
  const auto three =
      RunCli("program " + Q(dir_ / "square.plt") + " --layers 0,30,60 -o " + Q(dir_ / "three.cn"), true);
  ASSERT_EQ(three.exitCode, 0) << three.out;
  // Three squares and the comb between them.
  EXPECT_GT(CuttingLength(three.out), 3 * CuttingLength(one.out) + 60) << three.out;

  const auto close =
      RunCli("program " + Q(dir_ / "square.plt") + " --layers 0,10 -o " + Q(dir_ / "x.cn"), true);
  EXPECT_EQ(close.exitCode, 2);
  EXPECT_NE(close.out.find("layer 2"), std::string::npos) << close.out;
}

TEST_F(LayerAndMixCommandTest, TheMixIsCutByEachTowerOnItsOwnFace) {
  const fs::path trace = dir_ / "trace.csv";
  const auto r = RunCli("cut " + Q(dir_ / "faces.plt") + " --virtual --model KSX --mix --data " + Q(dir_) +
                            " --trace " + Q(trace),
                        true);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  // The towers part where the faces differ: the square's top right corner
  // is 20 mm beyond the pentagon's right side and 8 mm above its top.
  std::ifstream in(trace);
  std::string line;
  std::getline(in, line);
  double apart = 0;
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::vector<double> v;
    for (std::string cell; std::getline(s, cell, ',');) v.push_back(std::stod(cell));
    if (v.size() >= 5) apart = std::max(apart, std::hypot(v[1] - v[3], v[2] - v[4]));
  }
  EXPECT_GT(apart, 15);

  const auto ksp =
      RunCli("cut " + Q(dir_ / "faces.plt") + " --virtual --model KSP --mix --data " + Q(dir_), true);
  EXPECT_EQ(ksp.exitCode, 1);
  const auto wide =
      RunCli("program " + Q(dir_ / "faces.plt") + " --mix --material 3000,0 -o " + Q(dir_ / "w.cn"), true);
  EXPECT_EQ(wide.exitCode, 2);
  EXPECT_NE(wide.out.find("MaterialZaSzeroki"), std::string::npos) << wide.out;
}

}  // namespace
}  // namespace tresmont
