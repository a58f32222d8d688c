/*
 * Watches the work folder for file names that match any of the ';'-separated masks, and reports
 * only names first seen after the first scan. Scan splits the filters, matches the sorted names
 * from SortedFileNames with MatchesFileMask, remembers every match in FFileList and fills
 * newFiles_. Run calls OnNewFile at most once per scan, however many names arrived. Reset clears
 * the memory, so the next scan again only records.
 */
#include "logs/WorkFolderMonitor.h"

#include <algorithm>
#include <cctype>

#include "logs/JournalFile.h"

namespace tresmont {

namespace fs = std::filesystem;

// '?' takes any one character. On a mismatch, the last '*' is made to swallow one more name
// character and matching resumes just after it. For example, "a.plt" against "*.PLT": '*' first
// takes nothing, '.' fails on 'a', backtracking makes '*' take "a", and ".PLT" then matches with
// case ignored.
bool MatchesFileMask(std::string_view name, std::string_view mask) {
  // Iterative glob with one backtrack point for the last '*'.
  size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
  const auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && same(mask[m], name[n])))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (starM != std::string_view::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

TWorkFolderMonitor::TWorkFolderMonitor(fs::path folder, std::string filters)
    : FWorkFolderPath(std::move(folder)), FFileFilters(std::move(filters)) {}

void TWorkFolderMonitor::Reset() {
  FFirstScan = true;
  FFileList.clear();
  newFiles_.clear();
}

void TWorkFolderMonitor::Scan() {
  std::vector<std::string> masks;
  // Empty pieces are dropped, so ";;*.plt;" yields the single mask "*.plt".
  for (size_t start = 0;;) {
    const size_t semi = FFileFilters.find(';', start);
    auto mask = FFileFilters.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    if (!mask.empty()) masks.push_back(std::move(mask));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  const std::vector<std::string> names = SortedFileNames(FWorkFolderPath);
  newFiles_.clear();
  for (const auto& mask : masks) {
    for (const auto& name : names) {
      if (!MatchesFileMask(name, mask)) continue;
      // The insert fails for a known name, including one an earlier mask matched in this same
      // scan, so a name fitting two masks is reported once. On the first scan, names are only
      // recorded.
      if (!FFileList.insert(name).second || FFirstScan) continue;
      FNewFileAdded = true;
      newFiles_.push_back(name);
    }
  }
  // Sorted because the names were collected mask by mask.
  std::sort(newFiles_.begin(), newFiles_.end());
  FFirstScan = false;
}

TWorkFolderMonitor::RunResult TWorkFolderMonitor::Run() {
  Scan();
  if (!FNewFileAdded) return RunResult::Nothing;
  FNewFileAdded = false;
  if (!OnNewFile) return RunResult::NoHandler;
  OnNewFile(*this);
  return RunResult::NewFile;
}

}  // namespace tresmont
