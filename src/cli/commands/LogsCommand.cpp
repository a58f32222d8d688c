// tresmont-cli logs: the event journals and job records of the data folder
// as text, what the journal viewer shows, for scripts and support requests.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Folders.h"
#include "commands/Commands.h"
#include "logs/JournalReport.h"

namespace tresmont::cli {
namespace {

// Dates arrive as raw text and are checked in `RunLogs`; `kinds` holds the `--kind` values, split
// at commas.
struct LogsOptions {
  std::string data;
  std::string from, to;
  std::vector<std::string> kinds;
};

int RunLogs(const LogsOptions& o) {
  JournalReportOptions options;
  // Both date options go through the same check. An empty one is skipped, one not in yyyy-mm-dd
  // form gives exit code 2, and a valid one is stored in the report options.
  for (const auto& [text, field] : {std::pair{&o.from, &options.from}, std::pair{&o.to, &options.to}}) {
    if (text->empty()) continue;
    if (!IsIsoDate(*text)) {
      std::cerr << "error: \"" << *text << "\" is not a date; write it as yyyy-mm-dd\n";
      return 2;
    }
    *field = *text;
  }
  // Equal dates pass, so `--from` and `--to` naming the same day show just that day.
  if (options.from && options.to && *options.from > *options.to) {
    std::cerr << "error: --from " << *options.from << " comes after --to " << *options.to << "\n";
    return 2;
  }
  // Naming any kind switches both off and then turns on each one named. For example, `--kind jobs`
  // shows only job records, while `events,jobs` equals the default. Any value other than `events`
  // selects jobs, which relies on the `IsMember` check.
  if (!o.kinds.empty()) {
    options.events = options.jobs = false;
    for (const auto& k : o.kinds) (k == "events" ? options.events : options.jobs) = true;
  }
  const std::filesystem::path dataDir =
      o.data.empty() ? DataFolder(CommandLine{}, ShellFoldersFromEnvironment(ProcessEnvironment()))
                     : std::filesystem::path(o.data);
  std::error_code ec;
  // A missing data folder is reported with exit code 3 before any journal is read.
  if (!std::filesystem::is_directory(dataDir, ec)) {
    std::cerr << "error: no data folder " << dataDir.string() << "\n";
    return 3;
  }
  const JournalReport report = BuildJournalReport(dataDir, options);
  std::cout << report.text;
  for (const auto& problem : report.problems) std::cerr << "warning: cannot read " << problem << "\n";
  // The readable part of the report is still printed; each unreadable journal adds a warning and
  // makes the exit code 1.
  return report.problems.empty() ? 0 : 1;
}

}  // namespace

void AddLogsCommand(CLI::App& app, Context& context) {
  auto* cmd = app.add_subcommand("logs",
                                 "Print the event journals and job records of the data folder as text. Exit "
                                 "code 1 when a journal could not be read, 2 for bad input, 3 without the "
                                 "data folder");
  auto o = std::make_shared<LogsOptions>();
  cmd->add_option("--data", o->data, "data folder (default: the program's data folder)");
  cmd->add_option("--from", o->from, "first day to show, yyyy-mm-dd");
  cmd->add_option("--to", o->to, "last day to show, yyyy-mm-dd");
  cmd->add_option("--kind", o->kinds, "what to show: events, jobs (default: both)")
      ->delimiter(',')
      ->check(CLI::IsMember({"events", "jobs"}));
  cmd->callback([&context, o] { context.exitCode = RunLogs(*o); });
}

}  // namespace tresmont::cli
