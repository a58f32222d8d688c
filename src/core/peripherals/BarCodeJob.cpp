/*
 * Reads, edits and writes barcode job files as ini text. Parse splits the text into ordered
 * sections of key/value pairs and rejects the whole file at its first bad line. Find, Value and
 * Set match section and key names ASCII-case-insensitively, taking the first match. JobFromText
 * maps the text onto a BarCodeJob, and ReadJobFile classifies the file as missing, unreadable or
 * corrupt before that. SaveJobFile reparses any existing file, replaces only the job's three
 * sections and writes the result whole.
 */
#include "peripherals/BarCodeJob.h"

#include <algorithm>
#include <cstdio>

#include "app/AtomicFile.h"
#include "app/RegularFile.h"
#include "app/Text.h"

namespace tresmont {

namespace fs = std::filesystem;

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return ToUpperAscii(a) == ToUpperAscii(b);
}

bool HasControlBytes(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Tab is allowed; every other byte below 0x20 and 0x7F is refused.
    return (u < 0x20 && c != '\t') || u == 0x7F;
  });
}

}  // namespace

std::optional<JobFileText> JobFileText::Parse(std::string_view text, int& badLine) {
  JobFileText ini;
  badLine = 0;
  if (text.size() > kMaxJobFileBytes) {
    badLine = 1;
    return std::nullopt;
  }
  // The three-byte marker is stripped so a first line starting with it can still be read as a
  // section header.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    // A final newline ends the loop without producing an extra empty line.
    pos = end + 1;
    ++lineNo;
    // The CR of a CR LF ending is dropped before the control-byte check; a CR anywhere else in the
    // line makes it bad.
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    const std::string_view line = Trim(raw);
    auto bad = [&] {
      badLine = lineNo;
      return std::nullopt;
    };
    if (HasControlBytes(raw)) return bad();
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // A header needs a closing bracket and a non-blank name: "[Label]" gives Label, while "[]",
      // "[ ]" and "[Label" are bad.
      const std::string_view name = line.back() == ']' ? Trim(line.substr(1, line.size() - 2)) : "";
      if (name.empty()) return bad();
      // Duplicate section names are kept as separate sections; lookups see only the first.
      ini.sections_.push_back({std::string(name), {}});
      continue;
    }
    const auto eq = line.find('=');
    // A key=value line before any section, without '=', or with a blank key is bad. The value is
    // everything after the first '=', so "a=b=c" gives key a and value "b=c".
    if (ini.sections_.empty() || eq == std::string_view::npos || Trim(line.substr(0, eq)).empty())
      return bad();
    ini.sections_.back().entries.emplace_back(std::string(Trim(line.substr(0, eq))),
                                              std::string(Trim(line.substr(eq + 1))));
  }
  return ini;
}

// Comments and original spacing are not reproduced, since Parse drops them; each section ends with
// a blank line and all line ends are CR LF.
std::string JobFileText::Text() const {
  std::string out;
  for (const Section& s : sections_) {
    out += "[" + s.name + "]\r\n";
    for (const auto& [key, value] : s.entries) out += key + "=" + value + "\r\n";
    out += "\r\n";
  }
  return out;
}

const JobFileText::Section* JobFileText::Find(std::string_view section) const {
  for (const Section& s : sections_)
    if (SameName(s.name, section)) return &s;
  return nullptr;
}

std::optional<std::string> JobFileText::Value(std::string_view section, std::string_view key) const {
  // As the ini facility reads: the first section and the first key of a name.
  const Section* s = Find(section);
  if (!s) return std::nullopt;
  for (const auto& [k, v] : s->entries)
    if (SameName(k, key)) return v;
  return std::nullopt;
}

void JobFileText::Erase(std::string_view section) {
  // Every section of that name is removed, duplicates included.
  std::erase_if(sections_, [&](const Section& s) { return SameName(s.name, section); });
}

void JobFileText::Set(std::string_view section, std::string_view key, std::string_view value) {
  auto s = std::find_if(sections_.begin(), sections_.end(),
                        [&](const Section& x) { return SameName(x.name, section); });
  // A missing section is appended at the end. A matching key keeps its place and only its value
  // changes.
  if (s == sections_.end()) s = sections_.insert(sections_.end(), Section{std::string(section), {}});
  for (auto& [k, v] : s->entries)
    if (SameName(k, key)) {
      v = value;
      return;
    }
  s->entries.emplace_back(std::string(key), std::string(value));
}

std::string JobFileValue(std::string_view value) {
  std::string line(value);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return line;
}

fs::path JobFilePath(const fs::path& dataDir, std::string_view code) {
  return dataDir / (std::string(code) + std::string(kJobFileExtension));
}

BarCodeJob JobFromText(const JobFileText& text) {
  BarCodeJob job;
  job.hasConfiguration = text.Find("Configuration") != nullptr;
  job.hasProjects = text.Find("Projects") != nullptr;
  job.title = text.Value("Configuration", "Title").value_or("");
  job.configFileName = text.Value("Configuration", "ConfigFileName").value_or("");
  // Numbering stops at the first missing key: Prj1, Prj2 and Prj4 give two projects.
  for (int i = 1;; ++i) {
    auto prj = text.Value("Projects", "Prj" + std::to_string(i));
    if (!prj) break;
    job.projects.push_back(*prj);
  }
  for (std::size_t i = 0; i < job.label.size(); ++i)
    job.label[i] = text.Value("Label", "Line" + std::to_string(i + 1)).value_or("");
  return job;
}

JobFileRead ReadJobFile(const fs::path& path) {
  JobFileRead r;
  std::error_code ec;
  // Existence is checked first so a missing file is told apart from one that cannot be read.
  if (!fs::exists(path, ec)) {
    r.status = JobFileStatus::Missing;
    return r;
  }
  auto bytes = ReadRegularFile(path, kMaxJobFileBytes, ec);
  if (!bytes) {
    // Oversize is a bad file, not a failed read.
    r.status = ec == std::errc::file_too_large ? JobFileStatus::Corrupt : JobFileStatus::Unreadable;
    r.badLine = r.status == JobFileStatus::Corrupt ? 1 : 0;
    r.ec = ec;
    return r;
  }
  auto text = JobFileText::Parse(*bytes, r.badLine);
  if (!text) {
    r.status = JobFileStatus::Corrupt;
    return r;
  }
  r.job = JobFromText(*text);
  return r;
}

std::error_code SaveJobFile(const fs::path& path, const BarCodeJob& job) {
  JobFileText text;
  // Sections of an existing job file that the job does not own are kept; a
  // file that is no job file is replaced.
  {
    std::error_code ec;
    // A missing, unreadable or unparsable existing file leaves text empty, so only the job's
    // sections are written.
    if (auto bytes = ReadRegularFile(path, kMaxJobFileBytes, ec)) {
      int bad = 0;
      if (auto old = JobFileText::Parse(*bytes, bad)) text = std::move(*old);
    }
  }
  // Erasing before setting drops entries the job no longer has, e.g. an old Prj5 when three
  // projects remain, and merges duplicate sections.
  text.Erase("Configuration");
  text.Erase("Projects");
  text.Erase("Label");
  text.Set("Configuration", "Title", JobFileValue(job.title));
  text.Set("Configuration", "ConfigFileName", JobFileValue(job.configFileName));
  for (std::size_t i = 0; i < job.projects.size(); ++i)
    text.Set("Projects", "Prj" + std::to_string(i + 1), JobFileValue(job.projects[i]));
  for (std::size_t i = 0; i < job.label.size(); ++i)
    text.Set("Label", "Line" + std::to_string(i + 1), JobFileValue(job.label[i]));
  return WriteFileAtomically(path, text.Text());
}

}  // namespace tresmont
