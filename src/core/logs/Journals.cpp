/*
 * Gathers the program's journals behind one object: log_init builds the log manager, the event
 * logger, the cut job and its job logger, and StartSessionLog adds the session log. Report, which
 * the log_* calls go through, writes one event to the month's text journal and, with saveLogToXml,
 * to its XML journal too; the cut calls also move the job record through its states and store it
 * when jobLogging is on. Write errors pass through Failed, which tells only the first. Report
 * writes nothing before log_init.
 */
#include "logs/Journals.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "app/Numbers.h"
#include "config/LastPaths.h"
#include "geometry/Units.h"

namespace tresmont {

namespace fs = std::filesystem;

namespace {
// JobTimeTick stores the job record on every tenth tick while the job is in progress.
constexpr int kJobStoreTicks = 10;

// One decimal as snprintf rounds it, e.g. 123.456 -> "123.5".
std::string OneDecimal(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// The machine configuration named in "Tresmont.gcf", when it reads.
std::optional<fs::path> KonfigNamedIn(const fs::path& gcf) {
  std::ifstream in(gcf, std::ios::binary);
  std::string bytes;
  bytes.resize(TLastPaths::kSize);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A missing or short file leaves gcount below kSize; only the bytes actually read go to
  // DecodeLastPaths, and nothing is answered when it rejects them.
  bytes.resize(static_cast<size_t>(in.gcount()));
  const auto record = DecodeLastPaths(bytes);
  if (!record) return std::nullopt;
  return record->KonfigFile();
}
}  // namespace

std::string FourPartVersion(std::string_view version) {
  std::string v(version);
  for (auto dots = std::count(v.begin(), v.end(), '.'); dots < 3; ++dots) v += ".0";
  return v;
}

Journals::Journals(const Clock& clock, const WallClock& wall, JournalOptions options, TextLookup texts)
    : clock_(clock), wall_(wall), options_(std::move(options)), texts_(std::move(texts)) {}

std::string Journals::Label(const char* key) const {
  // Data labels come from section "JobLogger"; without a lookup the key itself is the label.
  return texts_ ? texts_("JobLogger", key) : key;
}

void Journals::Failed(const fs::path& where, std::error_code ec) {
  // Success and every failure after the first are silent; failureReported_ stays set for the
  // object's life, even without an OnFailure handler.
  if (!ec || failureReported_) return;
  failureReported_ = true;
  if (OnFailure) OnFailure(Label("msgLogWriteFailed") + "\n" + where.string() + "\n(" + ec.message() + ")");
}

void Journals::log_init() {
  manager_ = std::make_unique<TLogManager>(wall_, LogsFolder());
  // The folder's creation error, if any, is the first failure reported.
  Failed(LogsFolder(), manager_->CreateError());
  manager_->FileExtention = ".txt";
  // DeleteOldFiles follows the current extension, so this removes old text journals only.
  if (options_.retentionDays) manager_->DeleteOldFiles(*options_.retentionDays);
  events_ = std::make_unique<TEventLogger>(manager_->LogFileName(), texts_);
  events_->EventDataIdent = 12;
  job_ = std::make_unique<TCutJob>(clock_, wall_);
  jobLogger_ = std::make_unique<TJobLogger>(*job_, JobsFolder());
  jobLogger_->Enabled = options_.jobLogging;
}

void Journals::Report(TEventType type, const std::vector<DataLine>& data) {
  if (!events_) return;
  TAppEvent& event = events_->AppEvent();
  // AppEvent is reused for every event, so it is cleared before the new one is registered.
  event.Clear();
  // One moment stamps the event and names its files, so the text and XML entries carry the same
  // time.
  const LocalTime now = wall_.Now();
  event.RegisterEvent(type, now);
  for (const auto& line : data) event.AddEventData(Label(line.key) + line.value);

  // The name is asked for at each event, so an event after a month's end goes to the new month's
  // journal.
  manager_->FileExtention = ".txt";
  events_->LogFile = manager_->LogFileName();
  Failed(events_->LogFile, events_->DumpEventToTXT());
  if (!options_.saveLogToXml) return;
  // .xml is set only for the XML dump and back to .txt at once, so LogFileName and LogFileList
  // answer text journals to other users of the manager, such as the viewer.
  manager_->FileExtention = ".xml";
  events_->LogFile = manager_->LogFileName();
  const XmlDumpResult xml = events_->DumpEventToXML(now);
  manager_->FileExtention = ".txt";
  // events_->LogFile still names the XML journal here, so a failure names that file.
  Failed(events_->LogFile, xml.error);
  // When the dump set an unreadable XML journal aside, the move is logged and reported as its own
  // event; the type check stops that nested Report from reporting a second set-aside.
  if (xml.setAside && type != TEventType::LOG_EV_JOURNAL_SET_ASIDE) {
    if (session_) session_->LogLn("Unreadable journal set aside as " + xml.setAside->string());
    Report(TEventType::LOG_EV_JOURNAL_SET_ASIDE, {{"ev_str_journal_moved_to", xml.setAside->string()}});
  }
}

void Journals::log_start_app(const std::string& version, const std::string& exePath) {
  std::vector<DataLine> data{{"ev_str_app_ver", FourPartVersion(version)}, {"ev_str_exe_file", exePath}};
  const fs::path gcf = options_.dataDir / "Tresmont.gcf";
  std::error_code ec;
  // An error from is_regular_file counts as a missing file.
  if (!fs::is_regular_file(gcf, ec)) {
    data.push_back({"ev_str_gcf_file_not_exist", gcf.string()});
  } else {
    data.push_back({"ev_str_gcf_file", gcf.string()});
    // The machine configuration is listed only when the gcf file decodes; whether that file exists
    // picks the label.
    if (const auto tcf = KonfigNamedIn(gcf)) {
      data.push_back(
          {fs::is_regular_file(*tcf, ec) ? "ev_str_tcf_file" : "ev_str_tcf_file_not_exist", tcf->string()});
    }
  }
  Report(TEventType::LOG_EV_APP_START, data);
}

void Journals::log_end_app() {
  Report(TEventType::LOG_EV_APP_STOP);
}

void Journals::LogHoming() {
  Report(TEventType::LOG_EV_HOMING);
}

void Journals::StartSessionLog(const fs::path& logsDir, const SessionEnvironment& env) {
  std::error_code ec;
  // A folder that cannot be created leaves ec set, so Start and LogEnvironment are skipped; the
  // session logger is still made, and as it never started its lines write nothing.
  fs::create_directories(logsDir, ec);
  session_ = std::make_unique<TSessionLogger>(wall_, logsDir);
  if (!ec) ec = session_->Start();
  if (!ec) ec = session_->LogEnvironment(env);
  // The first error of the three steps is the one reported, under the session file's name.
  Failed(session_->LogFileName(), ec);
}

void Journals::StoreJob() {
  // Nothing is stored before log_init or while the logger's Enabled is off.
  if (jobLogger_ && jobLogger_->Enabled) Failed(jobLogger_->JobPath(), jobLogger_->StoreJob());
}

void Journals::log_cut_start(const CutStartRecord& r) {
  Report(TEventType::LOG_EV_CUT_START,
         {{"ev_str_prj_name", r.projectName},
          {"ev_str_config", r.configName},
          {"ev_str_cut_speed", FormatReal(r.cutSpeed)},
          {"ev_str_cut_rotation", FormatReal(r.workPower)},
          {"ev_str_angle_pause", FormatReal(r.anglePause)},
          {"ev_str_estimated_cutting_time", std::to_string(Round(r.estimatedCuttingTime))},
          {"ev_str_cutting_lenght", OneDecimal(r.cuttingLength)}});
  // The event is reported whatever jobLogging is; the job record changes only when it is on and
  // log_init has run.
  if (!options_.jobLogging || !job_) return;
  // A new job restarts the tick count, so the first periodic store comes ten ticks after the
  // start.
  jobTicks_ = 0;
  job_->RegisterNew(r.machine, r.projectName, r.configName, static_cast<float>(Round(r.workPower)),
                    Round(r.cutSpeed), Round(r.anglePause), Round(r.estimatedCuttingTime),
                    static_cast<double>(Round(r.cuttingLength)));
  // Stored at once, so a record exists from the cut's start.
  job_->RegisterStart();
  StoreJob();
}

void Journals::log_cut_stop(Clock::Ms cutTime) {
  Report(TEventType::LOG_EV_CUT_STOP, {{"ev_str_cut_time", FormatDuration(cutTime)}});
  if (!options_.jobLogging || !job_) return;
  job_->RegisterPause();
  StoreJob();
}

void Journals::log_cut_continue() {
  Report(TEventType::LOG_EV_CUT_CONTINUE);
  if (!options_.jobLogging || !job_) return;
  job_->RegisterContinue();
  StoreJob();
}

void Journals::log_cut_end(Clock::Ms cutTime) {
  Report(TEventType::LOG_EV_CUT_END_OF_JOB, {{"ev_str_cut_time", FormatDuration(cutTime)}});
  if (!options_.jobLogging || !job_) return;
  job_->RegisterFinish();
  StoreJob();
}

void Journals::JobTimeTick(Clock::Ms) {
  // Ticks count only while the job is in progress; a paused or finished job leaves jobTicks_ as it
  // is.
  if (!options_.jobLogging || !job_ || job_->FStatusId != TCutJob::kInProgress) return;
  // Ticks 1 to 9 return here; the tenth updates the duration, stores the record and restarts the
  // count.
  if (++jobTicks_ < kJobStoreTicks) return;
  jobTicks_ = 0;
  job_->UpdateDuration();
  StoreJob();
}

}  // namespace tresmont
