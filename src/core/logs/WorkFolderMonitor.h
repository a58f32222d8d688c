#pragma once
// TWorkFolderMonitor: tells the operator when a new cutting file appears in
// the work folder. The first scan only records the names present; every
// later scan that finds a name not seen before reports once, however many
// files arrived. Names are never forgotten: a file deleted and created
// again under the same name is not reported a second time.
//
// Who drives it: the main window runs it when the system reports a change
// in the folder and every 2000 ms besides (a folder that appears later is
// then still watched); the tests call Run() directly. It never waits.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tresmont {

// Whether name matches a file mask with '*' and '?', letter case ignored.
bool MatchesFileMask(std::string_view name, std::string_view mask);

class TWorkFolderMonitor {
 public:
  static constexpr int kIntervalMs = 2000;

  // filters: masks separated by ";" ("*.plt;*.dxf").
  TWorkFolderMonitor(std::filesystem::path folder, std::string filters);

  std::function<void(TWorkFolderMonitor&)> OnNewFile;

  enum class RunResult { Nothing, NewFile, NoHandler };
  // Scans; on a new file calls OnNewFile (NoHandler when none is set).
  RunResult Run();
  void Reset();

  const std::filesystem::path& WorkFolderPath() const { return FWorkFolderPath; }
  // The names the last scan added, sorted.
  const std::vector<std::string>& NewFiles() const { return newFiles_; }
  bool FirstScanPending() const { return FFirstScan; }

 private:
  void Scan();

  std::filesystem::path FWorkFolderPath;
  std::string FFileFilters;
  bool FFirstScan = true;
  std::set<std::string> FFileList;
  bool FNewFileAdded = false;
  std::vector<std::string> newFiles_;
};

}  // namespace tresmont
