// The figures-on-material checks: the block's width and place between the
// towers, the projection of both contours along the wire onto the towers'
// planes, and whether the towers can follow it from where they stand.
#include <gtest/gtest.h>

#include "../project/ProjectFixture.h"
#include "generators/FigNaMat.h"
#include "project/okno_plt.h"

namespace tresmont {
namespace {

class FigNaMatTest : public test::ProjectFixture {
 protected:
  // Front contour as figure 0, back contour as figure 1 (plotter units).
  std::unique_ptr<TMDIChild> Contours(const std::vector<TPoint>& front, const std::vector<TPoint>& back) {
    auto prj = std::make_unique<TMDIChild>(*konfig_, host_);
    tfigura f, b;
    f.p = front;
    b.p = back;
    prj->AddFigure(f);
    prj->AddFigure(b);
    return prj;
  }
  FigNaMatMachine Machine() const {
    FigNaMatMachine m;
    m.FrameSpacing = 2413;
    m.LimitX = 3000;
    m.LimitY = 1500;
    m.XF = m.XB = 100;
    m.YF = m.YB = 100;
    return m;
  }
  const std::vector<TPoint> square{{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}, {0, 0}};
};

TEST_F(FigNaMatTest, TheBlockMustLieBetweenTheTowers) {
  struct Case {
    double width, distance;
    const char* refusal;  // "" when it passes
  };
  for (const Case& c :
       {Case{600, 100, ""}, Case{2400, 100, "MaterialPozaMaszyna"}, Case{0, 0, "PodajSzerMat"},
        Case{-5, 0, "PodajSzerMat"}, Case{2500, 0, "MaterialZaSzeroki"}, Case{2413, 0, ""},
        Case{100, -1, "MaterialPozaMaszyna"}}) {
    SCOPED_TRACE(std::to_string(c.width) + " at " + std::to_string(c.distance));
    MaterialPlacement remembered;
    TfFigNaMat dlg(remembered);
    dlg.feuSzerMat = c.width;
    dlg.feuOdlMatOdFrontu = c.distance;
    auto prj = Contours(square, square);
    const FigNaMatStart r = dlg.Start(*prj, Machine());
    EXPECT_EQ(r.messageKey, c.refusal);
    const bool passed = std::string(c.refusal).empty();
    EXPECT_EQ(r.outcome == FigNaMatOutcome::Ok, passed);
    // Only accepted values are remembered, and shown at the next opening.
    EXPECT_EQ(remembered.width, passed ? c.width : 0);
    TfFigNaMat next(remembered);
    EXPECT_EQ(next.feuSzerMat, passed ? c.width : TfFigNaMat::kDefaultWidth);
  }
}

TEST_F(FigNaMatTest, TheWireThroughBothContoursMeetsEachTowersPlane) {
  // Identical contours: the wire runs square to the towers.
  auto same = Contours(square, square);
  ProjectOntoTowers(*same, 600, 100, 2413);
  EXPECT_EQ(same->Fig(0).pRzut, square);
  EXPECT_EQ(same->Fig(1).pRzut, square);
  // Back point 10 mm further in x and 5 mm in y, the block 100 mm from
  // the front tower and 100 mm wide, towers 400 mm apart: the wire leans
  // and meets the front plane 10 mm before, the back plane 30 mm beyond.
  auto lean = Contours({{0, 0}, {400, 0}}, {{400, 200}, {800, 200}});
  const ProjectedBox box = ProjectOntoTowers(*lean, 100, 100, 400);
  EXPECT_EQ(lean->Fig(0).pRzut, (std::vector<TPoint>{{-400, -200}, {0, -200}}));
  EXPECT_EQ(lean->Fig(1).pRzut, (std::vector<TPoint>{{1200, 600}, {1600, 600}}));
  EXPECT_DOUBLE_EQ(box.minX, -10);
  EXPECT_DOUBLE_EQ(box.maxX, 40);
  EXPECT_DOUBLE_EQ(box.Height(), 20);
}

TEST_F(FigNaMatTest, ThePathMustFitTheTravelFromWhereTheTowersStand) {
  MaterialPlacement remembered;
  TfFigNaMat dlg(remembered);
  dlg.feuSzerMat = 2413;
  auto prj = Contours(square, square);
  FigNaMatMachine m = Machine();
  EXPECT_EQ(dlg.Start(*prj, m).outcome, FigNaMatOutcome::Ok);
  // Too close to the right end of the travel: move to the suggested place.
  m.XF = m.XB = 2990;
  FigNaMatStart r = dlg.Start(*prj, m);
  EXPECT_EQ(r.outcome, FigNaMatOutcome::Outside);
  EXPECT_EQ(r.mx, 1);
  EXPECT_EQ(r.my, 1);
  // Larger than the travel wherever the wire stands.
  m.LimitX = 50;
  r = dlg.Start(*prj, m);
  EXPECT_EQ(r.outcome, FigNaMatOutcome::TooLarge);
  EXPECT_DOUBLE_EQ(r.W, 100);
  EXPECT_EQ(FigNaMatSizeLines(r.W, r.H, 0), "x = 100.00 [mm]\r\ny = 100.00 [mm]");
  EXPECT_EQ(FigNaMatSizeLines(25.4, 50.8, 1), "x = 1.000 [inch]\r\ny = 2.000 [inch]");
}

}  // namespace
}  // namespace tresmont
