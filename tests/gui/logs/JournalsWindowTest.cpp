// The journals in the program: the viewer lists the month's journals and
// opens the newest, copies its text, shows a long month whole; a cutting
// file dropped into the work folder is told once; a logs folder that cannot
// be written is told once and the program goes on.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <fstream>

#include "../../core/app/TempFolder.h"
#include "../GuiTest.h"
#include "app/Version.h"
#include "gui/app/MainForm.h"
#include "gui/logs/JournalsWindow.h"
#include "gui/logs/TFormLogViewerWindow.h"
#include "gui/logs/WorkFolderWatch.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;
using testing::MessageCatcher;

// Pumps the Qt event loop in slices of at most 10 ms until done() is true or limitMs of real time
// have passed. It returns done() checked once more, so a condition met during the last pump still
// counts. A predicate that is always false makes this a plain wait of limitMs, which the tests use
// to let a late second message show up.
bool RunUntil(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < limitMs) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

class JournalsWindowTest : public ::testing::Test {
 protected:
  // Files that must exist before startup are written before calling this. The main form needs the
  // context, and JournalsWindow needs the form plus the fixture's clocks, so the order of
  // construction is fixed.
  void Start(std::vector<std::string> params = {"US"}) {
    testing::EnsureApplication();
    ctx_ = std::make_unique<ProgramContext>(testing::StartedContext(dir_, params));
    form_ = std::make_unique<TMainForm>(*ctx_);
    journals_ = new JournalsWindow(*form_, clock_, wall_);
  }
  // The journals live in data/Logs under the temporary folder. One test puts a plain file at this
  // path to make the folder unusable.
  fs::path Logs() const { return dir_.path() / "data" / "Logs"; }
  // Binary mode keeps "\r\n" exactly as written. The clipboard check compares those bytes.
  void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

  testing::TempFolder dir_;
  VirtualClock clock_;
  // The wall clock starts at 2024-05-17 08:09:10. The journal written at startup is therefore the
  // May one, and its first line carries that time, as the viewer test expects.
  VirtualWallClock wall_{clock_, MakeLocalTime(2024, 5, 17, 8, 9, 10)};
  std::unique_ptr<ProgramContext> ctx_;
  std::unique_ptr<TMainForm> form_;
  JournalsWindow* journals_ = nullptr;
};

TEST_F(JournalsWindowTest, ViewerOpensTheNewestJournalAndCopiesIt) {
  Start();
  Write(Logs() / "Log_2024_04.txt", "2024-04-30 10:00:00 - Start cutting.\r\n");
  Write(Logs() / "Log_2023_12.txt", "2023-12-01 10:00:00 - Start cutting.\r\n");
  // The .xml file is not listed. The three entries are the two .txt files written here and the May
  // .txt journal written by Start, sorted oldest first with the newest selected.
  Write(Logs() / "Log_2024_05.xml", "<event_log/>");
  TFormLogViewerWindow* viewer = journals_->viewer();
  auto* list = viewer->findChild<QComboBox*>("cmbLogList");
  auto* memo = viewer->findChild<QPlainTextEdit*>("memLogText");
  ASSERT_TRUE(list && memo);
  EXPECT_EQ(viewer->windowTitle(), "Journal viewer");

  // A zero-delay shot runs the checks only when the event loop turns after the menu action at the
  // bottom has opened the viewer. The Close click at its end is what leaves the viewer hidden
  // afterwards.
  QTimer::singleShot(0, viewer, [&] {
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), "Log_2023_12.txt");
    EXPECT_EQ(list->currentText(), "Log_2024_05.txt");
    // The memo shows "\n" line ends. The first line is the launch record, and the second is
    // indented by 12 spaces and adds ".0" to the version. section('\n', 2) takes the memo's own
    // text from the third line on, so whatever else startup logged is accepted as it is.
    EXPECT_EQ(memo->toPlainText(), "2024-05-17 08:09:10 - Launching the application.\n" + QString(12, ' ') +
                                       "Program version: " + QString(kProgramVersion) + ".0\n" +
                                       memo->toPlainText().section('\n', 2));
    list->setCurrentText("Log_2024_04.txt");
    EXPECT_EQ(memo->toPlainText(), "2024-04-30 10:00:00 - Start cutting.\n");
    viewer->findChild<QPushButton*>("btnCopyToClipBoard")->click();
    // The memo shows "\n", but the clipboard holds "\r\n". The copy therefore takes the journal's
    // bytes, not the memo's text.
    EXPECT_EQ(QApplication::clipboard()->text(), "2024-04-30 10:00:00 - Start cutting.\r\n");
    viewer->findChild<QPushButton*>("btnClose")->click();
  });
  form_->MenuAction("miPodgladDziennikow")->trigger();
  EXPECT_FALSE(viewer->isVisible());
}

TEST_F(JournalsWindowTest, ALongMonthIsShownWholeAndADamagedOneAsFarAsItReads) {
  Start();
  std::string month;
  // 20000 records of two lines each make 40000 lines, all ending in CRLF.
  for (int i = 0; i < 20000; ++i)
    month +=
        "2024-05-01 10:00:00 - Start cutting.\r\n            Project: part" + std::to_string(i) + ".plt\r\n";
  Write(Logs() / "Log_2024_05.txt", month);
  // The length 26 makes the string keep the embedded NUL and the 0xff byte. June is the newest
  // month, so this damaged file is the one opened on show.
  Write(Logs() / "Log_2024_06.txt", std::string("2024-06-01 10:00:00 - St\0\xff", 26));
  TFormLogViewerWindow* viewer = journals_->viewer();
  auto* list = viewer->findChild<QComboBox*>("cmbLogList");
  auto* memo = viewer->findChild<QPlainTextEdit*>("memLogText");
  viewer->show();
  EXPECT_EQ(memo->toPlainText(), "2024-06-01 10:00:00 - St??\n");
  list->setCurrentText("Log_2024_05.txt");
  // 40000 lines plus the empty block after the last newline give 40001 blocks.
  EXPECT_EQ(memo->blockCount(), 40000 + 1);
  EXPECT_TRUE(memo->toPlainText().contains("Project: part19999.plt"));
  viewer->hide();
}

TEST_F(JournalsWindowTest, ViewerWithoutJournalsIsEmpty) {
  Start();
  // Removing the journal written at startup leaves the folder without any journal.
  fs::remove(Logs() / "Log_2024_05.txt");
  MessageCatcher messages;
  TFormLogViewerWindow* viewer = journals_->viewer();
  viewer->show();
  EXPECT_EQ(viewer->findChild<QComboBox*>("cmbLogList")->count(), 0);
  EXPECT_TRUE(viewer->findChild<QPlainTextEdit*>("memLogText")->toPlainText().isEmpty());
  // Lets any queued message box appear before checking that none did.
  QApplication::processEvents();
  EXPECT_TRUE(messages.texts.isEmpty());
  viewer->hide();
}

TEST_F(JournalsWindowTest, NewCuttingFileInTheWorkFolderIsToldOnce) {
  const fs::path work = dir_.path() / "work";
  fs::create_directories(work);
  // These ten files exist before startup, so they are the folder's baseline and must not be
  // reported.
  for (int i = 0; i < 10; ++i) Write(work / ("part" + std::to_string(i) + ".plt"), "IN;");
  Start({"US", "WorkFolder='" + work.string() + "'"});
  ASSERT_NE(journals_->workFolder(), nullptr);
  EXPECT_EQ(journals_->workFolder()->timer()->interval(), 2000);
  MessageCatcher messages;
  // With a 2000 ms interval, 100 ms of quiet shows the baseline files raised nothing at startup.
  RunUntil([] { return false; }, 100);
  EXPECT_TRUE(messages.texts.isEmpty());

  Write(work / "notes.txt", "x");
  Write(work / "wing.dxf", "0\nEOF\n");
  // 2500 ms covers at least one 2000 ms tick after the two files are written. The 200 ms that
  // follow give a second, unwanted message time to arrive.
  ASSERT_TRUE(RunUntil([&] { return !messages.texts.isEmpty(); }, 2'500));
  RunUntil([] { return false; }, 200);
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(messages.texts[0].contains("A new cutting file has appeared in the work folder."));
  EXPECT_TRUE(messages.texts[0].contains("wing.dxf"));
  // Only the .dxf is reported; the .txt file written alongside it is ignored.
  EXPECT_FALSE(messages.texts[0].contains("notes.txt"));
}

TEST_F(JournalsWindowTest, UnwritableLogsFolderIsToldOnce) {
  // A file where the Logs folder should be.
  fs::create_directories(dir_.path() / "data");
  Write(Logs(), "not a folder");
  MessageCatcher messages;
  // The monitor is switched off, so no work folder watcher exists, as checked at the end.
  Start({"US", "EnableWorkFolderMonitor='0'"});
  // A journal write forces the logs folder to be used, which fails because its path is a file.
  journals_->journals().log_cut_stop(std::chrono::seconds(3));
  RunUntil([&] { return !messages.texts.isEmpty(); }, 2'000);
  RunUntil([] { return false; }, 100);
  // A single message naming the path, even after the extra wait, is the "told once" rule.
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(messages.texts[0].contains(QString::fromStdString(Logs().string())));
  EXPECT_EQ(journals_->workFolder(), nullptr);
}

// The picture of the documentation: TRESMONT_SCREENSHOT names the file to write.
TEST_F(JournalsWindowTest, ScreenshotOfTheViewer) {
  const char* target = std::getenv("TRESMONT_SCREENSHOT");
  if (!target) GTEST_SKIP() << "TRESMONT_SCREENSHOT not set";
  Start();
  // The test's own folders are no sight for the documentation: the journal
  // begins with the cut.
  fs::remove(Logs() / "Log_2024_05.txt");
  // The virtual clock advances between the calls. The cut runs 130 s, pauses 40 s, then runs 115 s
  // more, so the end reports 130 + 115 = 245 s of cutting.
  Journals& j = journals_->journals();
  CutStartRecord cut;
  cut.projectName = "wing_root.plt";
  cut.configName = "Tresmont.tcf";
  cut.cutSpeed = 450;
  cut.workPower = 4200;
  cut.anglePause = 150;
  cut.cuttingLength = 1.8346;
  cut.estimatedCuttingTime = 4.1;
  j.log_cut_start(cut);
  clock_.Advance(std::chrono::seconds(130));
  j.log_cut_stop(std::chrono::seconds(130));
  clock_.Advance(std::chrono::seconds(40));
  j.log_cut_continue();
  clock_.Advance(std::chrono::seconds(115));
  j.log_cut_end(std::chrono::seconds(245));
  clock_.Advance(std::chrono::minutes(3));
  j.LogHoming();
  // An empty April journal gives the list a second month.
  Write(Logs() / "Log_2024_04.txt", "");
  TFormLogViewerWindow* viewer = journals_->viewer();
  viewer->resize(760, 560);
  viewer->show();
  QApplication::processEvents();
  // The image is saved to the path named by the environment variable. The assertion fails if
  // saving fails.
  ASSERT_TRUE(viewer->grab().save(QString::fromLocal8Bit(target)));
  viewer->hide();
}

}  // namespace
}  // namespace tresmont
