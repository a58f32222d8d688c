// START in independent cutting: the material dialog opens over the main
// window; the block's width and place the operator gives are what the
// program's projected paths are made of, and Cancel starts nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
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
#include "generators/FigNaMat.h"
#include "geometry/Units.h"
#include "gui/app/FltEdit.h"
#include "gui/app/MainForm.h"
#include "gui/app/MainJobControl.h"
#include "gui/controller/ControllerLink.h"
#include "gui/controller/TransmitTimer.h"
#include "gui/generators/TfFigNaMatWindow.h"
#include "gui/manual/ManualPanel.h"
#include "gui/project/ProjectWindows.h"
#include "gui/project/TMDIChildWindow.h"
#include "sim/VirtualCutter.h"

namespace tresmont {
namespace {

// Front (green) a 20 mm square, back (red) a 10 mm one in its lower left.
constexpr const char* kFaces =
    "IN;SP4;PU0,0;PD800,0,800,800,0,800,0,0;SP3;PU0,0;PD400,0,400,400,0,400,0,0;PU;";

class IndependentStart : public testing::StartDialogRig {
 protected:
  void Configure(TDlgkonfig& konfig) override {
    konfig.cbPominOpoznienieStartu.SetChecked(true);
    konfig.Mode.SetItemIndex(4);
  }
  std::string Drawing() const override { return kFaces; }
  TMDIChild& Mix() { return ProjectOf(false); }
  // Answers the material dialog once it is shown: width and distance in
  // mm, then the button named.
  void AnswerMaterial(double width, double distance, const char* button) {
    QTimer::singleShot(0, [this, width, distance, button] {
      QWidget* w = nullptr;
      WaitFor([&] { return (w = QApplication::activeModalWidget()) != nullptr; }, 5000);
      ASSERT_NE(w, nullptr);
      ASSERT_EQ(w->objectName(), "fFigNaMat");
      w->findChild<TFltEditU*>("feuSzerMat")->setValue(width);
      w->findChild<TFltEditU*>("feuOdlMatOdFrontu")->setValue(distance);
      w->findChild<QPushButton*>(button)->click();
      answered_ = true;
    });
  }

  bool answered_ = false;
};

TEST_F(IndependentStart, TheMaterialGivenIsWhatTheProgramFollows) {
  ASSERT_TRUE(Mix().Independed);
  AnswerMaterial(600, 100, "btnStart");
  form_->MenuAction("Start1")->trigger();
  EXPECT_TRUE(answered_);
  ASSERT_TRUE(job_->job().Busy());
  // The projected paths are those of a 600 mm block 100 mm from the front.
  TMDIChild& mix = Mix();
  const auto front = mix.Fig(0).pRzut, back = mix.Fig(1).pRzut;
  ASSERT_EQ(front.size(), mix.Fig(0).p.size());
  EXPECT_NE(back, mix.Fig(1).p);
  ProjectOntoTowers(mix, 600, 100, ctl().Memory.FrameSpacing);
  EXPECT_EQ(mix.Fig(0).pRzut, front);
  EXPECT_EQ(mix.Fig(1).pRzut, back);
  job_->transmission().stop();
}

TEST_F(IndependentStart, CancelStartsNothing) {
  const auto program = job_->job().ProgramFile();
  const uint32_t runs = cutter().State();
  AnswerMaterial(600, 100, "btnAnuluj");
  form_->MenuAction("Start1")->trigger();
  EXPECT_TRUE(answered_);
  EXPECT_FALSE(job_->job().Busy());
  EXPECT_FALSE(std::filesystem::exists(program));
  EXPECT_FALSE(cutter().Wire().heating);
  EXPECT_EQ(cutter().State() & sb::kRun, runs & sb::kRun);
  EXPECT_TRUE(Mix().Fig(0).pRzut.empty());
}

// The picture of the documentation: TRESMONT_SCREENSHOT names the file to write.
TEST_F(IndependentStart, ScreenshotOfTheMaterialDialog) {
  const char* target = std::getenv("TRESMONT_SCREENSHOT");
  if (!target) GTEST_SKIP() << "TRESMONT_SCREENSHOT not set";
  MaterialPlacement placement{600, 100};
  TfFigNaMatWindow dialog(*form_, Mix(), ctl(), link_->clock(), *konfig_, placement, {}, false, form_.get());
  dialog.show();
  QApplication::processEvents();
  EXPECT_TRUE(dialog.grab().save(QString::fromLocal8Bit(target)));
}

}  // namespace
}  // namespace tresmont
