// What the virtual cutter's firmware does with each command.
#include <algorithm>

#include "controller/Commands.h"
#include "controller/PlotState.h"
#include "sim/CommandBytes.h"
#include "sim/VirtualCutter.h"

namespace tresmont {

void VirtualCutter::Immediate(const Command& c) {
  switch (c.Letter()) {
    case 'X':
      // Connect: the program has just found the controller; nothing of the
      // machine changes.
      break;
    case 'Y':
      StopMotion(true);
      latched_ &= ~(sb::kZadanieStartu | sb::kZadanieStopu | sb::kAsksToContinue);
      break;
    case 'Q':
      PauseRequest();
      break;
    case 'K':
      if (executing_ && (held_ || paused_) && !safetyOpen_) Resume();
      break;
    case 'G':
      Go();
      break;
    case 'C':
      Clear();
      break;
    case 'A':
    case 'B':
      // Motion of the operator; while a program moves the machine it is
      // not taken.
      if (!MotionAllowed() || (executing_ && !held_ && !paused_) || motionQueue_.size() >= kMotionQueue) {
        ++refused_;
        break;
      }
      motionQueue_.push_back(c);
      break;
    case 'P':
      break;  // a pause means something only in a program
    default:
      Apply(c, false);
      break;
  }
}

void VirtualCutter::Apply(const Command& c, bool fromProgram) {
  const uint8_t* b = c.b.data();
  switch (c.Letter()) {
    case 'F':
      if (b[1] < periods_.size()) speedSet_ = b[1];
      break;
    case 'V':
      if (b[1] < periods_.size()) periods_[b[1]] = model_.kFamily ? std::max(I32(b + 2), 0) : U16(b + 2);
      break;
    case 'T': {
      const std::size_t sets = model_.kFamily ? 5 : 8;
      if (b[1] >= sets) break;
      const int64_t value = model_.firmware.major < 6 ? b[2] : static_cast<int64_t>(I32(b + 2));
      power_[b[1]] =
          static_cast<uint32_t>(std::clamp<int64_t>(value, 0, model_.kFamily ? 0xFFFF : 0x7FFFFFFF));
      break;
    }
    case 'R':
      if (b[2] < power_.size()) powerSet_ = b[2];
      SetHeating(b[1] != 0);
      break;
    case 'U':
      originX_ = I32(b + 1);
      originY_ = I32(b + 5);
      break;
    case 'S':
      ApplySetting(c, fromProgram);
      break;
    case 'G':
    case 'K':
    case 'Q':
    case 'Y':
    case 'C':
    case 'X':
      break;  // in a program these mean nothing
    default:
      ++unknown_;
      break;
  }
}

void VirtualCutter::ApplySetting(const Command& c, bool fromProgram) {
  const uint8_t* b = c.b.data();
  const int32_t value = I32(b + 2);
  switch (b[1]) {
    case setting::kHeavy:
      heavy_ = value;
      break;
    case setting::kLayerStop:
      // A hold point: the program waits here until it is continued.
      if (fromProgram) {
        ComeToRest();
        paused_ = true;
      }
      break;
    case setting::kWireOutput:
      wireOutput_ = value;
      break;
    case setting::kUnits:
      units_ = value;
      break;
    case setting::kOpenProgramMemory:
      if (fromProgram || !model_.programMemory) break;
      flashMode_ = true;
      flashPointer_ = 0;
      flashReadFailing_ = false;
      break;
    case setting::kEraseProgramMemory:
      if (fromProgram || !model_.programMemory) break;
      if (flashFault_ && flashFault_->kind == ProgramMemoryFault::Kind::EraseNotBlank) {
        flashFault_.reset();
        break;
      }
      std::fill(flash_.begin(), flash_.end(), uint16_t{0xFFFF});
      break;
    case setting::kWriteProgramWord:
      // Flash: a write can only clear bits of an erased word.
      if (!fromProgram && flashMode_ && flashPointer_ < flash_.size())
        flash_[flashPointer_++] &= static_cast<uint16_t>(value);
      break;
    case setting::kRestart:
      if (!fromProgram && model_.programMemory) Restart();
      break;
    case setting::kWriteMemoryByte:
      memory_[b[2]] = b[3];
      break;
    case setting::kFrontBack:
      if (b[2] >= 1 && b[2] <= 3) frontBack_ = b[2];
      break;
    case setting::kPanelStatus:
      panelStatus_ = value;
      break;
    case setting::kAckRequest32:
      latched_ &= ~sb::kPanelRequest32;
      break;
    case setting::kAckRequest33:
      latched_ &= ~sb::kPanelRequest33;
      break;
    case setting::kAckStop34:
      latched_ &= ~sb::kStopRequest34;
      break;
    case setting::kSetStateBits:
      latched_ |= static_cast<uint32_t>(value);
      break;
    case setting::kClearStateBits: {
      const uint64_t mask = static_cast<uint32_t>(value);
      latched_ &= ~mask;
      if (mask & sb::kByloBazowanie) homedAxes_ = 0;
      if (mask & sb::kDriverError) driverAxes_ = driverCode_ = 0;
      break;
    }
    case setting::kHomingDone:
      latched_ |= sb::kByloBazowanie;
      break;
    case 'A':
      acceleration_ = value;
      break;
    case 'U':
      latched_ &= ~sb::kProgrammableEvent;
      break;
    case 'E':
    case 'e':
      // End of program.
      if (fromProgram) {
        ComeToRest();
        Record();
        executing_ = held_ = paused_ = pauseAtEnd_ = false;
        interrupted_.reset();
      }
      break;
    default:
      ++unknown_;
      break;
  }
}

void VirtualCutter::Go() {
  if (safetyOpen_) {
    ++refused_;
    return;
  }
  if (executing_) {
    // "G" continues a program that is held or paused.
    if (held_ || paused_) Resume();
    return;
  }
  executing_ = true;
  held_ = paused_ = pauseAtEnd_ = false;
  interrupted_.reset();
  rampStep_ = 0;  // a new program starts from rest
  ++programsStarted_;
  Record();
}

void VirtualCutter::Resume() {
  held_ = paused_ = pauseAtEnd_ = false;
  latched_ &= ~sb::kAsksToContinue;
}

void VirtualCutter::PauseRequest() {
  if (!executing_) return;
  if (current_ && current_->fromProgram && current_->kind == Activity::Kind::Move) {
    pauseAtEnd_ = true;  // at the end of the move in progress, a point of the path
    return;
  }
  if (current_ && current_->fromProgram) current_.reset();  // a pause of the program is cut short
  paused_ = true;
}

void VirtualCutter::Clear() {
  if (current_ && current_->fromProgram) StopMotion(false);
  program_.clear();
  programBytes_ = 0;
  executing_ = held_ = paused_ = pauseAtEnd_ = false;
  interrupted_.reset();
}

void VirtualCutter::SetHeating(bool on) {
  if (on && safetyOpen_) {
    ++refused_;
    return;
  }
  if (on == heating_) return;
  if (heating_) heatingUs_ += nowUs_ - heatingSinceUs_;
  heating_ = on;
  heatingSinceUs_ = nowUs_;
  Record();
}

void VirtualCutter::Restart() {
  // Off the bus for a while, then up again as after power-on; positions,
  // the parameter memory and the stored controller program survive.
  StopMotion(false);
  SetHeating(false);
  Clear();
  motionQueue_.clear();
  latched_ = 0;
  homedAxes_ = 0;
  speedSet_ = 0;
  periods_ = model_.periods;
  flashMode_ = false;
  flashReadFailing_ = false;
  // The firmware that starts is the stored program's (when it holds one).
  const uint16_t stored = flash_[0];
  const FirmwareVersion now{static_cast<uint16_t>(stored & 0xFF), static_cast<uint16_t>(stored >> 8), 0};
  if (stored != 0xFFFF && (now.major != model_.firmware.major || now.minor != model_.firmware.minor))
    model_.firmware = now;
  partialSize_ = 0;
  open_ = false;
  restartUntilUs_ = nowUs_ + settings_.restartTime.count() * 1000;
  changePending_ = true;
}

}  // namespace tresmont
