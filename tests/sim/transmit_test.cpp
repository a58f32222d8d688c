// Streaming program files into the virtual cutter: batches, the start
// block, the memory-full wait and every way a transmission can end.
#include <gtest/gtest.h>

#include "TransmitRig.h"

namespace tresmont {
namespace {

using testing::Pauses;
using testing::TransmitRig;

TEST(Transmission, ProgramsShorterThanTheStartPointStartAfterTheirLastCommand) {
  for (int count : {1, 13, 14, 15, 250}) {
    SCOPED_TRACE(count);
    TransmitRig rig;
    rig.Start(Pauses(count));
    rig.Run();
    const int startsAfter = std::min(count, 14);
    // Commands up to the start point, the work power, heating on, "G".
    const int go = rig.tap.Find('G');
    ASSERT_EQ(go, startsAfter + 2);
    EXPECT_EQ(rig.tap.reports[startsAfter].first, 'T');
    EXPECT_EQ(rig.tap.reports[startsAfter + 1].first, 'R');
    EXPECT_EQ(rig.tap.Count('G'), 1);
    EXPECT_EQ(rig.tap.Count('p'), count);
    EXPECT_EQ(rig.arm.licznik, count);
    EXPECT_EQ(rig.arm.Batches, (count + 99) / 100);
    EXPECT_EQ(rig.arm.End(), TransmitEnd::Finished);
    EXPECT_TRUE(rig.ctl.JobRunning);
    EXPECT_EQ(rig.cutter.ProgramsStarted(), 1);
    EXPECT_TRUE(rig.cutter.Heating());
    ASSERT_GE(rig.status.size(), 2u);
    EXPECT_EQ(rig.status.back(), "koniecTransmisji");
    EXPECT_EQ(rig.status[rig.status.size() - 2].substr(0, 15), "przeslano 100% ");
    EXPECT_TRUE(rig.messages.errors.empty());
  }
}

TEST(Transmission, BatchIntervalHoldsWhileTheStartBlockWaits) {
  TransmitRig rig("KSX");  // its wire drive needs 800 ms to reach speed
  rig.Start(Pauses(20));
  EXPECT_EQ(rig.arm.tick(), TTransArm::kSendInterval);
  ASSERT_FALSE(rig.pump.seen.empty());
  for (Clock::Ms seen : rig.pump.seen) EXPECT_EQ(seen, TTransArm::kBatchInterval);
  EXPECT_EQ(rig.arm.poszlo, "przeslano 100% \\");
}

TEST(Transmission, MemoryFullOnTheFirstTickWaitsWithoutSpinner) {
  VirtualCutterSettings small;
  small.programMemoryBytes = 8000;  // full below 6400 bytes free
  TransmitRig rig("KSP", small);
  for (int i = 0; i < 900; ++i) ASSERT_TRUE(rig.ctl.SendCommand(Pauses(1)));
  rig.Start(Pauses(300));
  EXPECT_EQ(rig.arm.tick(), TTransArm::kMemoryFullInterval);
  EXPECT_EQ(rig.arm.poszlo, "przeslano 0% ");
  EXPECT_EQ(rig.arm.tick(), TTransArm::kMemoryFullInterval);
  EXPECT_EQ(rig.arm.licznik, 0);
  EXPECT_EQ(rig.arm.MemoryFullWaits, 2);
  // Once the machine works the memory off, the batches follow.
  ASSERT_TRUE(rig.ctl.SendCommand(BuildLetter(cmd::kGo)));
  rig.Run();
  EXPECT_EQ(rig.arm.End(), TransmitEnd::Finished);
  EXPECT_EQ(rig.arm.licznik, 300);
  EXPECT_GT(rig.arm.MemoryFullWaits, 2);
  EXPECT_EQ(rig.cutter.Overflows(), 0);
}

TEST(Transmission, SkipOptionsShortenTheWaitBeforeGo) {
  struct Case {
    bool skipDrive, skipHeatUp;
    int minMs, maxMs;
  };
  // KSX: the drive reaches speed 800 ms after heating on (polled every
  // 100 ms); heat-up time 500 ms.
  for (const Case c : {Case{false, false, 1300, 1400}, Case{true, false, 500, 500},
                       Case{false, true, 800, 900}, Case{true, true, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.skipDrive) + std::to_string(c.skipHeatUp));
    TransmitRig rig("KSX");
    rig.arm.Settings.cbPominCzekanieNaObroty = c.skipDrive;
    rig.arm.Settings.cbPominOpoznienieStartu = c.skipHeatUp;
    rig.Start(Pauses(30));
    rig.Run();
    const int heat = rig.tap.Find('R');
    const int go = rig.tap.Find('G');
    ASSERT_GE(heat, 0);
    ASSERT_EQ(go, heat + 1);  // nothing is sent in between
    const auto waited = (rig.tap.reports[go].at - rig.tap.reports[heat].at).count();
    EXPECT_GE(waited, c.minMs);
    EXPECT_LE(waited, c.maxMs);
    EXPECT_EQ(rig.arm.End(), TransmitEnd::Finished);
  }
}

TEST(Transmission, WireDriveThatNeverReachesSpeedOrAStopLeavesTheJobUnstarted) {
  for (bool byStop : {false, true}) {
    SCOPED_TRACE(byStop);
    TransmitRig rig("KSX");
    rig.ctl.Settings.driveWaitLimit = Clock::Ms(3000);
    if (byStop) {
      rig.pump.stops = 1;
    } else {
      rig.cutter.StallDrive(true);
    }
    rig.Start(Pauses(40));
    const Clock::Ms before = rig.clock.Now();
    rig.arm.tick();  // the tick of the start point waits and gives up
    EXPECT_FALSE(rig.arm.Enabled());
    EXPECT_EQ(rig.arm.End(), byStop ? TransmitEnd::Stopped : TransmitEnd::DriveNotAtSpeed);
    EXPECT_LE((rig.clock.Now() - before).count(), byStop ? 200 : 3200);
    EXPECT_EQ(rig.tap.Count('G'), 0);
    EXPECT_EQ(rig.tap.Count('p'), 14);  // nothing after the start point
    EXPECT_FALSE(rig.cutter.Heating());
    EXPECT_FALSE(rig.ctl.JobRunning);
    EXPECT_EQ(rig.cutter.ProgramsStarted(), 0);
    EXPECT_EQ(rig.messages.errors,
              byStop ? std::vector<std::string>{} : std::vector<std::string>{"Transmission/brakObrotow"});
    EXPECT_EQ(rig.status.back(), "koniecTransmisji");
  }
}

TEST(Transmission, StopDuringTheStartBlockWaitsSendsNoGo) {
  // Something handled while the start block waits (the main window closing)
  // stops the transmission: the program in memory is incomplete, so it must
  // not be started, and the wire is not left hot.
  TransmitRig rig("KSX");
  rig.pump.handled = [&rig] { rig.arm.stop(); };
  rig.Start(Pauses(40));
  rig.arm.tick();
  EXPECT_FALSE(rig.arm.Enabled());
  EXPECT_EQ(rig.arm.End(), TransmitEnd::Stopped);
  EXPECT_EQ(rig.tap.Count('G'), 0);
  EXPECT_FALSE(rig.cutter.Heating());
  EXPECT_FALSE(rig.ctl.JobRunning);
  EXPECT_EQ(rig.cutter.ProgramsStarted(), 0);
}

TEST(Transmission, UnpluggingDuringStreamingStopsAtTheNextTick) {
  TransmitRig rig;
  rig.Start(Pauses(1000));
  rig.arm.tick();
  EXPECT_EQ(rig.arm.licznik, 100);
  rig.cutter.Unplug();
  rig.arm.tick();
  EXPECT_FALSE(rig.arm.Enabled());
  EXPECT_EQ(rig.arm.End(), TransmitEnd::ControllerLost);
  EXPECT_EQ(rig.arm.licznik, 100);
  // The heating could not be switched off: that is what the operator hears.
  EXPECT_EQ(rig.messages.errors, std::vector<std::string>{"Control/grzanieNieWylaczone"});
  EXPECT_TRUE(rig.ctl.HaltPending());
  EXPECT_EQ(rig.status.back(), "koniecTransmisji");
  rig.arm.tick();  // the timer is off: nothing more
  EXPECT_EQ(rig.messages.errors.size(), 1u);
}

TEST(Transmission, CorruptCommandStopsBeforeIt) {
  struct Case {
    const char* name;
    Bytes program;
    int sentBefore;
    int64_t offset;
    const char* byte;
  };
  Bytes bad = Pauses(19);
  bad.push_back(0x05);
  const Bytes tail = Pauses(10);
  bad.insert(bad.end(), tail.begin(), tail.end());
  Bytes first{0x05};
  first.insert(first.end(), tail.begin(), tail.end());
  Bytes cut = Pauses(20);
  for (int b : {0x61, 0x00, 0x10, 0x00})
    cut.push_back(static_cast<uint8_t>(b));  // a move of 15 bytes ends after 4
  for (const Case& c : {Case{"middle", bad, 19, 38, "0x05"}, Case{"first byte", first, 0, 0, "0x05"},
                        Case{"cut short", cut, 20, 40, "0x61"}}) {
    SCOPED_TRACE(c.name);
    TransmitRig rig;
    rig.Start(c.program);
    rig.Run();
    EXPECT_EQ(rig.arm.End(), TransmitEnd::CorruptFile);
    EXPECT_EQ(rig.tap.Count('p'), c.sentBefore);
    EXPECT_EQ(rig.messages.errors, std::vector<std::string>{"Transmission/uszkodzonyPlik"});
    ASSERT_EQ(rig.messages.notices.size(), 1u);
    const std::string& note = rig.messages.notices[0];
    EXPECT_NE(note.find("offset " + std::to_string(c.offset)), std::string::npos) << note;
    EXPECT_NE(note.find(c.byte), std::string::npos) << note;
    if (c.sentBefore >= 14) {
      // The started program is paused before its hole, the wire cold.
      EXPECT_EQ(rig.tap.reports.back().first, 'R');
      EXPECT_EQ(rig.tap.reports[rig.tap.reports.size() - 2].first, 'Y');
      EXPECT_EQ(rig.tap.reports[rig.tap.reports.size() - 3].first, 'Q');
      EXPECT_FALSE(rig.cutter.Heating());
    } else {
      EXPECT_TRUE(rig.tap.reports.empty());
    }
  }
}

TEST(Transmission, FailedSendInTheMiddleOfABatchInterruptsTheJob) {
  TransmitRig rig;
  rig.Start(Pauses(300));
  // 14 pauses, power, heating, "G", then pauses: the 50th report is pause 47.
  rig.tap.FailWriteAfter(49);
  rig.Run();
  EXPECT_EQ(rig.arm.End(), TransmitEnd::SendFailed);
  EXPECT_FALSE(rig.arm.Enabled());
  EXPECT_EQ(rig.arm.licznik, 46);
  EXPECT_EQ(rig.tap.Count('p'), 46);
  ASSERT_EQ(rig.tap.reports.size(), 49u + 3u);
  EXPECT_EQ(rig.tap.reports[49].first, 'Q');
  EXPECT_EQ(rig.tap.reports[50].first, 'Y');
  EXPECT_EQ(rig.tap.reports[51].first, 'R');
  EXPECT_FALSE(rig.cutter.Heating());
  EXPECT_EQ(rig.messages.errors, std::vector<std::string>{"Control/ploterBrakLacznosci"});
  rig.clock.Advance(Clock::Ms(500));
  EXPECT_TRUE(rig.cutter.State() & sb::kPausedAtPoint);
}

TEST(Transmission, StopEndsStreamingAndClosesTheFile) {
  TransmitRig rig;
  int ended = 0;
  rig.arm.OnEnd = [&](TransmitEnd why) {
    ++ended;
    EXPECT_EQ(why, TransmitEnd::Stopped);
  };
  rig.Start(Pauses(500));
  rig.arm.tick();
  rig.arm.stop();
  rig.arm.stop();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(rig.status.back(), "koniecTransmisji");
  // The file is closed: it can be replaced for the next cut.
  std::filesystem::remove(rig.folder.file());
  EXPECT_FALSE(std::filesystem::exists(rig.folder.file()));
  EXPECT_FALSE(rig.arm.start(rig.folder.file()));
  EXPECT_FALSE(rig.arm.Enabled());
}

}  // namespace
}  // namespace tresmont
