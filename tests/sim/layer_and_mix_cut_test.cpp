// Multi-layer and independent front and back cuts on the virtual cutter with
// independent Y towers: started as the operator starts any project, the
// wire passing every vertex of both faces and the machine ending cold.
#include <gtest/gtest.h>

#include <fstream>

#include "JobRig.h"
#include "generators/FigNaMat.h"
#include "project/LayerCut.h"
#include "project/Pomieszaj.h"

namespace tresmont {
namespace {

using testing::JobRig;
using testing::Mm;
using testing::TraceIndex;

// A 40 x 30 mm frame with a triangle inside.
constexpr const char* kLayerPattern =
    "IN;SP1;PU0,0;PD1600,0,1600,1200,0,1200,0,0;PU400,300;PD1200,300,800,900,400,300;PU;";

// Front (green): a 60 mm square; back (red): a 40 mm diamond-cornered
// pentagon inside it sharing the lower-left corner.
constexpr const char* kFrontAndBack =
    "IN;SP4;PU400,400;PD2800,400,2800,2800,400,2800,400,400;"
    "SP3;PU400,400;PD2000,400,2000,1600,1200,2000,400,1600,400,400;PU;";

void StartAndFinish(JobRig& rig) {
  rig.job.Start1Click();
  ASSERT_TRUE(rig.arm.Enabled()) << (rig.host.messages.empty() ? "" : rig.host.messages.front());
  rig.Run(36'000'000, [&] { return rig.Ended(); });
  ASSERT_TRUE(rig.Ended());
  EXPECT_EQ(rig.arm.End(), TransmitEnd::Finished);
  EXPECT_TRUE(rig.host.messages.empty()) << rig.host.messages.front();
  EXPECT_FALSE(rig.cutter.Wire().heating);
}

TEST(LayerCut, EveryLayerIsCutByBothTowers) {
  JobRig rig("KSX");
  rig.Open(kLayerPattern);
  int bad = -1;
  auto layers = BuildLayers(*rig.project, {0, 50}, rig.projectHost, &bad);
  ASSERT_EQ(bad, 0);
  ASSERT_NE(layers, nullptr);
  ASSERT_EQ(layers->niepolaczone, 0);
  rig.Adopt(std::move(layers));
  rig.Home();
  rig.MoveTo(50, 50);
  rig.cutter.ClearTrace();
  StartAndFinish(rig);
  testing::ExpectEveryVertexCut(rig, true);
}

struct MixRig {
  JobRig rig{"KSX"};
  std::unique_ptr<TMDIChild> front, back;
  MaterialPlacement placement;

  // FRONT, BACK and their mix, as independent cutting opens a drawing.
  void Open(const std::string& hpgl) {
    rig.konfig.Mode.SetItemIndex(4);
    const auto file = rig.folder.path() / "faces.plt";
    std::ofstream(file, std::ios::binary) << hpgl;
    front = std::make_unique<TMDIChild>(rig.konfig, rig.projectHost);
    back = std::make_unique<TMDIChild>(rig.konfig, rig.projectHost);
    for (auto* p : {front.get(), back.get()}) p->ImportFileType = kFileHpgl;
    ASSERT_EQ(front->Load(file, 4), LoadOutcome::Loaded);
    ASSERT_EQ(back->Load(file, 3), LoadOutcome::Loaded);
    auto mix = std::make_unique<TMDIChild>(rig.konfig, rig.projectHost);
    ASSERT_EQ(pomieszaj(*front, *back, *mix), MixOutcome::Mixed);
    rig.Adopt(std::move(mix));
    rig.host.figuresOnMaterial = [this](TMDIChild& prj) {
      WireMoveSettings s;
      return FiguresOnMaterialHeadless(prj, rig.ctl, rig.clock, placement, s).outcome == FigNaMatOutcome::Ok;
    };
  }
};

TEST(IndependentCut, EachTowerCutsItsOwnFace) {
  MixRig m;
  m.Open(kFrontAndBack);
  // The block fills the space between the towers: each face lies on its
  // tower's plane, so the towers follow the faces themselves.
  m.placement = {double(m.rig.ctl.Memory.FrameSpacing), 0};
  JobRig& rig = m.rig;
  rig.Home();
  rig.MoveTo(50, 50);
  rig.cutter.ClearTrace();
  StartAndFinish(rig);
  EXPECT_EQ(rig.host.materialAsked, 1);

  const TMDIChild& mix = *rig.project;
  const Mm origin{rig.job.StartX() / 100.0, rig.job.StartY() / 100.0};
  const auto& samples = rig.cutter.Trace().Samples();
  ASSERT_FALSE(rig.cutter.Trace().Truncated());
  const TraceIndex frontPath(samples), backPath(samples, true);
  const TPoint start = mix.Fig(0).pRzut.at(0);
  ASSERT_EQ(start, mix.Fig(1).pRzut.at(0));
  // Every vertex of each face as drawn, on its own tower's path (the
  // common start is the faces' shared lower-left corner).
  const auto at = [&](int32_t x, int32_t y) {
    return Mm{origin.x + JednostkiNaMm(x - 400 - start.X), origin.y + JednostkiNaMm(y - 400 - start.Y)};
  };
  const auto faceVertices = [](const TMDIChild& face) {
    std::vector<TPoint> out;
    for (int i = 0; i < face.FigCount(); ++i)
      if (face.Fig(i).orginal) out.insert(out.end(), face.Fig(i).p.begin(), face.Fig(i).p.end());
    return out;
  };
  for (const TPoint& v : faceVertices(*m.front))
    EXPECT_LE(frontPath.Distance(at(v.X, v.Y)), 0.05) << "front " << v.X << "," << v.Y;
  for (const TPoint& v : faceVertices(*m.back))
    EXPECT_LE(backPath.Distance(at(v.X, v.Y)), 0.05) << "back " << v.X << "," << v.Y;
  EXPECT_FALSE(samples.back().heating);
}

}  // namespace
}  // namespace tresmont
