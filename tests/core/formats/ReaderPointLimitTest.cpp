// Every reader counts the points a file gives against one limit: past it the
// file fails naming the limit, and a curve that would pass it is refused
// before it is flattened.
#include <gtest/gtest.h>

#include <string>

#include "DxfTestSupport.h"
#include "ReaderTestSupport.h"
#include "formats/HPGL.h"

namespace tresmont {
namespace {

using testing::Block;
using testing::Dxf;
using testing::ClosedSquare10;
using testing::Ent;
using testing::ReadAll;
using testing::ReadResult;

// The limit is small so that each case crosses it with a few hundred lines of input.
constexpr uint64_t kLimit = 1000;

// One HPGL figure of n points.
std::string HpglPoints(int n) {
  // PA0,0 gives the first point and each of the n-1 pairs adds one more. x rises by 10 each time,
  // so no point repeats. back() turns the trailing comma into ';'.
  std::string s = "SP1;PA0,0;PD";
  for (int i = 1; i < n; ++i) s += std::to_string(i * 10) + "," + std::to_string((i % 2) * 40) + ",";
  s.back() = ';';
  return s + "PU;";
}

std::string GcodeLines(int n) {
  std::string s = "G1 X0 Y0\n";
  for (int i = 1; i < n; ++i) s += "X" + std::to_string(i) + " Y" + std::to_string(i % 2) + "\n";
  return s + "G0 X0 Y0\n";
}

// Each LINE gives two points, so 501 lines make 1002, past 1000 when counted across figures.
std::string DxfLines(int n) {
  std::string e;
  for (int i = 0; i < n; ++i) {
    const std::string x = std::to_string(i * 20);
    e += Ent("LINE", {{10, x.c_str()}, {20, "0"}, {11, x.c_str()}, {21, "10"}});
  }
  return Dxf(e);
}

std::string EpsDocument(const std::string& body) {
  return "%!PS-Adobe-3.0\n%%EndSetup\n" + body + "%%EOF\n";
}

std::string EpsLines(int n) {
  std::string s = "0 0 m\n";
  for (int i = 1; i < n; ++i) s += std::to_string(i) + " " + std::to_string((i % 2) * 10) + " L\n";
  return EpsDocument(s + "S\n");
}

TEST(ReaderPointLimit, EveryReaderStopsPastTheLimitAndNamesIt) {
  struct Case {
    const char* name;
    std::string text;
    int type;
    bool fails;
  };
  const std::string square = ClosedSquare10();
  // CI4000000 and the AA of radius 4000000 would flatten to far more than 1000 points, so they are
  // refused before flattening.
  const Case cases[] = {
      {"HPGL figure at the limit", HpglPoints(int(kLimit)), kFileHpgl, false},
      {"HPGL figure one past it", HpglPoints(int(kLimit) + 1), kFileHpgl, true},
      {"HPGL circle", "SP1;PA0,0;CI4000000;", kFileHpgl, true},
      {"HPGL arc", "SP1;PA0,0;PD;AA4000000,0,180;", kFileHpgl, true},
      {"G-code lines", GcodeLines(int(kLimit) + 10), kFileGcode, true},
      {"G-code arc", "G1 X0 Y0\nG2 X0 Y0 I1000000 J0\n", kFileGcode, true},
      {"DXF figures together", DxfLines(int(kLimit) / 2 + 1), kFileDxf, true},
      {"DXF circle", Dxf(Ent("CIRCLE", {{10, "0"}, {20, "0"}, {40, "100000"}})), kFileDxf, true},
      {"DXF arc", Dxf(Ent("ARC", {{10, "0"}, {20, "0"}, {40, "100000"}, {50, "0"}, {51, "180"}})), kFileDxf,
       true},
      {"DXF block array",
       Dxf(Ent("INSERT", {{2, "SQ"}, {10, "0"}, {20, "0"}, {70, "60"}, {71, "5"}, {44, "20"}, {45, "20"}}),
           Block("SQ", square)),
       kFileDxf, true},
      {"EPS lines", EpsLines(int(kLimit) + 10), kFileEps, true},
      // Curves count as reduced: 50 straight curves keep their ends only.
      {"EPS straight curves", EpsDocument([] {
         // Each curve's control points lie on the x axis between its ends, so it reduces to its
         // end point, 51 points in all.
         std::string s = "0 0 m\n";
         for (int i = 1; i <= 50; ++i)
           s += std::to_string(i * 30 - 20) + " 0 " + std::to_string(i * 30 - 10) + " 0 " +
                std::to_string(i * 30) + " 0 C\n";
         return s + "S\n";
       }()),
       kFileEps, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderSettings s;
    s.MaxPoints = kLimit;
    const ReadResult r = ReadAll(c.text, c.type, s);
    size_t points = 0;
    for (const tfigura& f : r.figures) points += f.p.size();
    // Even a failing read returns no more points than the limit.
    EXPECT_LE(points, kLimit);
    if (!c.fails) {
      EXPECT_FALSE(r.error) << r.error.message;
      EXPECT_FALSE(r.figures.empty());
      continue;
    }
    EXPECT_EQ(r.error.kind, ReadErrorKind::TooManyPoints) << r.error.message;
    EXPECT_NE(r.error.message.find("more than 1000 points"), std::string::npos) << r.error.message;
  }
}

TEST(ReaderPointLimit, DefaultLeavesRealDrawingsAlone) {
  // With MaxPoints left at its default, a 50000-point figure reads through whole.
  const ReadResult r = ReadAll(HpglPoints(50000), kFileHpgl);
  EXPECT_FALSE(r.error) << r.error.message;
  ASSERT_EQ(r.figures.size(), 1u);
  EXPECT_EQ(r.figures[0].p.size(), 50000u);
}

}  // namespace
}  // namespace tresmont
