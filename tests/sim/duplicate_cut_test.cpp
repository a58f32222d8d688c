// A duplicate cut on the virtual cutter: the grid of copies and its
// connector started as the operator starts any project, the wire passing
// every vertex of every copy.
#include <gtest/gtest.h>

#include "JobRig.h"
#include "generators/Dupl_Plt.h"
#include "generators/DuplicationParameters.h"

namespace tresmont {
namespace {

using testing::JobRig;

// A 40 x 30 mm frame with a triangle inside; a diamond and an open zigzag.
constexpr const char* kFrameAndTriangle =
    "IN;SP1;PU0,0;PD1600,0,1600,1200,0,1200,0,0;PU400,300;PD1200,300,800,900,400,300;PU;";
// A 10 x 8 mm frame with a triangle: 50 x 50 copies fit the machine.
constexpr const char* kSmallFrame =
    "IN;SP1;PU0,0;PD400,0,400,320,0,320,0,0;PU100,80;PD300,80,200,240,100,80;PU;";
constexpr const char* kDiamondAndZigzag =
    "IN;SP1;PU0,600;PD600,100,1200,600,600,1100,0,600;"
    "PU100,1300;PD400,1600,700,1300,1000,1600;PU;";

TEST(DuplicateCut, TheWirePassesEveryVertexOfEveryCopy) {
  struct Case {
    const char* pattern;
    int rows, cols;
  };
  for (const Case& c : {Case{kFrameAndTriangle, 3, 2}, Case{kDiamondAndZigzag, 2, 3},
                        Case{kSmallFrame, 10, 10}, Case{kSmallFrame, 50, 50}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
    JobRig rig("KSP");
    rig.Open(c.pattern);
    const DuplicatePattern pat = DuplicatePatternOf(*rig.project);
    DuplicationParameters p = DefaultDuplicationParameters(pat.WidthMm(), pat.HeightMm());
    p.iloscWierszy = c.rows;
    p.iloscElWwierszu = c.cols;
    auto copies = std::make_unique<TMDIChild>(rig.konfig, rig.projectHost);
    copies->SetSettings(rig.project->settings());
    ASSERT_EQ(BuildDuplicate(pat, DuplicateGridFrom(p), *copies), DuplicateOutcome::Built);
    ASSERT_EQ(copies->niepolaczone, 0);
    rig.Adopt(std::move(copies));

    rig.Home();
    rig.MoveTo(50, 50);
    rig.cutter.ClearTrace();
    rig.job.Start1Click();
    ASSERT_TRUE(rig.arm.Enabled()) << (rig.host.messages.empty() ? "" : rig.host.messages.front());
    rig.Run(36'000'000, [&] { return rig.Ended(); });
    ASSERT_TRUE(rig.Ended());
    EXPECT_EQ(rig.arm.End(), TransmitEnd::Finished);
    EXPECT_TRUE(rig.host.messages.empty()) << rig.host.messages.front();
    testing::ExpectEveryVertexCut(rig);
  }
}

}  // namespace
}  // namespace tresmont
