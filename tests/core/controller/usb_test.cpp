/*
 * Drives TfUsb against a scripted HID port and a virtual clock. The tests pin down how commands
 * are split into reports, how a controller is picked from the enumerated devices, and how reads,
 * writes, stalls and device changes are retried or recovered. Each test builds a Link, which owns
 * the port, command line and clock that TfUsb is built from and records every connection event and
 * found callback. Most tests call Attach first so that the traffic Create sends does not count.
 * They then change the port's script (devices, errors, answers) to steer the next operation.
 */
#include "controller/usb.h"

#include <gtest/gtest.h>

#include "ScriptedHidPort.h"

namespace tresmont {
namespace {

using testing::Device;
using testing::Report;
using testing::ScriptedHidPort;

// Consecutive byte values from first, wrapping past 255 through the cast; Seq(0x41, 3) is 0x41,
// 0x42, 0x43, so each byte's origin stays visible in a report.
Bytes Seq(int first, int count) {
  Bytes b;
  for (int i = 0; i < count; ++i) b.push_back(static_cast<uint8_t>(first + i));
  return b;
}

struct Link {
  // Members are initialised in declaration order, so port, cmd and clock exist before usb is built
  // from them; usb must stay declared after them. The handlers are installed before any Create, so
  // the absence event Create reports first is recorded too.
  explicit Link(std::vector<std::string> args = {}) : cmd(std::move(args)), usb(port, cmd, clock) {
    usb.SetConnectionHandler([this](bool c) { connections.push_back(c); });
    usb.SetFoundHandler([this] { ++found; });
  }
  ScriptedHidPort port;
  CommandLine cmd;
  VirtualClock clock;
  TfUsb usb;
  // One entry per connection-handler call: false for absent or lost, true for connected.
  std::vector<bool> connections;
  // Counts found-handler calls; Attach does not reset it.
  int found = 0;

  // The devices attached when the link was created; what that sent is forgotten.
  void Attach(std::vector<HidDeviceInfo> devices) {
    port.devices = std::move(devices);
    usb.Create();
    // Clearing after Create keeps the connect report and the connection events out of each test's
    // expectations.
    port.reports.clear();
    connections.clear();
  }
};

TEST(TfUsbWrite, ShortCommandsKeepTheStaleTailOfTheLastReport) {
  Link l;
  l.Attach({Device("KSP-1")});
  ASSERT_EQ(l.usb.Write(Seq(0x41, 16)), 0);
  ASSERT_EQ(l.usb.Write(Seq(0x61, 10)), 0);
  ASSERT_EQ(l.port.reports.size(), 2u);
  // Index 0 of every report stays 0, and command bytes occupy indices 1..16.
  Report first{0};
  for (int i = 0; i < 16; ++i) first[1 + i] = static_cast<uint8_t>(0x41 + i);
  EXPECT_EQ(l.port.reports[0], first);

  Report second = first;
  for (int i = 0; i < 10; ++i) second[1 + i] = static_cast<uint8_t>(0x61 + i);
  second[11] = 0;  // terminator; bytes 12..16 are what the 16-byte command left
  EXPECT_EQ(l.port.reports[1], second);
  // 17 is one report's size (index 0 plus 16 bytes), the value the test expects in Poszlo after
  // the short write.
  EXPECT_EQ(l.usb.Poszlo, 17u);
}

TEST(TfUsbWrite, TwentyBytesGoAsTwoReportsWithTheFirstReportsTail) {
  Link l;
  l.Attach({Device("KSP-1")});
  // 20 bytes need two reports: 16 bytes in the first, 4 in the second, whose other 12 bytes are
  // carried over from the first.
  ASSERT_EQ(l.usb.Write(Seq(1, 20)), 0);
  ASSERT_EQ(l.port.reports.size(), 2u);
  EXPECT_EQ(Bytes(l.port.reports[0].begin() + 1, l.port.reports[0].end()), Seq(1, 16));
  Bytes expected = Seq(17, 4);                                                // bytes 17..20 of the command
  for (int i = 5; i <= 16; ++i) expected.push_back(static_cast<uint8_t>(i));  // bytes 5..16 of report one
  EXPECT_EQ(Bytes(l.port.reports[1].begin() + 1, l.port.reports[1].end()), expected);
  EXPECT_EQ(l.port.reports[1][0], 0);
}

TEST(TfUsbWrite, LongerCommandsGoOverConsecutiveReports) {
  Link l;
  l.Attach({Device("KSP-1")});
  // 36 = 16 + 16 + 4 bytes, hence three reports.
  ASSERT_EQ(l.usb.Write(Seq(1, 36)), 0);
  ASSERT_EQ(l.port.reports.size(), 3u);
  EXPECT_EQ(Bytes(l.port.reports[1].begin() + 1, l.port.reports[1].end()), Seq(17, 16));
  Bytes expected = Seq(33, 4);                                                 // bytes 33..36 of the command
  for (int i = 21; i <= 32; ++i) expected.push_back(static_cast<uint8_t>(i));  // the tail of report two
  EXPECT_EQ(Bytes(l.port.reports[2].begin() + 1, l.port.reports[2].end()), expected);
  // 64 bytes fill exactly four reports, bringing the total to 7; 65 would need a fifth and is
  // refused before anything is sent.
  EXPECT_EQ(l.usb.Write(Seq(1, 64)), 0);
  EXPECT_EQ(l.port.reports.size(), 7u);
  EXPECT_EQ(l.usb.Write(Seq(1, 65)), TfUsb::kCommandTooLong);
  EXPECT_EQ(l.port.reports.size(), 7u);
}

TEST(TfUsbWrite, WithoutControllerAnswersMinusOne) {
  Link l;
  l.Attach({Device("Keyboard", "Logi")});
  EXPECT_EQ(l.usb.Write(Seq(1, 3)), TfUsb::kNoController);
  EXPECT_TRUE(l.port.reports.empty());
}

TEST(TfUsbWrite, StallIsRetriedOnceAfterAWait) {
  Link l;
  l.Attach({Device("KSP-1")});
  // One scripted result per write attempt: the first attempt stalls, the retry succeeds.
  l.port.writeErrors = {HidPort::kErrorStalled, 0};
  EXPECT_EQ(l.usb.Write(Seq(0x41, 3)), 0);
  EXPECT_EQ(l.usb.WriteStalls, 1);
  // The clock moves only by the wait before the retry, so it stands exactly at kStallWait.
  EXPECT_EQ(l.clock.Now(), TfUsb::kStallWait);
  ASSERT_EQ(l.port.reports.size(), 1u);
  EXPECT_EQ(l.port.reports[0][1], 0x41);

  // With both attempts stalled the stall code comes back; WriteStalls keeps counting across
  // writes, hence 2.
  l.port.writeErrors = {HidPort::kErrorStalled, HidPort::kErrorStalled};
  EXPECT_EQ(l.usb.Write(Seq(0x41, 3)), HidPort::kErrorStalled);
  EXPECT_EQ(l.usb.WriteStalls, 2);
}

TEST(TfUsbWrite, AFailedFirstReportStopsALongCommand) {
  Link l;
  l.Attach({Device("KSP-1")});
  // The scripted error 5 hits the first report, so neither of the 20-byte command's two reports
  // reaches the port and the code is returned unchanged.
  l.port.writeErrors = {5};
  EXPECT_EQ(l.usb.Write(Seq(1, 20)), 5);
  EXPECT_TRUE(l.port.reports.empty());
  EXPECT_TRUE(l.usb.Present);  // a failed write does not lose the controller
}

TEST(TfUsbSearch, ProductStringsOfStandardControllers) {
  struct Case {
    const char* product;
    bool standard;
  } cases[] = {
      {"oZ12", true}, {"OZ12", false}, {"oV", true}, {"KSP1", true}, {"ksp1", false}, {"KTU", true},
      {"qq7", true},  {"Za", true},    {"yG", true}, {"vg", true},   {"j45", true},   {"J", true},
      {"o5A", false}, {"XYZ", false},  {"", false},  {"K", false},
  };
  // Matching is case-sensitive, as the pairs oZ12/OZ12 and KSP1/ksp1 show; the empty string and a
  // lone K are rejected.
  for (const Case& c : cases) EXPECT_EQ(IsStandardController(c.product), c.standard) << c.product;
}

TEST(TfUsbSearch, TakesTheFirstControllerInEnumerationOrder) {
  Link l;
  // KSP-A matches by product but is passed over for its second Device argument, so KSP-B, the
  // first acceptable entry, wins over the later KSP-C.
  l.Attach({Device("Mouse", "Logi"), Device("KSP-A", "quorvant"), Device("KSP-B"), Device("KSP-C")});
  ASSERT_TRUE(l.usb.ControllerPresent());
  EXPECT_EQ(l.usb.TheDev()->product, "KSP-B");
}

TEST(TfUsbSearch, OnlyMachineSelectsByTrimmedProductString) {
  // The device's trailing space is ignored when comparing against the quoted option value, yet
  // TheDev keeps the product string unaltered.
  Link l({"OnlyMachine='KSP-C'"});
  l.Attach({Device("KSP-B"), Device("KSP-C ")});
  ASSERT_TRUE(l.usb.ControllerPresent());
  EXPECT_EQ(l.usb.TheDev()->product, "KSP-C ");

  Link none({"OnlyMachine='KSP-Z'"});
  none.Attach({Device("KSP-B")});
  // When OnlyMachine names no attached device, no other controller is taken in its place.
  EXPECT_FALSE(none.usb.ControllerPresent());
}

TEST(TfUsbSearch, UnknownProductOnlyWithMachineName) {
  Link plain;
  plain.Attach({Device("Prototype")});
  EXPECT_FALSE(plain.usb.ControllerPresent());

  // With MachineName on the command line, a product the plain search rejects is accepted.
  Link named({"MachineName"});
  named.Attach({Device("Prototype")});
  EXPECT_TRUE(named.usb.ControllerPresent());
}

TEST(TfUsbCreate, ReportsAbsenceFirstThenFindsAndConnects) {
  Link l;
  l.port.devices = {Device("KSP-1")};
  l.usb.Create();
  // Create reports absence before searching and then connects, so the handler sees false then
  // true; connecting sends one report with 'X' at index 1.
  EXPECT_EQ(l.connections, (std::vector<bool>{false, true}));
  ASSERT_EQ(l.port.reports.size(), 1u);
  EXPECT_EQ(l.port.reports[0][1], 'X');
  EXPECT_EQ(l.found, 0);  // the calibration refresh belongs to device changes

  Link empty;
  empty.usb.Create();
  EXPECT_EQ(empty.connections, (std::vector<bool>{false}));
  EXPECT_TRUE(empty.port.reports.empty());
}

TEST(TfUsbRead, RetriesTenTimesThenGivesUpWithAClearedBlock) {
  Link l;
  l.Attach({Device("KSP-1")});
  // Command 10 is answered with three bytes; readErrors fails the first nine attempts with 22, so
  // the tenth succeeds and ReadFailures counts only the nine failures.
  l.port.Answer(10, Bytes{7, 8, 9});
  l.port.readErrors = {22, 22, 22, 22, 22, 22, 22, 22, 22, 0};
  ASSERT_EQ(l.usb.ReadString(10), 0);
  EXPECT_EQ(l.usb.ReadFailures, 9);
  EXPECT_EQ(l.usb.BufIn[2], 9);

  l.port.failAllReadsWith = 19;
  // All ten attempts fail with 19: ReadFailures grows from 9 to 19, the controller is dropped and
  // BufIn is zeroed so no earlier answer remains readable.
  EXPECT_EQ(l.usb.ReadString(10), 19);
  EXPECT_EQ(l.usb.ReadFailures, 19);
  EXPECT_FALSE(l.usb.Present);
  for (uint8_t b : l.usb.BufIn) ASSERT_EQ(b, 0);

  // The next operation searches again and reopens the device.
  l.port.failAllReadsWith = 0;
  EXPECT_EQ(l.usb.ReadString(10), 0);
  // The read after the loss opens the device a second time, and the earlier handle has been
  // closed.
  EXPECT_EQ(l.port.opened.size(), 2u);
  EXPECT_GE(l.port.closes, 1);
}

TEST(TfUsbRead, SlowFailingReadsStopWithinTheBudget) {
  Link l;
  l.Attach({Device("KSP-1")});
  // Sharing the clock lets each scripted read advance time by 300 ms.
  l.port.clock = &l.clock;
  l.port.readTakes = Clock::Ms(300);
  l.port.failAllReadsWith = 110;  // each attempt runs into its time-out
  const Clock::Ms before = l.clock.Now();
  EXPECT_EQ(l.usb.ReadString(10), 110);
  // The attempt loop stops once the budget is spent, so it overruns by at most one read and ends
  // before kReadAttempts failures.
  EXPECT_LE(l.clock.Now() - before, TfUsb::kReadBudget + l.port.readTakes);
  EXPECT_LT(l.usb.ReadFailures, TfUsb::kReadAttempts);
}

TEST(TfUsbSearch, AMissingControllerIsLookedForAgainAtMostEverySearchInterval) {
  // No device-change notices: a controller plugged in later is found by
  // the link's own search, which then connects as after a device change.
  Link l;
  l.Attach({});
  l.port.devices = {Device("KSP-1")};
  // Counting starts after Attach, so only searches made by ReadString show up.
  const int enumerations = l.port.enumerations;
  EXPECT_EQ(l.usb.ReadString(10), TfUsb::kNoController);
  // No search yet: kSearchInterval has not passed since the search made by Attach.
  EXPECT_EQ(l.port.enumerations, enumerations);
  l.clock.Advance(TfUsb::kSearchInterval);
  EXPECT_EQ(l.usb.ReadString(10), 0);
  EXPECT_EQ(l.port.enumerations, enumerations + 1);
  // Found by this search, the link connects as after a device change: one true event, one found
  // call and the 'X' report.
  EXPECT_EQ(l.connections, std::vector<bool>{true});
  EXPECT_EQ(l.found, 1);
  ASSERT_EQ(l.port.reports.size(), 1u);
  EXPECT_EQ(l.port.reports[0][1], 'X');

  // Unplugged and plugged back without a notice: the old device cannot be
  // opened any more, so it is forgotten and looked for again.
  l.port.failAllReadsWith = 19;
  EXPECT_EQ(l.usb.ReadString(10), 19);
  l.port.failAllReadsWith = 0;
  l.port.openFails = true;
  // Reopening the old device fails, so the controller is forgotten rather than retried.
  EXPECT_EQ(l.usb.ReadString(10), TfUsb::kNoController);
  l.port.openFails = false;
  l.port.devices = {Device("KSP-2")};
  l.clock.Advance(TfUsb::kSearchInterval);
  EXPECT_EQ(l.usb.ReadString(10), 0);
  EXPECT_EQ(l.usb.TheDev()->product, "KSP-2");
}

TEST(TfUsbWrite, AFailedLaterReportResynchronisesTheLink) {
  Link l;
  l.Attach({Device("KSP-1")});
  l.port.writeErrors = {0, 5};
  EXPECT_EQ(l.usb.Write(Seq(1, 36)), 5);
  EXPECT_TRUE(l.usb.LastWritePartial());
  EXPECT_EQ(l.usb.Resyncs, 1);
  // The scripted port cannot reset the device: the link waited and reopened it.
  EXPECT_EQ(l.clock.Now(), TfUsb::kResyncWait);
  EXPECT_EQ(l.port.opened.size(), 2u);
  // A stalled later report is not offered again after a wait.
  l.port.writeErrors = {0, HidPort::kErrorStalled, 0};
  // A stalled second report is not retried: the stall code returns at once and the write counts as
  // partial.
  EXPECT_EQ(l.usb.Write(Seq(1, 20)), HidPort::kErrorStalled);
  EXPECT_TRUE(l.usb.LastWritePartial());
  EXPECT_EQ(l.usb.Write(Seq(1, 3)), 0);
  EXPECT_FALSE(l.usb.LastWritePartial());
}

TEST(TfUsbRead, AbsentControllerOrUnopenableDevice) {
  Link absent;
  EXPECT_EQ(absent.usb.ReadString(10), TfUsb::kNoController);
  // With no device no read is attempted, so ReadFailures stays 0.
  EXPECT_EQ(absent.usb.ReadFailures, 0);

  Link closed;
  closed.port.openFails = true;
  closed.Attach({Device("KSP-1")});
  // A controller that is found but cannot be opened counts as absent and clears Present.
  EXPECT_EQ(closed.usb.ReadString(10), TfUsb::kNoController);
  EXPECT_FALSE(closed.usb.Present);
}

TEST(TfUsbDeviceChange, UnplugAndReplugSearchAgainAndSendConnect) {
  Link l;
  l.Attach({Device("KSP-1")});

  // Change replaces the device list and notifies the link; with no controller left it reports
  // false and sends nothing.
  l.port.Change({Device("Mouse", "Logi")});
  EXPECT_FALSE(l.usb.Present);
  EXPECT_EQ(l.connections, (std::vector<bool>{false}));
  EXPECT_TRUE(l.port.reports.empty());
  EXPECT_EQ(l.usb.Write(Seq(0x41, 1)), TfUsb::kNoController);

  l.port.Change({Device("Mouse", "Logi"), Device("KSP-2")});
  EXPECT_TRUE(l.usb.Present);
  EXPECT_EQ(l.usb.TheDev()->product, "KSP-2");
  EXPECT_EQ(l.connections, (std::vector<bool>{false, true}));
  EXPECT_EQ(l.found, 1);
  ASSERT_EQ(l.port.reports.size(), 1u);
  EXPECT_EQ(l.port.reports[0][1], 'X');
  // DevList holds every enumerated device, the mouse included.
  EXPECT_EQ(l.usb.DevList().size(), 2u);
}

}  // namespace
}  // namespace tresmont
