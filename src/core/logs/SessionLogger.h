#pragma once
// TSessionLogger: "Session.log", a plain-text description of this run's
// environment for support staff. Each start keeps the previous run's file
// as "Session.bak". Every line is appended and flushed on its own, so the
// file is complete after each line, even after a crash.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "logs/LocalTime.h"

namespace tresmont {

// What the header block of a run names.
struct SessionEnvironment {
  std::string appVersion;  // four dotted numbers
  std::string exePath;
  std::string commandLine;  // program path included
  std::string computerName;
  std::string culture;  // such as pl-PL
  std::string timeZone;
  std::string userName;
  std::string configFile;  // the installation settings file
};

// This machine's answers: host name, locale, time zone and user.
SessionEnvironment ReadSessionEnvironment(const std::string& appVersion, const std::string& exePath,
                                          const std::string& commandLine, const std::string& configFile);

class TSessionLogger {
 public:
  static constexpr const char* kHeader =
      "---date--- ----time---- ------------------------------message---------------------------------------";

  TSessionLogger(const WallClock& clock, std::filesystem::path logDir = {});

  // Rotates the files, then writes the header line. The error, if any, is
  // the first write's.
  std::error_code Start();
  void Stop() { FStarted = false; }
  bool Started() const { return FStarted; }

  std::error_code LogLn(std::string_view data);
  std::error_code LogRawLn(std::string_view data);
  std::error_code LogDiv();
  std::error_code CheckFile(const std::filesystem::path& name);
  std::error_code CheckDir(const std::filesystem::path& name);
  std::error_code LogAssert(bool cond, std::string_view mess);
  // The environment lines in start-up order, then a divider.
  std::error_code LogEnvironment(const SessionEnvironment& env);

  const std::filesystem::path& LogFileName() const { return FLogFileName; }
  const std::filesystem::path& OldLogFileName() const { return FOldLogFileName; }

  bool FBackupOldSessionLog = true;
  bool FAppendMode = false;
  int32_t FLogLevel = 0;
  int32_t FDivLen = 100;

 private:
  const WallClock& clock_;
  bool FStarted = false;
  std::filesystem::path FLogDir;
  std::filesystem::path FLogFileName;
  std::filesystem::path FOldLogFileName;
};

}  // namespace tresmont
