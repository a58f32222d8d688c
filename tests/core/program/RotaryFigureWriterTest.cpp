// The rotary, turning and serial figure writer: the holder's angle before,
// during and after a profile, read back from the written program.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "WriterFixture.h"
#include "controller/SpeedPeriod.h"

namespace tresmont {
namespace {

using testing::MachineOf;
using testing::ProgramFolder;
using testing::ReadBytes;

constexpr int32_t kTurn = 8000;  // steps per turn of both rotary axes on these machines

// The machine's position after every move of a program, in steps.
struct RotaryMoveEnd {
  int64_t xf = 0, yf = 0, s = 0, w = 0;
  bool turnOnly = false;  // the move turned the holder and nothing else
};

struct RotaryReadBack {
  std::vector<RotaryMoveEnd> moves;
  std::vector<DecodedCommand> commands;
  int Count(CommandKind kind) const {
    int n = 0;
    for (const auto& c : commands) n += c.kind == kind;
    return n;
  }
};

RotaryReadBack ReadRotary(const Bytes& bytes, const WriterMachine& m, const tPlotPos& start) {
  const DecodeResult d = DecodeStream(bytes, DecodeMachineFor(m.model, m.params.Firmware));
  EXPECT_FALSE(d.errorOffset) << d.error;
  RotaryReadBack r;
  r.commands = d.commands;
  RotaryMoveEnd at{start[XF], start[YF], start[S], start[W]};
  for (const DecodedCommand& c : d.commands) {
    if (c.kind == CommandKind::Move) {
      at.xf += c.dX;
      at.yf += c.dY;
      at.s += c.dR;
      at.turnOnly = c.dX == 0 && c.dY == 0;
    } else if (c.kind == CommandKind::CompositeMove) {
      bool linear = false;
      for (const CompositeSlot& slot : c.distances) {
        if (slot.code == 0) at.xf += slot.value;
        if (slot.code == 1) at.yf += slot.value;
        if (slot.code == 7) at.s += slot.value;
        if (slot.code == 6) at.w += slot.value;
        linear |= slot.code == 0 || slot.code == 1 || slot.code == 4 || slot.code == 5;
      }
      at.turnOnly = !linear;
    } else {
      continue;
    }
    r.moves.push_back(at);
  }
  return r;
}

// An older machine whose moves carry every axis.
WriterMachine CompositeMachine() {
  WriterMachine m = MachineOf("oZ-1208", {5, 70, 0});
  m.params.StepsPerRevS = m.params.StepsPerRevW = kTurn;
  m.params.ScaleX = m.params.ScaleY = 1.0;
  return m;
}

tfigura Profile(std::vector<TPoint> points, int32_t axisUnits = 4000) {
  tfigura f;
  f.p = std::move(points);
  f.profil = true;
  f.os_size_x = f.os_size_y = axisUnits;
  return f;
}

struct RotaryWrite {
  WriterMachine machine = CompositeMachine();
  WriterSettings settings;
  int mode = kSaveRotarySpindle;
  double kat = 0;
  int dir = 1;
  std::function<void(ThpglWriter&)> before;

  double endkat = 0;
  bool heatUpPendingAfter = false;
  tPlotPos start;

  RotaryReadBack Write(const tfigura& f) {
    ProgramFolder folder;
    ThpglWriter w(machine, settings);
    w.saveindex = mode;
    EXPECT_FALSE(w.save(folder.file()));
    if (before) before(w);
    start = w.absol;
    w.write_figura(f, true, kat, endkat, dir);
    heatUpPendingAfter = w.HeatUpPending;
    EXPECT_FALSE(w.closewrite());
    return ReadRotary(ReadBytes(folder.file()), machine, start);
  }
};

TEST(RotaryFigure, TheApproachTurnsTheHolderTheShorterWay) {
  struct Case {
    double at, turn;  // turns
  } cases[] = {{0.3, -0.3}, {0.7, 0.3}, {0.5, 0.5}, {-0.3, 0.3}, {1.25, -0.25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    RotaryWrite run;
    run.settings.il_obr_rys = 0;  // no turn while cutting
    run.before = [&c](ThpglWriter& w) { w.absol[W] = Round(c.at * kTurn); };
    const RotaryReadBack r = run.Write(Profile({{0, 400}, {400, 400}}));
    int64_t turned = r.moves.back().w - run.start[W];
    EXPECT_EQ(turned, Round(c.turn * kTurn));
    // The holder stands at 0 (a whole number of turns) when the wire enters.
    EXPECT_EQ(r.moves.back().w % kTurn, 0);
  }
  RotaryWrite none;
  none.settings.il_obr_rys = 0;
  const RotaryReadBack r = none.Write(Profile({{0, 400}, {400, 400}}));
  for (const auto& m : r.moves) EXPECT_EQ(m.w, 0);
}

TEST(RotaryFigure, RotaryCuttingTurnsTheSpindleInStepWithTheTravel) {
  // Two turns along a 100 mm axis: 10 mm of travel is a fifth of a turn.
  for (const int dir : {1, -1}) {
    SCOPED_TRACE(dir);
    RotaryWrite run;
    run.settings.il_obr_rys = 2;
    run.settings.Xwrzeciona = 100;
    run.settings.Ywrzeciona = 200;
    run.dir = dir;
    run.before = [](ThpglWriter& w) { w.rotaryStart.startHeight = 300; };
    const RotaryReadBack r = run.Write(Profile({{0, 400}, {400, 400}, {400, 800}, {1200, 800}}));
    // At each vertex: the wire where the profile's point is, the spindle turned by its travel.
    std::vector<RotaryMoveEnd> cut;
    for (const auto& m : r.moves)
      if (!m.turnOnly) cut.push_back(m);
    // approach (2), entry, three segments, leave
    ASSERT_EQ(cut.size(), 7u);
    const int64_t x0 = 100 * 100 + 0, y0 = 200 * 100;
    EXPECT_EQ(cut[2].xf, x0 + 0);
    EXPECT_EQ(cut[2].yf, y0 + 1000);
    EXPECT_EQ(cut[2].w, 0);
    EXPECT_EQ(cut[3].xf, x0 + 1000);
    EXPECT_EQ(cut[3].w, dir * 1600);
    EXPECT_EQ(cut[4].yf, y0 + 2000);
    EXPECT_EQ(cut[4].w, dir * 1600);  // no travel along the axis, no turn
    EXPECT_EQ(cut[5].xf, x0 + 3000);
    EXPECT_EQ(cut[5].w, dir * 4800);
    // The wire leaves to the start height; the angle is handed back.
    EXPECT_EQ(cut[6].yf, 300 * 100);
    EXPECT_NEAR(run.endkat, dir * 0.6, 1e-12);
  }
}

TEST(RotaryFigure, ALongProfileEndsWithinHalfAStepOfItsAngle) {
  // One turn along a 160 mm axis: each of 400 segments of 0.025 mm turns
  // the spindle by 1.25 steps, which rounded one by one would lose 100.
  std::vector<TPoint> points;
  for (int i = 0; i <= 400; ++i) points.push_back({i, 400});
  RotaryWrite run;
  run.settings.il_obr_rys = 1;
  const RotaryReadBack r = run.Write(Profile(points, 6400));
  EXPECT_EQ(r.moves.back().w, 500);  // 10 of 160 mm
}

TEST(RotaryFigure, TurningMakesOneFullTurnAtASharpCornerAwayFromTheAxis) {
  const auto corner = [](double degrees, int32_t y) {
    const double a = degrees * std::numbers::pi / 180;
    return std::vector<TPoint>{
        {0, y}, {400, y}, {400 + Round(400 * std::cos(a)), y + Round(400 * std::sin(a))}};
  };
  struct Case {
    const char* name;
    std::vector<TPoint> points;
    int turns;
  } cases[] = {
      {"right angle 10 mm from the axis", {{0, 400}, {400, 400}, {400, 800}}, 1},
      {"right angle on the axis", {{0, 0}, {400, 0}, {400, 400}}, 0},
      {"straight on", {{0, 400}, {200, 400}, {400, 400}}, 0},
      {"25 degrees", corner(25, 400), 0},
      {"35 degrees", corner(35, 400), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RotaryWrite run;
    run.mode = kSaveTurningSpindle;
    run.settings.il_obr_rys = 1;
    const RotaryReadBack r = run.Write(Profile(c.points));
    int full = 0;
    for (const auto& m : r.moves) full += m.turnOnly;
    // The approach turns nothing: the holder already stands at 0.
    EXPECT_EQ(full, c.turns);
    // Every cutting move and every turn on the spot is followed by its speed.
    EXPECT_EQ(r.Count(CommandKind::Speed), 3 + 2 + c.turns);  // header 3, segments 2
  }
}

TEST(RotaryFigure, TurningWithoutTurnsAlongTheAxisCutsWithoutRotation) {
  RotaryWrite run;
  run.mode = kSaveTurningSpindle;
  run.settings.il_obr_rys = 0;
  run.settings.szybkoscObrobki = run.machine.params.MaxCutSpeed * 3.0;  // above the machine's limit
  const RotaryReadBack r = run.Write(Profile({{0, 400}, {400, 400}, {400, 800}, {800, 800}}));
  for (const auto& m : r.moves) EXPECT_EQ(m.w, 0);
  std::vector<int64_t> periods;
  for (const auto& c : r.commands)
    if (c.kind == CommandKind::Speed) periods.push_back(c.value);
  ASSERT_EQ(periods.size(), 3u + 3u);
  const MachineParams& mp = run.machine.params;
  const int64_t limited =
      std::min<int64_t>(SpeedToPeriod(mp, Round64(mp.StepMultiplier * mp.MaxCutSpeed)), 0xFFFF);
  for (size_t i = 3; i < periods.size(); ++i) EXPECT_EQ(periods[i], limited);
}

TEST(RotaryFigure, AProfileOfOnePointWritesNothing) {
  RotaryWrite empty, one;
  const auto header = empty.Write(Profile({})).commands.size();
  EXPECT_EQ(one.Write(Profile({{400, 400}})).commands.size(), header);
  EXPECT_TRUE(one.heatUpPendingAfter);
}

TEST(RotaryFigure, TheHeatUpWaitComesOnceAndNeverOnARampedMachine) {
  for (const bool ramped : {false, true}) {
    SCOPED_TRACE(ramped);
    RotaryWrite run;
    run.machine.params.RampedHeating = ramped;
    run.settings.CzasRozgrzewania = 600;
    const RotaryReadBack r = run.Write(Profile({{0, 400}, {400, 400}}));
    int64_t paused = 0;
    for (const auto& c : r.commands)
      if (c.kind == CommandKind::Pause) paused += c.value;
    EXPECT_EQ(paused >= 600, !ramped) << paused << " ms";
    EXPECT_EQ(run.heatUpPendingAfter, ramped);
  }
}

TEST(RotaryFigure, TheTurntableTurnsWithTheTravelInYAndSerialCutsLeaveItTurned) {
  RotaryWrite rotary;
  rotary.mode = kSaveRotaryTable;
  rotary.settings.il_obr_rys = 1;
  const RotaryReadBack r = rotary.Write(Profile({{400, 0}, {400, 2000}}, 4000));  // 50 of 100 mm
  EXPECT_EQ(r.moves.back().s, kTurn / 2);
  EXPECT_EQ(r.moves.back().w, 0);
  EXPECT_NEAR(rotary.endkat, 0.5, 1e-12);

  RotaryWrite serial;
  serial.mode = kSaveSerialTable;
  serial.kat = 0.25;
  const RotaryReadBack s = serial.Write(Profile({{400, 0}, {400, 2000}}));
  EXPECT_EQ(s.moves.back().s, kTurn / 4 + kTurn / 4);  // the approach to kat, then the turn by kat
  EXPECT_NEAR(serial.endkat, 0.25, 1e-12);
}

TEST(RotaryFigure, KFamilyMachinesCarryTheTurntableInTheirMoves) {
  WriterMachine k = MachineOf("KSX-280");
  k.hasTurntable = true;
  ProgramFolder folder;
  ThpglWriter w(k, WriterSettings{});
  w.saveindex = kSaveSerialTable;
  ASSERT_FALSE(w.save(folder.file()));
  w.obroc(0.5, 0);
  ASSERT_FALSE(w.closewrite());
  const RotaryReadBack r = ReadRotary(ReadBytes(folder.file()), k, tPlotPos{});
  ASSERT_EQ(r.moves.size(), 1u);
  EXPECT_EQ(r.moves[0].s, k.params.StepsPerRevS / 2);
}

TEST(RotaryFigure, RefusesWhatTheMachineOrTheSettingsCannotTake) {
  struct Case {
    const char* name;
    std::function<void(RotaryWrite&)> arrange;
    const char* key;
  } cases[] = {
      {"spindle on a K-family machine",
       [](RotaryWrite& r) {
         r.machine = MachineOf("KSP-230", {7, 40, 0});
       },
       "wrzecionoNiedostepne"},
      {"no steps per turn", [](RotaryWrite& r) { r.machine.params.StepsPerRevW = 0; },
       "parametryObrotuBledne"},
      {"turns along the axis not a number", [](RotaryWrite& r) { r.settings.il_obr_rys = std::nan(""); },
       "parametryObrotuBledne"},
      {"negative turns", [](RotaryWrite& r) { r.settings.il_obr_rys = -1; }, "parametryObrotuBledne"},
      {"scale 0", [](RotaryWrite& r) { r.settings.skala = 0; }, "parametryObrotuBledne"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RotaryWrite run;
    run.settings.il_obr_rys = 1;
    c.arrange(run);
    ThpglWriter probe(run.machine, run.settings);
    probe.saveindex = run.mode;
    EXPECT_EQ(probe.RotaryRefusal(Profile({{0, 400}, {400, 400}})), c.key);
    RotaryWrite empty = run;
    const size_t header = empty.Write(Profile({})).commands.size();
    EXPECT_EQ(run.Write(Profile({{0, 400}, {400, 400}})).commands.size(), header);
  }
  // An axis too short to spread the turns over.
  RotaryWrite run;
  run.settings.il_obr_rys = 1;
  ThpglWriter probe(run.machine, run.settings);
  probe.saveindex = kSaveRotarySpindle;
  EXPECT_EQ(probe.RotaryRefusal(Profile({{0, 400}, {400, 400}}, 0)), "parametryObrotuBledne");
  EXPECT_EQ(probe.RotaryRefusal(Profile({{0, 400}, {400, 400}}, 4000)), "");
}

}  // namespace
}  // namespace tresmont
