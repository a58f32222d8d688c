// The real port on a machine that may have no controller (or no USB at all):
// everything must answer cleanly, never crash or hang.
#include "hid/LinuxHidPort.h"

#include <gtest/gtest.h>

#include <array>

#include "app/Clock.h"
#include "app/CommandLine.h"
#include "controller/usb.h"

namespace tresmont {
namespace {

// Enumerate may list nothing on a machine without devices, so the loop then checks nothing; each
// device it does list must have a non-empty path and a vendor string with no embedded NUL
// character.
TEST(LinuxHidPort, EnumeratesWhateverIsAttachedWithReadableStrings) {
  LinuxHidPort port;
  for (const HidDeviceInfo& d : port.Enumerate()) {
    EXPECT_FALSE(d.path.empty());
    EXPECT_EQ(d.vendor.find('\0'), std::string::npos);
  }
}

TEST(LinuxHidPort, WithoutAnOpenDeviceEverythingFailsCleanly) {
  LinuxHidPort port;
  // Opening a node that does not exist, or an all-empty description, must return false and leave
  // the port closed.
  EXPECT_FALSE(port.Open(HidDeviceInfo{"/dev/hidraw-none", "QuorVant", "KSP", ""}));
  EXPECT_FALSE(port.Open(HidDeviceInfo{"", "", "", ""}));
  // With no device open, writing a report must return a nonzero status and reading an indexed
  // string must carry a nonzero error; Close must also be callable twice in a row.
  std::array<uint8_t, HidPort::kReportSize> report{};
  EXPECT_NE(port.WriteReport(report), 0);
  std::array<uint8_t, HidPort::kStringSize> block{};
  EXPECT_NE(port.ReadIndexedString(10, block).error, 0);
  port.Close();
  port.Close();
}

TEST(LinuxHidPort, DeviceChangesAreOnlyDeliveredWhenPolled) {
  LinuxHidPort port;
  int changes = 0;
  port.SetDeviceChangeHandler([&] { ++changes; });
  // The handler runs only from inside PollDeviceChanges, so a single poll with nothing plugged in
  // must leave the count at zero.
  port.PollDeviceChanges();  // nothing was plugged in the meantime
  EXPECT_EQ(changes, 0);
  port.SetDeviceChangeHandler({});
}

TEST(LinuxHidPort, LinkWithoutControllerReportsAbsence) {
  LinuxHidPort port;
  bool anyController = false;
  for (const HidDeviceInfo& d : port.Enumerate()) anyController |= d.vendor == kControllerVendor;
  // If a controller is attached, TfUsb would find it, so the absence checks below could not hold.
  if (anyController) GTEST_SKIP() << "a controller is attached to this machine";
  CommandLine cmd;
  VirtualClock clock;
  TfUsb usb(port, cmd, clock);
  std::vector<bool> connections;
  usb.SetConnectionHandler([&](bool c) { connections.push_back(c); });
  // Create must report the connection state exactly once, as false.
  usb.Create();
  EXPECT_EQ(connections, std::vector<bool>{false});
  EXPECT_FALSE(usb.Present);
  const uint8_t stop[] = {'Y'};
  // With no controller present, both Write and ReadString return kNoController.
  EXPECT_EQ(usb.Write(stop), TfUsb::kNoController);
  EXPECT_EQ(usb.ReadString(10), TfUsb::kNoController);
}

}  // namespace
}  // namespace tresmont
