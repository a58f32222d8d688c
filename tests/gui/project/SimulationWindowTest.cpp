// The simulation in the project window: started from the main window's
// "Symulacja", drawn from the program's own walk, stopped by a click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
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
#include "gui/project/TMDIChildWindow.h"
#include "project/CutPath.h"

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

}  // namespace
}  // namespace tresmont
