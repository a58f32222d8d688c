// The operator's buttons, machine faults and faults of the link, as the
// program sees them through its own reads.
#include <gtest/gtest.h>

#include "SimRig.h"

namespace tresmont::testing {
namespace {

// Breaking the wire during a running program must latch the break bit and pause at the current
// point. It must also clear both the power and run bits. Mending the wire clears the break bit
// again.
TEST(Faults, WireBreakStopsHeatingAndPausesTheProgram) {
  SimRig rig("KSP");
  rig.Send(BuildHeat(true, 1));
  // A long move is queued before G starts the program, so the program is still moving when the
  // wire breaks after Advance(500).
  rig.SendMove(rig.ctl.BuildMove('a', 100000, 0, 0, 0xFFFF));
  rig.Send(BuildLetter('G'));
  rig.Advance(500);
  rig.cutter.BreakWire();
  const uint64_t s = rig.State();
  EXPECT_TRUE(s & sb::kWireBreak);
  EXPECT_TRUE(s & sb::kPausedAtPoint);
  // The mask holds both bits, so this check fails if either power or run is still set.
  EXPECT_FALSE(s & (sb::kPower | sb::kRun));
  // The heat ramp notices the broken wire.
  EXPECT_EQ(rig.ctl.HeatRamp(1, 80), HeatRampResult::WireBreak);
  rig.cutter.MendWire();
  EXPECT_FALSE(rig.State() & sb::kWireBreak);
}

TEST(Faults, DriverErrorShowsItsAxesAndBlocksMotion) {
  SimRig rig("KSX");
  // The axis mask 0x0A with code 7 is expected to read back as code 7 and as the text "Y1 Y2 ",
  // where each axis name is followed by a space.
  rig.cutter.RaiseDriverError(0x0A, 7);
  EXPECT_TRUE(rig.State() & sb::kDriverError);
  ASSERT_TRUE(rig.ctl.ReadDriverErrors());
  EXPECT_EQ(rig.ctl.DriverErrorCode, 7);
  EXPECT_EQ(rig.ctl.DriverErrorAxesText(), "Y1 Y2 ");
  // The move is sent while the error stands. After 1000 of clock time the front X axis must still
  // be at step 0, so the error blocks motion.
  rig.SendMove(rig.ctl.BuildMove('A', 1000, 0, 0, kNoMoveParameter));
  rig.Advance(1000);
  EXPECT_EQ(rig.cutter.Steps()[kCutXFront], 0);
  // Clearing the error on the machine side drops the status bit without the program sending
  // anything.
  rig.cutter.ClearDriverError();
  EXPECT_FALSE(rig.State() & sb::kDriverError);
}

TEST(Faults, MachineButtonsLatchUntilTheProgramStops) {
  SimRig rig("KSP");
  // Each button press latches a request bit in the state. Only the program's StopMotion clears
  // both of them.
  rig.cutter.PressStart();
  EXPECT_TRUE(rig.State() & sb::kZadanieStartu);
  rig.cutter.PressStop();
  EXPECT_TRUE(rig.State() & sb::kZadanieStopu);
  rig.ctl.StopMotion();
  EXPECT_FALSE(rig.State() & (sb::kZadanieStartu | sb::kZadanieStopu));
  // The machine's setting that its stop button halts motion only.
  rig.cutter.SetStopHaltsMotionOnly(true);
  // Heating is switched on first, so the stop press meets a machine under power.
  rig.Send(BuildHeat(true, 2));
  rig.cutter.PressStop();
  EXPECT_TRUE(rig.State() & (sb::kStopHaltsMotionOnly | sb::kPower));
}

TEST(Faults, WireDriveReachesSpeedUnlessStalled) {
  SimRig rig("KSX");
  // With no heat-up time, the measured wait is expected to match the model's spin-up within 20.
  // The wait limit of 5000 ms bounds the stalled case below.
  rig.ctl.Params.HeatUpTime = 0;
  rig.ctl.Settings.driveWaitLimit = Clock::Ms(5000);
  rig.Send(BuildHeat(true, 1));
  // Right after heating is switched on, the drive reports that it is running but not yet at speed.
  rig.ctl.ReadDriveStatus();
  EXPECT_TRUE(rig.ctl.PlotState.omronStatus & drive::kRunning0);
  EXPECT_FALSE(rig.ctl.PlotState.omronStatus & drive::kObrotyOsiagniete);
  const auto start = rig.clock.Now();
  EXPECT_EQ(rig.ctl.WaitWireDrive(), WaitResult::Done);
  // The virtual clock moves only inside WaitWireDrive, so the elapsed time is the wait itself.
  EXPECT_NEAR((rig.clock.Now() - start).count(), rig.cutter.Model().driveSpinUp.count(), 20);

  rig.Send(BuildHeat(false, 1));
  rig.ctl.ReadDriveStatus();
  EXPECT_TRUE(rig.ctl.PlotState.omronStatus & drive::kObrotyWylaczone);
  // A stalled drive never reaches speed, so the wait ends at driveWaitLimit with TimedOut.
  rig.cutter.StallDrive(true);
  rig.Send(BuildHeat(true, 1));
  EXPECT_EQ(rig.ctl.WaitWireDrive(), WaitResult::TimedOut);
}

TEST(Link, FailedReadsMarkTheLinkAbsentUntilTheNextSearch) {
  SimRig rig("KSP");
  // Exactly kReadAttempts failures use up every retry of one ReadStatus. Each failure is counted
  // and the link is marked absent. No failures remain after that, so the next read's search
  // succeeds.
  rig.cutter.FailReads(TfUsb::kReadAttempts);
  EXPECT_FALSE(rig.ctl.ReadStatus());
  EXPECT_EQ(rig.usb.ReadFailures, TfUsb::kReadAttempts);
  EXPECT_FALSE(rig.usb.Present);
  EXPECT_TRUE(rig.ctl.ReadStatus());  // found again on the way
  EXPECT_TRUE(rig.usb.Present);
}

TEST(Link, UnplugMakesReadsFailAndReplugFindsTheControllerAgain) {
  SimRig rig("KSP");
  std::vector<bool> told;
  rig.usb.SetConnectionHandler([&](bool connected) { told.push_back(connected); });
  rig.SendMove(rig.ctl.BuildMove('a', rig.StepsX(10), 0, 0, 0xFFFF));
  rig.Send(BuildLetter('G'));

  // Unplugging calls the handler once with false. After that, reads fail and zero the state, and
  // writes return kNoController.
  rig.cutter.Unplug();
  EXPECT_EQ(told, std::vector<bool>{false});
  EXPECT_FALSE(rig.ctl.ReadStatus());
  EXPECT_EQ(rig.ctl.PlotState.state, 0);
  EXPECT_FALSE(rig.usb.ControllerPresent());
  EXPECT_EQ(rig.usb.Write(BuildLetter('Y')), TfUsb::kNoController);

  // The queued 10 mm move keeps running while the link is down. After replug, ReadPositions shows
  // the machine's real X front position.
  rig.Advance(5000);  // the machine goes on by itself
  rig.cutter.Replug();
  EXPECT_EQ(told, (std::vector<bool>{false, true}));
  ASSERT_TRUE(rig.ctl.ReadPositions());
  EXPECT_EQ(rig.ctl.PlotState.KrokPos[XF], rig.StepsX(10));
}

TEST(Link, RestartTakesTheControllerOffTheBusForAWhile) {
  SimRig rig("KSP");
  std::vector<bool> told;
  rig.usb.SetConnectionHandler([&](bool connected) { told.push_back(connected); });
  rig.Send(BuildSetting(setting::kHomingDone, 0));
  rig.Send(BuildSettingShort(setting::kRestart));
  // Connection changes reach the handler only through PollDeviceChanges. The first poll after the
  // restart reports the loss, and a poll after 2500 more reports the controller back.
  rig.cutter.PollDeviceChanges();
  EXPECT_EQ(told, std::vector<bool>{false});
  rig.Advance(2500);
  rig.cutter.PollDeviceChanges();
  EXPECT_EQ(told, (std::vector<bool>{false, true}));
  EXPECT_TRUE(rig.ctl.ReadStatus());
  EXPECT_FALSE(rig.ctl.PlotState.Bit(sb::kByloBazowanie));  // forgotten at power-up
}

TEST(Link, ReportTailsAndIncompleteCommandsAreIgnored) {
  VirtualClock clock;
  VirtualCutter cutter(clock, *FindCutterModel("oZ"));
  ASSERT_TRUE(cutter.Open(cutter.Device()));
  // Each report is kReportSize bytes with 0 in byte 0. The command starts at byte 1, and every
  // byte after it stays 'A', so the cutter must ignore what follows a command.
  auto report = [&](std::initializer_list<uint8_t> bytes) {
    std::array<uint8_t, HidPort::kReportSize> r;
    r.fill('A');  // whatever an earlier report left
    r[0] = 0;
    std::copy(bytes.begin(), bytes.end(), r.begin() + 1);
    return cutter.WriteReport(r);
  };
  // 'F' 3 selects speed set 3, and the trailing 'A' bytes start no run.
  EXPECT_EQ(report({'F', 3}), 0);
  EXPECT_EQ(cutter.ActiveSpeedSet(), 3);
  EXPECT_FALSE(cutter.State() & sb::kRun);
  const std::initializer_list<uint8_t> firstPart = {'A',  0xFF, 0, 0, 0,   0, 'A',  0,
                                                    0x10, 0,    0, 0, 'A', 1, 0x10, 0};
  // A composite move whose next report does not continue its records.
  EXPECT_EQ(report(firstPart), 0);
  // A report that does not continue the held records is counted as garbled. The 'F' in it is not
  // applied either, so speed set 3 stays.
  EXPECT_EQ(report({'F', 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0);
  EXPECT_EQ(cutter.GarbledCommands(), 1);
  EXPECT_EQ(cutter.ActiveSpeedSet(), 3);
  // One whose rest does not follow at once: the late report is a command
  // of its own.
  EXPECT_EQ(report(firstPart), 0);
  // After a 100 gap, the late report is not joined to the held move. The move counts as garbled,
  // and 'F' 1 runs as a command of its own.
  clock.Advance(Clock::Ms(100));
  EXPECT_EQ(report({'F', 1}), 0);
  EXPECT_EQ(cutter.GarbledCommands(), 2);
  EXPECT_EQ(cutter.ActiveSpeedSet(), 1);
  // A bus reset drops a command held in part.
  EXPECT_EQ(report(firstPart), 0);
  // ResetDevice drops the held part, which is the third garbled command. 'F' 0 then applies, and
  // none of the partial moves took a step.
  EXPECT_TRUE(cutter.ResetDevice());
  EXPECT_EQ(report({'F', 0}), 0);
  EXPECT_EQ(cutter.GarbledCommands(), 3);
  EXPECT_EQ(cutter.ActiveSpeedSet(), 0);
  EXPECT_EQ(cutter.Steps(), CutterPosition{});
}

TEST(Link, ProgramMemoryProtocolErasesWritesAndReadsBack) {
  SimRig rig("oZ");
  auto open = [&] { rig.Send(BuildSetting(setting::kOpenProgramMemory, 0x02000000)); };
  // Each ReadDriverErrors fetches one block while the protocol is open, and next returns its
  // 16-bit word at offset 6. 0xFFFF marks the end of the stored words.
  auto next = [&] {
    EXPECT_TRUE(rig.ctl.ReadDriverErrors());
    return BlockU16(rig.usb.Block(), 6);
  };
  open();
  // A stored program exists at first, so the first word is not the end mark.
  EXPECT_NE(next(), 0xFFFF);
  EXPECT_EQ(BlockU8(rig.usb.Block(), 0), 5);  // the stored program's version
  EXPECT_EQ(BlockU8(rig.usb.Block(), 1), 70);

  // After erasing, the memory is opened again before reading, and the first word is already the
  // end mark.
  rig.Send(BuildSettingShort(setting::kEraseProgramMemory));
  open();
  EXPECT_EQ(next(), 0xFFFF);
  EXPECT_EQ(BlockU8(rig.usb.Block(), 0), 0);

  open();
  // Words written after an open are stored in order. Opening again rewinds, so they read back in
  // the same order followed by 0xFFFF.
  for (uint16_t w : {0x0102, 0xBEEF, 0x1234}) rig.Send(BuildSetting(setting::kWriteProgramWord, w));
  open();
  EXPECT_EQ(next(), 0x0102);
  EXPECT_EQ(next(), 0xBEEF);
  EXPECT_EQ(next(), 0x1234);
  EXPECT_EQ(next(), 0xFFFF);
  EXPECT_EQ(BlockU8(rig.usb.Block(), 0), 2);
  EXPECT_EQ(BlockU8(rig.usb.Block(), 1), 1);
  // Any other command ends the protocol: block 17 reports driver errors again.
  rig.Send(BuildLetter('X'));
  // Once the protocol has ended, the same offset reads 0 from the driver-error block.
  EXPECT_EQ(next(), 0);
}

}  // namespace
}  // namespace tresmont::testing
