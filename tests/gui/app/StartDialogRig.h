/*
 * A fixture that runs a main window with project windows, a manual panel and job control against a
 * virtual KSX cutter, then opens one drawing and homes the machine. Subclasses give the drawing
 * and may adjust the configuration in Configure, which runs after the frame option is cleared and
 * before the form is built, so every window sees the final settings. SetUp's order matters: the
 * form gets konfig before the link, project windows, panel and job window are built on it, and
 * services must be filled before InstallProjectWindows. WaitFor drives the event loop while the
 * tests wait on the cutter or on dialogs.
 */
#pragma once
// The main window with its project windows, the manual panel and the job
// control on a homed virtual KSX, one drawing opened: where the dialogs
// asked at START are tried.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "../../core/app/TempFolder.h"
#include "../GuiTest.h"
#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "controller/Controller.h"
#include "geometry/Units.h"
#include "gui/app/MainForm.h"
#include "gui/app/MainJobControl.h"
#include "gui/controller/ControllerLink.h"
#include "gui/manual/ManualPanel.h"
#include "gui/project/ProjectWindows.h"
#include "gui/project/TMDIChildWindow.h"
#include "sim/VirtualCutter.h"

namespace tresmont::testing {

class StartDialogRig : public ::testing::Test {
 protected:
  // The configuration before the windows see it, and the drawing opened.
  virtual void Configure(TDlgkonfig& konfig) {}
  virtual std::string Drawing() const = 0;

  void SetUp() override {
    EnsureApplication();
    ctx_ = std::make_unique<ProgramContext>(StartedContext(dir_, {"US", "VirtualCutter='KSX'"}));
    konfig_ = std::make_unique<TDlgkonfig>(dir_.path(), facts_, messages_);
    konfig_->AddFrame.SetChecked(false);
    Configure(*konfig_);
    form_ = std::make_unique<TMainForm>(*ctx_);
    form_->AttachKonfig(konfig_.get());
    link_ = new ControllerLink(*ctx_, *form_);
    services_.konfig = konfig_.get();
    services_.readerMemory = &memory_;
    InstallProjectWindows(*form_, services_);
    panel_ = new ManualPanel(*form_, *link_, konfig_.get());
    job_ = new JobControlWindow(*form_, *link_, *panel_, *konfig_);
    form_->resize(1200, 800);
    form_->show();
    const auto file = dir_.path() / "drawing.plt";
    std::ofstream(file, std::ios::binary) << Drawing();
    // The drawing is written and opened only after the form is shown and every window service is
    // in place.
    form_->OtworzPlikPLT({}, QString::fromStdString(file.string()), false);
    HomeAt(50, 50);
  }
  void TearDown() override {
    // The form is detached from konfig and destroyed explicitly, before the fixture's other
    // members.
    form_->AttachKonfig(nullptr);
    form_.reset();
  }
  bool WaitFor(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < limitMs) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
  }
  Controller& ctl() { return link_->controller(); }
  VirtualCutter& cutter() { return *link_->virtualCutter(); }
  void HomeAt(double x, double y) {
    // Idle means neither the run nor the homing bit is set in the cutter's state.
    const auto idle = [&] { return !(cutter().State() & (sb::kRun | sb::kBazowanie)); };
    ctl().SendCommand(BuildHome(home::kX | home::kY | home::kYBack));
    ASSERT_TRUE(WaitFor(idle, 30'000));
    if (cutter().Model().HomingDeclared()) ctl().SendCommand(BuildSettingShort(setting::kHomingDone));
    ctl().SetFrontBack(true, true);
    // Each position is multiplied by 100 and by the axis scale, then rounded; with a ScaleX of 1,
    // x = 50 gives 5000.
    ctl().SendMove(ctl().BuildMove('A', Round64(x * 100 * ctl().Params.ScaleX),
                                   Round64(y * 100 * ctl().Params.ScaleY), 0, kNoMoveParameter));
    ASSERT_TRUE(WaitFor(idle, 30'000));
  }
  // The project of the first or the last project window.
  TMDIChild& ProjectOf(bool first) {
    // There must be at least one project window, since front and back are not valid on an empty
    // list.
    const auto subs = form_->mdiArea()->subWindowList();
    QMdiSubWindow* sub = first ? subs.front() : subs.back();
    return qobject_cast<TMDIChildWindow*>(sub->widget())->project();
  }

  TempFolder dir_;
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
};

}  // namespace tresmont::testing
