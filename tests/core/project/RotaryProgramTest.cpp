// The passes of a rotary program: how many, at which angle each starts and
// which way each runs, read back from the written program.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ProjectFixture.h"
#include "program/StreamDecoder.h"
#include "project/CutProgram.h"
#include "project/RotaryProgram.h"

namespace tresmont::test {
namespace {

struct PassSeen {
  int64_t startW;  // the spindle where the wire enters, steps
  bool forward;    // the first cutting move goes toward larger X
  int64_t turned;  // the spindle's turn while cutting
};

class RotaryProgramTest : public ProjectFixture {
 protected:
  RotaryProgramTest() { plan_ = true; }

  // The passes of the spindle's rotary program of a 40 mm profile on a 100 mm axis.
  std::vector<PassSeen> Passes(int holds = -1) {
    ProjectSettings s;
    s.WorkMode = 1;
    s.StolikSwitch = 0;
    auto prj = LoadText("IN;PU0,0;PD4000,0;PU400,400;PD1200,800,2000,400;", s);
    EXPECT_EQ(outcome_, LoadOutcome::Loaded);
    const DecodeMachine dm = DecodeMachineFor("oZ-1208", {5, 70, 0});
    CutProgramTarget target;
    target.machine = WriterMachine{dm.params, "oZ-1208", false, false};
    target.settings = WriterSettingsFrom(*konfig_);
    const auto file = dir_ / "out.cn";
    const RotaryProgramResult r =
        WriteRotaryProgram(*prj, file, target, RotaryStartFor(*prj, target.settings, 0));
    EXPECT_EQ(r.status, RotaryProgramStatus::Written);
    std::ifstream in(file, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const DecodeResult d = DecodeStream(bytes, dm);
    EXPECT_FALSE(d.errorOffset);

    std::vector<PassSeen> passes;
    int64_t x = 0, w = 0;
    bool entering = false;  // after the cutting speed: the next move enters the material
    int settingHolds = 0;
    for (const DecodedCommand& c : d.commands) {
      if (c.kind == CommandKind::Setting && c.set == 3) ++settingHolds;
      if (c.kind == CommandKind::SelectSpeed) entering = c.set == 1;
      if (c.kind != CommandKind::CompositeMove) continue;
      int64_t dx = 0, dw = 0;
      for (const CompositeSlot& slot : c.distances) {
        if (slot.code == 0) dx += slot.value;
        if (slot.code == 6) dw += slot.value;
      }
      if (!passes.empty() && passes.back().turned == INT64_MIN) {
        passes.back().forward = dx > 0;
        passes.back().turned = dw;
      }
      x += dx;
      w += dw;
      if (entering) {
        passes.push_back({w, true, INT64_MIN});
        entering = false;
      }
    }
    if (holds >= 0) EXPECT_EQ(settingHolds, holds);
    return passes;
  }
};

TEST_F(RotaryProgramTest, PassesStartAQuarterTurnApartInTheFeedDirection) {
  konfig_->ilosckrokow.SetValue(4);
  konfig_->il_obr_rys.SetValue(0);
  struct Case {
    int catDir;
    std::vector<bool> forward;
    std::vector<int64_t> startW;
  } cases[] = {
      {0, {true, true, true, true}, {0, 2000, 4000, 6000}},
      {1, {false, false, false, false}, {0, 2000, 4000, 6000}},
      // Both ways: forward first; a reversed pass starts a quarter on from where the last ended.
      {2, {true, false, true, false}, {0, 2000, 4000, 6000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.catDir);
    konfig_->CatDir.SetItemIndex(c.catDir);
    const auto passes = Passes();
    ASSERT_EQ(passes.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(passes[i].forward, c.forward[i]) << i;
      EXPECT_EQ(passes[i].startW, c.startW[i]) << i;
    }
  }
}

TEST_F(RotaryProgramTest, AReversedPassTurnsBackWhenTheDirectionIsMatchedAndHoldsSeparatePasses) {
  konfig_->ilosckrokow.SetValue(2);
  konfig_->il_obr_rys.SetValue(1);
  konfig_->CatDir.SetItemIndex(1);
  // The first 20 mm along a 100 mm axis: 0.2 turn, 1600 steps.
  konfig_->dopasujKierunek.SetChecked(true);
  for (const auto& p : Passes()) EXPECT_EQ(p.turned, -1600);
  konfig_->dopasujKierunek.SetChecked(false);
  konfig_->Wstrzymaj.SetChecked(true);
  for (const auto& p : Passes(1)) EXPECT_EQ(p.turned, 1600);
}

TEST_F(RotaryProgramTest, AStartOutsideTheMachineWritesNothing) {
  ProjectSettings s;
  s.WorkMode = 1;
  s.StolikSwitch = 0;
  // The profile hangs below the axis, which stands 5 mm high: the start
  // (the axis less the material's radius) would be below the machine's 0.
  auto prj = LoadText("IN;PU0,1600;PD4000,1600;PU400,400;PD1200,800,2000,400;", s);
  EXPECT_TRUE(prj->os_ponad);
  WriterSettings ws = WriterSettingsFrom(*konfig_);
  ws.Ywrzeciona = 5;
  const RotaryStartValues start = RotaryStartFor(*prj, ws, 0);
  EXPECT_EQ(start.refusal, "projektZaDuzaWysokosc");
  CutProgramTarget target;
  target.settings = ws;
  const auto r = WriteRotaryProgram(*prj, dir_ / "out.cn", target, start);
  EXPECT_EQ(r.status, RotaryProgramStatus::Refused);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.cn"));
}

}  // namespace
}  // namespace tresmont::test
