// The work folder monitor: files present at the start are never reported,
// a new cutting file is reported once per scan, other files never.
#include <gtest/gtest.h>

#include "LogFixture.h"
#include "logs/WorkFolderMonitor.h"

namespace tresmont {
namespace {

// Matching covers the whole name and ignores letter case. "*" may match nothing, as with ".plt".
// "?" takes exactly one character, so "a12.dxf" fails "a?.dxf".
TEST(FileMask, MatchesLikeTheShellIgnoringCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"wing.plt", "*.plt", true},  {"WING.PLT", "*.plt", true}, {"wing.plt.txt", "*.plt", false},
      {"wing.dxf", "*.plt", false}, {".plt", "*.plt", true},     {"a1.dxf", "a?.dxf", true},
      {"a12.dxf", "a?.dxf", false}, {"x.plt", "*", true},        {"wing.pltx", "*.plt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

struct MonitorRig {
  // dir is declared before monitor, so it is built first and its path is valid when the monitor is
  // constructed. The handler copies NewFiles at each report, so every scan's list can be checked
  // afterwards.
  MonitorRig() : monitor(dir.path(), "*.plt;*.dxf") {
    monitor.OnNewFile = [this](TWorkFolderMonitor& m) { reports.push_back(m.NewFiles()); };
  }
  testing::TempFolder dir;
  TWorkFolderMonitor monitor;
  std::vector<std::vector<std::string>> reports;
};

TEST(WorkFolderMonitor, FilesPresentAtStartAreNotReportedANewOneIsOnce) {
  MonitorRig rig;
  for (int i = 0; i < 10; ++i) rig.dir.write("part" + std::to_string(i) + (i % 2 ? ".plt" : ".dxf"), "x");
  // The first Run only takes in the ten files already present and reports none of them.
  EXPECT_EQ(rig.monitor.Run(), TWorkFolderMonitor::RunResult::Nothing);
  rig.dir.write("new.dxf", "x");
  EXPECT_EQ(rig.monitor.Run(), TWorkFolderMonitor::RunResult::NewFile);
  // A file that was already reported counts as known, so a repeat scan returns Nothing.
  EXPECT_EQ(rig.monitor.Run(), TWorkFolderMonitor::RunResult::Nothing);
  EXPECT_EQ(rig.reports, (std::vector<std::vector<std::string>>{{"new.dxf"}}));
}

TEST(WorkFolderMonitor, SeveralFilesAtOnceGiveOneReportInNameOrder) {
  MonitorRig rig;
  rig.monitor.Run();
  for (const char* name : {"c.plt", "a.DXF", "b.plt", "notes.txt"}) rig.dir.write(name, "x");
  std::filesystem::create_directory(rig.dir.path() / "folder.plt");
  rig.monitor.Run();
  // One scan gives one report, sorted by name with "a.DXF" first. The mask ignores case. notes.txt
  // and the directory named folder.plt are left out.
  EXPECT_EQ(rig.reports, (std::vector<std::vector<std::string>>{{"a.DXF", "b.plt", "c.plt"}}));
}

TEST(WorkFolderMonitor, OtherExtensionsAndReturningNamesAreNeverReported) {
  MonitorRig rig;
  rig.monitor.Run();
  rig.dir.write("notes.txt", "x");
  rig.monitor.Run();
  rig.dir.write("wing.plt", "x");
  rig.monitor.Run();
  std::filesystem::rename(rig.dir.file("wing.plt"), rig.dir.file("wing2.plt"));
  rig.monitor.Run();
  std::filesystem::rename(rig.dir.file("wing2.plt"), rig.dir.file("wing.plt"));
  rig.monitor.Run();
  // Renaming wing.plt to wing2.plt makes a new name, which is reported. Renaming it back to
  // wing.plt is not reported, because that name has been seen before.
  EXPECT_EQ(rig.reports, (std::vector<std::vector<std::string>>{{"wing.plt"}, {"wing2.plt"}}));
}

TEST(WorkFolderMonitor, MissingFolderAndMissingHandler) {
  TWorkFolderMonitor monitor("/nonexistent/tresmont/work", "*.plt");
  // A folder that does not exist is not an error; the scan simply finds nothing.
  EXPECT_EQ(monitor.Run(), TWorkFolderMonitor::RunResult::Nothing);
  testing::TempFolder dir;
  TWorkFolderMonitor bare(dir.path(), "*.plt");
  bare.Run();
  dir.write("a.plt", "x");
  // With no OnNewFile set, a new file yields NoHandler instead of NewFile.
  EXPECT_EQ(bare.Run(), TWorkFolderMonitor::RunResult::NoHandler);
  // Reset makes the next scan a first scan again, which takes in files without reporting them.
  bare.Reset();
  EXPECT_TRUE(bare.FirstScanPending());
}

}  // namespace
}  // namespace tresmont
