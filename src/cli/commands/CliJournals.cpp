#include "commands/CliJournals.h"

#include <iostream>

namespace tresmont::cli {

void AddJournalFlags(CLI::App& cmd, JournalFlags& flags) {
  cmd.add_flag("--xml-log", flags.xml, "also write the month's XML event journal (as SaveLogToXML)");
  cmd.add_flag("--job-log", flags.jobs,
               "write the cut's job record in the data folder's Jobs (as JobLogging)");
  cmd.add_flag("--no-journal", flags.off, "write no journal entries");
}

CliJournals::CliJournals(const std::filesystem::path& dataDir, const Clock& clock,
                         const JournalFlags& flags) {
  if (flags.off) return;
  // The entries are stamped with the time of day at the start plus the
  // machine time since, so a cut in virtual time reads like a real one.
  wall_ = std::make_unique<VirtualWallClock>(clock, system_.Now());
  texts_ = std::make_unique<CliTexts>();
  TextLookup lookup;
  if (const tInterfejs* t = texts_->Loaded())
    lookup = [t](std::string_view s, std::string_view k) { return t->dajTxt(s, k); };
  JournalOptions options;
  options.dataDir = dataDir;
  options.retentionDays = std::nullopt;  // old journals are the program's to delete
  options.saveLogToXml = flags.xml;
  options.jobLogging = flags.jobs;
  journals_ = std::make_unique<Journals>(clock, *wall_, options, lookup);
  journals_->OnFailure = [](const std::string& message) { std::cerr << "warning: " << message << "\n"; };
  journals_->log_init();
}

}  // namespace tresmont::cli
