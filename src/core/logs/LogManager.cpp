/*
 * Derives journal names from the wall clock and the interval, prefix and extension set on the
 * manager, and finds and deletes the matching files. LogFileName and FileNameFor build names from
 * FormatCompact's stamp; LogFileList keeps the sorted folder entries that Matches accepts;
 * DeleteOldFiles reads the date back out of those names. All three read FileExtention, so callers
 * set it before each use.
 */
#include "logs/LogManager.h"

#include "logs/JournalFile.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace tresmont {

namespace fs = std::filesystem;
namespace chr = std::chrono;

namespace {
// The date pattern after the prefix: "????_??_??", "????_??" or nothing.
std::string_view DatePattern(TDataStorageInterval interval) {
  switch (interval) {
    case TDataStorageInterval::Day:
      // '?' stands for any character; the underscores must match.
      return "????_??_??";
    case TDataStorageInterval::Month:
      return "????_??";
    case TDataStorageInterval::NoLimits:
      break;
  }
  return "";
}

bool AllDigits(std::string_view s) {
  // An empty string is not digits, so a missing field fails.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  // Used for extensions, so "Log_2024_05.TXT" matches ".txt".
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}
}  // namespace

TLogManager::TLogManager(const WallClock& clock, fs::path logsDir, std::string filePrefix)
    : FileNamePrefix(std::move(filePrefix)), clock_(clock), FLogsDir(std::move(logsDir)) {
  // The error is kept, not thrown; CreateError answers it.
  fs::create_directories(FLogsDir, createError_);
}

std::string TLogManager::FileNameFor(LocalTime t) const {
  const std::string stamp = FormatCompact(t, '_');  // yyyy_mm_dd_hh_nn_ss
  switch (DataStorageInterval) {
    case TDataStorageInterval::Day:
      // With prefix "Log_", ".txt" and 2024-05-03, Day gives "Log_2024_05_03.txt" and Month
      // "Log_2024_05.txt".
      return FileNamePrefix + stamp.substr(0, 10) + FileExtention;
    case TDataStorageInterval::Month:
      return FileNamePrefix + stamp.substr(0, 7) + FileExtention;
    case TDataStorageInterval::NoLimits:
      break;
  }
  // NoLimits: a single file, prefix plus extension.
  return FileNamePrefix + FileExtention;
}

fs::path TLogManager::LogFileName() const {
  return FLogsDir / FileNameFor(clock_.Now());
}

bool TLogManager::Matches(const std::string& name) const {
  const std::string_view pattern = DatePattern(DataStorageInterval);
  // Length first, so the substrings below stay inside name; the prefix must match exactly, the
  // extension in any case.
  if (name.size() != FileNamePrefix.size() + pattern.size() + FileExtention.size()) return false;
  if (name.compare(0, FileNamePrefix.size(), FileNamePrefix) != 0) return false;
  if (!EqualNoCase(std::string_view(name).substr(name.size() - FileExtention.size()), FileExtention))
    return false;
  const std::string_view date = std::string_view(name).substr(FileNamePrefix.size(), pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != date[i]) return false;
  return true;
}

std::vector<std::string> TLogManager::LogFileList() const {
  std::vector<std::string> names = SortedFileNames(FLogsDir);
  std::erase_if(names, [this](const std::string& name) { return !Matches(name); });
  return names;
}

std::vector<std::string> TLogManager::DeleteOldFiles(int retentionDays) const {
  std::vector<std::string> deleted;
  const LocalTime now = clock_.Now();
  for (const auto& name : LogFileList()) {
    const std::string_view date = std::string_view(name).substr(FileNamePrefix.size());
    // NoLimits files are dated now, 0 days old, so they are kept for any retentionDays of zero or
    // more.
    LocalTime dated = now;
    if (DataStorageInterval != TDataStorageInterval::NoLimits) {
      // Positions follow the '_'-separated pattern: year at 0, month at 5, day at 8; a month file
      // is dated its first day.
      const std::string_view y = date.substr(0, 4), m = date.substr(5, 2);
      const std::string_view d = DataStorageInterval == TDataStorageInterval::Day ? date.substr(8, 2) : "01";
      if (!AllDigits(y) || !AllDigits(m) || !AllDigits(d)) continue;
      const chr::year_month_day ymd{chr::year{std::stoi(std::string(y))},
                                    chr::month{unsigned(std::stoi(std::string(m)))},
                                    chr::day{unsigned(std::stoi(std::string(d)))}};
      // A date that does not exist counts as the oldest date there is.
      dated = ymd.ok() ? LocalTime{chr::local_days{ymd}.time_since_epoch()} : MakeLocalTime(1899, 12, 30);
    }
    // Whole days, truncated: with retention 92, on 2024-08-05 the file "Log_2024_05.txt", dated
    // 2024-05-01, is 96 days old and goes.
    const auto days = chr::duration_cast<chr::days>(now - dated).count();
    if (days <= retentionDays) continue;
    std::error_code ec;
    // A file that cannot be removed is skipped without a message and left out of the answer.
    if (fs::remove(FLogsDir / name, ec)) deleted.push_back(name);
  }
  return deleted;
}

}  // namespace tresmont
