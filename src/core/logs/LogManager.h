#pragma once
// TLogManager names the event journals (one per month by default:
// "Log_2024_05.txt" and "Log_2024_05.xml" side by side in the Logs folder),
// lists them and deletes those older than the retention. The name is asked
// for at every event, so entries after midnight at a month's end go to the
// next month's files.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "logs/LocalTime.h"

namespace tresmont {

enum class TDataStorageInterval { Day, Month, NoLimits };

class TLogManager {
 public:
  // Creates the folder with its parents; see CreateError().
  TLogManager(const WallClock& clock, std::filesystem::path logsDir, std::string filePrefix = "Log_");

  std::error_code CreateError() const { return createError_; }
  const std::filesystem::path& LogsDir() const { return FLogsDir; }

  std::string FileNamePrefix;
  std::string FileExtention = ".txt";
  TDataStorageInterval DataStorageInterval = TDataStorageInterval::Month;

  // Folder + the name for the current date and extension.
  std::filesystem::path LogFileName() const;
  std::string FileNameFor(LocalTime t) const;
  // The journals of the current extension in the folder, without folder,
  // sorted by name (so by date; the newest last).
  std::vector<std::string> LogFileList() const;
  // Deletes the journals of the current extension whose date lies more than
  // retentionDays whole days back. A name whose numbers are no valid date
  // counts as ancient and goes; one whose date characters are not digits
  // is left alone. Answers the names deleted.
  std::vector<std::string> DeleteOldFiles(int retentionDays) const;

 private:
  bool Matches(const std::string& name) const;

  const WallClock& clock_;
  std::filesystem::path FLogsDir;
  std::error_code createError_;
};

}  // namespace tresmont
