#pragma once
// Journals stamp their entries with the local date and time. It comes from a
// WallClock so that tests and the virtual cutter can run on a calendar of
// their own: VirtualWallClock counts from a chosen moment on a program Clock.
#include <chrono>
#include <string>

#include "app/Clock.h"

namespace tresmont {

using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual LocalTime Now() const = 0;
};

// The system's local time.
class SystemWallClock final : public WallClock {
 public:
  LocalTime Now() const override;
};

// at, plus the time the clock has moved since construction.
class VirtualWallClock final : public WallClock {
 public:
  VirtualWallClock(const Clock& clock, LocalTime at) : clock_(clock), at_(at), since_(clock.Now()) {}
  LocalTime Now() const override { return at_ + (clock_.Now() - since_); }

 private:
  const Clock& clock_;
  LocalTime at_;
  Clock::Ms since_;
};

LocalTime MakeLocalTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0);

// "yyyy-mm-dd hh:nn:ss.zzz": the session log's stamp.
std::string FormatStampMs(LocalTime t);
// "yyyy-mm-dd hh:nn:ss": event times and job times.
std::string FormatDateTime(LocalTime t);
// The date and time joined by sep: "yyyy_mm_dd_hh_nn_ss" with '_'.
std::string FormatCompact(LocalTime t, char sep);
// "hh:nn:ss"; the hours wrap at 24 like a clock face.
std::string FormatDuration(Clock::Ms d);

}  // namespace tresmont
