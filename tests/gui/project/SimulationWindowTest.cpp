// The simulation in the project window: started from the main window's
// "Symulacja", drawn from the program's own walk, stopped by a click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRegularExpression>
#include <cstdlib>
#include <fstream>

#include "../../core/app/TempFolder.h"
#include "../GuiTest.h"
#include "ProjectWindowFixture.h"
#include "app/Clock.h"
#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "gui/app/MainForm.h"
#include "gui/project/ProjectWindows.h"
#include "gui/project/SpeedPlotWindow.h"
#include "gui/project/TMDIChildWindow.h"
#include "program/StreamDecoder.h"
#include "project/CutPath.h"
#include "sim/CutterModel.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;

struct MoveList final : CutPathSink {
  TPoint origin;
  std::vector<TPoint> moves;
  void CornerPause() override {}
  void Move(int, int, TPoint at, uint16_t) override { moves.push_back({at.X + origin.X, at.Y + origin.Y}); }
  void MoveIndependent(int, TPoint, TPoint) override {}
  void VertexValues(const TParamPPS&) override {}
};

using SimulationWindowTest = testing::ProjectWindowFixture;

TEST_F(SimulationWindowTest, DrawsTheProgramsMovesAndAClickStopsIt) {
  // An outline with two holes: joins in and out, sharp corners.
  const fs::path file = dir_.path() / "holes.plt";
  std::ofstream(file) << "IN;SP1;PU0,0;PD8000,0,8000,4000,0,4000,0,0;PU;"
                         "PU1000,1000;PD2000,1000,2000,2000,1000,2000,1000,1000;PU;"
                         "PU5000,1000;PD6000,1000,6000,3000,5000,3000,5000,1000;PU;\n";
  form_->OtworzPlikPLT({}, QString::fromStdString(file.string()), false);
  ASSERT_EQ(form_->mdiArea()->subWindowList().size(), 1);
  auto* w = qobject_cast<TMDIChildWindow*>(form_->mdiArea()->subWindowList()[0]->widget());
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->project().polaczony);

  // F1 starts it on the active window.
  form_->mdiArea()->setActiveSubWindow(form_->mdiArea()->subWindowList()[0]);
  form_->MenuAction("Symulacja")->trigger();
  ASSERT_NE(w->simulation(), nullptr);
  EXPECT_FALSE(w->simulation()->Finished());

  // Played to its end by a clock of its own.
  VirtualClock clock;
  w->startSimulation(&clock);
  ASSERT_NE(w->simulation(), nullptr);
  clock.Advance(Clock::Ms(static_cast<int64_t>(w->simulation()->TotalMs()) + 1));
  w->simulationTick();
  ASSERT_TRUE(w->simulation()->Finished());

  // The program's walk of the same plan, move by move.
  MoveList program;
  program.origin = w->project().pp;
  w->project().obrys = true;
  WalkCutPath(w->project(), program);
  std::vector<TPoint> drawn = w->simulation()->Drawn();
  ASSERT_FALSE(drawn.empty());
  drawn.erase(drawn.begin());  // where the wire stands before the first move
  EXPECT_EQ(drawn, program.moves);

  // Red on screen halfway along the first move (within a pixel of it).
  const ProjectView v = w->view();
  const TPoint a = w->simulation()->Path().start, b = program.moves.front();
  const QPoint mid((v.ScreenX(a.X) + v.ScreenX(b.X)) / 2, (v.ScreenY(a.Y) + v.ScreenY(b.Y)) / 2);
  const auto redNear = [&](const QImage& img) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (img.pixelColor(mid + QPoint(dx, dy)) == QColor(Qt::red)) return true;
    return false;
  };
  EXPECT_TRUE(redNear(w->grab().toImage()));

  // A left click ends it; the window draws the plain project again.
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &click);
  EXPECT_EQ(w->simulation(), nullptr);
  EXPECT_FALSE(redNear(w->grab().toImage()));
}

// Seconds in the machine-time label, -1 when it shows none.
double MachineSeconds(const QLabel* l) {
  const auto m = QRegularExpression(R"(([0-9]+\.[0-9]) s)").match(l->text());
  return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

bool HasCurve(const QImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.blue() > 150 && c.red() < 100 && c.green() < 140) return true;
    }
  return false;
}

TEST_F(SimulationWindowTest, EstimatesSitSideBySideAndFollowTheSettingsAndThePlotShowsTheProgram) {
  konfig_->AddFrame.SetChecked(false);
  konfig_->szybkoscObrobki.SetValue(600);
  konfig_->cbPominOpoznienieStartu.SetChecked(true);
  // A 100 x 50 mm rectangle.
  Open(Write("rect.plt", "IN;SP1;PU0,0;PD4000,0,4000,2000,0,2000,0,0;PU;"));
  ASSERT_EQ(Windows().size(), 1);
  TMDIChildWindow* w = Project(Windows()[0]);
  auto* quick = w->findChild<QLabel*>("lCuttingEstimate");
  auto* machine = w->findChild<QLabel*>("lMachineTimeEstimate");
  ASSERT_NE(quick, nullptr);
  ASSERT_NE(machine, nullptr);
  const auto quickText = [&] {
    return Txt("Project_window", "szacunekCiecia")
        .arg(w->project().GetCuttingLength(), 0, 'f', 3)
        .arg(QStringLiteral("m"))
        .arg(w->project().GetEstimatedCuttingTime(), 0, 'f', 1);
  };
  EXPECT_EQ(quick->text(), quickText());
  EXPECT_TRUE(quick->text().contains("0.300 m")) << quick->text().toStdString();
  const double before = MachineSeconds(machine);
  // 300 mm at 600 mm/min is 30 s; ramps and corner pauses only add.
  EXPECT_GT(before, 30.0) << machine->text().toStdString();
  EXPECT_LT(before, 40.0) << machine->text().toStdString();

  // Half the speed: a new plan, both estimates taken again.
  konfig_->szybkoscObrobki.SetValue(300);
  form_->MenuAction("Konfiguracja")->trigger();
  EXPECT_EQ(quick->text(), quickText());
  EXPECT_TRUE(quick->text().contains(QString::number(300.0 / 300 + 0.03 * w->project().FigCount(), 'f', 1)));
  EXPECT_GT(MachineSeconds(machine), 1.8 * before) << machine->text().toStdString();

  // The speed plot of the active window's program.
  form_->mdiArea()->setActiveSubWindow(Windows()[0]);
  ASSERT_TRUE(form_->MenuAction("miWykresPredkosci")->isEnabled());
  form_->MenuAction("miWykresPredkosci")->trigger();
  auto* plot = form_->findChild<SpeedPlotWindow*>("SpeedPlotWindow");
  ASSERT_NE(plot, nullptr);
  EXPECT_TRUE(plot->isVisible());
  EXPECT_EQ(plot->project(), w);
  ASSERT_TRUE(w->programEstimate().written);
  EXPECT_NEAR(w->programEstimate().profile.lengthMm, 300, 0.1);
  EXPECT_NEAR(w->programEstimate().profile.topMmPerMin, 300, 3);
  EXPECT_TRUE(HasCurve(plot->grab().toImage()));
}

// The pictures of the documentation: TRESMONT_SCREENSHOT names the file to
// write. Our own sample drawing, its simulation a third of the way along,
// or the speed plot of its program.
class SimulationScreenshot : public testing::ProjectWindowFixture {
 protected:
  // Programs for a KSP, whose moves ramp up and down.
  void SetUp() override {
    services_.programMachine = [] {
      const CutterModel m = *FindCutterModel("KSP");
      ProgramMachine p;
      p.machine = {DecodeMachineFor(m.product, m.firmware).params, m.product, false, true};
      return p;
    };
    ProjectWindowFixture::SetUp();
  }
  TMDIChildWindow* OpenSample() {
    const fs::path sample = fs::path(TRESMONT_TEST_DATA_DIR) / "project" / "tresmont_sample.plt";
    form_->resize(1100, 760);
    QApplication::processEvents();
    Open(sample);
    if (Windows().size() != 1) return nullptr;
    const QSize area = form_->mdiArea()->viewport()->size();
    Windows()[0]->setGeometry(8, 8, area.width() - 16, area.height() - 16);
    Windows()[0]->setWindowTitle(QString::fromStdString(sample.filename().string()));
    form_->mdiArea()->setActiveSubWindow(Windows()[0]);
    QApplication::processEvents();
    return Project(Windows()[0]);
  }
};

TEST_F(SimulationScreenshot, SimulationInProgress) {
  const char* target = std::getenv("TRESMONT_SCREENSHOT");
  if (!target) GTEST_SKIP() << "TRESMONT_SCREENSHOT not set";
  TMDIChildWindow* w = OpenSample();
  ASSERT_NE(w, nullptr);
  VirtualClock clock;
  w->startSimulation(&clock);
  ASSERT_NE(w->simulation(), nullptr);
  clock.Advance(Clock::Ms(static_cast<int64_t>(w->simulation()->TotalMs() / 3)));
  w->simulationTick();
  QApplication::processEvents();
  EXPECT_TRUE(form_->grab().save(QString::fromLocal8Bit(target)));
}

TEST_F(SimulationScreenshot, SpeedPlot) {
  const char* target = std::getenv("TRESMONT_SCREENSHOT");
  if (!target) GTEST_SKIP() << "TRESMONT_SCREENSHOT not set";
  ASSERT_NE(OpenSample(), nullptr);
  form_->MenuAction("miWykresPredkosci")->trigger();
  auto* plot = form_->findChild<SpeedPlotWindow*>("SpeedPlotWindow");
  ASSERT_NE(plot, nullptr);
  plot->resize(1000, 460);
  QApplication::processEvents();
  EXPECT_TRUE(plot->grab().save(QString::fromLocal8Bit(target)));
}

}  // namespace
}  // namespace tresmont
