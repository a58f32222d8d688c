/*
 * Exercises the cut-file opener against a recording host. CutFileOpener uses the work mode, an
 * optional start folder and an optional file to decide which dialogs to show and which project
 * windows to request. FakeHost stores each request, answers dialogs from a queue and reports
 * whether a window found figures of its colour. Helpers tested on their own map extensions to file
 * types, read serial numbers from file names, build the serial opening order and find the side
 * file of a cross-cutting pair. Temporary folders hold real files, so existence checks and folder
 * scans run against the disk.
 */
#include "app/OpenCutFile.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <map>

namespace tresmont {
namespace {

namespace fs = std::filesystem;

// A folder of empty files for one test.
class TempFolder {
 public:
  TempFolder() {
    // The name joins the run's random seed and the test name, so separate tests and repeated runs
    // do not share files. Any leftover folder is removed before it is recreated.
    path_ = fs::temp_directory_path() /
            ("tresmont_open_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  fs::path Touch(const std::string& name) const {
    std::ofstream(path_ / name) << "IN;";
    return path_ / name;
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Records what the opener asks of the main window. Windows get figures
// according to figuresByColour (all colours: key 0).
class FakeHost : public CutFileHost {
 public:
  int ProjectWindowCount() const override { return int(windows.size()); }
  // Clearing the list lets tests see that windows opened earlier, or requested before a failure,
  // are gone.
  void CloseAllProjectWindows() override {
    windows.clear();
    ++closeAllCalls;
  }
  std::optional<ChosenFile> AskForCutFile(const fs::path& folder, const char* titleKey) override {
    dialogTitles.push_back(titleKey);
    dialogFolders.push_back(folder);
    // An empty queue behaves like a cancelled dialog.
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
  bool OpenProjectWindow(const ProjectWindowRequest& r) override {
    windows.push_back(r);
    // A request without a colour looks up key 0. A colour missing from the map reads false and is
    // added to the map by operator[].
    const bool figures = figuresByColour[r.onlyColour.value_or(0)];
    return figures;
  }
  void OpenMixWindow(const std::string& caption, const fs::path& source) override { mixCaption = caption; }
  void ShowError(const char* section, const char* key, const std::string& detail) override {
    errors.push_back(std::string(section) + "/" + key + ":" + detail);
  }
  void RememberOpenFolder(const fs::path& folder) override { remembered = folder; }
  void TileProjectWindows(bool vertically) override { tiled = vertically ? "vertical" : "tile"; }
  void ShowFirstProjectWindow() override { ++showFirst; }
  void FitLastProjectWindow() override { ++fitted; }
  std::string FrontLabel() const override { return "Front"; }
  std::string BackLabel() const override { return "Back"; }

  std::vector<ProjectWindowRequest> windows;
  std::deque<ChosenFile> answers;
  std::vector<std::string> dialogTitles;
  std::vector<fs::path> dialogFolders;
  // Every colour starts with figures, so each test switches off only the colour it needs to be
  // missing.
  std::map<int, bool> figuresByColour{{0, true}, {kColourGreen, true}, {kColourRed, true}};
  std::vector<std::string> errors;
  std::string mixCaption, tiled;
  fs::path remembered;
  int closeAllCalls = 0, showFirst = 0, fitted = 0;
};

TEST(OpenCutFileTest, FileTypeFollowsTheExtensionInAnyCase) {
  EXPECT_EQ(CutFileTypeFromExtension("a.PlT"), CutFileType::Hpgl);
  EXPECT_EQ(CutFileTypeFromExtension("a.dxf"), CutFileType::Dxf);
  EXPECT_EQ(CutFileTypeFromExtension("a.Ai"), CutFileType::Illustrator);
  EXPECT_EQ(CutFileTypeFromExtension("a.EPS"), CutFileType::Illustrator);
  EXPECT_EQ(CutFileTypeFromExtension("a.nc"), CutFileType::GCode);
  EXPECT_EQ(CutFileTypeFromExtension("a.CNC"), CutFileType::GCode);
  EXPECT_EQ(CutFileTypeFromExtension("a.Svg"), CutFileType::Svg);
  EXPECT_EQ(CutFileTypeFromExtension("a.txt"), CutFileType::Unknown);
  EXPECT_EQ(CutFileTypeFromExtension("plt"), CutFileType::Unknown);
}

TEST(OpenCutFileTest, SerialNumbersComeFromLeadingDigitsWithinTheTable) {
  // Only leading digits count, and the number must not exceed 9999. Ten thousand, a digit run too
  // long to hold, and names without a leading digit give no number.
  EXPECT_EQ(SerialNumberOfName("3a.plt"), 3);
  EXPECT_EQ(SerialNumberOfName("0010.plt"), 10);
  EXPECT_EQ(SerialNumberOfName("9999.plt"), 9999);
  EXPECT_EQ(SerialNumberOfName("10000.plt"), std::nullopt);
  EXPECT_EQ(SerialNumberOfName("99999999999999999999.plt"), std::nullopt);
  EXPECT_EQ(SerialNumberOfName("x.plt"), std::nullopt);
  EXPECT_EQ(SerialNumberOfName(""), std::nullopt);
}

TEST(OpenCutFileTest, SerialModeOpensTheNumberedFilesOfTheFolderHighestFirst) {
  TempFolder dir;
  const auto chosen = dir.Touch("3a.plt");
  dir.Touch("10.plt");
  dir.Touch("x.plt");
  dir.Touch("2.dxf");
  dir.Touch("12345.plt");
  dir.Touch("7.PLT");
  FakeHost host;
  // closeAllCalls then counts 1, and the list holds only the three new requests.
  host.windows.push_back({});  // an earlier window is closed first
  CutFileOpener opener(host);
  // Starting from the chosen 3a.plt, the folder is scanned for numbered .plt files in any letter
  // case, and 10, 7 and 3 open from the highest down. x.plt, 2.dxf and 12345.plt are skipped.
  opener.OtworzPlikPLT(work_mode::kSerial, "", chosen, true);

  ASSERT_EQ(host.windows.size(), 3u);
  EXPECT_EQ(host.windows[0].seriesNumber, 10);
  EXPECT_EQ(host.windows[0].file, dir.path() / "10.plt");
  EXPECT_EQ(host.windows[1].seriesNumber, 7);
  EXPECT_EQ(host.windows[2].seriesNumber, 3);
  // The chosen file is captioned with its full path and has no colour restriction.
  EXPECT_EQ(host.windows[2].caption, chosen.string());
  EXPECT_FALSE(host.windows[2].onlyColour.has_value());
  EXPECT_EQ(host.tiled, "tile");
  EXPECT_EQ(host.remembered, dir.path());
  EXPECT_EQ(host.closeAllCalls, 1);
}

TEST(OpenCutFileTest, SerialTableKeepsOneFilePerNumber) {
  TempFolder dir;
  dir.Touch("5a.plt");
  dir.Touch("5b.plt");
  SerialFileTable table;
  // Both names read as 5, so the table holds one entry for that number, and the expected survivor
  // is 5b.plt.
  table.Fill(dir.path(), ".plt");
  const auto order = table.OpeningOrder();
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(order[0].file.filename(), "5b.plt");
}

TEST(OpenCutFileTest, MissingFileIsReportedAndNothingOpens) {
  FakeHost host;
  CutFileOpener opener(host);
  // A file that does not exist produces one error whose detail is the path, with no window and no
  // remembered folder.
  opener.OtworzPlikPLT(work_mode::kCutting, "", "/no/such/folder/part.plt", true);
  EXPECT_TRUE(host.windows.empty());
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_EQ(host.errors[0], "Universal/zbioruNieMoznaOtworzyc:/no/such/folder/part.plt");
  EXPECT_TRUE(host.remembered.empty());
}

TEST(OpenCutFileTest, OrdinaryModesOpenOneWindowOfAllColoursAndFitIt) {
  TempFolder dir;
  const auto file = dir.Touch("part.DXF");
  // Cutting, rotary and turning modes each open one window for the file, typed from its upper-case
  // extension, and fit it.
  for (int mode : {work_mode::kCutting, work_mode::kRotary, work_mode::kTurning}) {
    FakeHost host;
    CutFileOpener opener(host);
    opener.OtworzPlikPLT(mode, "", file, false);
    ASSERT_EQ(host.windows.size(), 1u);
    EXPECT_EQ(host.windows[0].fileType, CutFileType::Dxf);
    EXPECT_EQ(host.fitted, 1);
    EXPECT_TRUE(host.remembered.empty());  // not asked to remember
  }
}

TEST(OpenCutFileTest, DialogIsTitledByModeAndCancelEndsTheOperation) {
  FakeHost host;
  CutFileOpener opener(host);
  // With no file given the opener asks for one, starting in the given folder. The empty answer
  // queue acts as Cancel, after which nothing opens and no error is shown.
  opener.OtworzPlikPLT(work_mode::kCutting, "/start", "", true);
  ASSERT_EQ(host.dialogTitles.size(), 1u);
  EXPECT_EQ(host.dialogTitles[0], "otworz");
  EXPECT_EQ(host.dialogFolders[0], "/start");
  EXPECT_TRUE(host.windows.empty());
  EXPECT_TRUE(host.errors.empty());
}

TEST(OpenCutFileTest, UnknownExtensionTakesTheKindOfTheChosenFilter) {
  TempFolder dir;
  const auto file = dir.Touch("part.txt");
  FakeHost host;
  // The second field is the chosen filter's index. Index 5 makes the unrecognised .txt file read
  // as G-code.
  host.answers.push_back({file, 5});  // "G Code"
  CutFileOpener opener(host);
  opener.OtworzPlikPLT(work_mode::kCutting, dir.path(), "", true);
  ASSERT_EQ(host.windows.size(), 1u);
  EXPECT_EQ(host.windows[0].fileType, CutFileType::GCode);
}

TEST(OpenCutFileTest, TheSvgFilterReadsAFileOfUnknownExtensionAsSvg) {
  TempFolder dir;
  // Filter 6 decides the type for the unrecognised .xml extension.
  const auto file = dir.Touch("drawing.xml");
  FakeHost host;
  host.answers.push_back({file, 6});  // "SVG"
  CutFileOpener opener(host);
  opener.OtworzPlikPLT(work_mode::kCutting, dir.path(), "", true);
  ASSERT_EQ(host.windows.size(), 1u);
  EXPECT_EQ(host.windows[0].fileType, CutFileType::Svg);
}

TEST(OpenCutFileTest, IndependentCuttingOpensFrontBackAndMix) {
  TempFolder dir;
  const auto file = dir.Touch("wing.plt");
  FakeHost host;
  CutFileOpener opener(host);
  // Requests a green-only front window and a red-only back window, captioned with the host's
  // labels in upper case, and then a mix window.
  opener.OtworzPlikPLT(work_mode::kIndependent, "", file, true);
  ASSERT_EQ(host.windows.size(), 2u);
  EXPECT_EQ(host.windows[0].caption, file.string() + " FRONT");
  EXPECT_EQ(host.windows[0].onlyColour, kColourGreen);
  EXPECT_EQ(host.windows[1].caption, file.string() + " BACK");
  EXPECT_EQ(host.windows[1].onlyColour, kColourRed);
  EXPECT_EQ(host.mixCaption, file.string() + " Mix");
  EXPECT_EQ(host.remembered, dir.path());
}

TEST(OpenCutFileTest, IndependentCuttingWithoutAColourReportsItAndClosesAll) {
  TempFolder dir;
  const auto file = dir.Touch("wing.plt");
  struct Case {
    int missingColour;
    const char* error;
    // A missing green stops after the first request, and a missing red after the second. Either
    // way one error is shown, two close-all calls are expected, no window is left and no mix
    // opens.
    size_t windowsTried;
  } cases[] = {{kColourGreen, "Main_window/oZuzyjZielonyDlaFrontu:", 1},
               {kColourRed, "Main_window/oZuzyjCzerwonyDlaTylu:", 2}};
  for (const auto& c : cases) {
    FakeHost host;
    host.figuresByColour[c.missingColour] = false;
    CutFileOpener opener(host);
    opener.OtworzPlikPLT(work_mode::kIndependent, "", file, true);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], c.error + file.string());
    EXPECT_TRUE(host.windows.empty());
    EXPECT_EQ(host.closeAllCalls, 2);
    EXPECT_TRUE(host.mixCaption.empty());
    EXPECT_TRUE(host.remembered.empty());
  }
}

TEST(OpenCutFileTest, CrossCuttingTakesTheSideFileBesideTheFront) {
  TempFolder dir;
  const auto front = dir.Touch("part.plt");
  // A _bok sibling is preferred over a _side sibling when both exist.
  const auto side = dir.Touch("part_bok.plt");
  dir.Touch("part_side.plt");
  EXPECT_EQ(FindSideFile(front), side);

  FakeHost host;
  host.answers.push_back({front, 1});
  CutFileOpener opener(host);
  // The first dialog asks for the front file. The side file is then found without a second dialog,
  // and the pair gets series numbers 0 and 1 and is tiled vertically.
  opener.OtworzPlikPLT(work_mode::kCross, dir.path(), "", true);
  ASSERT_EQ(host.dialogTitles.size(), 1u);
  EXPECT_EQ(host.dialogTitles[0], "o5OtworzPrzedni");
  ASSERT_EQ(host.windows.size(), 2u);
  EXPECT_EQ(host.windows[0].caption, front.string() + "   Front");
  EXPECT_EQ(host.windows[0].seriesNumber, 0);
  EXPECT_EQ(host.windows[1].caption, side.string() + "   Back");
  EXPECT_EQ(host.windows[1].seriesNumber, 1);
  EXPECT_EQ(host.showFirst, 1);
  EXPECT_EQ(host.tiled, "vertical");
}

TEST(OpenCutFileTest, CrossCuttingFallsBackToSideSuffixAndElseAsksForTheSecondFile) {
  TempFolder dir;
  const auto front = dir.Touch("a.plt");
  const auto side = dir.Touch("a_side.plt");
  EXPECT_EQ(FindSideFile(front), side);

  // With no suffixed sibling the opener asks for the side file in the front file's folder and
  // accepts any type, here DXF.
  const auto lone = dir.Touch("lone.plt");
  const auto other = dir.Touch("other.dxf");
  EXPECT_EQ(FindSideFile(lone), std::nullopt);
  FakeHost host;
  host.answers.push_back({other, 1});
  CutFileOpener opener(host);
  opener.OtworzPlikPLT(work_mode::kCross, "", lone, true);
  ASSERT_EQ(host.dialogTitles.size(), 1u);
  EXPECT_EQ(host.dialogTitles[0], "o5OtworzBoczny");
  EXPECT_EQ(host.dialogFolders[0], dir.path());
  ASSERT_EQ(host.windows.size(), 2u);
  EXPECT_EQ(host.windows[1].caption, other.string() + "   Back");
  EXPECT_EQ(host.windows[1].fileType, CutFileType::Dxf);
  EXPECT_EQ(host.tiled, "vertical");

  // A third open starts afresh: both windows are closed before the dialog.
  host.answers.push_back({front, 1});
  // The window list ends holding just the new pair, starting with the newly chosen front file.
  opener.OtworzPlikPLT(work_mode::kCross, "", "", true);
  EXPECT_EQ(host.dialogTitles.back(), "o5OtworzPrzedni");
  EXPECT_EQ(host.windows.size(), 2u);
  EXPECT_EQ(host.windows[0].file, front);
}

TEST(OpenCutFileTest, CrossCuttingStopsWhenTheSecondDialogIsCancelled) {
  TempFolder dir;
  const auto lone = dir.Touch("lone.plt");
  FakeHost host;
  CutFileOpener opener(host);
  // No answer in the side dialog leaves only the front window open and nothing tiled.
  opener.OtworzPlikPLT(work_mode::kCross, "", lone, true);
  EXPECT_EQ(host.windows.size(), 1u);
  EXPECT_EQ(host.dialogTitles.size(), 1u);
  EXPECT_TRUE(host.tiled.empty());
}

}  // namespace
}  // namespace tresmont
