#pragma once
// The journals as text for reading: the event journals of the Logs folder
// and the job records of the Jobs folder, optionally limited to a span of
// dates. "tresmont-cli logs" prints it; a damaged journal shows what can be
// read of it and never stops the report.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tresmont {

// One entry of a text journal: "yyyy-mm-dd hh:nn:ss - text" and its data lines.
struct JournalEntry {
  std::string stamp;  // empty for lines that precede any entry
  std::string text;   // the whole first line
  std::vector<std::string> lines;
};

// Splits a text journal into entries. Lines are kept as they are, except
// that control characters and broken UTF-8 become '?'.
std::vector<JournalEntry> ParseTextJournal(std::string_view bytes);

// The whole journal as lines ended by '\n', cleaned as ParseTextJournal
// cleans them: what the journal viewer shows.
std::string PrintableJournalText(std::string_view bytes);

// "yyyy-mm-dd" that names a real day.
bool IsIsoDate(std::string_view text);

struct JournalReportOptions {
  std::optional<std::string> from, to;  // "yyyy-mm-dd", both days included
  bool events = true;
  bool jobs = true;
};

struct JournalReport {
  std::string text;
  std::vector<std::string> problems;  // files that could not be read
};

JournalReport BuildJournalReport(const std::filesystem::path& dataDir, const JournalReportOptions& options);

}  // namespace tresmont
