#pragma once
// The program's journals in one place: the event journals and their manager,
// the job record and the session log, and the calls that report into them
// (the program's start and end, a cut's start, stop, continue and end, the
// job time). The main window and "tresmont-cli cut" both use it, so a cut
// leaves the same journal whichever way it was run.
//
// Writing a journal never stops the program: an entry that cannot be
// written is lost, and the first such failure is told once through
// OnFailure with the file that failed.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/JobLog.h"
#include "controller/Controller.h"
#include "logs/EventLogger.h"
#include "logs/JobLogger.h"
#include "logs/LocalTime.h"
#include "logs/LogManager.h"
#include "logs/SessionLogger.h"

namespace tresmont {

struct JournalOptions {
  std::filesystem::path dataDir;  // "Logs" and "Jobs" live here
  // Journals older than this many days are deleted by log_init; none without.
  std::optional<int> retentionDays = 92;
  bool saveLogToXml = false;  // SaveLogToXML
  bool jobLogging = false;    // JobLogging
};

// The program's version as four dotted numbers ("3.8.0" -> "3.8.0.0").
std::string FourPartVersion(std::string_view version);

class Journals final : public JobLog {
 public:
  // Without texts the event texts are the built-in English ones and the
  // data labels their keys.
  Journals(const Clock& clock, const WallClock& wall, JournalOptions options, TextLookup texts = {});

  // The one message for the first entry that could not be written.
  std::function<void(const std::string& message)> OnFailure;

  // Manager (old journals deleted), event logger and job record.
  void log_init();
  // The application start event: version, executable and configuration files.
  void log_start_app(const std::string& version, const std::string& exePath);
  void log_end_app();
  // Starts "Session.log" in logsDir (created when missing) and writes the
  // environment block.
  void StartSessionLog(const std::filesystem::path& logsDir, const SessionEnvironment& env);
  void LogHoming();

  // JobLog
  void log_cut_start(const CutStartRecord& record) override;
  void log_cut_stop(Clock::Ms cutTime) override;
  void log_cut_continue() override;
  void log_cut_end(Clock::Ms cutTime) override;
  void JobTimeTick(Clock::Ms cutTime) override;

  // Reports one event: each data line is the text of its key (section
  // "JobLogger") followed by the value.
  struct DataLine {
    const char* key;
    std::string value;
  };
  void Report(TEventType type, const std::vector<DataLine>& data = {});

  TLogManager* manager() { return manager_.get(); }
  TEventLogger* events() { return events_.get(); }
  const TCutJob* job() const { return job_.get(); }
  const TJobLogger* jobLogger() const { return jobLogger_.get(); }
  TSessionLogger* session() { return session_.get(); }
  std::filesystem::path LogsFolder() const { return options_.dataDir / "Logs"; }
  std::filesystem::path JobsFolder() const { return options_.dataDir / "Jobs"; }
  bool FailureReported() const { return failureReported_; }

 private:
  std::string Label(const char* key) const;
  void Failed(const std::filesystem::path& where, std::error_code ec);
  void StoreJob();

  const Clock& clock_;
  const WallClock& wall_;
  JournalOptions options_;
  TextLookup texts_;
  std::unique_ptr<TLogManager> manager_;
  std::unique_ptr<TEventLogger> events_;
  std::unique_ptr<TCutJob> job_;
  std::unique_ptr<TJobLogger> jobLogger_;
  std::unique_ptr<TSessionLogger> session_;
  int jobTicks_ = 0;
  bool failureReported_ = false;
};

}  // namespace tresmont
