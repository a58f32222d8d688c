// Rotary cutting, turning and serial cutting on the virtual cutter from the
// command line: at every vertex of the profile the wire must stand where the
// profile's point lies and the holder at the angle its travel so far asks
// for, within one step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "RunCli.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;
using testing::RunCli;

struct HolderSample {
  double x, y, table, spindle;
  bool heating;
};

std::vector<HolderSample> ReadHolderTrace(const fs::path& p) {
  std::vector<HolderSample> out;
  std::ifstream in(p);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "time_ms,x_front_mm,y_front_mm,x_back_mm,y_back_mm,turntable_deg,heating,spindle_deg");
  while (std::getline(in, line)) {
    std::vector<double> v;
    std::stringstream s(line);
    std::string cell;
    while (std::getline(s, cell, ',')) v.push_back(std::stod(cell));
    if (v.size() == 8) out.push_back({v[1], v[2], v[5], v[7], v[6] != 0});
  }
  return out;
}

// A vertex as the geometry asks: wire position (mm) and holder angle (degrees).
struct Expected {
  double x, y, angle;
};

class RotaryCutTest : public ::testing::Test {
 protected:
  RotaryCutTest() {
    dir_ = fs::temp_directory_path() / ("tresmont_rotary_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  ~RotaryCutTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Q(const fs::path& p) const { return "'" + p.string() + "'"; }

  fs::path Drawing(const std::string& hpgl) {
    const fs::path p = dir_ / "drawing.plt";
    std::ofstream(p, std::ios::binary) << hpgl;
    return p;
  }

  // A configuration with these settings over the defaults.
  fs::path Config(const std::vector<std::pair<std::string, std::string>>& values) {
    const fs::path p = dir_ / "machine.tcf";
    fs::remove(p);
    for (const auto& [name, value] : values) {
      const auto r = RunCli("config set " + Q(p) + " " + name + " " + value, true);
      EXPECT_EQ(r.exitCode, 0) << name << ": " << r.out;
    }
    return p;
  }

  // Cuts and checks: each expected vertex is reached in order, the wire
  // within 0.01 mm and the holder within one step.
  std::vector<HolderSample> Cut(const std::string& args, const std::vector<Expected>& vertices, bool spindle,
                                double stepDegrees) {
    const fs::path trace = dir_ / "trace.csv";
    const auto r = RunCli("cut " + args + " --virtual --trace " + Q(trace) + " --data " + Q(dir_), true);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("program: finished"), std::string::npos) << r.out;
    const std::vector<HolderSample> wire = ReadHolderTrace(trace);
    size_t from = 0;
    for (size_t v = 0; v < vertices.size(); ++v) {
      const Expected& e = vertices[v];
      bool found = false;
      for (size_t i = from; i < wire.size() && !found; ++i) {
        const double angle = spindle ? wire[i].spindle : wire[i].table;
        if (std::abs(wire[i].x - e.x) <= 0.01 && std::abs(wire[i].y - e.y) <= 0.01 &&
            std::abs(angle - e.angle) <= stepDegrees && wire[i].heating) {
          found = true;
          from = i + 1;
        }
      }
      EXPECT_TRUE(found) << "vertex " << v << " at " << e.x << " " << e.y << " mm, " << e.angle << " deg";
    }
    EXPECT_FALSE(wire.empty() || wire.back().heating);
    return wire;
  }

  fs::path dir_;
};

constexpr double kOzStep = 360.0 / 8000;

TEST_F(RotaryCutTest, RotaryCuttingOnTheSpindleTurnsWithTheTravelAlongTheAxis) {
  // The axis 100 mm long at y 10 mm; the profile above it, drawn right to left.
  const fs::path file = Drawing("IN;PU400,400;PD4400,400;PU3600,1600;PD2400,2000,1200,1200,800,1600;");
  const fs::path config = Config({{"Mode", "1"},
                                  {"StolikSwitch", "0"},
                                  {"il_obr_rys", "2"},
                                  {"CatDir", "0"},
                                  {"ilosckrokow", "1"},
                                  {"Xwrzeciona", "50"},
                                  {"Ywrzeciona", "200"},
                                  {"Srednicamaterialu", "20"},
                                  {"CzasRozgrzewania", "0"}});
  // Cut left to right; two turns over the axis's 100 mm.
  const std::vector<std::pair<double, double>> profile = {{10, 30}, {20, 20}, {50, 40}, {80, 30}};
  std::vector<Expected> expected;
  double travelled = 0;
  for (size_t i = 0; i < profile.size(); ++i) {
    if (i > 0) travelled += profile[i].first - profile[i - 1].first;
    expected.push_back({50 + profile[i].first, 200 + profile[i].second, 360.0 * 2 * travelled / 100});
  }
  const auto wire = Cut(Q(file) + " -c " + Q(config) + " --model oZ", expected, true, kOzStep);
  // The wire leaves to the start height: the axis plus the profile's height (40 mm).
  ASSERT_FALSE(wire.empty());
  EXPECT_NEAR(wire.back().y, 240, 0.01);
  EXPECT_NEAR(wire.back().spindle, 360.0 * 2 * 70 / 100, kOzStep);
}

TEST_F(RotaryCutTest, TurningOnTheSpindleTurnsByThePitchAndOnceMoreAtASharpCorner) {
  // Axis 100 mm at y 0; one turn per 50 mm; a right angle 20 mm above the axis.
  const fs::path file = Drawing("IN;PU0,0;PD4000,0;PU400,1200;PD1200,800,2400,800,2400,400;");
  const fs::path config = Config({{"Mode", "3"},
                                  {"StolikSwitch", "0"},
                                  {"il_obr_rys", "2"},
                                  {"CatDir", "0"},
                                  {"ilosckrokow", "1"},
                                  {"Xwrzeciona", "30"},
                                  {"Ywrzeciona", "100"},
                                  {"Xnarzedzia", "5"},
                                  {"Ynarzedzia", "2"},
                                  {"Srednicamaterialu", "20"},
                                  {"CzasRozgrzewania", "0"}});
  // Cut left to right: (10,30) (30,20) (60,20) (60,10) mm from the axis.
  const double q = 50;  // mm per turn
  auto at = [](double x, double y) { return std::pair{30 + x - 5, 100 + y - 2}; };
  std::vector<Expected> expected;
  expected.push_back({at(10, 30).first, at(10, 30).second, 0});
  expected.push_back({at(30, 20).first, at(30, 20).second, 360 * 20 / q});
  // A turn at (30,20) is 26.6 degrees: none. At (60,20) a right angle: one more turn after arriving.
  expected.push_back({at(60, 20).first, at(60, 20).second, 360 * 50 / q});
  expected.push_back({at(60, 20).first, at(60, 20).second, 360 * 50 / q + 360});
  expected.push_back({at(60, 10).first, at(60, 10).second, 360 * 50 / q + 360});
  Cut(Q(file) + " -c " + Q(config) + " --model oZ", expected, true, kOzStep);
}

TEST_F(RotaryCutTest, SerialCuttingOnTheSpindleTurnsItAfterThePass) {
  const fs::path file = Drawing("IN;PU0,0;PD4000,0;PU400,400;PD2000,800;");
  const fs::path config = Config({{"il_obr_rys", "1"},
                                  {"ilosckrokow", "1"},
                                  {"CatDir", "0"},
                                  {"Xwrzeciona", "40"},
                                  {"Ywrzeciona", "150"},
                                  {"Srednicamaterialu", "30"},
                                  {"CzasRozgrzewania", "0"}});
  const std::vector<Expected> expected = {{50, 160, 0}, {90, 170, 360.0 * 40 / 100}};
  const auto wire = Cut(Q(file) + " -c " + Q(config) + " --model oZ --mode serial --device spindle", expected,
                        true, kOzStep);
  ASSERT_FALSE(wire.empty());
  // One window of the series: a whole turn after the pass.
  EXPECT_NEAR(wire.back().spindle, 360.0 * 40 / 100 + 360, kOzStep);
}

TEST_F(RotaryCutTest, ASerialSeriesOnTheSpindleCutsItsWindowsInTurn) {
  // Two numbered files of a series folder, and one that is not of it.
  const fs::path folder = dir_ / "series";
  fs::create_directories(folder);
  std::ofstream(folder / "2.plt") << "IN;PU0,0;PD4000,0;PU400,400;PD2000,800;";
  std::ofstream(folder / "1.plt") << "IN;PU0,0;PD4000,0;PU800,200;PD2400,600;";
  std::ofstream(folder / "notes.plt") << "IN;PU0,0;PD400,400;";
  const fs::path config = Config({{"il_obr_rys", "1"},
                                  {"ilosckrokow", "1"},
                                  {"CatDir", "0"},
                                  {"Xwrzeciona", "40"},
                                  {"Ywrzeciona", "150"},
                                  {"Srednicamaterialu", "30"},
                                  {"CzasRozgrzewania", "0"}});
  // Window 1 from where the series starts, 40 % of a turn along its
  // profile, half a turn after it; window 2 from there, the same again.
  const double w1 = 360.0 * 40 / 100 + 180;
  const std::vector<Expected> expected = {
      {60, 155, 0}, {100, 165, 360.0 * 40 / 100}, {50, 160, w1}, {90, 170, w1 + 360.0 * 40 / 100}};
  const auto wire =
      Cut(Q(folder / "2.plt") + " --series -c " + Q(config) + " --model oZ --mode serial --device spindle",
          expected, true, kOzStep);
  ASSERT_FALSE(wire.empty());
  EXPECT_NEAR(wire.back().spindle, 2 * w1, kOzStep);

  // Outside serial cutting there is no series to cut.
  const auto r = RunCli("cut " + Q(folder / "2.plt") + " --series --virtual --model oZ -c " + Q(config) +
                            " --mode rotary --device spindle --data " + Q(dir_),
                        true);
  EXPECT_EQ(r.exitCode, 2) << r.out;
}

TEST_F(RotaryCutTest, RotaryCuttingOnTheTurntableOfAKMachine) {
  // A vertical axis 100 mm long at x 60 mm; the profile left of it.
  const fs::path file = Drawing("IN;PU2400,0;PD2400,4000;PU1600,400;PD1200,2000,2000,3600;");
  const fs::path config = Config({{"il_obr_rys", "1"},
                                  {"ilosckrokow", "1"},
                                  {"CatDir", "0"},
                                  {"Xstolika", "200"},
                                  {"Ystolika", "50"},
                                  {"Srednicamaterialu", "20"},
                                  {"CzasRozgrzewania", "0"}});
  // From the axis: (-20,10) (-30,50) (-10,90) mm; a turn per 100 mm of height.
  // One step of the table, and the trace's last decimal.
  const double step = 360.0 / 2002500 + 1e-4;
  const std::vector<Expected> expected = {
      {180, 60, 0}, {170, 100, 360.0 * 40 / 100}, {190, 140, 360.0 * 80 / 100}};
  const auto wire =
      Cut(Q(file) + " -c " + Q(config) + " --model KSX --mode rotary --device table", expected, false, step);
  ASSERT_FALSE(wire.empty());
  EXPECT_NEAR(wire.back().table, 360.0 * 80 / 100, step);
}

TEST_F(RotaryCutTest, TheProgramCommandWritesEveryRotaryModeAndRefusesTheSpindleOnAKMachine) {
  const fs::path file = Drawing("IN;PU0,0;PD4000,0;PU400,400;PD2000,800;");
  const fs::path out = dir_ / "out.cn";
  for (const char* mode : {"rotary", "turning", "serial"}) {
    SCOPED_TRACE(mode);
    const auto r = RunCli(
        "program " + Q(file) + " -o " + Q(out) + " --model oZ --mode " + mode + " --device spindle", true);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("start: "), std::string::npos) << r.out;
    const auto decoded = RunCli("decode " + Q(out) + " --model oZ", true);
    EXPECT_EQ(decoded.exitCode, 0) << decoded.out;
  }
  const auto k = RunCli(
      "program " + Q(file) + " -o " + Q(dir_ / "k.cn") + " --model KSP --mode rotary --device spindle", true);
  EXPECT_EQ(k.exitCode, 1);
  EXPECT_NE(k.out.find("spindle"), std::string::npos) << k.out;
  EXPECT_FALSE(fs::exists(dir_ / "k.cn"));
  // A drawing without an axis line.
  const auto none = RunCli("program " + Q(Drawing("IN;PU400,400;PD2000,800,400,1200;")) + " -o " + Q(out) +
                               " --mode turning --device table",
                           true);
  EXPECT_EQ(none.exitCode, 1);
}

}  // namespace
}  // namespace tresmont
