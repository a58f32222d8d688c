// The virtual cutter on the bus: power-up state, reports in, blocks out,
// plugging, and the operator's and the link's faults.
#include "sim/VirtualCutter.h"

#include <algorithm>
#include <cstring>

#include "controller/AnswerBlocks.h"
#include "controller/PlotState.h"

namespace tresmont {

namespace {

void PutU32(std::array<uint8_t, 256>& m, int address, uint32_t v) {
  // Little-endian, low byte at address; address + 3 must stay below 256.
  for (int i = 0; i < 4; ++i) m[static_cast<std::size_t>(address + i)] = static_cast<uint8_t>(v >> (8 * i));
}

void PutF32(std::array<uint8_t, 256>& m, int address, float f) {
  // The float's raw 32-bit pattern is stored, so four bytes hold it.
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  PutU32(m, address, bits);
}

}  // namespace

VirtualCutter::VirtualCutter(Clock& clock, CutterModel model, VirtualCutterSettings settings)
    : clock_(clock),
      model_(std::move(model)),
      settings_(settings),
      origin_(clock.Now()),
      trace_(settings.traceLimit) {
  // Clamped so that the reserve never exceeds the program memory.
  settings_.memoryReserve = std::min(settings_.memoryReserve, settings_.programMemoryBytes);
  periods_ = model_.periods;
  power_ = {0, 128, 64, 96, 32, 0, 0, 0};
  // Parameter memory: calibration 1.0 and the machine's geometry.
  PutF32(memory_, 68, 1.0f);
  PutF32(memory_, 72, 1.0f);
  PutF32(memory_, 76, 1.0f);
  memory_[kTurntableKindAddress] = model_.turntableKind;
  if (model_.independentY) {
    memory_[159] = 7;
    memory_[177] = static_cast<uint8_t>(int8_t{-12});
    memory_[178] = static_cast<uint8_t>(int8_t{-12});
    memory_[179] = 30;
    PutU32(memory_, 180, 2413);
    PutU32(memory_, 184, 0);
    PutU32(memory_, 188, 400);
    PutU32(memory_, 192, 1200);
    PutU32(memory_, 196, 1500);
  }
  // The stored controller program: its version in word 0, then a fixed
  // pattern that is never an erased word.
  flash_.resize(kProgramWords);
  // The major goes in the low byte and the minor in the high byte: version 7.34 gives 0x2207.
  flash_[0] = static_cast<uint16_t>((model_.firmware.major & 0xFF) | ((model_.firmware.minor & 0xFF) << 8));
  for (std::size_t i = 1; i < flash_.size(); ++i)
    flash_[i] = static_cast<uint16_t>(((i * 2654435761u) >> 13) & 0x7FFF);
}

HidDeviceInfo VirtualCutter::Device() const {
  return HidDeviceInfo{"virtual:" + model_.product + ":" + model_.serial, model_.vendor, model_.product,
                       model_.serial};
}

bool VirtualCutter::Present() const {
  // restartUntilUs_ starts at -1, so a new cutter is present at once; after a restart it stays
  // absent until machine time reaches that mark.
  return plugged_ && nowUs_ >= restartUntilUs_;
}

void VirtualCutter::Update() {
  // Clock milliseconds since construction become microseconds; the max keeps machine time from
  // going back.
  const int64_t target = std::max<int64_t>((clock_.Now() - origin_).count() * 1000, nowUs_);
  const bool wasPresent = Present();
  Run(target);
  // A change of presence during the run, such as a restart ending, is only marked here;
  // PollDeviceChanges announces it.
  if (Present() != wasPresent) changePending_ = true;
}

// ---- HidPort ----

std::vector<HidDeviceInfo> VirtualCutter::Enumerate() {
  Update();
  if (!Present()) return {};
  return {Device()};
}

bool VirtualCutter::Open(const HidDeviceInfo& device) {
  Update();
  if (!Present() || device.path != Device().path) return false;
  open_ = true;
  return true;
}

void VirtualCutter::Close() {
  open_ = false;
}

int VirtualCutter::WriteReport(std::span<const uint8_t, kReportSize> report) {
  Update();
  ++reportsTaken_;
  int result = 0;
  // Checks go in this order: the one-shot failure, counted failures, absence, a program memory
  // fault, and only then the command; a failed write still counts as taken and runs the due
  // actions.
  if (failWriteAfter_ == 0) {
    failWriteAfter_ = -1;
    result = failWriteAfterError_;
  } else if (failWrites_ != 0) {
    // A negative count is never counted down, so writes keep failing until FailWrites is called
    // again.
    if (failWrites_ > 0) --failWrites_;
    result = writeError_;
  } else if (!Present() || !open_) {
    result = kNoDevice;
  } else if (const auto fault = ProgramWriteFault(report.subspan(1))) {
    result = *fault;
  } else {
    result = Receive(report.subspan(1));
  }
  // Counting down after the check makes FailWriteAfter(2) pass two writes and fail the third.
  if (failWriteAfter_ > 0) --failWriteAfter_;
  RunReportActions();
  return result;
}

void VirtualCutter::RunReportActions() {
  // Actions may schedule further ones: take the due ones out first.
  std::vector<std::function<void()>> due;
  for (auto it = afterReports_.begin(); it != afterReports_.end();) {
    // Each report counts every pending action down by one; one scheduled with count 1 runs after
    // the next report.
    if (--it->first <= 0) {
      due.push_back(std::move(it->second));
      it = afterReports_.erase(it);
    } else {
      ++it;
    }
  }
  // Run only after the list is settled, so an action that calls AfterReports appends safely.
  for (auto& action : due) action();
}

bool VirtualCutter::ResetDevice() {
  Update();
  // A command held only in part counts as garbled.
  DropPartial();
  return Present() && open_;
}

HidReadResult VirtualCutter::ReadIndexedString(uint8_t index, std::span<uint8_t, kStringSize> out) {
  Update();
  if (failReads_ != 0) {
    if (failReads_ > 0) --failReads_;
    // Failures come before the presence check, so they show even when the device is absent.
    return {readError_, 0};
  }
  if (!Present() || !open_) return {kNoDevice, 0};
  if (const auto fault = ProgramReadFault(index)) return {*fault, 0};
  // Zeroed first, so fields that FillBlock leaves out read as 0; a successful read always reports
  // 64 bytes.
  std::fill(out.begin(), out.end(), uint8_t{0});
  FillBlock(index, out);
  return {0, 64};
}

void VirtualCutter::SetDeviceChangeHandler(std::function<void()> handler) {
  onChange_ = std::move(handler);
}

void VirtualCutter::PollDeviceChanges() {
  Update();
  // Without hot-plug a pending change is thrown away, never delivered.
  if (!settings_.hotplug) changePending_ = false;
  if (!changePending_) return;
  changePending_ = false;
  if (onChange_) onChange_();
}

void VirtualCutter::Notify() {
  changePending_ = false;
  if (onChange_) onChange_();
}

// ---- reports to commands ----

std::size_t VirtualCutter::CommandSize(const uint8_t* b) const {
  // Clearing bit 5 folds lower-case (queued) letters onto upper case, so both forms get the same
  // size.
  switch (b[0] & ~0x20) {
    case 'A':
      return 15;
    case 'B':
    case 'F':
    case 'P':
      return 2;
    case 'R':
      return 3;
    case 'T':
      return model_.firmware.major < 6 ? 3 : 6;
    case 'U':
      return 9;
    case 'V':
      return model_.kFamily ? 6 : 4;  // the older controllers take a 16-bit period
    case 'S':
      if (model_.kFamily) return 16;  // the K family's settings are padded to 16 bytes
      // On other controllers an S is sized by its second byte; any selector not listed is two
      // bytes.
      switch (b[1]) {
        case 0x0D:
          return 4;
        case 0x0E:
          return 3;
        case 0x02:
        case 0x03:
        case 0x04:
        case 0x06:
        case 0x08:
        case 0x0A:
        case 0x0F:
        case 0x13:
        case 0x14:
          return 6;
        case 'A':
          return 16;
        default:
          return 2;
      }
    default:
      return 1;
  }
}

void VirtualCutter::DropPartial() {
  if (partialSize_ == 0) return;
  ++garbled_;
  partialSize_ = 0;
}

int VirtualCutter::Receive(std::span<const uint8_t> payload) {
  // A command whose rest does not follow at once is given up: a late report
  // is a new command, never the continuation of an old one.
  if (partialSize_ > 0 && nowUs_ - partialAtUs_ > settings_.reportGap.count() * 1000) DropPartial();
  partialAtUs_ = nowUs_;
  if (partialSize_ > 0) {
    // A further report of a composite move: its bytes continue the earlier ones.
    const std::size_t before = partialSize_;
    // Bytes beyond 64 are cut off; a buffer that fills without an end record ends up garbled.
    const std::size_t n = std::min(payload.size(), partial_.size() - partialSize_);
    std::copy_n(payload.begin(), n, partial_.begin() + static_cast<std::ptrdiff_t>(partialSize_));
    partialSize_ += n;
    const int result = TryCompleteComposite();
    // Taking back this report's bytes lets the retried report append them once, not twice.
    if (result != 0) partialSize_ = before;  // the same report will come again
    return result;
  }
  // A zero first byte is accepted as nothing to do.
  if (payload[0] == 0) return 0;  // an empty report
  const uint8_t letter = payload[0] & ~0x20;
  if (letter == 'A' && payload[1] == 0xFF) {
    // A composite move: records of six bytes up to the end record.
    std::copy_n(payload.begin(), payload.size(), partial_.begin());
    partialSize_ = payload.size();
    const int result = TryCompleteComposite();
    // A refused first report leaves nothing held, so it starts afresh when offered again.
    if (result != 0) partialSize_ = 0;
    return result;
  }
  Command c;
  c.size = static_cast<uint8_t>(CommandSize(payload.data()));
  std::copy_n(payload.begin(), c.size, c.b.begin());  // what follows is a stale tail
  return Accept(c);
}

int VirtualCutter::TryCompleteComposite() {
  // Records are six bytes from offset 6, each starting with the head's letter; an end record
  // (0xFE) at offset 18 makes a 24-byte command.
  for (std::size_t at = 6; at + 6 <= partialSize_; at += 6) {
    if (partial_[at] != partial_[0]) break;  // not a record
    if (partial_[at + 1] == 0xFE) {
      Command c;
      c.size = static_cast<uint8_t>(at + 6);
      std::copy_n(partial_.begin(), c.size, c.b.begin());
      const int result = Accept(c);
      // On refusal the bytes stay held; the callers roll them back to what they were before the
      // report.
      if (result == 0) partialSize_ = 0;
      return result;
    }
    if (at + 12 > partialSize_) {
      // The next record is not yet complete: if there is room, wait for the next report; if all 64
      // bytes are used, the command is garbled.
      if (partialSize_ < partial_.size()) return 0;  // the end record comes with a later report
      break;
    }
  }
  // A record that is not one, or no end record within the longest command.
  ++garbled_;
  partialSize_ = 0;
  return 0;
}

int VirtualCutter::Accept(const Command& c) {
  // Any other command ends program memory mode, and with it the faults that need that mode.
  if (!(c.Letter() == 'S' && (c.b[1] == 0x08 || c.b[1] == 0x09 || c.b[1] == 0x0A))) flashMode_ = false;
  if (c.Queued()) {
    // 32760 bytes used and a 15-byte command gives 32775 > 32768: refused, nothing stored.
    if (programBytes_ + c.size > settings_.programMemoryBytes) {
      // No room: the controller does not take the report, as a device that
      // keeps answering NAK; the link waits and offers it again.
      ++overflows_;
      return kErrorStalled;
    }
    program_.push_back(c);
    programBytes_ += c.size;
  } else {
    Immediate(c);
  }
  // Runs the machine at the present time, so the new command can start at once.
  Kick();
  return 0;
}

// ---- the operator and faults ----

void VirtualCutter::PressStart() {
  Update();
  latched_ |= paused_ ? sb::kAsksToContinue : sb::kZadanieStartu;
}

void VirtualCutter::PressStop() {
  Update();
  latched_ |= sb::kZadanieStopu;
  StopMotion(true);
  // With stop-halts-motion-only set, the heating stays on.
  if (!stopMotionOnly_) SetHeating(false);
  Kick();
}

void VirtualCutter::BreakWire() {
  Update();
  wireBroken_ = true;
  StopMotion(true);
  // A program under way is paused, not ended, so it can go on after the wire is mended.
  if (executing_) paused_ = true;
  SetHeating(false);
  Kick();
}

void VirtualCutter::MendWire() {
  Update();
  wireBroken_ = false;
}

void VirtualCutter::OpenSafetyCircuit() {
  Update();
  safetyOpen_ = true;
  StopMotion(true);
  SetHeating(false);
}

void VirtualCutter::CloseSafetyCircuit() {
  Update();
  safetyOpen_ = false;
}

void VirtualCutter::SetInverterFault(bool fault) {
  Update();
  inverterFault_ = fault;
  if (fault) {
    StopMotion(true);
    SetHeating(false);
  }
}

void VirtualCutter::RaiseDriverError(uint8_t axes, uint8_t code) {
  Update();
  // Axes 0 becomes bit 0, so a driver error always names at least one axis.
  driverAxes_ = axes == 0 ? 1 : axes;
  driverCode_ = code;
  StopMotion(true);
}

void VirtualCutter::ClearDriverError() {
  Update();
  driverAxes_ = 0;
  driverCode_ = 0;
}

void VirtualCutter::StallDrive(bool stalled) {
  Update();
  driveStalled_ = stalled;
}

void VirtualCutter::RaiseProgrammableEvent() {
  Update();
  latched_ |= sb::kProgrammableEvent;
}

void VirtualCutter::SetStopHaltsMotionOnly(bool on) {
  Update();
  stopMotionOnly_ = on;
}

void VirtualCutter::FailReads(int count, int error) {
  failReads_ = count;
  // An error of 0 becomes kReadError, so a forced failure never reads as success.
  readError_ = error == 0 ? kReadError : error;
}

void VirtualCutter::FailWrites(int count, int error) {
  failWrites_ = count;
  writeError_ = error == 0 ? kReadError : error;
}

void VirtualCutter::FailWriteAfter(int count, int error) {
  // A negative count is taken as 0: the very next write fails.
  failWriteAfter_ = std::max(count, 0);
  failWriteAfterError_ = error == 0 ? kReadError : error;
}

void VirtualCutter::AfterReports(int count, std::function<void()> action) {
  // Counts below 1 become 1, so an action always waits for at least one report.
  afterReports_.emplace_back(std::max(count, 1), std::move(action));
}

void VirtualCutter::SetMemoryReserve(std::size_t bytes) {
  settings_.memoryReserve = std::min(bytes, settings_.programMemoryBytes);
}

void VirtualCutter::FailProgramMemory(ProgramMemoryFault fault) {
  flashFault_ = fault;
}

std::optional<int> VirtualCutter::ProgramWriteFault(std::span<const uint8_t> payload) {
  using Kind = ProgramMemoryFault::Kind;
  // Write faults fire only in program memory mode and only when they are not armed for a read.
  if (!flashFault_ || !flashMode_ || flashFault_->onRead) return std::nullopt;
  const bool wordWrite = (payload[0] == 'S') && payload[1] == 0x0A;
  // Only the word write that finds the pointer at the armed word fires; every other report passes.
  if (!wordWrite || flashPointer_ != flashFault_->word) return std::nullopt;
  const Kind kind = flashFault_->kind;
  if (kind != Kind::LostWrite && kind != Kind::WriteFails && kind != Kind::Unplug) return std::nullopt;
  // Disarmed before it acts, so each armed fault happens once.
  flashFault_.reset();
  switch (kind) {
    case Kind::LostWrite:
      return 0;  // the bus took it; the firmware never saw it
    case Kind::WriteFails:
      return kReadError;
    default:
      UnplugQuietly();
      return kNoDevice;
  }
}

std::optional<int> VirtualCutter::ProgramReadFault(uint8_t index) {
  using Kind = ProgramMemoryFault::Kind;
  if (index != block::kDriverErrors || !flashMode_) return std::nullopt;
  // After a ReadFails fault, every driver-errors read in program memory mode fails while
  // flashReadFailing_ is set.
  if (flashReadFailing_) return kReadError;
  if (!flashFault_ || flashPointer_ != flashFault_->word) return std::nullopt;
  if (flashFault_->kind == Kind::ReadFails) {
    flashFault_.reset();
    flashReadFailing_ = true;
    return kReadError;
  }
  // An Unplug fault without onRead is left to the write path.
  if (flashFault_->kind == Kind::Unplug && flashFault_->onRead) {
    flashFault_.reset();
    UnplugQuietly();
    return kNoDevice;
  }
  return std::nullopt;
}

void VirtualCutter::UnplugQuietly() {
  // Inside a port call: the link hears of it at the next PollDeviceChanges.
  plugged_ = false;
  open_ = false;
  partialSize_ = 0;
  if (settings_.hotplug) changePending_ = true;
}

void VirtualCutter::Unplug(bool tellNow) {
  Update();
  plugged_ = false;
  open_ = false;
  partialSize_ = 0;
  // Without hot-plug the link is never told; it has to look for the controller itself.
  if (!settings_.hotplug) return;
  if (tellNow) {
    Notify();
  } else {
    changePending_ = true;
  }
}

void VirtualCutter::Replug(bool tellNow) {
  Update();
  plugged_ = true;
  if (!settings_.hotplug) return;
  if (tellNow) {
    Notify();
  } else {
    changePending_ = true;
  }
}

bool VirtualCutter::Plugged() {
  Update();
  return Present();
}

}  // namespace tresmont
