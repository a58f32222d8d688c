// The roof panel generator's window (F10) in the program: the type decides
// the fields shown, the double slope's D follows the others, and START
// cuts a flat panel on the virtual cutter through the main window's
// transmission. With TRESMONT_SCREENSHOT set it also writes a picture of
// the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>

#include "../../core/app/TempFolder.h"
#include "../GuiTest.h"
#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "controller/Controller.h"
#include "geometry/Units.h"
#include "gui/app/FltEdit.h"
#include "gui/app/MainForm.h"
#include "gui/app/MainJobControl.h"
#include "gui/config/RadioGroup.h"
#include "gui/controller/ControllerLink.h"
#include "gui/controller/TransmitTimer.h"
#include "gui/generators/TfPaneleAutomatWindow.h"
#include "gui/manual/ManualPanel.h"
#include "sim/VirtualCutter.h"

namespace tresmont {
namespace {

// Fixture for the roof panel generator in a full main window on the virtual KSX. Unlike the funnel
// station it has no printers, and the context is started without the PaneleDachoweLejkowe option.
class RoofPanelWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApplication();
    ctx_ = std::make_unique<ProgramContext>(testing::StartedContext(dir_, {"US", "VirtualCutter='KSX'"}));
    konfig_ = std::make_unique<TDlgkonfig>(dir_.path(), facts_, messages_);
    konfig_->szybkoscObrobki.SetValue(6000);
    konfig_->cbPominOpoznienieStartu.SetChecked(true);
    form_ = std::make_unique<TMainForm>(*ctx_);
    form_->AttachKonfig(konfig_.get());
    link_ = new ControllerLink(*ctx_, *form_);
    panel_ = new ManualPanel(*form_, *link_, konfig_.get());
    job_ = new JobControlWindow(*form_, *link_, *panel_, *konfig_);
    InstallPanelGenerator(*form_, *link_, *job_, *konfig_);
    form_->resize(1200, 800);
    form_->show();
  }
  void TearDown() override {
    form_->AttachKonfig(nullptr);
    form_.reset();
  }
  // Pumps events in slices of up to 10 ms until done() holds or limitMs passes. The final call to
  // done() decides the result.
  bool RunUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < limitMs) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
  }
  Controller& ctl() { return link_->controller(); }
  VirtualCutter& cutter() { return *link_->virtualCutter(); }
  // Idle means neither the kRun nor the kBazowanie bit is set in the cutter's state.
  bool MachineIdle() { return !(cutter().State() & (sb::kRun | sb::kBazowanie)); }
  TfPaneleAutomatWindow* Open() {
    form_->MenuAction("miPaneleAutomat")->trigger();
    return form_->findChild<TfPaneleAutomatWindow*>("TfPaneleAutomat");
  }
  // A missing field fails the test and returns from Set only. The value is set without being
  // committed.
  void Set(TfPaneleAutomatWindow& w, const char* name, double mm) {
    auto* field = w.findChild<TFltEdit*>(name);
    ASSERT_NE(field, nullptr) << name;
    field->setValue(mm);
  }
  // Homed, the wire level at x, y mm.
  void Ready(double x, double y) {
    ctl().SendCommand(BuildHome(home::kX | home::kY | home::kYBack));
    ASSERT_TRUE(RunUntil([&] { return MachineIdle(); }, 30'000));
    ctl().SendCommand(BuildSettingShort(setting::kHomingDone));
    ctl().SetFrontBack(true, true);
    // Millimetres become controller units as mm × 100 × the axis scale, rounded. For example, x =
    // 100 gives Round64(10000 × ScaleX).
    ctl().SendMove(ctl().BuildMove('A', Round64(x * 100 * ctl().Params.ScaleX),
                                   Round64(y * 100 * ctl().Params.ScaleY), 0, kNoMoveParameter));
    ASSERT_TRUE(RunUntil([&] { return MachineIdle(); }, 30'000));
  }

  testing::TempFolder dir_;
  std::unique_ptr<ProgramContext> ctx_;
  NoControllerFacts facts_;
  RecordedKonfigMessages messages_;
  std::unique_ptr<TDlgkonfig> konfig_;
  std::unique_ptr<TMainForm> form_;
  ControllerLink* link_ = nullptr;
  ManualPanel* panel_ = nullptr;
  JobControlWindow* job_ = nullptr;
};

TEST_F(RoofPanelWindowTest, TheTypeChoosesTheFieldsAndDFollows) {
  TfPaneleAutomatWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Panels - generator");
  auto* type = w->findChild<TRadioGroup*>("rgTypPanelu");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->count(), 3);
  EXPECT_TRUE(w->findChild<TFltEdit*>("feIloscWarstw")->isVisibleTo(w));
  // In the window's first state, the layer count is visible, the corner fields are hidden and the
  // depth field is disabled.
  EXPECT_FALSE(w->findChild<TFltEdit*>("feuNaroznikA")->isVisibleTo(w));
  EXPECT_FALSE(w->findChild<TFltEdit*>("feuPanelGlebokosc")->isEnabled());

  // Adjacent string literals join into the object name "rgTypPanelu" "Item2", the radio button for
  // that type.
  w->findChild<QRadioButton*>(
       "rgTypPanelu"
       "Item2")
      ->click();
  EXPECT_FALSE(w->findChild<TFltEdit*>("feIloscWarstw")->isVisibleTo(w));
  EXPECT_TRUE(w->findChild<TFltEdit*>("feuPanelOdX0")->isVisibleTo(w));
  EXPECT_TRUE(w->findChild<QCheckBox*>("cbPowrotDoBazy")->isVisibleTo(w));
  EXPECT_FALSE(w->findChild<QCheckBox*>("cbPrzydnijNaDlugosc")->isVisibleTo(w));
  // The KSX has a tiltable wire: START stays enabled.
  EXPECT_TRUE(w->findChild<QPushButton*>("btnStart")->isEnabled());
  for (const auto& [name, mm] :
       {std::pair{"feuNaroznikA", 80.0}, {"feuNaroznikB", 120.0}, {"feuNaroznikC", 170.0}}) {
    Set(*w, name, mm);
    // Each value is also committed through valueCommitted, as a finished user edit would be, since
    // Set alone does not commit.
    emit w->findChild<TFltEdit*>(name)->valueCommitted(mm);
  }
  auto* d = qobject_cast<TFltEditU*>(w->findChild<TFltEdit*>("feuNaroznikD"));
  ASSERT_NE(d, nullptr);
  // With A 80, B 120 and C 170, the window derives D as 130 and keeps the field read-only.
  EXPECT_DOUBLE_EQ(d->frvalue(), 130);
  EXPECT_FALSE(d->isEnabled());
}

TEST_F(RoofPanelWindowTest, StartCutsAFlatPanelThroughTheTransmission) {
  // The wire starts at x 100 mm, y 300 mm, so the end position can be compared with the start.
  Ready(100, 300);
  TfPaneleAutomatWindow* w = Open();
  ASSERT_NE(w, nullptr);
  QStringList shown;
  w->onMessage = [&](const QString& header, const QString& text) { shown << header + "|" + text; };
  Set(*w, "feuNaroznikAB", 40);
  Set(*w, "feuPanelDlugosc", 100);
  Set(*w, "feuKorektaStruny", 2);
  w->findChild<QPushButton*>("btnStart")->click();
  ASSERT_TRUE(shown.isEmpty()) << shown.join("\n").toStdString();
  ASSERT_TRUE(RunUntil([&] { return ctl().JobRunning; }, 10'000));
  // Along the top, down one panel and back: the wire ends where it began.
  double lowest = 1e9;
  ASSERT_TRUE(RunUntil(
      [&] {
        // The lowest wire height is sampled at each poll. The minimum is therefore only as fine as
        // the 10 ms slices, which the 0.05 mm tolerance allows for.
        lowest = std::min(lowest, cutter().Wire().yFront);
        return !ctl().JobRunning && !job_->transmission().running();
      },
      60'000));
  // The test expects the wire to dip to 258 mm, which is 42 mm below the 300 mm start, and to come
  // back to (100, 300) with heating off.
  EXPECT_NEAR(lowest, 300 - 42, 0.05);
  EXPECT_NEAR(cutter().Wire().xFront, 100, 0.01);
  EXPECT_NEAR(cutter().Wire().yFront, 300, 0.01);
  EXPECT_FALSE(cutter().Wire().heating);
}

TEST_F(RoofPanelWindowTest, ScreenshotOfTheGenerator) {
  const char* target = std::getenv("TRESMONT_SCREENSHOT");
  if (!target) GTEST_SKIP() << "TRESMONT_SCREENSHOT not set";
  TfPaneleAutomatWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // Selects the radio button named "rgTypPaneluItem1" and fills its fields. The distance is
  // committed so the window shows its effect before the picture.
  w->findChild<QRadioButton*>(
       "rgTypPanelu"
       "Item1")
      ->click();
  Set(*w, "feuNaroznikAB", 50);
  Set(*w, "feuNaroznikCD", 100);
  Set(*w, "feuPanelOdlOdKolaLewego", 600);
  emit w->findChild<TFltEdit*>("feuPanelOdlOdKolaLewego")->valueCommitted(600);
  w->showNormal();
  w->resize(1000, 680);
  // The predicate never holds, so this is a fixed 700 ms of event processing before the window is
  // grabbed.
  RunUntil([] { return false; }, 700);
  EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(target)));
}

}  // namespace
}  // namespace tresmont
