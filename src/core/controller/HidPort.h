#pragma once
// The controller's USB HID device as the link sees it. The real port (src/hid)
// talks to the kernel; the virtual cutter and the tests implement the same
// few byte-level operations. Everything above it (TfUsb, the command set,
// transmission) is the same code for every port.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tresmont {

// One HID device found by an enumeration. The strings are the USB string
// descriptors converted to UTF-8; the path is whatever the port needs to open
// the device again (a hidraw node, a simulator's name).
struct HidDeviceInfo {
  std::string path;
  std::string vendor;
  std::string product;
  std::string serial;
};

// Result of reading one indexed string: error 0 and the number of bytes put
// into the buffer, or a non-zero system error code.
struct HidReadResult {
  int error = 0;
  std::size_t length = 0;
};

class HidPort {
 public:
  // Report number byte plus the controller's 16-byte output report.
  static constexpr std::size_t kReportSize = 17;
  // Largest answer block an indexed-string request delivers.
  static constexpr std::size_t kStringSize = 255;
  // Error code of a write the device did not take in time ("device not
  // functioning"); the link waits and retries once. Ports map their own
  // stall or time-out errors to it.
  static constexpr int kErrorStalled = 31;

  virtual ~HidPort() = default;

  // Every HID device attached now, each once, in a stable order.
  virtual std::vector<HidDeviceInfo> Enumerate() = 0;

  // Opens one device of the last enumeration for writing reports and reading
  // strings; at most one device is open. False when it cannot be opened.
  virtual bool Open(const HidDeviceInfo& device) = 0;
  // Closes the open device (nothing when none is open).
  virtual void Close() = 0;

  // Resets the open device on the bus, so that the controller drops a
  // command it received only in part. False when the port cannot reset it
  // (the link then waits until the controller has dropped it by itself).
  virtual bool ResetDevice() { return false; }

  // Writes one output report, byte 0 being the report number. 0 on success,
  // otherwise a non-zero error code (kErrorStalled for a stall).
  virtual int WriteReport(std::span<const uint8_t, kReportSize> report) = 0;

  // Reads indexed string number index of the open device as raw bytes (no
  // text conversion: the blocks are binary) into out, which the caller has
  // cleared. At most kStringSize bytes.
  virtual HidReadResult ReadIndexedString(uint8_t index, std::span<uint8_t, kStringSize> out) = 0;

  // The handler runs on the program's thread whenever a device was attached
  // or removed. Replaces an earlier handler; an empty function detaches it.
  virtual void SetDeviceChangeHandler(std::function<void()> handler) = 0;

  // Delivers pending device-change notifications on the caller's thread.
  // Ports that learn of changes asynchronously call the handler from here;
  // the program calls it regularly (a timer).
  virtual void PollDeviceChanges() {}
};

}  // namespace tresmont
