// The funnel roof cutting station's window in the program, on the virtual
// KSX with three fake label printers: a list loaded, START cuts the first
// panel through the main window's transmission, its label reaches every
// printer, and the end of the program marks the row cut and selects the
// next. With TRESMONT_SCREENSHOT set it also writes a picture of the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <cstdlib>
#include <fstream>

#include "../../core/app/TempFolder.h"
#include "../GuiTest.h"
#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "controller/Controller.h"
#include "gui/app/MainForm.h"
#include "gui/app/MainJobControl.h"
#include "gui/controller/ControllerLink.h"
#include "gui/controller/TransmitTimer.h"
#include "gui/generators/TfSkosnyYWindow.h"
#include "gui/manual/ManualPanel.h"
#include "sim/FakeLabelPrinter.h"
#include "sim/VirtualCutter.h"

namespace tresmont {
namespace {

// Fixture that runs the funnel station inside a full main window on the virtual KSX. The three
// fake label printers share one port and differ only by address. Because of that, the single port
// field in the config reaches every printer through the left, top and right address fields.
class FunnelStationWindowTest : public ::testing::Test {
 protected:
  // The parts are built in dependency order: the context, then the config, the form, the
  // controller link, the manual panel and the job control. Each later part takes references to the
  // earlier ones, and the funnel station is installed over all of them.
  void SetUp() override {
    testing::EnsureApplication();
    ctx_ = std::make_unique<ProgramContext>(
        testing::StartedContext(dir_, {"US", "VirtualCutter='KSX'", "PaneleDachoweLejkowe"}));
    konfig_ = std::make_unique<TDlgkonfig>(dir_.path(), facts_, messages_);
    konfig_->szybkoscObrobki.SetValue(6000);
    konfig_->cbPominOpoznienieStartu.SetChecked(true);
    // The top and right addresses match the ones top_ and right_ are built with below.
    konfig_->chkEnablePrinting.SetChecked(true);
    konfig_->txtPrnLeft.SetText("127.0.0.1");
    konfig_->txtPrnTop.SetText("127.0.0.2");
    konfig_->txtPrnRight.SetText("127.0.0.3");
    // One port for all three printers, taken from left_, which top_ and right_ copy in their
    // initializers.
    konfig_->txtIPPort.SetText(std::to_string(left_.Port()));
    form_ = std::make_unique<TMainForm>(*ctx_);
    form_->AttachKonfig(konfig_.get());
    link_ = new ControllerLink(*ctx_, *form_);
    panel_ = new ManualPanel(*form_, *link_, konfig_.get());
    job_ = new JobControlWindow(*form_, *link_, *panel_, *konfig_);
    InstallFunnelStation(*form_, *link_, *panel_, *job_, *konfig_);
    form_->resize(1200, 800);
    form_->show();
  }
  // The form is reset here, so it goes before ctx_, the printers and dir_, which it was built
  // over. The config is detached from it first.
  void TearDown() override {
    form_->AttachKonfig(nullptr);
    form_.reset();
  }
  // Pumps Qt events in slices of up to 10 ms until done() holds or limitMs passes. It returns
  // done() once more, so a condition met in the last slice still counts as success.
  bool RunUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < limitMs) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
  }
  Controller& ctl() { return link_->controller(); }
  VirtualCutter& cutter() { return *link_->virtualCutter(); }
  // The machine is idle when neither the kRun nor the kBazowanie bit is set in the cutter's state.
  bool MachineIdle() { return !(cutter().State() & (sb::kRun | sb::kBazowanie)); }
  // Homed and standing at the loading position.
  void Homed() {
    // ASSERT_TRUE inside this void helper only returns from Homed. The calling test goes on with
    // the failure recorded.
    ctl().SendCommand(BuildHome(home::kX | home::kY | home::kYBack));
    ASSERT_TRUE(RunUntil([&] { return MachineIdle(); }, 30'000));
    ctl().SendCommand(BuildSettingShort(setting::kHomingDone));
  }
  TfSkosnyYWindow* Open() {
    form_->MenuAction("miCiecieSkosowZobrotem")->trigger();
    auto* w = form_->findChild<TfSkosnyYWindow*>("TfSkosnyY");
    if (w)
      w->onMessage = [this](const QString& header, const QString& text) { shown_ << header + "|" + text; };
    return w;
  }
  QString List() {
    const auto file = dir_.path() / "roof.csv";
    // Three rows; the third field of each row is what the label carries, e.g. S-1 for the first
    // row. Binary mode keeps the line ends exactly as written.
    std::ofstream(file, std::ios::binary) << "3;800;S-1;2;B;4.2;80;80;80;80\n"
                                             "1;1000;N-7;2;A;2.3;80;98.5;91.8;107.4;north\n"
                                             "3;800;S-3;2;B;4.3;80;80;80;80\n";
    return QString::fromStdString(file.string());
  }

  testing::TempFolder dir_;
  // left_ must be declared before top_ and right_, because members are initialized in declaration
  // order and both read left_.Port().
  FakeLabelPrinter left_;
  FakeLabelPrinter top_{left_.Port(), {}, "127.0.0.2"};
  FakeLabelPrinter right_{left_.Port(), {}, "127.0.0.3"};
  std::unique_ptr<ProgramContext> ctx_;
  NoControllerFacts facts_;
  RecordedKonfigMessages messages_;
  std::unique_ptr<TDlgkonfig> konfig_;
  std::unique_ptr<TMainForm> form_;
  ControllerLink* link_ = nullptr;
  ManualPanel* panel_ = nullptr;
  JobControlWindow* job_ = nullptr;
  QStringList shown_;
};

TEST_F(FunnelStationWindowTest, StartCutsThePanelPrintsItsLabelAndMovesToTheNext) {
  Homed();
  TfSkosnyYWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Panele dachowe");
  EXPECT_TRUE(w->isModal());
  auto* grid = w->findChild<QTableWidget*>("sgLista");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->columnCount(), 25);
  EXPECT_TRUE(grid->isColumnHidden(13));  // the computed columns

  w->LoadList(List());
  ASSERT_TRUE(shown_.isEmpty()) << shown_.join("\n").toStdString();
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->item(1, 1)->text(), "Panel");
  EXPECT_EQ(grid->item(1, 4)->text(), "N-7");
  EXPECT_EQ(grid->currentRow(), 0);
  auto* start = w->findChild<QPushButton*>("btnStart");
  ASSERT_TRUE(start->isEnabled());
  // The label is sent during the click itself. The printers are checked before any event loop
  // runs, and each must end with the first row's S-1.
  start->click();
  ASSERT_TRUE(shown_.isEmpty()) << shown_.join("\n").toStdString();
  for (FakeLabelPrinter* p : {&left_, &top_, &right_}) {
    ASSERT_FALSE(p->Received().empty());
    EXPECT_EQ(p->Received().back(), "BUFFERDATA 1 \"S-1\"");
  }
  ASSERT_TRUE(RunUntil([&] { return ctl().JobRunning; }, 10'000));
  // Waits for the job to start and then for both the job and the transmission to end. A failed
  // first wait stops the test before the long second wait.
  ASSERT_TRUE(RunUntil([&] { return !ctl().JobRunning && !job_->transmission().running(); }, 120'000));
  ASSERT_TRUE(RunUntil([&] { return w->model().nrPobranegoWiersza == 1; }, 5'000));
  // Columns 23 and 24 of the cut row both read "1". The selection moves to row 1 and the wire
  // stands at Params.LimitX.
  EXPECT_EQ(grid->item(0, 23)->text(), "1");
  EXPECT_EQ(grid->item(0, 24)->text(), "1");
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_NEAR(cutter().Wire().xFront, ctl().Params.LimitX, 0.01);

  // Closing finishes the printers' queue.
  w->close();
  EXPECT_EQ(top_.Received().back(), "MARK STOP");
}

// Fills the window without cutting by marking row 0 cut in the model and selecting row 1. The 700
// ms wait uses a predicate that never holds, giving layout and painting time before the grab.
TEST_F(FunnelStationWindowTest, ScreenshotOfTheStation) {
  const char* target = std::getenv("TRESMONT_SCREENSHOT");
  if (!target) GTEST_SKIP() << "TRESMONT_SCREENSHOT not set";
  Homed();
  TfSkosnyYWindow* w = Open();
  ASSERT_NE(w, nullptr);
  w->LoadList(List());
  w->model().rows[0][funnel_col::kWycieto] = "1";
  w->model().SelectRow(1);
  w->ShowModel();
  w->showNormal();
  w->resize(1280, 600);
  RunUntil([] { return false; }, 700);
  EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(target)));
}

}  // namespace
}  // namespace tresmont
