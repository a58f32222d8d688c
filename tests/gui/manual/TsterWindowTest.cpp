// The manual control panel in the program, over the virtual cutter: F5,
// the arrow keys jogging the machine, the positions and the status panels.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>
#include <QWindow>

#include "../../core/app/TempFolder.h"
#include "../GuiTest.h"
#include "gui/app/MainForm.h"
#include "gui/app/StatusBarPanels.h"
#include "gui/controller/ControllerLink.h"
#include "gui/manual/ManualPanel.h"
#include "gui/manual/TsterWindow.h"
#include "sim/VirtualCutter.h"

namespace tresmont {
namespace {

void Key(QWidget& w, QEvent::Type type, int key) {
  QKeyEvent e(type, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w.windowHandle(), &e);
}

// Real time passes (the virtual cutter runs on the program's clock).
void Wait(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class TsterWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApplication();
    ctx_ = std::make_unique<ProgramContext>(testing::StartedContext(dir_, {"US", "VirtualCutter='KSP'"}));
    form_ = std::make_unique<TMainForm>(*ctx_);
    link_ = new ControllerLink(*ctx_, *form_);
    ASSERT_NE(link_->virtualCutter(), nullptr);
    panel_ = new ManualPanel(*form_, *link_, nullptr);
    form_->show();
    Wait(50);
  }
  void TearDown() override { form_.reset(); }

  QWidget* Dock() { return form_->findChild<QWidget*>("sbSterDokowane"); }
  QString Label(const char* name) { return panel_->window().findChild<QLabel*>(name)->text(); }

  testing::TempFolder dir_;
  std::unique_ptr<ProgramContext> ctx_;
  std::unique_ptr<TMainForm> form_;
  ControllerLink* link_ = nullptr;
  ManualPanel* panel_ = nullptr;
};

TEST_F(TsterWindowTest, DockedOnTheRightAndF5ShowsAndHidesIt) {
  ASSERT_TRUE(Dock()->isAncestorOf(&panel_->window()));
  EXPECT_TRUE(panel_->window().isVisible());
  QMdiArea* mdi = form_->mdiArea();
  EXPECT_GE(Dock()->mapToGlobal(QPoint(0, 0)).x(), mdi->mapToGlobal(QPoint(mdi->width(), 0)).x() - 1);
  QAction* f5 = form_->MenuAction("sterowanie");
  ASSERT_NE(f5, nullptr);
  EXPECT_EQ(f5->shortcut(), QKeySequence(Qt::Key_F5));
  f5->trigger();
  EXPECT_FALSE(panel_->window().isVisible());
  f5->trigger();
  EXPECT_TRUE(panel_->window().isVisible());
  EXPECT_TRUE(panel_->window().timer()->isActive());
}

TEST_F(TsterWindowTest, ArrowKeysJogTheVirtualCutterAndThePanelShowsWhereItStands) {
  VirtualCutter& cutter = *link_->virtualCutter();
  Key(*form_, QEvent::KeyPress, Qt::Key_Right);
  EXPECT_TRUE(panel_->ster().KeyJogActive);
  Wait(300);
  EXPECT_TRUE(cutter.State() & sb::kRun);
  Key(*form_, QEvent::KeyRelease, Qt::Key_Right);
  EXPECT_FALSE(panel_->ster().KeyJogActive);
  EXPECT_FALSE(cutter.State() & sb::kRun);
  const double x = cutter.Wire().xFront;
  EXPECT_GT(x, 0.0);
  Wait(300);  // a few polls
  // The stop ends the move within a step or two; the panel shows where it stood still.
  const double stoppedAt = cutter.Wire().xFront;
  EXPECT_NEAR(stoppedAt, x, 0.05);
  // The controller reports positions in hundredths of a millimetre.
  EXPECT_NEAR(Label("wmxf").toDouble(), stoppedAt, 0.0051);
  EXPECT_EQ(Label("lwmxf"), "X=");
  // Status panel 1: the machine's state from the poll.
  EXPECT_EQ(form_->statusPanels()->text(1), "Machine ready\r\nHome the machine first");
}

TEST_F(TsterWindowTest, ArrowKeysInAnOpenMenuDoNotJog) {
  QMenu menu(form_.get());
  menu.addAction("one");
  menu.addAction("two");
  menu.popup(form_->mapToGlobal(QPoint(10, 10)));
  ASSERT_EQ(QApplication::activePopupWidget(), &menu);
  Key(*form_, QEvent::KeyPress, Qt::Key_Down);
  EXPECT_FALSE(panel_->ster().KeyJogActive);
  EXPECT_FALSE(link_->virtualCutter()->State() & sb::kRun);
  menu.close();
}

TEST_F(TsterWindowTest, HeatingWhileJoggingWarnsInStatusPanel2) {
  auto* box = panel_->window().findChild<QCheckBox*>("cbZalaczDrutWczasieRuchu");
  ASSERT_NE(box, nullptr);
  box->setChecked(true);
  EXPECT_EQ(form_->statusPanels()->text(2), "Wire heating is ON");
  box->setChecked(false);
  EXPECT_EQ(form_->statusPanels()->text(2), "");
}

TEST_F(TsterWindowTest, SpaceDuringTheStopsWaitStopsTheMachineAtOnce) {
  VirtualCutter& cutter = *link_->virtualCutter();
  Controller& ctl = link_->controller();
  // A job of one long move: its stop ("Q") waits for the move's end ...
  ctl.SendMove(ctl.BuildMove('a', 0, 1000000, 0, 0xFFFF));
  ctl.SendCommand(BuildEndOfProgram());
  ctl.SendCommand(BuildLetter(cmd::kGo));
  ctl.JobRunning = true;
  Wait(100);
  // ... unless the operator presses Space again meanwhile.
  QTimer::singleShot(300, [this] { Key(*form_, QEvent::KeyPress, Qt::Key_Space); });
  QElapsedTimer took;
  took.start();
  Key(*form_, QEvent::KeyPress, Qt::Key_Space);
  EXPECT_LT(took.elapsed(), 3000);
  EXPECT_FALSE(cutter.State() & sb::kRun);
  EXPECT_TRUE(cutter.State() & sb::kPausedAtPoint);
  EXPECT_FALSE(ctl.JobRunning);
}

// The picture of the documentation: TRESMONT_SCREENSHOT names the file to write.
TEST_F(TsterWindowTest, Screenshot) {
  const char* target = std::getenv("TRESMONT_SCREENSHOT");
  if (!target) GTEST_SKIP() << "TRESMONT_SCREENSHOT not set";
  Key(*form_, QEvent::KeyPress, Qt::Key_Up);
  Wait(400);
  Key(*form_, QEvent::KeyRelease, Qt::Key_Up);
  Wait(300);
  EXPECT_TRUE(panel_->window().grab().save(QString::fromLocal8Bit(target)));
}

}  // namespace
}  // namespace tresmont
