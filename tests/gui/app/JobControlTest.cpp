// The program cuts: a drawing opened in the main window, START, the virtual
// cutter runs the program to its end while the project window shows the
// wire; STOP holds the machine, continue finishes; closing during the run is
// refused; the wire trace is written where the setting asks; the journals
// hold the cut's events and its one job record.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../../core/app/TempFolder.h"
#include "../GuiTest.h"
#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "controller/Controller.h"
#include "geometry/Units.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/app/MainJobControl.h"
#include "gui/controller/ControllerLink.h"
#include "gui/controller/TransmitTimer.h"
#include "gui/logs/JournalsWindow.h"
#include "gui/manual/ManualPanel.h"
#include "gui/project/ProjectWindows.h"
#include "gui/project/TMDIChildWindow.h"
#include "sim/VirtualCutter.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;

using testing::MessageCatcher;

// A 20 x 15 mm frame with a triangle inside.
constexpr const char* kDrawing =
    "IN;SP1;PU0,0;PD800,0,800,600,0,600,0,0;PU200,150;PD600,150,400,450,200,150;PU;";

// Builds the whole main window on a freshly started program context: job logging, a virtual cutter
// writing its trace to trace_, a configuration with no added frame, speed 1500 and no start delay,
// and then the journals, the controller link, the project windows, the manual panel and the job
// control, in that order. The tests drive it through menu actions and poll it with RunUntil while
// Qt events run.
class JobControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApplication();
    trace_ = dir_.path() / "trace.csv";
    ctx_ = std::make_unique<ProgramContext>(testing::StartedContext(
        dir_, {"US", "JobLogging", "VirtualCutter='KSP'", "VirtualCutterTrace='" + trace_.string() + "'"}));
    konfig_ = std::make_unique<TDlgkonfig>(dir_.path(), facts_, messages_);
    konfig_->AddFrame.SetChecked(false);
    konfig_->szybkoscObrobki.SetValue(1500);
    konfig_->cbPominOpoznienieStartu.SetChecked(true);
    form_ = std::make_unique<TMainForm>(*ctx_);
    form_->AttachKonfig(konfig_.get());
    journals_ = new JournalsWindow(*form_, journalClock_, wallClock_);
    link_ = new ControllerLink(*ctx_, *form_);
    services_.konfig = konfig_.get();
    services_.readerMemory = &memory_;
    InstallProjectWindows(*form_, services_);
    panel_ = new ManualPanel(*form_, *link_, konfig_.get());
    job_ = new JobControlWindow(*form_, *link_, *panel_, *konfig_);
    // The journals follow the job control's events, which the journal check at the end of the cut
    // relies on.
    journals_->AttachJobControl(job_->job());
    form_->resize(1200, 800);
    form_->show();
  }
  void TearDown() override {
    form_->AttachKonfig(nullptr);
    form_.reset();
  }

  // Processes events in slices of up to 10 ms until done holds or the limit passes, and returns a
  // final check of done. With a predicate that is always false it serves as a plain wait.
  bool RunUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < limitMs) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
  }
  Controller& ctl() { return link_->controller(); }
  VirtualCutter& cutter() { return *link_->virtualCutter(); }
  void Trigger(const char* item) { form_->MenuAction(item)->trigger(); }
  // Idle means neither the run bit nor the homing bit is set in the cutter's state.
  bool Idle() { return !(cutter().State() & (sb::kRun | sb::kBazowanie)); }

  // Homed, with the wire at x, y mm.
  void Ready(double x, double y) {
    ctl().SendCommand(BuildHome(home::kX | home::kY));
    ASSERT_TRUE(RunUntil([&] { return Idle(); }, 30'000));
    // Homing-done is sent only when the cutter's model declares homing.
    if (cutter().Model().HomingDeclared()) ctl().SendCommand(BuildSettingShort(setting::kHomingDone));
    ctl().SetFrontBack(true, true);
    // Millimetres become hundredths scaled by the axis scale and rounded. For example, 40 mm at
    // scale 1 gives 4000.
    ctl().SendMove(ctl().BuildMove('A', Round64(x * 100 * ctl().Params.ScaleX),
                                   Round64(y * 100 * ctl().Params.ScaleY), 0, kNoMoveParameter));
    ASSERT_TRUE(RunUntil([&] { return Idle(); }, 30'000));
  }

  testing::TempFolder dir_;
  fs::path trace_;
  std::unique_ptr<ProgramContext> ctx_;
  NoControllerFacts facts_;
  RecordedKonfigMessages messages_;
  std::unique_ptr<TDlgkonfig> konfig_;
  ReaderMemory memory_;
  ProjectWindowServices services_;
  std::unique_ptr<TMainForm> form_;
  ControllerLink* link_ = nullptr;
  ManualPanel* panel_ = nullptr;
  JobControlWindow* job_ = nullptr;
  SteadyClock journalClock_;
  SystemWallClock wallClock_;
  JournalsWindow* journals_ = nullptr;
};

struct Sample {
  double x, y;
  bool heating;
};

// Skips the header line and keeps rows with at least seven cells, taking x and y from cells 1 and
// 2 and heating from cell 6 being non-zero.
std::vector<Sample> ReadTrace(const fs::path& file) {
  std::vector<Sample> out;
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::string cell;
    std::vector<double> v;
    while (std::getline(s, cell, ',')) v.push_back(std::stod(cell));
    if (v.size() >= 7) out.push_back({v[1], v[2], v[6] != 0});
  }
  return out;
}

// Gives the distance from (x, y) to the trace as a polyline. Each point is projected onto a
// segment with k clamped to 0..1, and a zero-length segment uses its first point. For (1, 1)
// against (0, 0)-(2, 0), k = 0.5 and the distance is 1. With fewer than two samples it stays 1e9.
double Nearest(const std::vector<Sample>& t, double x, double y) {
  double best = 1e9;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    const double ax = t[i].x, ay = t[i].y, dx = t[i + 1].x - ax, dy = t[i + 1].y - ay;
    const double len2 = dx * dx + dy * dy;
    const double k = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(x - (ax + k * dx), y - (ay + k * dy)));
  }
  return best;
}

TEST_F(JobControlTest, StartStopContinueCutTheOpenedDrawing) {
  MessageCatcher messages;
  ASSERT_NE(link_->virtualCutter(), nullptr);
  ASSERT_TRUE(link_->usb().Present);
  EXPECT_GT(ctl().Params.Firmware.major, 0) << "the controller was not identified at start-up";
  Ready(40, 40);
  const fs::path file = dir_.path() / "drawing.plt";
  std::ofstream(file) << kDrawing;
  form_->OtworzPlikPLT({}, QString::fromStdString(file.string()), false);
  // Start1 becoming enabled is the sign that the opened drawing has loaded.
  ASSERT_TRUE(RunUntil([&] { return form_->MenuAction("Start1")->isEnabled(); }, 10'000));
  auto* window = qobject_cast<TMDIChildWindow*>(form_->mdiArea()->subWindowList().front()->widget());
  ASSERT_NE(window, nullptr);

  Trigger("Start1");
  ASSERT_TRUE(job_->transmission().running() || ctl().JobRunning) << messages.texts.join("\n").toStdString();
  // The wire started at x = 40 mm, so being heated and past 41 mm means the cut is really under
  // way.
  ASSERT_TRUE(RunUntil([&] { return cutter().Wire().heating && cutter().Wire().xFront > 41; }, 20'000));

  // Closing while the program runs is refused.
  EXPECT_FALSE(form_->close());
  EXPECT_TRUE(RunUntil([&] { return !messages.texts.isEmpty(); }, 2'000));
  EXPECT_TRUE(messages.texts.join("").contains(
      QString::fromStdString(ctx_->texts().dajTxt("Main_window", "wyjscieNiemozliwe"))));
  messages.texts.clear();

  Trigger("Wstrzymaj1");
  EXPECT_TRUE(job_->job().Paused());
  const WireSample held = cutter().Wire();
  // During 700 ms of held time the wire must neither move nor heat.
  RunUntil([] { return false; }, 700);
  EXPECT_EQ(cutter().Wire().xFront, held.xFront);
  EXPECT_EQ(cutter().Wire().yFront, held.yFront);
  EXPECT_FALSE(cutter().Wire().heating);
  EXPECT_FALSE(window->wireOverlay().Empty()) << "the wire is not shown";

  Trigger("Kontynuacja1");
  EXPECT_FALSE(job_->job().Paused());
  ASSERT_TRUE(RunUntil([&] { return !job_->job().Busy(); }, 60'000));
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
  EXPECT_FALSE(cutter().Wire().heating);
  EXPECT_GE(window->wireOverlay().Trail().size(), 3u);

  // The trace written at the job's end passes every vertex.
  const std::vector<Sample> trace = ReadTrace(trace_);
  ASSERT_FALSE(trace.empty());
  EXPECT_FALSE(trace.back().heating);
  const TMDIChild& prj = window->project();
  const tfigura& start = prj.Fig(prj.fig_start);
  const TPoint entry = start.p.at(size_t(start.entry));
  for (int i = 0; i < prj.FigCount(); ++i) {
    if (!prj.Fig(i).orginal) continue;
    for (const TPoint& v : prj.Fig(i).p) {
      // The cut starts with the start figure's entry at the Ready position (40, 40) mm, so each
      // vertex is placed relative to that entry and converted to mm.
      const double x = 40 + JednostkiNaMm(v.X - entry.X), y = 40 + JednostkiNaMm(v.Y - entry.Y);
      EXPECT_LE(Nearest(trace, x, y), 0.05) << x << " " << y;
    }
  }
  EXPECT_TRUE(form_->close());

  // The journal: the program's start, the cut's start, stop, continue and
  // end, the program's end; one job record, completed.
  std::ifstream journal(journals_->journals().manager()->LogFileName(), std::ios::binary);
  std::vector<std::string> events;
  for (std::string line; std::getline(journal, line);)
    if (line.size() > 22 && line[0] != ' ') events.push_back(line.substr(22, line.size() - 23));
  EXPECT_EQ(events,
            (std::vector<std::string>{"Launching the application.", "Start cutting.", "Cutting stop.",
                                      "Continue cutting.", "End of cutting.", "Closing the application."}));
  std::vector<fs::path> jobs;
  // Exactly one job record must exist in the data folder's Jobs directory.
  for (const auto& e : fs::directory_iterator(dir_.path() / "data" / "Jobs")) jobs.push_back(e.path());
  ASSERT_EQ(jobs.size(), 1u);
  std::ifstream record(jobs[0]);
  std::stringstream ss;
  ss << record.rdbuf();
  EXPECT_NE(ss.str().find("<Status>Cut completed</Status>"), std::string::npos) << ss.str();
  EXPECT_NE(ss.str().find("<ProjectFile>" + file.string() + "</ProjectFile>"), std::string::npos) << ss.str();
}

// The picture of the documentation: TRESMONT_SCREENSHOT names the file to
// write, a few seconds into the cut of our own sample drawing.
TEST_F(JobControlTest, ScreenshotOfACutInProgress) {
  const char* target = std::getenv("TRESMONT_SCREENSHOT");
  if (!target) GTEST_SKIP() << "TRESMONT_SCREENSHOT not set";
  MessageCatcher messages;
  Ready(320, 220);
  const fs::path sample =
      fs::path(TRESMONT_SOURCE_DIR) / "tests" / "data" / "project" / "tresmont_sample.plt";
  form_->OtworzPlikPLT({}, QString::fromStdString(sample.string()), false);
  ASSERT_TRUE(RunUntil([&] { return form_->MenuAction("Start1")->isEnabled(); }, 30'000));
  Trigger("Start1");
  RunUntil([] { return false; }, 300);
  form_->mdiArea()->subWindowList().front()->showMaximized();
  ASSERT_TRUE(ctl().JobRunning || job_->transmission().running()) << messages.texts.join("\n").toStdString();
  RunUntil([] { return false; }, 12'000);
  EXPECT_TRUE(form_->grab().save(QString::fromLocal8Bit(target)));
  // The cut is held after the picture is taken, so the job is left paused when the test ends.
  Trigger("Wstrzymaj1");
}

}  // namespace
}  // namespace tresmont
