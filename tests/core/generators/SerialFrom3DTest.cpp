// Serial cutting from 3-D: the RAW mesh reader and its refusals, the pixel
// grid's size and limit, and the outlines of simple solids at every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stop_token>
#include <string>

#include "../app/TempFolder.h"
#include "../project/ProjectFixture.h"
#include "MeshFixtures.h"
#include "generators/GenSer.h"
#include "generators/PixelGrid.h"
#include "generators/RawMesh.h"
#include "generators/SerialOutlineRun.h"
#include "geometry/Units.h"
#include "project/okno_plt.h"

namespace tresmont {
namespace {

using test::BoxMesh;
using test::Mesh;
using test::ModelOf;
using test::RawText;
using test::RevolutionMesh;

constexpr double kPi3d = 3.14159265358979323846;

struct OutlineBox {
  double minX, maxX, minY, maxY;  // mm
  double Width() const { return maxX - minX; }
  double Height() const { return maxY - minY; }
};

OutlineBox BoxOfOutline(const tfigura& f) {
  OutlineBox b{1e300, -1e300, 1e300, -1e300};
  for (const TPoint& p : f.p) {
    b.minX = std::min(b.minX, JednostkiNaMm(p.X));
    b.maxX = std::max(b.maxX, JednostkiNaMm(p.X));
    b.minY = std::min(b.minY, JednostkiNaMm(p.Y));
    b.maxY = std::max(b.maxY, JednostkiNaMm(p.Y));
  }
  return b;
}

// Where the outline's segments cross the height y (mm): the span from the
// leftmost to the rightmost crossing.
double OutlineSpanAt(const tfigura& f, double y) {
  double lo = 1e300, hi = -1e300;
  for (std::size_t i = 1; i < f.p.size(); ++i) {
    const double x1 = JednostkiNaMm(f.p[i - 1].X), y1 = JednostkiNaMm(f.p[i - 1].Y);
    const double x2 = JednostkiNaMm(f.p[i].X), y2 = JednostkiNaMm(f.p[i].Y);
    if (y1 == y2 || (y1 - y) * (y2 - y) > 0) continue;
    const double x = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  return hi - lo;
}

SerialOutlines OutlinesOf(const Mesh& mesh, int32_t steps, int32_t workers = 2) {
  const RawModel model = ModelOf(mesh);
  const auto grid = SerialGridFor(model.bounds, kDefaultMaxGridCells);
  EXPECT_TRUE(grid);
  return grid ? ComputeSerialOutlines(model, *grid, steps, workers) : SerialOutlines{};
}

// Every step gives one open outline standing on the base, as wide and as
// high as the solid seen from the step's angle.
void ExpectSilhouettes(const SerialOutlines& run, int32_t steps, double height,
                       double (*widthAt)(double angleRad), double tolerance) {
  ASSERT_EQ(run.end, SerialRunEnd::Done);
  ASSERT_EQ(int32_t(run.steps.size()), steps);
  for (int32_t k = 0; k < steps; ++k) {
    const SerialStepOutline& s = run.steps[std::size_t(k)];
    SCOPED_TRACE("step " + std::to_string(s.step) + " at " + std::to_string(s.angle));
    EXPECT_EQ(s.step, k + 1);
    EXPECT_DOUBLE_EQ(s.angle, 180.0 * k / steps);
    const auto shown = WindowFigures(s.figures, false);
    ASSERT_EQ(shown.size(), 1u);
    const tfigura& f = shown.front();
    EXPECT_FALSE(f.zamknieta);
    // Open at the base: both ends on row 0, the first at the left.
    EXPECT_EQ(f.p.front().Y, 0);
    EXPECT_EQ(f.p.back().Y, 0);
    EXPECT_LT(f.p.front().X, f.p.back().X);
    const OutlineBox b = BoxOfOutline(f);
    EXPECT_NEAR(b.Width(), widthAt(s.angle * kPi3d / 180), tolerance);
    EXPECT_NEAR(b.Height(), height, kPixelMm + 1e-9);
    EXPECT_EQ(b.minY, 0);
  }
}

TEST(SerialOutlines, BoxShowsItsTurnedWidthAtEveryStep) {
  // 100 wide, 50 high, 60 deep: dx |cos a| + dz |sin a| across.
  ExpectSilhouettes(
      OutlinesOf(BoxMesh(100, 50, 60), 8), 8, 50,
      [](double a) { return 100 * std::fabs(std::cos(a)) + 60 * std::fabs(std::sin(a)); }, kPixelMm + 1e-9);
}

TEST(SerialOutlines, CylinderShowsItsDiameterAtEveryStep) {
  // 72 sides: the polygon is narrower than the circle by at most 2r (1 - cos 2.5 deg).
  const double sideDeficit = 80 * (1 - std::cos(2.5 * kPi3d / 180));
  ExpectSilhouettes(
      OutlinesOf(RevolutionMesh(40, 40, 70, 72), 6), 6, 70, [](double) { return 80.0; },
      kPixelMm + sideDeficit);
}

TEST(SerialOutlines, ConeNarrowsToItsApex) {
  const double sideDeficit = 80 * (1 - std::cos(2.5 * kPi3d / 180));
  const SerialOutlines run = OutlinesOf(RevolutionMesh(40, 0, 60, 72), 4);
  ExpectSilhouettes(
      run, 4, 60, [](double) { return 80.0; }, kPixelMm + sideDeficit);
  for (const SerialStepOutline& s : run.steps) {
    const tfigura& f = s.figures.front();
    // Halfway up the cone is half as wide; near the apex it tapers off.
    EXPECT_NEAR(OutlineSpanAt(f, 30), 40, kPixelMm + sideDeficit) << s.angle;
    EXPECT_NEAR(OutlineSpanAt(f, 45), 20, kPixelMm + sideDeficit) << s.angle;
  }
}

TEST(SerialOutlines, HoleSeenThroughTheModelIsAClosedOutlineKeptOnlyOnRequest) {
  // A square ring 60 x 60 with a 20 x 20 hole along the depth: seen through
  // at 0 degrees, not at 90.
  Mesh ring = BoxMesh(60, 20, 10);
  for (const TRawTriangle& t : BoxMesh(60, 20, 10, 0, 0, 40)) ring.push_back(t);
  for (const TRawTriangle& t : BoxMesh(20, 20, 10, 0, 0, 20)) ring.push_back(t);
  for (const TRawTriangle& t : BoxMesh(20, 20, 10, 40, 0, 20)) ring.push_back(t);
  const SerialOutlines run = OutlinesOf(ring, 2);
  ASSERT_EQ(run.steps.size(), 2u);
  const auto& through = run.steps[0].figures;
  ASSERT_EQ(through.size(), 2u);
  EXPECT_FALSE(through[0].zamknieta);
  EXPECT_TRUE(through[1].zamknieta);
  EXPECT_NEAR(BoxOfOutline(through[1]).Width(), 20, 2 * kPixelMm);
  EXPECT_NEAR(BoxOfOutline(through[1]).Height(), 20, 2 * kPixelMm);
  EXPECT_EQ(WindowFigures(through, false).size(), 1u);
  EXPECT_EQ(WindowFigures(through, true).size(), 2u);
  EXPECT_EQ(run.steps[1].figures.size(), 1u);
}

TEST(SerialOutlines, OneAndTwoWorkersGiveTheSameOutlines) {
  const Mesh cone = RevolutionMesh(30, 0, 40, 24);
  const SerialOutlines one = OutlinesOf(cone, 5, 1), two = OutlinesOf(cone, 5, 2);
  ASSERT_EQ(one.steps.size(), 5u);
  ASSERT_EQ(two.steps.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) {
    ASSERT_EQ(one.steps[k].figures.size(), two.steps[k].figures.size());
    for (std::size_t i = 0; i < one.steps[k].figures.size(); ++i)
      EXPECT_EQ(one.steps[k].figures[i].p, two.steps[k].figures[i].p);
  }
}

TEST(SerialOutlines, AStopRequestedFromTheProgressEndsTheRunEarly) {
  const RawModel model = ModelOf(RevolutionMesh(40, 20, 60, 48));
  const auto grid = SerialGridFor(model.bounds, kDefaultMaxGridCells);
  ASSERT_TRUE(grid);
  for (int32_t workers : {1, 2}) {
    std::stop_source stop;
    int32_t seen = 0;
    const SerialOutlines run =
        ComputeSerialOutlines(model, *grid, 36, workers, stop.get_token(), [&](int32_t done, int32_t total) {
          seen = done;
          EXPECT_EQ(total, 36);
          stop.request_stop();
        });
    EXPECT_EQ(run.end, SerialRunEnd::Stopped) << workers;
    // The step under way when the stop came is given up, not reported.
    EXPECT_EQ(int32_t(run.steps.size()), seen);
    EXPECT_GE(seen, 1);
    EXPECT_LE(seen, workers);
  }
  // A stop before the start: no step at all.
  std::stop_source early;
  early.request_stop();
  const SerialOutlines none = ComputeSerialOutlines(model, *grid, 36, 2, early.get_token());
  EXPECT_EQ(none.end, SerialRunEnd::Stopped);
  EXPECT_TRUE(none.steps.empty());
}

TEST(SerialOutlines, EighteenStepsCoverHalfATurnInTenDegrees) {
  for (int32_t k = 1; k <= 18; ++k)
    EXPECT_EQ(SerialStepCaption("kostka", SerialStepAngle(k, 18)),
              "kostka [" + std::to_string((k - 1) * 10) + ".00 st]");
  EXPECT_EQ(SerialStepCaption("m", SerialStepAngle(2, 7)), "m [25.71 st]");
}

TEST(SerialGrid, IsAsWideAsTheTurnedModelAndRefusedBeyondTheLimit) {
  const RawModel box = ModelOf(BoxMesh(100, 50, 60));
  const auto grid = SerialGridFor(box.bounds, kDefaultMaxGridCells);
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->W, Round(std::hypot(100.0, 60.0) / kPixelMm));
  EXPECT_EQ(grid->H, 250);
  // The limit counts cells, from all three extents.
  EXPECT_TRUE(SerialGridFor(box.bounds, grid->Cells()));
  EXPECT_FALSE(SerialGridFor(box.bounds, grid->Cells() - 1));
  // Deep but narrow: the depth alone makes the grid wide.
  EXPECT_TRUE(SerialGridFor(ModelOf(BoxMesh(1, 100, 1)).bounds, 10'000'000));
  EXPECT_FALSE(SerialGridFor(ModelOf(BoxMesh(1, 100, 20000)).bounds, 10'000'000));
  // Far beyond any limit, and an empty box.
  const RawModel huge = ModelOf(BoxMesh(1e30, 1e30, 1e30));
  EXPECT_FALSE(SerialGridFor(huge.bounds, std::numeric_limits<uint64_t>::max()));
  EXPECT_FALSE(SerialGridFor(RawBounds{}, kDefaultMaxGridCells));
}

TEST(RawMeshReader, TakesTrianglesAndSkipsWhatIsNotOne) {
  const std::string text =
      "Object1\n"
      "0 0 0 10 0 0 0 20 0\n"
      "\n"
      "   \r\n"
      " 1,5 2 3 4 5 6 7 8 9\r\n"      // one leading blank, a comma
      "Object 2 1 2 3 4 5 6 7 8 9\n"  // a header, even with nine numbers
      "1 2 3 4 5 x 7 8 9\n"           // a letter
      "1 2 3 4 5 6 7 8\n"             // eight fields
      "99 -5 0 0 0 0 0 0 0 30\n"      // ten: the last nine
      "1 2 3 4 5 6 7 8 9 10 11\n"     // eleven
      "0 0 0 0 0 0 0 0 1e-400";       // underflow is zero; no end of line
  const RawRead r = ParseRawMesh(text, kUnitMillimetre, kDefaultMaxPoints);
  ASSERT_EQ(r.error, RawReadError::None);
  ASSERT_EQ(r.model.triangles.size(), 4u);
  EXPECT_FLOAT_EQ(r.model.triangles[1].x1, 1.5f);
  EXPECT_FLOAT_EQ(r.model.triangles[2].x1, -5.0f);
  EXPECT_FLOAT_EQ(r.model.triangles[2].z3, 30.0f);
  const RawBounds& b = r.model.bounds;
  EXPECT_EQ(b.minX, -5);
  EXPECT_EQ(b.maxX, 10);
  EXPECT_EQ(b.maxY, 20);
  EXPECT_EQ(b.maxZ, 30);
  EXPECT_DOUBLE_EQ(b.cx(), 2.5);

  // Inches and feet become millimetres.
  EXPECT_FLOAT_EQ(ParseRawMesh("1 0 0 0 2 0 0 0 0", kUnitInch, 100).model.triangles[0].x1, 25.4f);
  EXPECT_FLOAT_EQ(ParseRawMesh("1 0 0 0 2 0 0 0 0", kUnitFoot, 100).model.triangles[0].y2, 609.6f);
}

TEST(RawMeshReader, RefusesMeshesItCannotCut) {
  struct Case {
    const char* text;
    int32_t unit;
    uint64_t maxPoints;
    RawReadError error;
  };
  const Case cases[] = {
      {"", kUnitMillimetre, 100, RawReadError::NoTriangles},
      {"Object1\n1 2 3\nnot a triangle\n", kUnitMillimetre, 100, RawReadError::NoTriangles},
      {"0 0 0 1 0 0 0 1 0\n0 0 0 1e999 0 0 0 1 0\n", kUnitMillimetre, 100, RawReadError::NonFinite},
      {"0 0 0 1 0 0 nan 1 0\n", kUnitMillimetre, 100, RawReadError::NonFinite},
      {"0 0 0 1 0 0 0 -inf 0\n", kUnitMillimetre, 100, RawReadError::NonFinite},
      // Finite in the file, beyond a single-precision real in millimetres.
      {"0 0 0 1e38 0 0 0 1 0\n", kUnitFoot, 100, RawReadError::NonFinite},
      {"0 0 0 1 0 0 0 1 0\n0 0 0 1 0 0 0 1 0\n", kUnitMillimetre, 5, RawReadError::TooManyPoints},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const RawRead r = ParseRawMesh(c.text, c.unit, c.maxPoints);
    EXPECT_EQ(r.error, c.error);
    EXPECT_TRUE(r.model.triangles.empty());
    EXPECT_FALSE(RawReadErrorText(r.error).empty());
  }
  EXPECT_EQ(ParseRawMesh("0 0 0 1 0 0 0 1 0\n0 0 0 1e999 0 0 0 1 0\n", 0, 100).line, 2);
}

TEST(RawMeshReader, ReadsFilesLargerThanItsBlockAndRefusesWhatIsNoFile) {
  testing::TempFolder folder;
  // Enough triangles to cross several read blocks, with one line far too
  // long to be a triangle in the middle.
  Mesh many;
  for (int i = 0; i < 3000; ++i)
    for (const TRawTriangle& t : BoxMesh(1 + i % 7, 2, 3, i, 0)) many.push_back(t);
  std::string text = RawText(many);
  text.insert(text.size() / 2, std::string(100'000, '7') + "\n");
  const auto file = folder.write("many.raw", text);
  const RawRead r = ReadRawMesh(file, kUnitMillimetre, kDefaultMaxPoints);
  ASSERT_EQ(r.error, RawReadError::None);
  // The line the long one was put into is lost with it.
  EXPECT_GE(r.model.triangles.size(), many.size() - 1);
  EXPECT_LE(r.model.triangles.size(), many.size());
  EXPECT_EQ(r.model.bounds.maxX, 2999 + 1 + 2999 % 7);

  EXPECT_EQ(ReadRawMesh(folder.file("none.raw"), 0, 100).error, RawReadError::Missing);
  EXPECT_EQ(ReadRawMesh(folder.path(), 0, 100).error, RawReadError::NotAFile);
  std::stop_source stop;
  stop.request_stop();
  EXPECT_EQ(ReadRawMesh(file, 0, kDefaultMaxPoints, stop.get_token()).error, RawReadError::Stopped);
}

TEST(SerialSizeCheck, RefusesModelsTheMachineCannotTake) {
  const RawBounds b = ModelOf(BoxMesh(300, 200, 400)).bounds;
  const WorkingRange range{1000, 800};
  EXPECT_EQ(SprawdzRozmiarModelu(b, 100, range, 250), SerialSizeRefusal::None);
  EXPECT_EQ(SprawdzRozmiarModelu(b, 400, range, 250), SerialSizeRefusal::ZaDuzy);  // 1200 wide
  EXPECT_EQ(SprawdzRozmiarModelu(b, 100, WorkingRange{250, 800}, 250), SerialSizeRefusal::ZaDuzy);
  EXPECT_EQ(SprawdzRozmiarModelu(b, 100, range, 650), SerialSizeRefusal::ZaDuzaWysokosc);
  EXPECT_EQ(SprawdzRozmiarModelu(b, 100, std::nullopt, 650), SerialSizeRefusal::None);
}

class SerialProjectTest : public test::ProjectFixture {};

TEST_F(SerialProjectTest, AStepBecomesAPlannedProjectWithItsSeriesNumber) {
  const SerialOutlines run = OutlinesOf(BoxMesh(40, 30, 20), 3);
  ASSERT_EQ(run.steps.size(), 3u);
  TMDIChild prj(*konfig_, host_);
  WypelnijProjektSerii(prj, WindowFigures(run.steps[2].figures, false), run.steps[2].step);
  EXPECT_EQ(prj.numer_serii, 3);
  EXPECT_TRUE(prj.jednakreskaikoniec);
  ASSERT_GE(prj.FigCount(), 1);
  EXPECT_EQ(prj.Fig(0).xp, prj.pp.X);
  EXPECT_EQ(prj.Fig(0).yp, prj.pp.Y);
  EXPECT_EQ(prj.pp.Y, 0);
  EXPECT_NEAR(JednostkiNaMm(prj.size_y), 30, kPixelMm);
  EXPECT_EQ(prj.selected, -1);
}

}  // namespace
}  // namespace tresmont
