// START in serial cutting from the main window: the series' numbered
// windows, the parameters dialog when the turn is given per run, and the
// program of the whole series streamed; Cancel starts nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <cstdlib>
#include <fstream>

#include "StartDialogRig.h"
#include "gui/controller/TransmitTimer.h"
#include "gui/generators/TfDlgSeryjneWindow.h"
#include "project/SerialSeries.h"

namespace tresmont {
namespace {

class SerialStart : public testing::StartDialogRig {
 protected:
  void Configure(TDlgkonfig& konfig) override {
    konfig.cbPominOpoznienieStartu.SetChecked(true);
    konfig.Mode.SetItemIndex(kModeSerial);
    konfig.StolikSwitch.SetItemIndex(1);
    konfig.rgKatObrotu.SetItemIndex(1);
    konfig.Xstolika.SetValue(300);
    // High enough for the table's lowest height on this machine.
    konfig.Ystolika.SetValue(300);
    konfig.Srednicamaterialu.SetValue(20);
    // The folder of the series: opening any of its files opens them all.
    for (const int n : {1, 2, 3}) {
      const std::string side = std::to_string(400 * (n + 1));
      std::ofstream(dir_.path() / (std::to_string(n) + ".plt"), std::ios::binary)
          << "IN;SP1;PU0,0;PD" << side << ",0," << side << "," << side << ",0," << side << ",0,0;PU;";
    }
  }
  std::string Drawing() const override { return "IN;SP1;PU0,0;PD400,0,400,400,0,0;PU;"; }
  std::vector<TMDIChild*> Series() {
    std::vector<TMDIChild*> out;
    for (QMdiSubWindow* sub : form_->mdiArea()->subWindowList())
      out.push_back(&qobject_cast<TMDIChildWindow*>(sub->widget())->project());
    return out;
  }
  // Answers the parameters dialog once it is shown: every row's angle, then the button named.
  void AnswerParameters(const QString& angle, const char* button) {
    QTimer::singleShot(0, [this, angle, button] {
      QWidget* w = nullptr;
      WaitFor([&] { return (w = QApplication::activeModalWidget()) != nullptr; }, 5000);
      ASSERT_NE(w, nullptr);
      if (w->objectName() != "fDlgSeryjne") {
        // Some other question or message: said in the failure, never left hanging.
        std::string said;
        for (QLabel* l : w->findChildren<QLabel*>()) said += l->text().toStdString() + " ";
        ADD_FAILURE() << "asked " << w->objectName().toStdString() << ": " << said;
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        return;
      }
      auto* grid = w->findChild<QTableWidget*>("sgKatObrotu");
      ASSERT_NE(grid, nullptr);
      rows_ = grid->rowCount();
      for (int r = 0; r < grid->rowCount(); ++r) grid->item(r, 1)->setText(angle);
      // A message the dialog shows instead of closing fails the test, never hangs it.
      QTimer::singleShot(3000, [w] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown || shown == w) return;
        std::string said;
        for (QLabel* l : shown->findChildren<QLabel*>()) said += l->text().toStdString() + " ";
        ADD_FAILURE() << "said: " << said;
        if (auto* d = qobject_cast<QDialog*>(shown)) d->reject();
      });
      w->findChild<QPushButton*>(button)->click();
      if (w->isVisible()) w->findChild<QPushButton*>("btnAnuluj")->click();  // never leave it hanging
      answered_ = true;
    });
  }

  bool answered_ = false;
  int rows_ = 0;
};

TEST_F(SerialStart, TheAnglesGivenTurnTheTableAfterEachWindow) {
  ASSERT_EQ(Series().size(), 3u);
  for (TMDIChild* w : Series()) EXPECT_GE(w->numer_serii, 1);
  AnswerParameters("30", "btnWykonaj");
  form_->MenuAction("Start1")->trigger();
  EXPECT_TRUE(answered_);
  EXPECT_EQ(rows_, 3);
  ASSERT_TRUE(job_->job().Busy());
  for (TMDIChild* w : Series()) EXPECT_DOUBLE_EQ(w->katObrotuSeryjnego, 30);
  // The wire came in hot beside the table to the first window's start.
  EXPECT_TRUE(cutter().Wire().heating);
  job_->transmission().stop();
}

TEST_F(SerialStart, CancelStartsNothing) {
  const auto program = job_->job().ProgramFile();
  AnswerParameters("30", "btnAnuluj");
  form_->MenuAction("Start1")->trigger();
  EXPECT_TRUE(answered_);
  EXPECT_FALSE(job_->job().Busy());
  EXPECT_FALSE(std::filesystem::exists(program));
  EXPECT_FALSE(cutter().Wire().heating);
  for (TMDIChild* w : Series()) EXPECT_NE(w->katObrotuSeryjnego, 30);
}

// The picture of the documentation: TRESMONT_SCREENSHOT names the file to write.
TEST_F(SerialStart, ScreenshotOfTheParametersDialog) {
  const char* target = std::getenv("TRESMONT_SCREENSHOT");
  if (!target) GTEST_SKIP() << "TRESMONT_SCREENSHOT not set";
  const std::vector<TMDIChild*> series = SeriesOrder(Series());
  std::vector<std::string> captions;
  for (TMDIChild* w : series) captions.push_back(std::to_string(w->numer_serii) + ".plt");
  TfDlgSeryjneWindow dialog(*form_, ctl(), *konfig_, series, captions, {}, form_.get());
  dialog.show();
  QApplication::processEvents();
  EXPECT_TRUE(dialog.grab().save(QString::fromLocal8Bit(target)));
}

}  // namespace
}  // namespace tresmont
