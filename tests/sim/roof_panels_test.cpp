// Roof panels cut on the virtual cutter with the independent Y towers: the
// generator's program streamed like any other, and the wire's trace checked
// against the panels' surfaces, which the test computes from the panel's
// dimensions and the machine's wheels on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "JobRig.h"
#include "generators/paneleAutomat.h"

namespace tresmont::testing {
namespace {

class RoofPanelHost final : public PanelHost {
 public:
  RoofPanelHost(TTransArm& arm, Tster& panel) : arm_(arm), panel_(panel) {}
  void Message(PanelMessageKind, const std::string& header, const std::string& text) override {
    messages.push_back(header.empty() ? text : header + ": " + text);
  }
  void Focus(const std::string& control) override { focus = control; }
  bool StartTransmission(const std::filesystem::path& program) override { return arm_.start(program); }
  void PauseProgram() override {
    panel_.wstrzymaj();
    arm_.stop();
  }
  std::vector<std::string> messages;
  std::string focus;

 private:
  TTransArm& arm_;
  Tster& panel_;
};

struct RoofPanelRig : JobRig {
  explicit RoofPanelRig(std::string_view model = "KSX")
      : JobRig(model), roofHost(arm, panel), gen(ctl, clock, roofHost, KeyText, folder.path() / "data") {
    gen.settings.szybkoscObrobki = 2000;
    gen.settings.Pauza_w_kacie = 100;
  }
  // The wire level at x, y; the back tower then dy higher.
  void StandAt(double x, double y, double backHigher = 0) {
    MoveTo(x, y);
    if (backHigher != 0) {
      ctl.SetFrontBack(false, true);
      ctl.SendMove(ctl.BuildMove('A', 0, Round64(backHigher * 100 * ctl.Params.ScaleY), 0, kNoMoveParameter));
      RunMachine(600'000, [this] { return !(cutter.State() & sb::kRun); });
      ctl.SetFrontBack(true, true);
    }
    cutter.ClearTrace();
  }
  void CutToTheEnd() {
    ASSERT_TRUE(gen.btnStartClick()) << (roofHost.messages.empty() ? "" : roofHost.messages.front());
    Run(3'600'000, [this] { return Ended(); });
    ASSERT_TRUE(Ended());
    EXPECT_EQ(cutter.LimitFaults(), 0);
  }

  RoofPanelHost roofHost;
  TfPaneleAutomat gen;
};

// The machine's wheels, from its stored geometry.
struct Wheels {
  double span, r;
};
Wheels WheelsOf(const Controller& ctl) {
  return {ctl.Memory.FrameSpacing + ctl.Memory.ActuatorExtension, ctl.Memory.WheelDiameter / 2};
}

// Height of the wire at z along it (0 at the front wheel's centre): the wire
// runs under both wheels, whose tops stand at the towers' heights.
double WireHeight(double z, double yFront, double yBack, const Wheels& w) {
  const double m = (yBack - yFront) / w.span;
  return yFront + w.r + m * z - w.r * std::sqrt(1 + m * m);
}

// The wire's heights at the panel's front and back faces.
struct Faces {
  double front, back;
};

// Every long move along X with the wire hot, in order: where the wire ran
// through the faces at the panel's left end (x) and, for a move that is not
// level, its right end (x + length).
struct Pass {
  Faces left, right;
};
std::vector<Pass> CutPasses(const std::vector<WireSample>& s, double x, double length, double faceFront,
                            double faceBack, const Wheels& w) {
  std::vector<Pass> passes;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    const WireSample& a = s[i];
    const WireSample& b = s[i + 1];
    if (!a.heating || std::min(a.xFront, b.xFront) > x || std::max(a.xFront, b.xFront) < x + length) continue;
    const auto at = [&](double xAt) {
      const double t = (xAt - a.xFront) / (b.xFront - a.xFront);
      const double yf = a.yFront + t * (b.yFront - a.yFront), yb = a.yBack + t * (b.yBack - a.yBack);
      return Faces{WireHeight(faceFront, yf, yb, w), WireHeight(faceBack, yf, yb, w)};
    };
    passes.push_back({at(x), at(x + length)});
  }
  return passes;
}

void ExpectFaces(const Faces& got, double front, double back, const char* what) {
  EXPECT_NEAR(got.front, front, 0.1) << what << " (front face)";
  EXPECT_NEAR(got.back, back, 0.1) << what << " (back face)";
}

TEST(RoofPanelsCut, FlatPanelsLieOneBelowTheOther) {
  RoofPanelRig rig;
  rig.Home();
  rig.StandAt(100, 400);
  PanelFields& f = rig.gen.fields;
  f.feIloscWarstw = 3;
  f.feuNaroznikAB = 40;
  f.feuKorektaStruny = 2;
  rig.gen.FieldChanged();
  rig.CutToTheEnd();

  // The block's top is cut at 400; each panel is 40 thick and the wire
  // takes 1 mm on either side of each cut. Three layers end on the left.
  const double k = 1, A = 40;
  std::vector<double> cuts{400};
  for (int i = 1; i <= 3; ++i) cuts.push_back(400 - i * (A + 2 * k));
  const Wheels w = WheelsOf(rig.ctl);
  const auto passes = CutPasses(rig.cutter.Trace().Samples(), 110, 1000, 0, 1000, w);
  ASSERT_EQ(passes.size(), cuts.size());
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    ExpectFaces(passes[i].left, cuts[i], cuts[i], "flat");
    ExpectFaces(passes[i].right, cuts[i], cuts[i], "flat");
  }
  const WireSample end = rig.cutter.Wire();
  EXPECT_NEAR(end.xFront, 100, 0.01);
  EXPECT_NEAR(end.yFront, 400, 0.01);
  EXPECT_FALSE(end.heating);
}

TEST(RoofPanelsCut, SingleSlopePairsAreCutWithTheWireInclined) {
  RoofPanelRig rig;
  rig.Home();
  rig.StandAt(100, 500);
  PanelFields& f = rig.gen.fields;
  rig.gen.SetType(PanelType::Slope);
  f.feIloscWarstw = 2;
  f.feuNaroznikAB = 40;
  f.feuNaroznikCD = 100;  // 60 mm over 1000 mm: 3.4°
  f.feuPanelGlebokosc = 1000;
  f.feuPanelOdlOdKolaLewego = 600;
  f.feuKorektaStruny = 3;
  rig.gen.FieldChanged();
  rig.CutToTheEnd();

  // Each pair: a panel A thick at the front face and C at the back one,
  // flat side up, then one C thick at the front and A at the back, flat
  // side down; 1.5 mm of wire on either side of every cut.
  const double k = 1.5, A = 40, C = 100;
  const double front = 600, back = 1600;
  const Wheels w = WheelsOf(rig.ctl);
  const auto passes = CutPasses(rig.cutter.Trace().Samples(), 110, 1000, front, back, w);
  ASSERT_EQ(passes.size(), 6u);
  double top = 500;
  ExpectFaces(passes[0].left, top, top, "top of the block");
  for (int pair = 0; pair < 2; ++pair) {
    const Pass& slope = passes[1 + 2 * pair];
    const Pass& level = passes[2 + 2 * pair];
    ExpectFaces(slope.left, top - k - A - k, top - k - C - k, "inclined cut");
    ExpectFaces(slope.right, top - k - A - k, top - k - C - k, "inclined cut");
    top -= 2 * k + A + 2 * k + C;  // the second panel's thickness is the same at both faces together
    ExpectFaces(level.left, top, top, "level cut");
    ExpectFaces(level.right, top, top, "level cut");
  }
  ExpectFaces(passes[5].left, 500, 500, "back along the top");
  const WireSample end = rig.cutter.Wire();
  EXPECT_NEAR(end.yFront, end.yBack, 0.01);  // level again
}

TEST(RoofPanelsCut, DoubleSlopeTopIsThePlaneOfItsCorners) {
  for (const bool returnAfter : {false, true}) {
    SCOPED_TRACE(returnAfter);
    RoofPanelRig rig;
    rig.Home();
    rig.StandAt(400, 300, -20);  // the back end 20 mm lower: levelled first
    PanelFields& f = rig.gen.fields;
    rig.gen.SetType(PanelType::DoubleSlope);
    f.feuNaroznikA = 80;
    f.feuNaroznikB = 120;
    f.feuNaroznikC = 170;
    f.feuPanelDlugosc = 1000;
    f.feuPanelGlebokosc = 1000;
    f.feuPanelOdlOdKolaLewego = 500;
    f.feuPanelOdX0 = 500;
    f.feuPodkladka = 20;
    f.feuKorektaStruny = 2;
    f.cbPowrotDoBazy = returnAfter;
    f.feuPowrot_Y = 600;
    rig.gen.FieldChanged();
    EXPECT_EQ(f.feuNaroznikD, 130);
    rig.CutToTheEnd();

    // The block stands on a 20 mm support on the table; the wire runs the
    // whole correction (2 mm) above the corners.
    const double bottom = 20 - rig.ctl.Memory.OverTableY1, allowance = 2;
    const Wheels w = WheelsOf(rig.ctl);
    const auto passes = CutPasses(rig.cutter.Trace().Samples(), 500, 1000, 500, 1500, w);
    ASSERT_EQ(passes.size(), returnAfter ? 2u : 1u);
    ExpectFaces(passes[0].left, bottom + 120 + allowance, bottom + 170 + allowance, "left end (B, C)");
    ExpectFaces(passes[0].right, bottom + 80 + allowance, bottom + 130 + allowance, "right end (A, D)");
    if (returnAfter) {
      EXPECT_NEAR(rig.cutter.Wire().xFront, 490, 0.01);  // back where the cut began
      EXPECT_GT(passes[1].left.front, bottom + 170);     // above the panel
    }
  }
}

TEST(RoofPanelsCut, StartRefusalsWriteAndSendNothing) {
  {
    RoofPanelRig rig;  // not homed
    rig.StandAt(100, 400);
    EXPECT_FALSE(rig.gen.btnStartClick());
    EXPECT_EQ(rig.roofHost.messages, std::vector<std::string>{"Control/wykonajBazowanie"});
    EXPECT_EQ(rig.tap.Count('C'), 0);
    EXPECT_FALSE(std::filesystem::exists(rig.gen.ProgramFile()));
  }
  {
    RoofPanelRig rig("KSP");  // no tiltable wire
    rig.Home();
    rig.gen.SetType(PanelType::Slope);
    EXPECT_TRUE(rig.gen.View().unavailable);
    EXPECT_FALSE(rig.gen.btnStartClick());
    EXPECT_EQ(rig.roofHost.messages,
              std::vector<std::string>{
                  "PaneleAutomat/msgAkcjaNiemozliwa: PaneleAutomat/msgOpcjaDostepnaTylkoZuchylnaStruna"});
  }
  {
    RoofPanelRig rig;  // the panel does not fit below the wire
    rig.Home();
    rig.StandAt(100, 30);
    rig.gen.fields.feuNaroznikAB = 50;
    rig.gen.FieldChanged();
    EXPECT_FALSE(rig.gen.btnStartClick());
    EXPECT_EQ(rig.roofHost.messages.size(), 1u);
    EXPECT_EQ(rig.roofHost.focus, "feIloscWarstw");
    EXPECT_FALSE(std::filesystem::exists(rig.gen.ProgramFile()));
    EXPECT_EQ(rig.tap.Count('C'), 0);
  }
}

TEST(RoofPanelsCut, StopPausesTheRunningProgram) {
  RoofPanelRig rig;
  rig.Home();
  rig.StandAt(100, 400);
  rig.gen.fields.feuNaroznikAB = 50;
  rig.gen.FieldChanged();
  ASSERT_TRUE(rig.gen.btnStartClick());
  rig.Run(20'000, [&] { return rig.cutter.Wire().xFront > 300; });
  rig.gen.btnStopClick();
  rig.Run(2'000);
  const double stoppedAt = rig.cutter.Wire().xFront;
  rig.Run(10'000);
  EXPECT_NEAR(rig.cutter.Wire().xFront, stoppedAt, 0.001);
  EXPECT_LT(stoppedAt, 1120);
  EXPECT_FALSE(rig.cutter.Wire().heating);
}

}  // namespace
}  // namespace tresmont::testing
