/*
 * Converts the system's clock to LocalTime, a local calendar time in milliseconds, and formats
 * such times for the journals. Split breaks a LocalTime into calendar and clock fields, which the
 * stamp formats print with fixed widths.
 */
#include "logs/LocalTime.h"

#include <cstdio>
#include <ctime>

namespace tresmont {

namespace chr = std::chrono;

namespace {
struct Parts {
  int year;
  unsigned month, day;
  long hour, minute, second, ms;
};
Parts Split(LocalTime t) {
  // floor rather than a cast, so the rest t - day lies within the day even before 1970.
  const auto day = chr::floor<chr::days>(t);
  const chr::year_month_day ymd{day};
  const chr::hh_mm_ss hms{t - day};
  return {int(ymd.year()),
          unsigned(ymd.month()),
          unsigned(ymd.day()),
          long(hms.hours().count()),
          long(hms.minutes().count()),
          long(hms.seconds().count()),
          long(hms.subseconds().count())};
}
}  // namespace

LocalTime SystemWallClock::Now() const {
  const auto now = chr::system_clock::now();
  const std::time_t secs = chr::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  // Milliseconds within the second; before the epoch the remainder is negative and is moved into 0
  // to 999.
  const auto ms = chr::duration_cast<chr::milliseconds>(now.time_since_epoch()) % 1000;
  return MakeLocalTime(local.tm_year + 1900, unsigned(local.tm_mon + 1), unsigned(local.tm_mday),
                       local.tm_hour, local.tm_min, local.tm_sec) +
         (ms.count() < 0 ? ms + chr::seconds(1) : ms);
}

LocalTime MakeLocalTime(int year, unsigned month, unsigned day, int hour, int minute, int second) {
  const chr::local_days d{chr::year{year} / chr::month{month} / chr::day{day}};
  // Fields are added as durations, so an hour of 24 rolls into the next day.
  return LocalTime{d.time_since_epoch()} + chr::hours(hour) + chr::minutes(minute) + chr::seconds(second);
}

std::string FormatStampMs(LocalTime t) {
  const Parts p = Split(t);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02ld:%02ld:%02ld.%03ld", p.year, p.month, p.day, p.hour,
                p.minute, p.second, p.ms);
  return buf;
}

std::string FormatDateTime(LocalTime t) {
  const Parts p = Split(t);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02ld:%02ld:%02ld", p.year, p.month, p.day, p.hour, p.minute,
                p.second);
  return buf;
}

// With '_' this gives "2024_05_03_14_07_09", which TLogManager cuts to its day or month.
std::string FormatCompact(LocalTime t, char sep) {
  const Parts p = Split(t);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d%c%02u%c%02u%c%02ld%c%02ld%c%02ld", p.year, sep, p.month, sep, p.day,
                sep, p.hour, sep, p.minute, sep, p.second);
  return buf;
}

std::string FormatDuration(Clock::Ms d) {
  // Negative durations print as zero; 90061000 ms is 25 h 1 min 1 s and prints "01:01:01".
  const long long secs = d.count() < 0 ? 0 : d.count() / 1000;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (secs / 3600) % 24, (secs / 60) % 60, secs % 60);
  return buf;
}

}  // namespace tresmont
