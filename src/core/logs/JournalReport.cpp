/*
 * Turns raw journal bytes into readable text and builds the combined report. ForEachLine splits
 * bytes into lines without their "\r\n" or "\n" ends, Clean replaces control characters and broken
 * UTF-8 with '?', and ParseTextJournal groups lines under the dated line that starts each entry.
 * BuildJournalReport takes the month journals of Logs and the JOB_ records of Jobs in sorted name
 * order, skips those whose month or day lies outside the span, and adds one "== name" block per
 * journal that yields text plus one "== Jobs" block. A file that cannot be read or parsed adds a
 * message to problems, and the report goes on.
 */
#include "logs/JournalReport.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include <pugixml.hpp>

#include "logs/JournalFile.h"
#include "logs/LogManager.h"

namespace tresmont {

namespace fs = std::filesystem;

namespace {
bool Digits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "yyyy-mm-dd hh:nn:ss - " at the start of a line.
bool StartsEntry(std::string_view line) {
  // At least 22 characters, the stamp with its " - " separator: "2024-05-03 14:07:09 - Cut start"
  // passes, while a line whose date names no real day, such as "2023-02-29 ...", does not and is
  // kept as a data line.
  return line.size() >= 22 && IsIsoDate(line.substr(0, 10)) && line[10] == ' ' &&
         Digits(line.substr(11, 2)) && line[13] == ':' && Digits(line.substr(14, 2)) && line[16] == ':' &&
         Digits(line.substr(17, 2)) && line.substr(19, 3) == " - ";
}

// Length of the valid UTF-8 sequence at s[i], 0 when broken.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte decides the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three, 11110xxx
  // four; any other lead, such as a lone continuation byte 10xxxxxx, is broken.
  const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  // A sequence that would run past the end of s is broken, and so is one whose following bytes are
  // not all continuation bytes 10xxxxxx.
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return 0;
  return n;
}

std::string Clean(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size();) {
    const auto c = static_cast<unsigned char>(line[i]);
    const size_t n = Utf8Length(line, i);
    // Broken bytes are replaced one at a time, so the next byte is tried as a fresh lead; control
    // characters other than tab, and DEL, also become '?', while valid multi-byte characters are
    // copied whole.
    if (n == 0 || (n == 1 && c < 0x20 && c != '\t') || c == 0x7F) {
      out += '?';
      ++i;
    } else {
      out.append(line.substr(i, n));
      i += n;
    }
  }
  return out;
}

// Lines without a date of their own belong to a file already chosen by its date.
bool InSpan(std::string_view day, const JournalReportOptions& o) {
  // Days compare as strings, which orders "yyyy-mm-dd" by date; from and to are both included.
  if (day.empty()) return true;
  if (o.from && day < *o.from) return false;
  if (o.to && day > *o.to) return false;
  return true;
}

// A month file "Log_yyyy_mm.txt" can hold days of the span.
bool MonthInSpan(const std::string& name, const JournalReportOptions& o) {
  // Names too short to hold a month are kept; BuildJournalReport only passes 15-character names.
  if (name.size() < 11) return true;
  // For "Log_2024_05.txt" this gives "2024-05", compared with the first seven characters of from
  // and to: with from "2024-05-20" the May file is kept and April's dropped, and the days before
  // the 20th are filtered later by InSpan.
  const std::string month = name.substr(4, 4) + "-" + name.substr(9, 2);
  if (o.from && month < o.from->substr(0, 7)) return false;
  if (o.to && month > o.to->substr(0, 7)) return false;
  return true;
}

std::string JobLine(const pugi::xml_node& job) {
  const auto v = [&job](const char* name) { return Clean(job.child(name).text().as_string()); };
  return v("StartTime") + "  " + v("Status") + "  " + v("Duration") + "  " + v("ProjectFile") + "  (" +
         v("ConfigFile") + ", " + v("Machine") + ", length " + v("CuttingLenght") + ", job " + v("JobID") +
         ")";
}
}  // namespace

bool IsIsoDate(std::string_view t) {
  if (t.size() != 10 || t[4] != '-' || t[7] != '-' || !Digits(t.substr(0, 4)) || !Digits(t.substr(5, 2)) ||
      !Digits(t.substr(8, 2)))
    return false;
  // Called only after the digit checks above, so stoi always sees digits.
  const auto num = [&t](size_t at, size_t n) { return std::stoi(std::string(t.substr(at, n))); };
  const std::chrono::year_month_day ymd{std::chrono::year{num(0, 4)}, std::chrono::month{unsigned(num(5, 2))},
                                        std::chrono::day{unsigned(num(8, 2))}};
  // ok() rejects days a month lacks: "2024-02-29" is a date, "2023-02-29" and "2024-13-01" are
  // not.
  return ymd.ok();
}

namespace {
template <class Visit>
void ForEachLine(std::string_view bytes, Visit visit) {
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    // A last line without '\n' still counts; a final '\n' ends the loop without an empty extra
    // line, while empty lines in between are visited.
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    visit(line);
  }
}
}  // namespace

std::string PrintableJournalText(std::string_view bytes) {
  std::string text;
  // Every line gets a '\n', so a journal whose last line lacks one gains it.
  ForEachLine(bytes, [&text](std::string_view line) { text += Clean(line) + "\n"; });
  return text;
}

std::vector<JournalEntry> ParseTextJournal(std::string_view bytes) {
  std::vector<JournalEntry> entries;
  ForEachLine(bytes, [&entries](std::string_view line) {
    if (StartsEntry(line)) {
      // The stamp is the date only, which InSpan compares; the text keeps the whole cleaned line
      // with its time.
      entries.push_back({std::string(line.substr(0, 10)), Clean(line), {}});
    } else if (!line.empty()) {
      // Lines before the first dated line go to an entry with empty stamp and text, which InSpan
      // always keeps; empty lines are dropped.
      if (entries.empty()) entries.push_back({});
      entries.back().lines.push_back(Clean(line));
    }
  });
  return entries;
}

JournalReport BuildJournalReport(const fs::path& dataDir, const JournalReportOptions& options) {
  JournalReport report;
  if (options.events) {
    const fs::path logs = dataDir / "Logs";
    std::vector<std::string> names = SortedFileNames(logs);
    std::erase_if(names, [&options](const std::string& name) {
      // Keeps only names of exactly "Log_" plus seven characters plus ".txt", case-sensitive,
      // whose month lies in the span.
      return !(name.size() == 15 && name.rfind("Log_", 0) == 0 && name.substr(11) == ".txt" &&
               MonthInSpan(name, options));
    });
    for (const auto& name : names) {
      const JournalText file = ReadJournalText(logs / name);
      if (file.error) {
        report.problems.push_back((logs / name).string() + ": " + file.error.message());
        continue;
      }
      std::string block;
      for (const auto& e : ParseTextJournal(file.text)) {
        if (!InSpan(e.stamp, options)) continue;
        if (!e.text.empty()) block += e.text + "\n";
        for (const auto& l : e.lines) block += l + "\n";
      }
      // A journal with no entry in the span adds no header.
      if (!block.empty()) report.text += "== " + name + "\n" + block;
    }
  }
  if (options.jobs) {
    const fs::path jobsDir = dataDir / "Jobs";
    std::vector<std::string> names = SortedFileNames(jobsDir);
    std::erase_if(names, [](const std::string& name) {
      return !(name.rfind("JOB_", 0) == 0 && fs::path(name).extension() == ".xml");
    });
    std::string block;
    for (const auto& n : names) {
      const fs::path f = jobsDir / n;
      // JOB_yyyy_mm_dd_...: the start day is in the name.
      const std::string day =
          n.size() >= 14 ? n.substr(4, 4) + "-" + n.substr(9, 2) + "-" + n.substr(12, 2) : "";
      // A name whose characters there form no real date counts as undated and is always kept.
      if (!InSpan(IsIsoDate(day) ? day : "", options)) continue;
      pugi::xml_document doc;
      // A file that does not load as XML or has no Job root is a problem, not a report line.
      if (!doc.load_file(f.c_str()) || !doc.child("Job")) {
        report.problems.push_back(f.string() + ": not a job record");
        continue;
      }
      block += JobLine(doc.child("Job")) + "\n";
    }
    // All job records share one block, in name order.
    if (!block.empty()) report.text += "== Jobs\n" + block;
  }
  return report;
}

}  // namespace tresmont
