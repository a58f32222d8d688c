#pragma once
// The controller's HID device on Linux. Enumeration and output reports go
// through hidapi's hidraw back end; answer blocks are string descriptors read
// with libusb, because hidraw cannot ask for an indexed string and hidapi's
// libusb back end would turn the binary block into wide characters.
// Attach and removal come from libusb's hot-plug events and are handed to the
// program's thread by PollDeviceChanges().
//
// No transfer blocks the program for long: a string request has
// kTransferTimeout, and a report is written by a writer thread that the
// program waits for at most kTransferTimeout (the kernel's own limit for an
// output report is seconds). A report still in flight after that counts as
// a stall; the next write waits for it first.
#include <chrono>
#include <memory>

#include "controller/HidPort.h"

namespace tresmont {

class LinuxHidPort final : public HidPort {
 public:
  LinuxHidPort();
  ~LinuxHidPort() override;
  LinuxHidPort(const LinuxHidPort&) = delete;
  LinuxHidPort& operator=(const LinuxHidPort&) = delete;

  std::vector<HidDeviceInfo> Enumerate() override;
  bool Open(const HidDeviceInfo& device) override;
  void Close() override;
  bool ResetDevice() override;
  int WriteReport(std::span<const uint8_t, kReportSize> report) override;
  HidReadResult ReadIndexedString(uint8_t index, std::span<uint8_t, kStringSize> out) override;
  void SetDeviceChangeHandler(std::function<void()> handler) override;
  void PollDeviceChanges() override;

  // False when the system offers no hot-plug events (the program then finds
  // a re-plugged controller on its next operation only).
  bool HotplugAvailable() const;

  // A change is passed on once the device nodes have settled this long
  // after the last USB event.
  static constexpr std::chrono::milliseconds kSettleTime{400};
  // Longest wait for one USB transfer.
  static constexpr std::chrono::milliseconds kTransferTimeout{250};

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tresmont
