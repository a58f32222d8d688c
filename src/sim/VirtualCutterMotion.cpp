// The virtual cutter's machine time: motions, pauses and homing run one
// after another; the program memory feeds them after "G". Every motion is a
// straight line from its start to its end, so the machine is computed only
// at the ends of motions and interpolated in between. Program moves of the
// K family follow the acceleration ramp within their end-of-move limits;
// other motions run at constant speed.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controller/PlotState.h"
#include "geometry/Units.h"
#include "program/SpeedPlanner.h"
#include "sim/CommandBytes.h"
#include "sim/VirtualCutter.h"

namespace tresmont {

namespace {

// The end-of-move limit as the firmware unpacks it from byte 14 and the
// high bits of the turntable field and of the flags.
int32_t MoveLimit(const uint8_t* b, const FirmwareVersion& fw) {
  if (fw.major < 6) return b[14] == 0xFF ? 0xFFFF : b[14] << 4;
  const int32_t low12 = b[14] | ((b[13] >> 4) << 8);
  if (fw.major == 6) return low12 == 0xFFF ? 0xFFFF : low12;
  return low12 | ((b[1] >> 4) << 12);
}

}  // namespace

bool VirtualCutter::MotionAllowed() const {
  return !safetyOpen_ && !inverterFault_ && driverAxes_ == 0;
}

int64_t VirtualCutter::DurationUs(int64_t n, int32_t period) const {
  const double seconds = static_cast<double>(n) * std::max(period, 1) * model_.PeriodUnitSeconds();
  return static_cast<int64_t>(std::llround(seconds * 1e6));
}

RampParams VirtualCutter::Ramping() const {
  const bool stride = model_.firmware.AtLeast(7, 34);
  return RampParams{acceleration_, model_.stepMultiplier, stride ? KrokTablicyFor(model_.code) : 1};
}

double VirtualCutter::DoneAt(const Activity& a, int64_t us) const {
  if (a.ramp) return a.ramp->DoneAt(us - a.startUs);
  if (a.endUs <= a.startUs) return 1.0;
  return std::clamp(static_cast<double>(us - a.startUs) / static_cast<double>(a.endUs - a.startUs), 0.0, 1.0);
}

int32_t VirtualCutter::ExecutingPeriod() const {
  if (!current_ || current_->kind == Activity::Kind::Pause) return 0;
  return current_->ramp ? current_->ramp->PeriodAt(nowUs_ - current_->startUs) : current_->period;
}

void VirtualCutter::ComeToRest() {
  // A program move still running fast at this point stops dead.
  if (rampStep_ > 0 && rampAtUs_ == nowUs_) ++limitFaults_;
  rampStep_ = 0;
}

CutterPosition VirtualCutter::PositionAt(int64_t us) const {
  if (!current_ || current_->endUs <= current_->startUs) return current_ ? current_->to : pos_;
  const Activity& a = *current_;
  const double f = DoneAt(a, us);
  CutterPosition p = a.from;
  for (int i = 0; i < kCutterAxes; ++i)
    p[i] += static_cast<int64_t>(static_cast<double>(a.to[i] - a.from[i]) * f);
  return p;
}

void VirtualCutter::Run(int64_t targetUs) {
  for (;;) {
    if (current_) {
      if (current_->endUs > targetUs) break;
      Finish();
      continue;
    }
    if (!StartNext()) break;
  }
  nowUs_ = std::max(nowUs_, targetUs);
}

bool VirtualCutter::StartNext() {
  if (!MotionAllowed()) return false;
  while (!motionQueue_.empty()) {
    const Command c = motionQueue_.front();
    motionQueue_.pop_front();
    if (Begin(c, false)) return true;
  }
  while (executing_ && !held_ && !paused_) {
    if (interrupted_) {
      // The rest of a move cut short by a stop, from wherever the machine
      // stands now to the move's end, at the speed in force now.
      Activity a = *interrupted_;
      interrupted_.reset();
      a.from = pos_;
      a.period = periods_[speedSet_];
      if (BeginActivity(a)) return true;
      continue;
    }
    if (program_.empty()) return false;  // starved: wait for the sender
    const Command c = program_.front();
    program_.pop_front();
    programBytes_ -= c.size;
    const uint8_t letter = c.Letter();
    if (letter == 'A' || letter == 'B' || letter == 'P') {
      if (letter != 'A') ComeToRest();
      if (Begin(c, true)) return true;
    } else {
      Apply(c, true);
    }
  }
  return false;
}

bool VirtualCutter::Begin(const Command& c, bool fromProgram) {
  const uint8_t* b = c.b.data();
  Activity a;
  a.fromProgram = fromProgram;
  a.from = a.to = pos_;
  a.period = periods_[speedSet_];
  switch (c.Letter()) {
    case 'A':
      if (b[1] == 0xFF) {
        // Composite: one record per moving axis, N in the end record.
        for (std::size_t at = 6; at + 6 <= c.size; at += 6) {
          const int64_t d = I32(b + at + 2);
          switch (b[at + 1]) {
            case 0:
              a.to[kCutXFront] += d;
              break;
            case 4:
              a.to[kCutXBack] += d;
              break;
            case 1:
              a.to[kCutYFront] += d;
              break;
            case 5:
              a.to[kCutYBack] += d;
              break;
            case 7:
              a.to[kCutTurntable] += d;
              break;
            case 6:
              a.to[kCutW] += d;
              break;
            case 0xFE:
              a.n = I32(b + at + 2);
              break;
            default:
              break;  // no such axis on this machine
          }
        }
      } else {
        // Linear: both towers' X together, the Y towers chosen by "S" 0x0E
        // on the independent-Y machine, the turntable.
        const uint8_t flags = b[1];
        const auto signedOf = [](uint32_t magnitude, bool negative) {
          return negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
        };
        a.n = U24(b + 2);
        const int64_t dx = signedOf(U24(b + 5), flags & 1);
        const int64_t dy = signedOf(U24(b + 8), flags & 2);
        const int64_t dr = signedOf(U24(b + 11) & 0xFFFFF, flags & 4);
        a.to[kCutXFront] += dx;
        a.to[kCutXBack] += dx;
        const bool front = !model_.independentY || (frontBack_ & 1);
        const bool back = !model_.independentY || (frontBack_ & 2);
        if (front) a.to[kCutYFront] += dy;
        if (back) a.to[kCutYBack] += dy;
        a.to[kCutTurntable] += dr;
        if (model_.kFamily && fromProgram) {
          a.ramped = true;
          a.limit = MoveLimit(b, model_.firmware);
          // The ramp is spread over the X-Y length, as the planner counts
          // it; a turn of the table alone over its interpolation steps.
          a.rampLength = Round64(std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
          if (a.rampLength == 0) a.rampLength = Round64(static_cast<double>(a.n) / model_.stepMultiplier);
        }
      }
      if (a.n <= 0) return false;
      a.endUs = nowUs_ + DurationUs(a.n, a.period);
      break;
    case 'B': {
      // Homing: the axes of the mask run to their switches (0) at the
      // rapid speed and search them.
      a.kind = Activity::Kind::Homing;
      a.homingMask = b[1];
      a.period = periods_[0];
      const bool yBackOwn = model_.independentY;
      if (b[1] & 0x01) a.to[kCutXFront] = a.to[kCutXBack] = 0;
      if (b[1] & 0x02) {
        a.to[kCutYFront] = 0;
        if (!yBackOwn) a.to[kCutYBack] = 0;
      }
      if ((b[1] & 0x20) && yBackOwn) a.to[kCutYBack] = 0;
      if (b[1] & 0x80) a.to[kCutTurntable] = 0;
      int64_t longest = 0;
      for (int i = 0; i < kCutterAxes; ++i)
        longest = std::max<int64_t>(longest, std::llabs(a.to[i] - a.from[i]));
      a.n = longest * model_.stepMultiplier;
      a.endUs = nowUs_ + DurationUs(a.n, a.period) + settings_.homingSearch.count() * 1000;
      break;
    }
    case 'P':
      a.kind = Activity::Kind::Pause;
      if (b[1] == 0) return false;
      a.endUs = nowUs_ + int64_t{b[1]} * 1000;
      break;
    default:
      return false;
  }
  return BeginActivity(a);
}

bool VirtualCutter::BeginActivity(Activity a) {
  if (a.kind == Activity::Kind::Move && a.n <= 0) return false;
  a.startUs = nowUs_;
  if (a.ramped) {
    const int32_t from = rampAtUs_ == nowUs_ ? rampStep_ : 0;
    a.ramp.emplace(a.n, a.rampLength, from, a.limit, a.period, Ramping(), model_.PeriodUnitSeconds() * 1e6);
    if (a.ramp->TooFast()) ++limitFaults_;
    a.endUs = nowUs_ + a.ramp->DurationUs();
  } else if (a.kind == Activity::Kind::Move) {
    a.endUs = nowUs_ + DurationUs(a.n, a.period);
  }
  current_ = a;
  Record();
  return true;
}

void VirtualCutter::Finish() {
  const Activity a = *current_;
  current_.reset();
  nowUs_ = std::max(nowUs_, a.endUs);
  pos_ = a.to;
  rampStep_ = a.ramp ? a.ramp->EndStep() : 0;
  rampAtUs_ = nowUs_;
  if (a.kind == Activity::Kind::Homing) {
    homedAxes_ |= a.homingMask;
    UpdateHomed();
  }
  if (a.fromProgram && pauseAtEnd_) {
    pauseAtEnd_ = false;
    paused_ = true;
  }
  Record();
}

void VirtualCutter::UpdateHomed() {
  if (model_.HomingDeclared()) return;  // the program says so with "S" 0x15
  const uint8_t needed = model_.independentY ? 0x23 : 0x03;
  if ((homedAxes_ & needed) == needed) latched_ |= sb::kByloBazowanie;
}

void VirtualCutter::StopMotion(bool holdProgram) {
  motionQueue_.clear();
  if (current_) {
    const Activity a = *current_;
    pos_ = PositionAt(nowUs_);
    current_.reset();
    if (a.fromProgram && a.kind == Activity::Kind::Move && pos_ != a.to) {
      Activity rest = a;
      const double left = 1.0 - DoneAt(a, nowUs_);
      rest.n = std::max<int64_t>(1, std::llround(static_cast<double>(a.n) * left));
      rest.rampLength = std::llround(static_cast<double>(a.rampLength) * left);
      rest.ramp.reset();
      interrupted_ = rest;
    }
    rampStep_ = 0;  // stopped where it is
    Record();
  }
  if (executing_ && holdProgram) {
    held_ = true;
    if (pauseAtEnd_) {
      pauseAtEnd_ = false;
      paused_ = true;
    }
  }
}

// ---- observation ----

uint64_t VirtualCutter::State() {
  Update();
  uint64_t s = latched_;
  if (current_ && current_->kind != Activity::Kind::Pause) s |= sb::kRun;
  if (current_ && current_->kind == Activity::Kind::Homing) s |= sb::kBazowanie;
  if (executing_) s |= sb::kWork;
  if (heating_) s |= sb::kPower;
  if (paused_) s |= sb::kPausedAtPoint;
  if (paused_ && heating_) s |= sb::kPausedWithHeat;
  if (settings_.programMemoryBytes - programBytes_ < settings_.memoryReserve) s |= sb::kMemoryFull;
  if (wireBroken_) s |= sb::kWireBreak;
  if (stopMotionOnly_) s |= sb::kStopHaltsMotionOnly;
  if (driverAxes_ != 0) s |= sb::kDriverError;
  if (!model_.State64()) s &= 0xFFFFFFFFull;
  return s;
}

int32_t VirtualCutter::DriveStatus() {
  Update();
  int32_t s = 0;
  if (!safetyOpen_ && !inverterFault_) s |= drive::kFalownikGotowy;
  if (inverterFault_) s |= drive::kInverterFault;
  if (!model_.wireDrive) {
    // Nothing to spin up: the drive counts as at speed.
    if (!driveStalled_) s |= drive::kObrotyOsiagniete;
  } else if (heating_) {
    s |= drive::kRunning0 | drive::kRunning5;
    if (!driveStalled_ && nowUs_ - heatingSinceUs_ >= model_.driveSpinUp.count() * 1000)
      s |= drive::kObrotyOsiagniete;
  } else {
    s |= drive::kObrotyWylaczone;
  }
  return s;
}

CutterPosition VirtualCutter::Steps() {
  Update();
  return PositionAt(nowUs_);
}

double VirtualCutter::MachineTimeMs() {
  Update();
  return static_cast<double>(nowUs_) / 1000.0;
}

WireSample VirtualCutter::SampleOf(const CutterPosition& p) const {
  WireSample s;
  s.timeMs = static_cast<double>(nowUs_) / 1000.0;
  s.xFront = static_cast<double>(p[kCutXFront]) / (100.0 * model_.scaleX);
  s.yFront = static_cast<double>(p[kCutYFront]) / (100.0 * model_.scaleY);
  s.xBack = static_cast<double>(p[kCutXBack]) / (100.0 * model_.scaleX);
  s.yBack = static_cast<double>(p[kCutYBack]) / (100.0 * model_.scaleY);
  s.turntable = static_cast<double>(p[kCutTurntable]) * 360.0 / std::max(model_.stepsPerRevS, 1);
  s.spindle = static_cast<double>(p[kCutW]) * 360.0 / std::max(model_.stepsPerRevW, 1);
  s.heating = heating_;
  return s;
}

WireSample VirtualCutter::Wire() {
  Update();
  return SampleOf(PositionAt(nowUs_));
}

void VirtualCutter::Record() {
  if (executing_ || settings_.traceAllMotion) trace_.Add(SampleOf(PositionAt(nowUs_)));
}

}  // namespace tresmont
