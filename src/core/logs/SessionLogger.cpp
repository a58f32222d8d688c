/*
 * Gathers facts about the running program and writes the session log. ReadSessionEnvironment
 * collects host, culture, time zone and user from the environment; TSessionLogger::Start replaces
 * or backs up an old Session.log and writes the header, after which every line goes through
 * LogRawLn as one appended entry ending in "\r\n". Lines written before Start are dropped without
 * an error.
 */
#include "logs/SessionLogger.h"

#include <pwd.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <initializer_list>

#include "logs/JournalFile.h"

namespace tresmont {

namespace fs = std::filesystem;

namespace {
std::string Env(const char* name) {
  // Unset variables read as empty.
  const char* v = std::getenv(name);
  return v ? v : "";
}

// "pl_PL.UTF-8" -> "pl-PL"; "C" and "POSIX" stay as they are.
std::string CultureName() {
  std::string name;
  // The first non-empty of the three wins.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    name = Env(var);
    if (!name.empty()) break;
  }
  if (name.empty()) return "C";
  // Cut at the codeset or modifier: "de_DE@euro" -> "de-DE".
  name = name.substr(0, name.find_first_of(".@"));
  for (char& c : name)
    if (c == '_') c = '-';
  return name;
}

std::string TimeZoneName() {
  std::string tz = Env("TZ");
  // A leading ':' is dropped: ":UTC" -> "UTC".
  if (!tz.empty()) return tz[0] == ':' ? tz.substr(1) : tz;
  std::ifstream in("/etc/timezone");
  if (std::getline(in, tz) && !tz.empty()) return tz;
  std::error_code ec;
  const auto link = fs::read_symlink("/etc/localtime", ec);
  if (!ec) {
    const std::string s = link.string();
    const auto at = s.find("zoneinfo/");
    // The zone is the link target after "zoneinfo/".
    if (at != std::string::npos) return s.substr(at + 9);
  }
  // Last resort: the standard-time abbreviation the C library knows.
  tzset();
  return tzname[0];
}
}  // namespace

SessionEnvironment ReadSessionEnvironment(const std::string& appVersion, const std::string& exePath,
                                          const std::string& commandLine, const std::string& configFile) {
  SessionEnvironment env;
  env.appVersion = appVersion;
  env.exePath = exePath;
  env.commandLine = commandLine;
  char host[256] = {};
  // One byte short of the zeroed buffer, so the name stays terminated even when cut off; on
  // failure computerName stays empty.
  if (::gethostname(host, sizeof host - 1) == 0) env.computerName = host;
  env.culture = CultureName();
  env.timeZone = TimeZoneName();
  env.userName = Env("USER");
  // USER first, then LOGNAME, then the password entry of the effective user.
  if (env.userName.empty()) env.userName = Env("LOGNAME");
  if (env.userName.empty())
    if (const passwd* pw = ::getpwuid(::geteuid())) env.userName = pw->pw_name;
  env.configFile = configFile;
  return env;
}

TSessionLogger::TSessionLogger(const WallClock& clock, fs::path logDir)
    : clock_(clock),
      FLogDir(std::move(logDir)),
      FLogFileName(FLogDir / "Session.log"),
      FOldLogFileName(FLogDir / "Session.bak") {}

std::error_code TSessionLogger::Start() {
  std::error_code ec;
  // In append mode, or with no old log, the file is kept and added to.
  if (!FAppendMode && fs::exists(FLogFileName, ec)) {
    if (FBackupOldSessionLog) {
      fs::remove(FOldLogFileName, ec);
      // A rename that fails leaves this run appending to the old file.
      fs::rename(FLogFileName, FOldLogFileName, ec);
    } else {
      fs::remove(FLogFileName, ec);
    }
  }
  // Set even when the old log could not be moved or removed, so logging goes on.
  FStarted = true;
  return LogRawLn(kHeader);
}

std::error_code TSessionLogger::LogRawLn(std::string_view data) {
  // Before Start nothing is written and no error is given.
  if (!FStarted) return {};
  std::string line(data);
  line += "\r\n";
  return AppendJournalEntry(FLogFileName, line);
}

std::error_code TSessionLogger::LogLn(std::string_view data) {
  std::string line = FormatStampMs(clock_.Now());
  line += ' ';
  line += data;
  return LogRawLn(line);
}

std::error_code TSessionLogger::LogDiv() {
  // A negative FDivLen writes an empty line.
  return LogRawLn(std::string(size_t(std::max(0, FDivLen)), '-'));
}

std::error_code TSessionLogger::CheckFile(const fs::path& name) {
  std::error_code ec;
  return LogLn((fs::is_regular_file(name, ec) ? "File exists: " : "File does not exist: ") + name.string());
}

std::error_code TSessionLogger::CheckDir(const fs::path& name) {
  std::error_code ec;
  return LogLn((fs::is_directory(name, ec) ? "Directory exists: " : "Directory does not exist: ") +
               name.string());
}

std::error_code TSessionLogger::LogAssert(bool cond, std::string_view mess) {
  return LogLn((cond ? "Assertion confirmed: " : "Assertion failed: ") + std::string(mess));
}

std::error_code TSessionLogger::LogEnvironment(const SessionEnvironment& env) {
  const std::pair<const char*, const std::string*> lines[] = {
      {"Application version: ", &env.appVersion},
      {"Application file name: ", &env.exePath},
      {"Command line parameters: ", &env.commandLine},
      {"Machine name: ", &env.computerName},
      {"Culture: ", &env.culture},
      {"Time zone: ", &env.timeZone},
      {"User name: ", &env.userName},
      {"Configuration file: ", &env.configFile},
  };
  std::error_code first;
  for (const auto& [prefix, value] : lines) {
    const auto ec = LogLn(prefix + *value);
    // Every line is still written after a failure; the first error is kept.
    if (!first) first = ec;
  }
  const auto ec = LogDiv();
  // The divider's error counts only when all eight lines succeeded.
  return first ? first : ec;
}

}  // namespace tresmont
