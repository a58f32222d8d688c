#pragma once
// The journals of a headless cut: the same event journal (and, when asked,
// XML journal and job records) that the program keeps, in the data folder.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>

#include "commands/CliTexts.h"
#include "logs/Journals.h"

namespace tresmont::cli {

struct JournalFlags {
  bool xml = false;   // as the program's SaveLogToXML
  bool jobs = false;  // as the program's JobLogging
  bool off = false;
};

void AddJournalFlags(CLI::App& cmd, JournalFlags& flags);

// The texts of the operator's language and the journals on dataDir; nullptr
// with --no-journal. A journal that cannot be written is said once on stderr.
class CliJournals {
 public:
  CliJournals(const std::filesystem::path& dataDir, const Clock& clock, const JournalFlags& flags);
  Journals* get() { return journals_.get(); }

 private:
  SystemWallClock system_;
  std::unique_ptr<VirtualWallClock> wall_;
  std::unique_ptr<CliTexts> texts_;
  std::unique_ptr<Journals> journals_;
};

}  // namespace tresmont::cli
