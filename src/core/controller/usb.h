#pragma once
// The USB link to the cutter's controller: finds the controller among the
// HID devices, follows plugging and unplugging, sends commands as 17-byte
// output reports and reads answer blocks as indexed strings.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/Clock.h"
#include "app/CommandLine.h"
#include "controller/HidPort.h"

namespace tresmont {

using tPacketBuf = std::array<uint8_t, 257>;

// Vendor string of the controller.
inline constexpr const char* kControllerVendor = "QuorVant";

// True when a product string names one of the standard controllers.
bool IsStandardController(std::string_view product);

class TfUsb {
 public:
  // Result codes of Write and ReadString besides 0 and the port's errors.
  static constexpr int kNoController = -1;
  static constexpr int kCommandTooLong = -2;  // longer than any command
  // The longest command, a composite move of eight slots, is 60 bytes.
  static constexpr std::size_t kMaxCommand = 64;
  static constexpr int kReadAttempts = 10;
  // Total time one ReadString may spend on its attempts; each transfer has
  // the port's own short time-out.
  static constexpr Clock::Ms kReadBudget{1000};
  // A missing controller is looked for again (a fresh enumeration) at most
  // this often, whether or not the system reports device changes.
  static constexpr Clock::Ms kSearchInterval{2000};
  // Longer than a controller waits for the rest of a command: after it, a
  // command received in part has been dropped.
  static constexpr Clock::Ms kResyncWait{200};

  TfUsb(HidPort& port, const CommandLine& cmd, Clock& clock);
  ~TfUsb();
  TfUsb(const TfUsb&) = delete;
  TfUsb& operator=(const TfUsb&) = delete;

  // Told whether a controller is connected: at creation and after every
  // device change.
  void SetConnectionHandler(std::function<void(bool connected)> handler) {
    onConnection_ = std::move(handler);
  }
  // Runs after a device change found the controller and sent "X" (the
  // calibration refresh hooks in here).
  void SetFoundHandler(std::function<void()> handler) { onFound_ = std::move(handler); }

  // Attaches to the port's device changes, enumerates, and looks for the
  // controller by sending "X".
  void Create();

  // True when the controller is known; searches the device list otherwise.
  bool ControllerPresent();

  // Sends one command: 0 on success, kNoController without a controller,
  // kCommandTooLong above kMaxCommand bytes, otherwise the port's error code.
  // A command longer than one report goes over consecutive reports; the
  // first failing report ends the write with its error, and the link is
  // resynchronised (LastWritePartial()): the controller may hold the first
  // part and would read whatever comes next as the rest, so the device is
  // reset (or, when the port cannot, the link waits kResyncWait) and
  // reopened before anything else is sent.
  int Write(std::span<const uint8_t> command);
  // The last Write failed in the middle of a command of several reports.
  bool LastWritePartial() const { return lastWritePartial_; }

  // Reads answer block index into BufIn: 0 on success; otherwise the last
  // error code (or kNoController) with BufIn cleared and Present false.
  // Attempts stop after kReadAttempts or when kReadBudget has passed.
  int ReadString(int index);

  // The device-change handler: re-enumerates and searches again.
  void DeviceChange();

  // The last answer block (255 bytes that count, zero beyond what arrived).
  std::span<const uint8_t> Block() const { return {BufIn.data(), HidPort::kStringSize}; }

  // The device taken as the controller, while Present.
  const HidDeviceInfo* TheDev() const { return Present && theDev_ ? &*theDev_ : nullptr; }
  const std::vector<HidDeviceInfo>& DevList() const { return devList_; }

  bool Present = false;
  tPacketBuf BufOut{};
  tPacketBuf BufIn{};
  uint32_t Przyszlo = 0;
  uint32_t Poszlo = 0;
  // Never reset: shown in the panel's service view as "ReadFailures/WriteStalls".
  int32_t ReadFailures = 0;
  int32_t WriteStalls = 0;
  int32_t Resyncs = 0;  // commands written in part, after which the link was reset

  static constexpr Clock::Ms kStallWait{500};

 private:
  bool Accepts(const HidDeviceInfo& device) const;
  bool TakeFromList();
  bool EnsureOpen();
  void CloseDevice();
  // The device taken could not be opened: the list is stale.
  void ForgetDevice();
  void Enumerate();
  int WriteReport(bool retryStall);
  void Resynchronise();
  void Connected();
  void Notify(bool connected);

  HidPort& port_;
  const CommandLine& cmd_;
  Clock& clock_;
  std::vector<HidDeviceInfo> devList_;
  std::optional<HidDeviceInfo> theDev_;
  bool open_ = false;
  bool lastWritePartial_ = false;
  std::optional<Clock::Ms> lastEnumeration_;
  std::function<void(bool)> onConnection_;
  std::function<void()> onFound_;
};

}  // namespace tresmont
