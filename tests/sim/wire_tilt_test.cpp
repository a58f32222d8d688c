// Wire tilt on the independent-Y machine: the collision test and the
// tilt and levelling against the virtual cutter.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "MotionRig.h"
#include "manual/pochylStrune.h"

namespace tresmont::testing {
namespace {

TEST(WireClearsObstacle, LevelAndTiltedWire) {
  struct Case {
    const char* name;
    double W, H, X0, r, b, S, f;
    Clearance expected;
  };
  // With the fifth and seventh values both 100, an obstacle top of 100 still clears and 101
  // collides, so touching counts as clearing. A zero wheel radius gives TangentNotFound rather
  // than either answer.
  const Case cases[] = {
      {"no obstacle", 0, 0, 0, 200, 100, 2413, 100, Clearance::Clears},
      {"level, top below the wire", 1210, 90, 1200, 200, 100, 2413, 100, Clearance::Clears},
      {"level, top at the wire", 1210, 100, 1200, 200, 100, 2413, 100, Clearance::Clears},
      {"level, top above the wire", 1210, 101, 1200, 200, 100, 2413, 100, Clearance::Collides},
      // Back higher: the near edge decides.
      {"rising, near edge low", 1210, 150, 1200, 200, 400, 2413, 100, Clearance::Clears},
      {"rising, near edge high", 1210, 300, 1200, 200, 400, 2413, 100, Clearance::Collides},
      // Front higher: the far edge decides.
      {"falling, far edge low", 1210, 100, 1000, 200, 100, 2413, 400, Clearance::Clears},
      {"falling, far edge high", 1210, 150, 1000, 200, 100, 2413, 400, Clearance::Collides},
      {"zero wheel radius", 1210, 50, 1200, 0, 400, 2413, 100, Clearance::TangentNotFound},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WireClearsObstacle(c.W, c.H, c.X0, c.r, c.b, c.S, c.f, 0), c.expected) << c.name;
}

TEST(WireTiltDialog, AngleAndSlopeFollowEachOther) {
  MotionRig rig("KSX");
  TfPochylStrune dlg(rig.ctx);
  // The two fields track each other: 100 percent is 45 degrees because tan 45° = 1, and setting 45
  // degrees gives back 100 percent.
  dlg.SetPercent(100);
  EXPECT_NEAR(dlg.feNachylenieStrunyKat, 45, 1e-9);
  dlg.SetAngle(45);
  EXPECT_NEAR(dlg.feNachylenieStrunyProcenty, 100, 1e-9);
  // The obstacle from the controller's stored geometry.
  EXPECT_EQ(dlg.fePrzeszkodaXodFrontu, 1200);
  EXPECT_EQ(dlg.fePrzeszkodaY, 42);
  EXPECT_EQ(dlg.fePrzeszkodaSzerokosc, 1210);
  EXPECT_TRUE(dlg.ObstacleShown());
}

// After homing, the wire stands at height 100 on both ends, which is the base the tilt
// expectations add to.
struct TiltRig : MotionRig {
  TiltRig() : MotionRig("KSX") {
    Home();
    Jog(0, 100);
  }
};

TEST(WireTilt, RaisesOneTowerByTheHeightDifference) {
  for (int direction : {kBackHigher, kFrontHigher}) {
    TiltRig rig;
    TfPochylStrune dlg(rig.ctx);
    dlg.rgKierunekNachyleniaStruny = direction;
    dlg.SetAngle(5);
    ASSERT_TRUE(dlg.btnWykonajClick()) << direction;
    const WireSample w = rig.Wire();
    // At 5 degrees over 2413, the raised end is 100 + 2413 · tan 5° ≈ 100 + 211.11 = 311.11. The
    // other end stays at 100.
    const double raised = 100 + 2413 * std::tan(5 * std::numbers::pi / 180);
    EXPECT_NEAR(direction == kBackHigher ? w.yBack : w.yFront, raised, 0.01);
    EXPECT_NEAR(direction == kBackHigher ? w.yFront : w.yBack, 100, 0.01);

    // Levelling brings the lower end up to the raised one rather than lowering the high end.
    ASSERT_TRUE(dlg.btnWyrownajYClick());
    EXPECT_NEAR(rig.Wire().yFront, raised, 0.01) << "the lower end comes up";
    EXPECT_NEAR(rig.Wire().yBack, raised, 0.01);
  }
}

TEST(WireTilt, RefusalsMoveNothing) {
  struct Case {
    const char* name;
    std::function<void(TiltRig&, TfPochylStrune&)> prepare;
    double angle;
    const char* message;
  };
  const Case cases[] = {
      {"beyond the stored maximum", [](TiltRig&, TfPochylStrune&) {}, 7.5, "PochylStrune/msgZaDuzyKat"},
      {"more than the Y travel", [](TiltRig& r, TfPochylStrune&) { r.ctl.Memory.MaxWireInclination = 60; },
       45, "PochylStrune/msgObszarYzaMalyDlaKata"},
      {"no room for either tower",
       [](TiltRig& r, TfPochylStrune&) {
         r.ctl.Memory.MaxWireInclination = 30;
         // Jogging a further 500 up leaves neither tower room to rise for 25 degrees.
         r.Jog(0, 500);
       },
       25, "PochylStrune/msgPochylenieStrunyNiemozliweWtymMiejscu"},
      {"over the table, hitting the obstacle",
       [](TiltRig& r, TfPochylStrune& d) {
         r.Jog(1600, 0);
         d.fePrzeszkodaY = 290;
       },
       5, "PochylStrune/msgWykrytoKolizjeRuchAnulowany"},
      {"over the table, no tangent",
       [](TiltRig& r, TfPochylStrune&) {
         r.Jog(1600, 0);
         // A wheel diameter of 0 fails the tangent, as the zero-radius clearance case does.
         r.ctl.Memory.WheelDiameter = 0;
       },
       5, "PochylStrune/msgBladObliczaniaStycznej"},
      {"safety circuit open", [](TiltRig& r, TfPochylStrune&) { r.cutter.OpenSafetyCircuit(); }, 5,
       "Control/maszynaZablokowana"},
  };
  // Every refusal must return false, show its message last, and leave the step position exactly as
  // it was.
  for (const Case& c : cases) {
    TiltRig rig;
    TfPochylStrune dlg(rig.ctx);
    c.prepare(rig, dlg);
    const CutterPosition before = rig.Steps();
    dlg.SetAngle(c.angle);
    EXPECT_FALSE(dlg.btnWykonajClick()) << c.name;
    ASSERT_FALSE(rig.host.shown.empty()) << c.name;
    EXPECT_EQ(rig.host.shown.back(), c.message) << c.name;
    EXPECT_EQ(rig.Steps(), before) << c.name;
  }
}

TEST(WireTilt, BelowTheTableAxisTheObstacleIsNotTested) {
  TiltRig rig;
  TfPochylStrune dlg(rig.ctx);
  // TiltRig never jogs over the table, unlike the cases at 1600, so even an obstacle at 2000 does
  // not stop the tilt.
  dlg.fePrzeszkodaY = 2000;
  dlg.SetAngle(3);
  EXPECT_TRUE(dlg.btnWykonajClick());
}

TEST(WireTilt, LevelWireDoesNothingWhenLevel) {
  TiltRig rig;
  const CutterPosition before = rig.Steps();
  // A wire that is already level still reports success, without any step moving.
  EXPECT_TRUE(wyrownajStrune(rig.ctx));
  EXPECT_EQ(rig.Steps(), before);
}

}  // namespace
}  // namespace tresmont::testing
