// The start points dialog of a cross cut, asked at START through the job
// control: the points given are remembered and the towers stand at them
// when the dialog closes; a drawing that does not fit is refused, and
// Cancel or Escape leaves the machine as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <fstream>

#include "../../core/app/TempFolder.h"
#include "../GuiTest.h"
#include "StartDialogRig.h"
#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "controller/Controller.h"
#include "generators/Fo5Start.h"
#include "geometry/Units.h"
#include "gui/app/FltEdit.h"
#include "gui/app/MainForm.h"
#include "gui/app/MainJobControl.h"
#include "gui/controller/ControllerLink.h"
#include "gui/controller/TransmitTimer.h"
#include "gui/generators/Tfo5StartWindow.h"
#include "gui/manual/ManualPanel.h"
#include "gui/project/ProjectWindows.h"
#include "gui/project/TMDIChildWindow.h"
#include "sim/VirtualCutter.h"

namespace tresmont {
namespace {

// A 20 mm square from its lower left corner.
constexpr const char* kFrontDrawing = "IN;SP1;PU0,0;PD800,0,800,800,0,800,0,0;PU;";

class CrossStart : public testing::StartDialogRig {
 protected:
  std::string Drawing() const override { return kFrontDrawing; }
  TMDIChild& Front() { return ProjectOf(true); }
  // Where the towers stand now, mm: XF, YF, XB, YB.
  std::array<double, 4> Towers() {
    ctl().ReadPositions();
    const auto& at = ctl().PlotState.abspos;
    return {at[XF] / 100.0, at[YF] / 100.0, at[XB] / 100.0, at[YB] / 100.0};
  }
  // Answers the start points dialog once it is shown: the four points in
  // mm, then key (Enter or Escape) in feuBy.
  void Answer(std::array<double, 4> points, int key) {
    QTimer::singleShot(0, [this, points, key] {
      QWidget* w = nullptr;
      WaitFor([&] { return (w = QApplication::activeModalWidget()) != nullptr; }, 5000);
      ASSERT_NE(w, nullptr);
      ASSERT_EQ(w->objectName(), "fo5StartDlg");
      const char* names[] = {"feuFx", "feuFy", "feuBx", "feuBy"};
      for (int i = 0; i < 4; ++i) w->findChild<TFltEditU*>(names[i])->setValue(points[i]);
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(w->findChild<TFltEditU*>("feuBy"), &press);
      if (w->isVisible()) w->findChild<QPushButton*>("btnAnuluj")->click();  // never leave it hanging
      answered_ = true;
    });
  }
  bool AskStartPoints() { return static_cast<JobControlHost&>(*job_).CrossCutStartPoints(Front()); }

  bool answered_ = false;
};

TEST_F(CrossStart, EnterTakesTheTowersToThePointsGiven) {
  // The front start only 5 mm above the back one: the back tower goes
  // first, low enough to pass under the front drawing. The virtual
  // cutter's towers share their X carriage, so both starts share an x.
  Answer({120, 100, 120, 95}, Qt::Key_Return);
  EXPECT_TRUE(AskStartPoints());
  EXPECT_TRUE(answered_);
  const auto at = Towers();
  EXPECT_NEAR(at[0], 120, 0.05);
  EXPECT_NEAR(at[1], 100, 0.05);
  EXPECT_NEAR(at[2], 120, 0.05);
  const double below = StartExtentsOf(Front(), Front().settings().skala).below;
  EXPECT_NEAR(at[3], std::min(100 - below - kWireClearanceMm, 95.0), 0.05);
  EXPECT_FALSE(cutter().Wire().heating);
}

TEST_F(CrossStart, EscapeLeavesTheMachineAsItWas) {
  const auto before = Towers();
  Answer({120, 100, 200, 95}, Qt::Key_Escape);
  EXPECT_FALSE(AskStartPoints());
  EXPECT_TRUE(answered_);
  EXPECT_EQ(Towers(), before);
  EXPECT_FALSE(cutter().Wire().heating);
  EXPECT_FALSE(std::filesystem::exists(job_->job().ProgramFile()));
}

TEST_F(CrossStart, ADrawingOutsideTheTravelIsRefusedAndNothingMoves) {
  CrossStartPoints remembered;
  QStringList said;
  GeneratorMessages messages;
  messages.error = [&said](const QString& text, const QString&) { said << text; };
  const StartExtents front = StartExtentsOf(Front(), Front().settings().skala);
  Tfo5StartWindow dialog(*form_, ctl(), *konfig_, remembered, front, front, messages, form_.get());
  // The inputs start where the towers stand.
  EXPECT_NEAR(dialog.findChild<TFltEditU*>("feuFx")->frvalue(), 50, 0.05);
  EXPECT_NEAR(dialog.findChild<TFltEditU*>("feuBy")->frvalue(), 50, 0.05);
  const auto before = Towers();
  dialog.findChild<TFltEditU*>("feuFx")->setValue(ctl().Params.LimitX);
  dialog.findChild<QPushButton*>("btnStart")->click();
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(said[0].contains("front drawing"));
  dialog.findChild<TFltEditU*>("feuFx")->setValue(100);
  dialog.findChild<TFltEditU*>("feuBx")->setValue(ctl().Params.AreaX);
  dialog.findChild<QPushButton*>("btnStart")->click();
  ASSERT_EQ(said.size(), 2);
  EXPECT_TRUE(said[1].contains("side drawing"));
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(remembered.Fx, 0);
  EXPECT_EQ(Towers(), before);
}

// The picture of the documentation: TRESMONT_SCREENSHOT names the file to write.
TEST_F(CrossStart, ScreenshotOfTheStartPointsDialog) {
  const char* target = std::getenv("TRESMONT_SCREENSHOT");
  if (!target) GTEST_SKIP() << "TRESMONT_SCREENSHOT not set";
  CrossStartPoints remembered;
  Tfo5StartWindow dialog(*form_, ctl(), *konfig_, remembered, {}, {}, {}, form_.get());
  dialog.show();
  QApplication::processEvents();
  EXPECT_TRUE(dialog.grab().save(QString::fromLocal8Bit(target)));
}

}  // namespace
}  // namespace tresmont
