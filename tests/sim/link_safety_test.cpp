// When the link fails or a stream is stopped, the machine ends cold, does
// no move that the program did not write, and the operator is told once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "SimRig.h"
#include "TransmitRig.h"

namespace tresmont {
namespace {

using testing::Pauses;
using testing::SimRig;
using testing::TransmitRig;

CompositeDistances BothX(int64_t steps) {
  CompositeDistances d;
  d.xFront = steps;
  d.xBack = steps;
  return d;
}

void Append(Bytes& program, const Bytes& more) {
  program.insert(program.end(), more.begin(), more.end());
}

// count queued composite moves of both towers' X by steps each.
Bytes CompositeMoves(const Controller& ctl, int count, int64_t steps) {
  Bytes b;
  for (int i = 0; i < count; ++i)
    for (const Bytes& part : ctl.BuildCompositeMove('a', BothX(steps)).parts) Append(b, part);
  return b;
}

// A program as the writer makes it: a start, moves, heating off and the end.
Bytes Program(const Controller& ctl, const Bytes& moves) {
  Bytes b = Pauses(14);
  Append(b, moves);
  Append(b, BuildHeat(false, 1, true));
  Append(b, ctl.StreamLengths.Padded(CommandBytes("SE")));
  return b;
}

TEST(LinkSafety, ACommandWrittenInPartIsDroppedAndTheMachineHalted) {
  // The second report of a composite move fails. Behind it the link would
  // send "Q" and heating off at once; their bytes (and the stale tail of
  // the report) must not become the rest of the move.
  for (const char* model : {"oZ", "KSP"}) {
    SCOPED_TRACE(model);
    SimRig rig(model);  // the cutter's own port: the link resets it
    rig.Send(BuildHeat(true, 1));
    rig.cutter.FailWriteAfter(1);
    EXPECT_FALSE(rig.SendMove(rig.ctl.BuildCompositeMove('A', BothX(5000))));
    rig.Advance(60'000);
    EXPECT_EQ(rig.cutter.Steps(), CutterPosition{});
    EXPECT_FALSE(rig.cutter.Heating());
    EXPECT_EQ(rig.cutter.GarbledCommands(), 1);
    EXPECT_EQ(rig.usb.Resyncs, 1);
    EXPECT_EQ(rig.messages.errors, std::vector<std::string>{"Control/polecenieNiepelne"});
  }
}

TEST(LinkSafety, APortThatCannotResetWaitsUntilTheControllerDroppedThePart) {
  for (const char* model : {"oZ", "KSP"}) {
    SCOPED_TRACE(model);
    TransmitRig rig(model);  // its tap forwards no bus reset
    Bytes moves = CompositeMoves(rig.ctl, 3, 2000);
    rig.Start(Program(rig.ctl, moves));
    // 14 pauses, power, heating on, "G", then the first move's reports.
    rig.tap.FailWriteAfter(18);
    rig.Run();
    rig.RunMachine();
    EXPECT_EQ(rig.arm.End(), TransmitEnd::SendFailed);
    EXPECT_EQ(rig.cutter.Steps(), CutterPosition{});
    EXPECT_FALSE(rig.cutter.Heating());
    EXPECT_TRUE(rig.cutter.State() & sb::kPausedAtPoint);
    EXPECT_EQ(rig.cutter.GarbledCommands(), 1);
    EXPECT_EQ(rig.messages.errors, std::vector<std::string>{"Control/polecenieNiepelne"});
  }
}

TEST(LinkSafety, StoppingAStartedTransmissionPausesTheProgramCold) {
  for (const char* model : {"KSP", "oZ"}) {
    SCOPED_TRACE(model);
    TransmitRig rig(model);
    rig.Start(Program(rig.ctl, CompositeMoves(rig.ctl, 400, 500)));
    while (rig.arm.Enabled() && rig.arm.Percent() < 49) rig.clock.Advance(rig.arm.tick());
    ASSERT_TRUE(rig.arm.ProgramStarted());
    rig.arm.stop();
    EXPECT_EQ(rig.arm.End(), TransmitEnd::Stopped);
    rig.clock.Advance(Clock::Ms(1000));
    const CutterPosition stoppedAt = rig.cutter.Steps();
    rig.clock.Advance(Clock::Ms(600'000));
    EXPECT_FALSE(rig.cutter.Heating());
    EXPECT_TRUE(rig.cutter.State() & sb::kPausedAtPoint);
    EXPECT_EQ(rig.cutter.Steps(), stoppedAt);
    EXPECT_TRUE(rig.messages.errors.empty());
  }
}

TEST(LinkSafety, HeatRampEndsColdOnEveryWayOut) {
  enum class Way { WireBreak, LinkFails, Stop, LinkGone };
  for (const Way way : {Way::WireBreak, Way::LinkFails, Way::Stop, Way::LinkGone}) {
    SCOPED_TRACE(static_cast<int>(way));
    SimRig rig("oZ");
    rig.ctl.Settings.PauzaWKacie = 1200;  // 20 steps
    HeatRampResult expected = HeatRampResult::Done;
    std::vector<std::string> messages;
    switch (way) {
      case Way::WireBreak:
        rig.cutter.BreakWire();
        expected = HeatRampResult::WireBreak;
        break;
      case Way::LinkFails:
        rig.cutter.FailWriteAfter(8);  // one write fails after heating on
        expected = HeatRampResult::LinkFailed;
        messages = {"Control/ploterBrakLacznosci"};
        break;
      case Way::Stop:
        rig.pump.PressStop();
        expected = HeatRampResult::Stopped;
        break;
      case Way::LinkGone:
        rig.cutter.AfterReports(8, [&rig] { rig.cutter.FailWrites(-1); });
        expected = HeatRampResult::LinkFailed;
        messages = {"Control/grzanieNieWylaczone"};
        break;
    }
    EXPECT_EQ(rig.ctl.HeatRamp(1, 80), expected);
    EXPECT_EQ(rig.messages.errors, messages);
    if (way == Way::LinkGone) {
      EXPECT_TRUE(rig.cutter.Heating());
      EXPECT_TRUE(rig.ctl.HaltPending());
      rig.cutter.FailWrites(0);  // the link comes back: the next read halts first
      rig.ctl.ReadStatus();
      EXPECT_FALSE(rig.ctl.HaltPending());
    }
    EXPECT_FALSE(rig.cutter.Heating());
  }
}

TEST(LinkSafety, HeatRampIsBounded) {
  SimRig rig("oZ");
  rig.ctl.Settings.PauzaWKacie = 6'000'000;  // 100,000 steps as configured
  const int before = rig.cutter.ReportsTaken();
  EXPECT_EQ(rig.ctl.HeatRamp(1, 100), HeatRampResult::Done);
  EXPECT_LE(rig.cutter.ReportsTaken() - before, 3 + 2 * Controller::kMaxRampSteps);
  EXPECT_EQ(rig.cutter.PowerValue(1), 255u);
  EXPECT_TRUE(rig.cutter.Heating());
}

TEST(LinkSafety, AControllerThatStopsAnsweringIsHaltedEvenWithAStaleStatus) {
  for (const char* model : {"KSP", "oZ"}) {
    SCOPED_TRACE(model);
    TransmitRig rig(model);
    rig.Start(Program(rig.ctl, Pauses(3000)));
    rig.arm.tick();
    ASSERT_TRUE(rig.cutter.Heating());
    rig.cutter.FailReads(TfUsb::kReadAttempts);  // one whole read fails: the status reads 0
    rig.Run();
    EXPECT_EQ(rig.arm.End(), TransmitEnd::ControllerLost);
    EXPECT_FALSE(rig.cutter.Heating());
    EXPECT_TRUE(rig.cutter.State() & sb::kPausedAtPoint);
    EXPECT_EQ(rig.messages.errors, std::vector<std::string>{"Control/ploterBrakLacznosci"});
  }
}

TEST(LinkSafety, AnUnpluggedControllerIsHaltedWhenItIsBack) {
  for (bool hotplug : {true, false}) {
    SCOPED_TRACE(hotplug);
    VirtualCutterSettings settings;
    settings.hotplug = hotplug;
    TransmitRig rig("KSP", settings);
    std::vector<bool> told;
    rig.usb.SetConnectionHandler([&](bool connected) { told.push_back(connected); });
    rig.Start(Program(rig.ctl, Pauses(3000)));
    rig.arm.tick();
    rig.cutter.Unplug();
    rig.Run();
    EXPECT_EQ(rig.arm.End(), TransmitEnd::ControllerLost);
    EXPECT_EQ(rig.messages.errors, std::vector<std::string>{"Control/grzanieNieWylaczone"});
    EXPECT_TRUE(rig.ctl.HaltPending());

    rig.cutter.Replug();
    rig.cutter.PollDeviceChanges();
    // Without hot-plug notices the link looks again by itself, not at once.
    if (!hotplug) {
      EXPECT_FALSE(rig.ctl.ReadStatus());
      rig.clock.Advance(TfUsb::kSearchInterval);
    }
    EXPECT_TRUE(rig.ctl.ReadStatus());
    EXPECT_EQ(told.back(), true);
    EXPECT_FALSE(rig.ctl.HaltPending());
    EXPECT_FALSE(rig.cutter.Heating());
    EXPECT_TRUE(rig.cutter.State() & sb::kPausedAtPoint);
    EXPECT_EQ(rig.messages.errors.size(), 1u);
  }
}

TEST(LinkSafety, AControllerThatRaisesMemoryFullLateStillGetsTheWholeProgram) {
  for (const char* model : {"KSP", "oZ"}) {
    SCOPED_TRACE(model);
    VirtualCutterSettings small;
    small.programMemoryBytes = 4000;
    small.memoryReserve = 64;  // full only when less than one long command fits
    TransmitRig rig(model, small);
    Bytes moves;
    for (int i = 0; i < 150; ++i) {
      Append(moves, CompositeMoves(rig.ctl, 1, 200));
      Append(moves, Pauses(20));
    }
    const Bytes program = Program(rig.ctl, moves);
    rig.Start(program);
    rig.Run();
    EXPECT_EQ(rig.arm.End(), TransmitEnd::Finished);
    EXPECT_EQ(rig.arm.totalsize, static_cast<int64_t>(program.size()));
    EXPECT_TRUE(rig.messages.errors.empty());
    rig.RunMachine();
    EXPECT_EQ(rig.cutter.Steps()[kCutXBack], 150 * 200);
    EXPECT_EQ(rig.cutter.GarbledCommands(), 0);
  }
}

TEST(LinkSafety, AProgramFileThatCannotBeReadIsNotStarted) {
  TransmitRig rig("KSP");
  // A folder or a pipe in the program's place is refused before anything
  // is sent (a pipe would hold the stream up for ever).
  const auto pipe = rig.folder.path() / "pipe.cn";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const auto& file : {rig.folder.path(), pipe}) {
    EXPECT_FALSE(rig.arm.start(file)) << file;
    EXPECT_FALSE(rig.arm.Enabled());
  }
  EXPECT_EQ(rig.tap.Count('G'), 0);
}

TEST(LinkSafety, AProgramFileTruncatedWhileItStreamsStopsAsAReadError) {
  VirtualCutterSettings big;
  big.programMemoryBytes = 400'000;
  TransmitRig rig("KSP", big);
  rig.Start(Program(rig.ctl, Pauses(60'000)));
  rig.arm.tick();  // the first batch; the reader holds the file's first part
  ASSERT_TRUE(rig.cutter.Heating());
  std::filesystem::resize_file(rig.folder.file(), 80'000);
  rig.Run();
  EXPECT_EQ(rig.arm.End(), TransmitEnd::ReadFailed);
  EXPECT_EQ(rig.arm.licznik, 40'000);
  EXPECT_FALSE(rig.cutter.Heating());
  EXPECT_TRUE(rig.cutter.State() & sb::kPausedAtPoint);
  EXPECT_EQ(rig.messages.errors, std::vector<std::string>{"Transmission/bladOdczytuPliku"});
}

TEST(LinkSafety, AStopDuringTheHeatUpTimeEndsTheStartCold) {
  TransmitRig rig("KSP");
  rig.ctl.Params.HeatUpTime = 5000;
  rig.arm.Settings.cbPominCzekanieNaObroty = true;
  rig.pump.stops = 1;
  rig.Start(Pauses(40));
  const Clock::Ms before = rig.clock.Now();
  rig.arm.tick();
  EXPECT_EQ(rig.arm.End(), TransmitEnd::Stopped);
  EXPECT_LT((rig.clock.Now() - before).count(), 1000);
  EXPECT_EQ(rig.tap.Count('G'), 0);
  EXPECT_FALSE(rig.cutter.Heating());
  EXPECT_EQ(rig.cutter.ProgramCommands(), 0u);  // cleared with "C"
  EXPECT_TRUE(rig.messages.errors.empty());
}

}  // namespace
}  // namespace tresmont
