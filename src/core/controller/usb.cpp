#include "controller/usb.h"

#include <algorithm>
#include <cctype>

#include "controller/Commands.h"
#include "controller/MachineParams.h"

namespace tresmont {

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

bool IsStandardController(std::string_view product) {
  const std::string_view two = product.substr(0, 2);
  for (std::string_view exact : {"oZ", "oV", "KA", "KB", "KE", "KJ", "KL", "KN", "KS", "KT"})
    if (two == exact) return true;
  for (std::string_view anyCase : {"QQ", "ZA", "YG", "VG"})
    if (SameLetters(two, anyCase)) return true;
  return !product.empty() && std::toupper(static_cast<unsigned char>(product.front())) == 'J';
}

TfUsb::TfUsb(HidPort& port, const CommandLine& cmd, Clock& clock) : port_(port), cmd_(cmd), clock_(clock) {}

TfUsb::~TfUsb() {
  port_.SetDeviceChangeHandler({});
  CloseDevice();
}

void TfUsb::Create() {
  // The device-change notice of attaching comes first and finds nothing yet.
  devList_.clear();
  Present = false;
  Notify(false);
  port_.SetDeviceChangeHandler([this] { DeviceChange(); });
  Enumerate();
  BufOut.fill(0);
  const Bytes connect = BuildLetter(cmd::kConnect);
  Write(connect);
  if (Present) Notify(true);
}

void TfUsb::Enumerate() {
  devList_ = port_.Enumerate();
  lastEnumeration_ = clock_.Now();
}

bool TfUsb::Accepts(const HidDeviceInfo& device) const {
  if (device.vendor != kControllerVendor) return false;
  if (IsStandardController(device.product)) {
    const auto only = cmd_.CmdLineValue("OnlyMachine");
    return !only || only->empty() || *only == TrimBlanks(device.product);
  }
  return cmd_.CmdLineValue("MachineName").has_value();
}

bool TfUsb::TakeFromList() {
  for (const HidDeviceInfo& device : devList_) {
    if (!Accepts(device)) continue;
    if (!theDev_ || theDev_->path != device.path) CloseDevice();
    theDev_ = device;
    Present = true;
    return true;
  }
  Present = false;
  return false;
}

bool TfUsb::ControllerPresent() {
  if (Present) return true;
  if (TakeFromList()) return true;
  // The list may be stale: a controller plugged in (or back) after the last
  // enumeration on a system that sends no device-change notice. Look again,
  // but not on every operation.
  if (lastEnumeration_ && clock_.Now() - *lastEnumeration_ < kSearchInterval) return false;
  Enumerate();
  if (!TakeFromList()) return false;
  Connected();
  return Present;
}

bool TfUsb::EnsureOpen() {
  if (open_) return true;
  if (!theDev_) return false;
  open_ = port_.Open(*theDev_);
  return open_;
}

void TfUsb::CloseDevice() {
  if (open_) port_.Close();
  open_ = false;
}

void TfUsb::ForgetDevice() {
  CloseDevice();
  theDev_.reset();
  devList_.clear();
  Present = false;
}

int TfUsb::WriteReport(bool retryStall) {
  int error =
      port_.WriteReport(std::span<const uint8_t, HidPort::kReportSize>(BufOut.data(), HidPort::kReportSize));
  if (error == HidPort::kErrorStalled && retryStall) {
    // The device did not take the report in time: give it a moment and
    // offer the same report once more.
    clock_.Sleep(kStallWait);
    ++WriteStalls;
    error = port_.WriteReport(
        std::span<const uint8_t, HidPort::kReportSize>(BufOut.data(), HidPort::kReportSize));
  } else if (error == HidPort::kErrorStalled) {
    ++WriteStalls;
  }
  Poszlo = error == 0 ? static_cast<uint32_t>(HidPort::kReportSize) : 0;
  return error;
}

int TfUsb::Write(std::span<const uint8_t> command) {
  Poszlo = 0;
  lastWritePartial_ = false;
  if (command.size() > kMaxCommand) return kCommandTooLong;
  if (!ControllerPresent()) return kNoController;
  if (!EnsureOpen()) {
    ForgetDevice();
    return kNoController;
  }
  BufOut[0] = 0;
  constexpr std::size_t kPayload = HidPort::kReportSize - 1;
  if (command.size() <= kPayload) {
    // The controller knows the length from the first byte; the rest of the
    // report keeps what the previous report left there.
    std::copy(command.begin(), command.end(), BufOut.begin() + 1);
    BufOut[1 + command.size()] = 0;
    return WriteReport(true);
  }
  // A longer command (a composite move) goes over consecutive reports, each
  // carrying the next 16 bytes; behind a short last piece the previous
  // report's bytes stay. The controller reads the move record by record up
  // to its end record.
  for (std::size_t at = 0; at < command.size(); at += kPayload) {
    const std::size_t n = std::min(kPayload, command.size() - at);
    std::copy_n(command.begin() + static_cast<std::ptrdiff_t>(at), n, BufOut.begin() + 1);
    // A later report offered again after a wait would arrive too late to
    // continue the command; only the first one may be.
    if (const int error = WriteReport(at == 0); error != 0) {
      lastWritePartial_ = true;
      Resynchronise();
      return error;
    }
  }
  return 0;
}

void TfUsb::Resynchronise() {
  // Whether the failed report arrived is unknown: the controller may hold
  // part of the command and would read the next command's bytes (and the
  // stale tail of the report behind them) as its rest. Nothing is sent
  // until it has dropped that part.
  ++Resyncs;
  const bool reset = open_ && port_.ResetDevice();
  CloseDevice();
  if (!reset) clock_.Sleep(kResyncWait);
  if (!EnsureOpen()) ForgetDevice();
}

int TfUsb::ReadString(int index) {
  int lastError = kNoController;
  if (index >= 0 && index <= 255 && ControllerPresent()) {
    if (!EnsureOpen()) {
      ForgetDevice();
      BufIn.fill(0);
      return lastError;
    }
    std::array<uint8_t, HidPort::kStringSize> buffer{};
    const Clock::Ms start = clock_.Now();
    for (int attempt = 0; attempt < kReadAttempts && (attempt == 0 || clock_.Now() - start < kReadBudget);
         ++attempt) {
      buffer.fill(0);
      const HidReadResult r = port_.ReadIndexedString(static_cast<uint8_t>(index), buffer);
      if (r.error == 0) {
        BufIn.fill(0);
        std::copy_n(buffer.begin(), std::min(r.length, buffer.size()), BufIn.begin());
        Przyszlo = static_cast<uint32_t>(std::min(r.length, buffer.size()));
        return 0;
      }
      lastError = r.error;
      ++ReadFailures;
    }
    CloseDevice();
  }
  BufIn.fill(0);
  Present = false;
  return lastError;
}

void TfUsb::DeviceChange() {
  CloseDevice();
  devList_.clear();
  theDev_.reset();
  Present = false;
  Enumerate();
  if (TakeFromList()) {
    Connected();
  } else {
    Notify(false);
  }
}

void TfUsb::Connected() {
  const Bytes connect = BuildLetter(cmd::kConnect);
  Write(connect);
  if (onFound_) onFound_();
  Notify(true);
}

void TfUsb::Notify(bool connected) {
  if (onConnection_) onConnection_(connected);
}

}  // namespace tresmont
