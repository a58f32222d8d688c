// The speed profile of a written program: plateaus at the planned speed,
// the K family's ramps out of and into the corners, the corner pauses at
// their lengths along the path, and the same time as the machine-time
// estimate it shares its walk with.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "../core/app/TempFolder.h"
#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "formats/HPGL.h"
#include "project/CutProgram.h"
#include "project/okno_plt.h"
#include "sim/CutterModel.h"
#include "sim/ProgramEstimate.h"
#include "sim/SpeedProfile.h"

namespace tresmont {
namespace {

constexpr double kSpeed = 600;  // mm/min
constexpr double kCornerPause = 200;
constexpr double kSide = 100;  // mm

struct Rig {
  Rig() : konfig(folder.path(), facts, messages) {
    konfig.AddFrame.SetChecked(false);
    konfig.szybkoscObrobki.SetValue(kSpeed);
    konfig.Pauza_w_kacie.SetValue(kCornerPause);
  }
  // A 100 mm square, planned.
  TMDIChild& Square() {
    const auto file = folder.path() / "square.plt";
    std::ofstream(file, std::ios::binary) << "IN;SP1;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU;";
    project = std::make_unique<TMDIChild>(konfig, host);
    project->ImportFileType = kFileHpgl;
    EXPECT_EQ(project->Load(file, 255), LoadOutcome::Loaded);
    return *project;
  }
  CutProgramTarget Target(const CutterModel& m) const {
    const DecodeMachine d = DecodeMachineFor(m.product, m.firmware);
    WriterMachine w{d.params, m.product, false, true};
    w.params.AccelerationFactor = 5;
    return CutProgramTargetFrom(konfig, w, {}, true, true);
  }

  testing::TempFolder folder;
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  TDlgkonfig konfig;
  RecordedProjectHost host;
  std::unique_ptr<TMDIChild> project;
};

double SpeedAt(const SpeedProfile& s, double mm) {
  for (std::size_t i = 1; i < s.samples.size(); ++i)
    if (s.samples[i].mm >= mm) return s.samples[i].mmPerMin;
  return 0;
}

// The slowest the machine goes within [from, to] mm.
double SlowestIn(const SpeedProfile& s, double from, double to) {
  double slowest = 1e300;
  for (const SpeedSample& p : s.samples)
    if (p.mm >= from && p.mm <= to) slowest = std::min(slowest, p.mmPerMin);
  return slowest;
}

TEST(SpeedProfile, PlateausAtThePlannedSpeedWithRampsAndCornerPauses) {
  for (const char* code : {"KSP", "oZ"}) {
    SCOPED_TRACE(code);
    Rig rig;
    const CutterModel model = *FindCutterModel(code);
    const CutProgramTarget target = rig.Target(model);
    const ProgramEstimate e = EstimateProgram(rig.Square(), target, rig.folder.path() / "scratch.cn");
    ASSERT_TRUE(e.written);
    EXPECT_FALSE(std::filesystem::exists(rig.folder.path() / "scratch.cn"));
    const SpeedProfile& s = e.profile;
    EXPECT_NEAR(s.lengthMm, 4 * kSide, 0.1);
    EXPECT_NEAR(s.topMmPerMin, kSpeed, kSpeed * 0.01);
    for (int side = 0; side < 4; ++side)
      EXPECT_NEAR(SpeedAt(s, side * kSide + kSide / 2), kSpeed, kSpeed * 0.01);

    // The corner pauses stand at the corners: none anywhere else.
    std::vector<double> corners;
    for (const PauseMark& p : s.pauses)
      if (p.ms >= kCornerPause) corners.push_back(p.mm);
    ASSERT_GE(corners.size(), 4u);
    for (double mm : corners) {
      const double nearest = std::round(mm / kSide) * kSide;
      EXPECT_NEAR(mm, nearest, 0.01);
    }

    for (std::size_t i = 1; i < s.samples.size(); ++i) EXPECT_GE(s.samples[i].mm, s.samples[i - 1].mm);
    if (model.kFamily) {
      // Slow at every corner; up from it to the plateau and down again
      // into the next one, never the other way on the way.
      for (int corner = 0; corner <= 4; ++corner)
        EXPECT_LT(SlowestIn(s, corner * kSide - 0.5, corner * kSide + 0.5), kSpeed / 4) << corner;
      for (int side = 0; side < 4; ++side) {
        const double from = side * kSide, mid = from + kSide / 2, to = from + kSide;
        double last = 0;
        for (const SpeedSample& p : s.samples) {
          if (p.mm < from + 0.01 || p.mm > to - 0.01) continue;
          if (p.mm <= mid)
            EXPECT_GE(p.mmPerMin, last - 1e-9) << "at " << p.mm << " mm";
          else
            EXPECT_LE(p.mmPerMin, last + 1e-9) << "at " << p.mm << " mm";
          last = p.mmPerMin;
        }
      }
    } else {
      for (const SpeedSample& p : s.samples) EXPECT_NEAR(p.mmPerMin, kSpeed, kSpeed * 0.01);
    }

    // The machine as identified times the program as the virtual cutter's
    // model of it does.
    const auto out = rig.folder.path() / "out.cn";
    ASSERT_EQ(WriteCutProgram(*rig.project, out, target, {}).status, CutProgramStatus::Written);
    std::ifstream in(out, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const DecodeResult d = DecodeStream(bytes, DecodeMachineFor(model.product, model.firmware));
    EXPECT_NEAR(e.runSeconds, ProgramRunSeconds(d, model, 5), e.runSeconds * 0.001);
    EXPECT_GT(e.runSeconds, 4 * kSide / kSpeed * 60);
  }
}

}  // namespace
}  // namespace tresmont
