#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QWheelEvent>
#include <cstdlib>
#include <fstream>

#include "../../core/app/TempFolder.h"
#include "../GuiTest.h"
#include "ProjectWindowFixture.h"
#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "formats/HPGL.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/app/StatusBarPanels.h"
#include "gui/project/ProjectPainter.h"
#include "gui/project/ProjectWindows.h"
#include "gui/project/TMDIChildWindow.h"
#include "program/StreamDecoder.h"
#include "sim/CutterModel.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;

using testing::MessageCatcher;

using ProjectWindowTest = testing::ProjectWindowFixture;

const fs::path kData(TRESMONT_TEST_DATA_DIR);

// Figures of the drawing, without the plan's joins and outlines.
int DrawingFigures(const TMDIChild& prj) {
  int n = 0;
  for (int i = 0; i < prj.FigCount(); ++i) n += prj.Fig(i).orginal;
  return n;
}

TEST_F(ProjectWindowTest, CuttingModeOpensOneWindowWithTheProjectsFiguresPlanned) {
  const fs::path file = kData / "formats" / "several_pens.plt";
  Open(file);
  ASSERT_EQ(Windows().size(), 1);
  TMDIChildWindow* w = Project(Windows()[0]);
  ASSERT_NE(w, nullptr);
  // Six figures in the file, two of them touching: five in the project,
  // then the plan's joins after them.
  EXPECT_EQ(DrawingFigures(w->project()), 5);
  EXPECT_TRUE(w->project().polaczony);
  // A finished plan clears the window's status text.
  EXPECT_EQ(w->statusBar()->currentMessage(), "");
  EXPECT_EQ(Windows()[0]->windowTitle(), QString::fromStdString(file.string()));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(form_->statusPanels()->text(0), "");
  EXPECT_TRUE(form_->MenuAction("Start1")->isEnabled());
}

TEST_F(ProjectWindowTest, RotaryAndTurningDrawingsOpenWithTheirPlan) {
  // The spindle's axis as a line of two points, a profile above it.
  const fs::path file = Write("rotary.plt", "IN;SP1;PU0,0;PD4000,0;PU3000,800;PD2000,1600,1000,800;");
  for (const int mode : {1, 3}) {
    SCOPED_TRACE(mode);
    form_->CloseAllClick();
    konfig_->Mode.SetItemIndex(mode);
    konfig_->StolikSwitch.SetItemIndex(0);
    Open(file);
    ASSERT_EQ(Windows().size(), 1);
    const TMDIChild& prj = Project(Windows()[0])->project();
    EXPECT_TRUE(prj.polaczony);
    ASSERT_EQ(prj.FigCount(), 2);
    EXPECT_FALSE(prj.Fig(prj.os).profil);
    // The profile runs left to right from the axis's end.
    EXPECT_EQ(prj.Fig(1 - prj.os).p.front(), (TPoint{1000, 800}));
  }
  // Without an axis line the window says so and closes.
  form_->CloseAllClick();
  konfig_->Mode.SetItemIndex(1);
  MessageCatcher catcher;
  Open(Write("noaxis.plt", "IN;SP1;PU400,400;PD2000,800,400,1200;"));
  EXPECT_EQ(Windows().size(), 0);
  ASSERT_EQ(catcher.texts.size(), 1);
  EXPECT_TRUE(catcher.texts[0].contains(Txt("Project_window", "projektBrakOsiObrotuPozProsta")))
      << catcher.texts[0].toStdString();
}

TEST_F(ProjectWindowTest, CorpusSampleOpensWithItsContours) {
  const fs::path sample = fs::path(TRESMONT_CORPUS_DIR) / "hpgl" / "GL-C-O.plt";
  if (!fs::exists(sample)) GTEST_SKIP() << "sample drawings not present: " << sample;
  Open(sample);
  ASSERT_EQ(Windows().size(), 1);
  EXPECT_EQ(DrawingFigures(Project(Windows()[0])->project()), 45);
}

TEST_F(ProjectWindowTest, EmptyAndUnreadableFilesReportAndOpenNoWindow) {
  fs::create_directories(dir_.path() / "folder.plt");
  struct Case {
    fs::path file;
    QString text;  // the message's text up to the file name
    QString title;
  } cases[] = {
      {Write("empty.plt", "IN;SP1;PU10,10;SP0;"), Txt("Project_window", "zbiorPusty"),
       Txt("Universal", "blad")},
      {dir_.path() / "folder.plt", Txt("Universal", "zbioruNieMoznaOtworzyc"), Txt("Universal", "blad")},
      {Write("drawing.eps", "not a PostScript file"), Txt("Project_window", "obslugiwanyFormatAI"),
       Txt("Universal", "nieprawidlowyFormatPliku")},
      // Half a drawing is no drawing: nothing of it opens.
      {Write("half.plt", "SP1;PA0,0;PD400,0,400,400,0,0;PU;PA5,5;PD1,2.5;"),
       Txt("Project_window", "plikUszkodzony"), Txt("Universal", "nieprawidlowyFormatPliku")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    MessageCatcher catcher;
    Open(c.file);
    EXPECT_EQ(Windows().size(), 0);
    ASSERT_EQ(catcher.texts.size(), 1);
    EXPECT_TRUE(catcher.texts[0].startsWith(c.title + "|" + c.text)) << catcher.texts[0].toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

TEST_F(ProjectWindowTest, WhatTheReaderLeftOutIsSaidAfterLoading) {
  MessageCatcher catcher;
  Open(kData / "formats" / "self_inserting_block.dxf");
  ASSERT_EQ(Windows().size(), 1);
  ASSERT_EQ(catcher.texts.size(), 1);
  EXPECT_TRUE(catcher.texts[0].startsWith(Txt("Universal", "informacja") + "|" +
                                          Txt("Project_window", "uwagiOdczytu") + "\n"))
      << catcher.texts[0].toStdString();
  EXPECT_TRUE(catcher.texts[0].contains("block \"A\" inserts itself")) << catcher.texts[0].toStdString();

  // A drawing read whole says nothing.
  MessageCatcher quiet;
  Open(kData / "formats" / "several_pens.plt");
  EXPECT_EQ(Windows().size(), 2);
  EXPECT_TRUE(quiet.texts.isEmpty());
}

TEST_F(ProjectWindowTest, SerialModeOpensTheNumberedFilesOfTheFolder) {
  // Serial cutting on the turntable: the drawings are planned as cuts (on
  // the spindle they would need their rotation axis).
  konfig_->Mode.SetItemIndex(2);
  konfig_->StolikSwitch.SetItemIndex(1);
  const std::string square = "SP1;PU0,0;PD400,0,400,400,0,400,0,0;PU;";
  const auto chosen = Write("serial/3a.plt", square);
  Write("serial/10.plt", square + "SP1;PU1000,0;PD1400,0;PU;");
  Write("serial/x.plt", square);
  Write("serial/2.dxf", "0\nEOF\n");
  Open(chosen);
  const auto windows = Windows();
  ASSERT_EQ(windows.size(), 2);
  EXPECT_EQ(Project(windows[0])->project().numer_serii, 10);
  EXPECT_EQ(DrawingFigures(Project(windows[0])->project()), 2);
  EXPECT_EQ(Project(windows[1])->project().numer_serii, 3);
  EXPECT_EQ(windows[1]->windowTitle(), QString::fromStdString(chosen.string()));
}

TEST_F(ProjectWindowTest, CrossCuttingOpensTheSideFileBesideTheFront) {
  konfig_->Mode.SetItemIndex(5);
  const auto front = Write("cross/part.plt", "SP1;PU0,0;PD400,0,400,400,0,0;PU;");
  Write("cross/part_bok.plt", "SP1;PU0,0;PD800,0,800,400,0,0;PU;SP1;PU0,1000;PD10,1000;PU;");
  Open(front);
  const auto windows = Windows();
  ASSERT_EQ(windows.size(), 2);
  EXPECT_EQ(DrawingFigures(Project(windows[0])->project()), 1);
  EXPECT_EQ(DrawingFigures(Project(windows[1])->project()), 2);
  EXPECT_EQ(Project(windows[1])->project().numer_serii, 1);
  EXPECT_TRUE(windows[0]->windowTitle().startsWith(QString::fromStdString(front.string()) + "   "));
}

TEST_F(ProjectWindowTest, IndependentCuttingSplitsGreenAndRedWithYellowInBoth) {
  konfig_->Mode.SetItemIndex(4);
  // The FRONT and BACK windows as they open; the mix, which closes them,
  // is tested with the Mix window.
  form_->hooks().createMixWindow = nullptr;
  Open(Write("both.plt",
             "SP4;PU0,0;PD400,0,400,400,0,0;PU;SP3;PU1000,0;PD1400,0,1400,400,1000,0;PU;"
             "SP6;PU2000,0;PD2400,0,2400,400,2000,0;PU;"));
  const auto windows = Windows();
  ASSERT_EQ(windows.size(), 3);
  auto colours = [](TMDIChildWindow* w) {
    std::vector<int> c;
    for (int i = 0; i < w->project().FigCount(); ++i)
      if (w->project().Fig(i).orginal) c.push_back(w->project().Fig(i).org_color);
    return c;
  };
  EXPECT_EQ(colours(Project(windows[0])), (std::vector<int>{4, 6}));
  EXPECT_EQ(colours(Project(windows[1])), (std::vector<int>{3, 6}));
  EXPECT_TRUE(windows[0]->windowTitle().endsWith(" FRONT"));

  // Without green the front stays empty: both messages, no window.
  form_->CloseAllClick();
  MessageCatcher catcher;
  Open(Write("red.plt", "SP3;PU0,0;PD400,0,400,400,0,0;PU;"));
  EXPECT_EQ(Windows().size(), 0);
  ASSERT_EQ(catcher.texts.size(), 2);
  EXPECT_TRUE(catcher.texts[0].contains(Txt("Project_window", "zbiorPusty")));
  EXPECT_TRUE(catcher.texts[1].contains(Txt("Main_window", "oZuzyjZielonyDlaFrontu")));
}

TEST_F(ProjectWindowTest, ClickSelectsShowsItsNumberAndCtrlShiftAltListsThePoints) {
  Open(Write("two.plt", "SP1;PU0,0;PD4000,0,4000,2000,0,2000,0,0;PU;SP1;PU1000,1000;PD3000,1000;PU;"));
  ASSERT_EQ(Windows().size(), 1);
  TMDIChildWindow* w = Project(Windows()[0]);
  Windows()[0]->resize(600, 400);
  QApplication::processEvents();
  const ProjectView v = w->view();
  ASSERT_TRUE(v.drawable);
  const QPointF onLine(v.ScreenX(2000), v.ScreenY(1000) + 1);

  QMouseEvent press(QEvent::MouseButtonPress, onLine, w->mapToGlobal(onLine), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  EXPECT_EQ(w->project().selected, 1);
  EXPECT_EQ(w->statusBar()->currentMessage(), Txt("Project_window", "wybranaFiguraNr") + "1");
  // Drawn white now.
  const QImage shot = w->grab().toImage();
  EXPECT_EQ(shot.pixelColor(v.ScreenX(2000), v.ScreenY(1000)), PenColour(FigurePen::White));
  // The outline is closed and joined into the plan: black.
  EXPECT_EQ(shot.pixelColor(v.ScreenX(0), v.ScreenY(500)), PenColour(FigurePen::Black));

  QMouseEvent release(QEvent::MouseButtonRelease, onLine, w->mapToGlobal(onLine), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
  EXPECT_EQ(w->statusBar()->currentMessage(), "");

  MessageCatcher catcher;
  QMouseEvent list(QEvent::MouseButtonPress, onLine, w->mapToGlobal(onLine), Qt::LeftButton, Qt::LeftButton,
                   Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  QApplication::sendEvent(w, &list);
  ASSERT_EQ(catcher.texts.size(), 1);
  EXPECT_EQ(catcher.texts[0], Txt("Project_window", "wybranaFiguraNr") + "1|" +
                                  "[mm]\r\n\r\np0:(25.00 ; 25.00)\r\np1:(75.00 ; 25.00)");

  const QPointF empty(v.ScreenX(2000), v.ScreenY(500));
  QMouseEvent miss(QEvent::MouseButtonPress, empty, w->mapToGlobal(empty), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &miss);
  EXPECT_EQ(w->project().selected, -1);
  EXPECT_EQ(w->statusBar()->currentMessage(), "");
}

TEST_F(ProjectWindowTest, SaveAsHpglWritesTheActiveProjectJoinsIncluded) {
  Open(Write("a.plt", "SP1;PU0,0;PD400,0,400,400,0,0;PU;SP1;PU1000,0;PD1400,0;PU;"));
  ASSERT_EQ(Windows().size(), 1);
  QWidget* content = Windows()[0]->widget();
  ASSERT_TRUE(form_->hooks().projectHasFigures(content));
  EXPECT_EQ(form_->hooks().projectSourceFile(content),
            QString::fromStdString((dir_.path() / "a.plt").string()));
  const fs::path out = dir_.path() / "out.plt";
  form_->hooks().saveHpgl(content, QString::fromStdString(out.string()));

  // Every figure of the window in order, the join too.
  const TMDIChild& prj = Project(Windows()[0])->project();
  ASSERT_GT(prj.FigCount(), 2);
  std::string expected;
  for (int i = 0; i < prj.FigCount(); ++i) {
    const auto& p = prj.Fig(i).p;
    for (size_t k = 0; k < p.size(); ++k)
      expected += (k == 0 ? "PA " : "PD ") + std::to_string(p[k].X) + "," + std::to_string(p[k].Y) + ";\r\n";
    expected += "PU;\r\n";
  }
  std::ifstream in(out, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, expected);
}

// "Zapisz jako": the plan of the active window written as a program body
// (saveindex 1: moves and pauses, no header or trailer), saveindex as it was
// afterwards; a file that cannot be created is reported.
TEST_F(ProjectWindowTest, SaveAsWritesTheActiveProjectsProgram) {
  const auto model = FindCutterModel("KSP");
  ASSERT_TRUE(model);
  const DecodeMachine ksp = DecodeMachineFor(model->product, model->firmware);
  services_.programMachine = [&] { return ProgramMachine{{ksp.params, model->product, false, true}, {}}; };
  InstallProjectWindows(*form_, services_);
  Open(kData / "project" / "tresmont_sample.plt");  // a 300 x 200 mm frame round the rest
  ASSERT_EQ(Windows().size(), 1);
  QWidget* content = Windows()[0]->widget();
  EXPECT_TRUE(form_->MenuAction("FileSaveAsItem")->isEnabled());

  form_->saveindex = 32;
  const fs::path out = dir_.path() / "saved.cn";
  {
    MessageCatcher catcher;
    form_->ZapiszProgramJako(content, QString::fromStdString(out.string()));
    EXPECT_TRUE(catcher.texts.isEmpty()) << catcher.texts.join(" / ").toStdString();
  }
  EXPECT_EQ(form_->saveindex, 32);

  std::ifstream in(out, std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const DecodeResult decoded = DecodeStream(bytes, ksp);
  ASSERT_FALSE(decoded.errorOffset) << decoded.error;
  int moves = 0, pauses = 0, headerOrTrailer = 0;
  int64_t x = 0, y = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const DecodedCommand& c : decoded.commands) {
    pauses += c.kind == CommandKind::Pause;
    headerOrTrailer += c.kind == CommandKind::Heat || c.kind == CommandKind::Power ||
                       c.kind == CommandKind::Speed || c.kind == CommandKind::End;
    if (c.kind != CommandKind::Move) continue;
    ++moves;
    x += c.dX;
    y += c.dY;
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  EXPECT_GT(moves, 31 * 4);
  EXPECT_GT(pauses, 0);
  EXPECT_EQ(headerOrTrailer, 0);
  // The wire travels the whole drawing and comes back to where it started.
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_NEAR((maxX - minX) / ksp.params.ScaleX / 100, 300.0, 0.1);
  EXPECT_NEAR((maxY - minY) / ksp.params.ScaleY / 100, 200.0, 0.1);

  // A folder that is not there: the file cannot be created.
  MessageCatcher catcher;
  const fs::path nowhere = dir_.path() / "missing" / "saved.cn";
  form_->ZapiszProgramJako(content, QString::fromStdString(nowhere.string()));
  ASSERT_EQ(catcher.texts.size(), 1);
  EXPECT_TRUE(catcher.texts[0].contains(Txt("Universal", "nieMoznaUtworzycPliku") + "\n" +
                                        QString::fromStdString(nowhere.string())))
      << catcher.texts[0].toStdString();
  EXPECT_FALSE(fs::exists(nowhere));
  EXPECT_EQ(form_->saveindex, 32);
}

TEST_F(ProjectWindowTest, KeyPressStopsThePlanAndAConfigurationChangeBuildsItAgain) {
  const fs::path file = Write("apart.plt",
                              "SP1;PU0,0;PD400,0,400,400,0,400,0,0;PU;"
                              "SP1;PU2000,0;PD2400,0,2400,400,2000,400,2000,0;PU;"
                              "SP1;PU4000,0;PD4400,0,4400,400,4000,400,4000,0;PU;");
  // The operator presses a key while the file loads.
  QCoreApplication::postEvent(form_.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  QStringList shown;
  Open(file);
  ASSERT_EQ(Windows().size(), 1);
  TMDIChildWindow* w = Project(Windows()[0]);
  EXPECT_FALSE(w->project().polaczony);
  EXPECT_TRUE(w->statusBar()->currentMessage().startsWith("Ready "))
      << w->statusBar()->currentMessage().toStdString();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  Windows()[0]->resize(600, 400);
  QApplication::processEvents();
  ProjectView v = w->view();
  int red = -1;
  for (int i = 0; i < w->project().FigCount() && red < 0; ++i)
    if (PenOf(w->project(), i) == FigurePen::Red) red = i;
  ASSERT_GE(red, 0);
  const TPoint corner = w->project().Fig(red).p[1];
  const QPoint redAt(v.ScreenX(corner.X), v.ScreenY(corner.Y));
  EXPECT_EQ(w->grab().toImage().pixelColor(redAt), PenColour(FigurePen::Red));

  // A change of the configuration builds the plan again: every figure is
  // joined now and drawn in its pen, and the joins are drawn.
  form_->MenuAction("Konfiguracja")->trigger();
  EXPECT_EQ(w->statusBar()->currentMessage(), "");
  for (int i = 0; i < w->project().FigCount(); ++i) EXPECT_EQ(w->project().Fig(i).stat, 0) << i;
  const QImage after = w->grab().toImage();
  EXPECT_EQ(after.pixelColor(redAt), PenColour(FigurePen::Black));
  int joins = 0;
  for (int i = 0; i < w->project().FigCount(); ++i) {
    const tfigura& f = w->project().Fig(i);
    if (f.orginal || f.p.size() != 2 || f.p[0] == f.p[1]) continue;
    ++joins;
    const QPoint mid(v.ScreenX((f.p[0].X + f.p[1].X) / 2), v.ScreenY((f.p[0].Y + f.p[1].Y) / 2));
    EXPECT_EQ(after.pixelColor(mid), PenColour(PenOf(w->project(), i))) << i;
  }
  EXPECT_GE(joins, 2);
}

TEST_F(ProjectWindowTest, PendingEventsAreHandledWhileALargeFileLoads) {
  std::string text = "IN;";
  for (int i = 0; i < 4000; ++i) {
    const int x = (i % 80) * 500, y = (i / 80) * 500;
    text += "SP1;PU" + std::to_string(x) + "," + std::to_string(y) + ";PD" + std::to_string(x + 300) + "," +
            std::to_string(y) + "," + std::to_string(x + 300) + "," + std::to_string(y + 300) + "," +
            std::to_string(x) + "," + std::to_string(y) + ";PU;";
  }
  // Rotary cutting plans no joins: below the squares lies the spindle's axis.
  text += "SP1;PU0,-1000;PD1000,-1000;PU;";
  const fs::path file = Write("large.plt", text);
  konfig_->Mode.SetItemIndex(1);  // loading, and a plan that only moves the project
  // Timers run while the file loads; they see the busy cursor, the file's
  // name in the main window's status bar and the window on screen.
  int ticks = 0, busy = 0, named = 0, shown = 0;
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    busy += QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    named += form_->statusPanels()->text(0) == "Open file " + QString::fromStdString(file.string());
    shown += Windows().size() == 1 && Windows()[0]->isVisible();
  });
  timer.start();
  Open(file);
  timer.stop();
  ASSERT_EQ(Windows().size(), 1);
  EXPECT_GT(ticks, 0);
  EXPECT_EQ(busy, ticks);
  EXPECT_EQ(named, ticks);
  EXPECT_EQ(shown, ticks);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(form_->statusPanels()->text(0), "");
}

TEST_F(ProjectWindowTest, FlatProjectPaintsOnlyTheBackground) {
  Open(Write("flat.plt", "SP1;PU0,100;PD1000,100;PU;"));
  ASSERT_EQ(Windows().size(), 1);
  TMDIChildWindow* w = Project(Windows()[0]);
  const QImage shot = w->grab().toImage();
  const QRect area(0, 0, w->width(), w->height() - w->statusBar()->height());
  for (int y = area.top(); y < area.bottom(); y += 3)
    for (int x = area.left(); x < area.right(); x += 3)
      ASSERT_EQ(shot.pixelColor(x, y), ProjectBackground()) << x << "," << y;
}

TEST_F(ProjectWindowTest, WheelZoomsAboutTheCursorMiddleDoubleClickFitsAgainRightButtonOpensInfo) {
  Open(Write("two.plt", "SP1;PU0,0;PD4000,0,4000,2000,0,2000,0,0;PU;SP1;PU1000,1000;PD3000,1000;PU;"));
  ASSERT_EQ(Windows().size(), 1);
  TMDIChildWindow* w = Project(Windows()[0]);
  Windows()[0]->resize(600, 400);
  QApplication::processEvents();
  const ProjectView fitted = w->view();
  const QPointF at(fitted.ScreenX(1000), fitted.ScreenY(1000));  // the line's first end

  QWheelEvent wheel(at, w->mapToGlobal(at), {}, {0, 240}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(w, &wheel);
  EXPECT_TRUE(w->zoomed());
  const ProjectView zoomed = w->view();
  EXPECT_NEAR(zoomed.scale, fitted.scale * 1.5625, 1e-9);
  EXPECT_NEAR(zoomed.ScreenX(1000), at.x(), 1);
  EXPECT_NEAR(zoomed.ScreenY(1000), at.y(), 1);
  // Clicks select in the zoomed view.
  const QPointF onLine(zoomed.ScreenX(1500), zoomed.ScreenY(1000));
  QMouseEvent press(QEvent::MouseButtonPress, onLine, w->mapToGlobal(onLine), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  EXPECT_EQ(w->project().selected, 1);

  QMouseEvent twice(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::MiddleButton, Qt::MiddleButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &twice);
  EXPECT_FALSE(w->zoomed());
  EXPECT_EQ(w->view().scale, fitted.scale);
  EXPECT_EQ(w->view().left, fitted.left);
  EXPECT_EQ(w->view().bottom, fitted.bottom);

  int info = 0;
  form_->SetCommandHandler("info", [&] { ++info; });
  QMouseEvent right(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &right);
  EXPECT_EQ(info, 1);
}

TEST_F(ProjectWindowTest, WindowsShareTheReadersMemoryAndTheSplineSwitch) {
  konfig_->Mode.SetItemIndex(1);  // a plan that only moves the project to its axis line
  services_.SplineSwitch = true;
  InstallProjectWindows(*form_, services_);
  auto dxf = [](const std::string& entities) {
    return "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
  };
  // The axis line and a profile above it.
  const std::string line =
      "  0\nLINE\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n  0\nLINE\n 10\n0\n 20\n1\n 11\n1\n 21\n2\n";
  Open(Write("scaled.dxf", dxf("  9\n$LTSCALE\n 40\n0.000394\n" + line)));
  form_->CloseAllClick();
  // The next drawing, in its own window, is read with the scale the last one left.
  Open(Write("plain.dxf", dxf(line)));
  ASSERT_EQ(Windows().size(), 1);
  const TMDIChild& prj = Project(Windows()[0])->project();
  ASSERT_EQ(prj.FigCount(), 2);
  EXPECT_EQ(prj.Fig(prj.os).p.back(), (TPoint{1016, 0}));
  EXPECT_DOUBLE_EQ(memory_.DxfLineTypeScale, 0.000394);
  EXPECT_TRUE(prj.settings().reader.SplineSwitch);
}

TEST_F(ProjectWindowTest, AMessageOpenedWhileAFileLoadsTakesItsKeys) {
  std::string text = "IN;";
  for (int i = 0; i < 2000; ++i)
    text += "SP1;PU" + std::to_string(i * 500) + ",0;PD" + std::to_string(i * 500 + 300) + ",0," +
            std::to_string(i * 500 + 300) + ",300," + std::to_string(i * 500) + ",0;PU;";
  text += "SP1;PU0,-1000;PD1000,-1000;PU;";  // the spindle's axis
  const fs::path file = Write("large.plt", text);
  konfig_->Mode.SetItemIndex(1);
  // A timer shows a message during the load; Escape typed into it closes it.
  bool shown = false, forced = false;
  QTimer opener, typist;
  opener.setSingleShot(true);
  opener.setInterval(0);
  QObject::connect(&opener, &QTimer::timeout, [&] {
    shown = true;
    PokazKomunikat(&ctx_->texts(), ctx_->programDir(), "meanwhile", false);
  });
  QElapsedTimer since;
  since.start();
  typist.setInterval(5);
  QObject::connect(&typist, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* k = qobject_cast<TfKomunikat*>(w); k && k->isVisible()) {
        if (since.elapsed() > 3000) {
          forced = true;  // the key never arrived
          k->done(0);
          continue;
        }
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(k, &escape);
      }
  });
  opener.start();
  typist.start();
  Open(file);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(forced);
  ASSERT_EQ(Windows().size(), 1);
  EXPECT_EQ(Project(Windows()[0])->project().FigCount(), 2001);
}

// The picture of the documentation: TRESMONT_SCREENSHOT names the file to write.
// Our own drawing (tests/data/project): a frame, nested rings, a star in a
// hexagon ring, block letters and a row of small circles.
TEST_F(ProjectWindowTest, ScreenshotOfASample) {
  const char* target = std::getenv("TRESMONT_SCREENSHOT");
  if (!target) GTEST_SKIP() << "TRESMONT_SCREENSHOT not set";
  // TRESMONT_SCREENSHOT_SAMPLE names another drawing (a corpus sample).
  const char* other = std::getenv("TRESMONT_SCREENSHOT_SAMPLE");
  const fs::path sample = other ? fs::path(other) : kData / "project" / "tresmont_sample.plt";
  if (!fs::exists(sample)) GTEST_SKIP() << sample << " is absent";
  form_->resize(1100, 760);
  QApplication::processEvents();
  Open(sample);
  ASSERT_EQ(Windows().size(), 1);
  const QSize area = form_->mdiArea()->viewport()->size();
  Windows()[0]->setGeometry(8, 8, area.width() - 16, area.height() - 16);
  Windows()[0]->setWindowTitle(QString::fromStdString(sample.filename().string()));
  QApplication::processEvents();
  // In our drawing a figure is selected, to show the white pen and the
  // status text; another sample is shown as it opens.
  if (!other) {
    TMDIChildWindow* w = Project(Windows()[0]);
    const ProjectView v = w->view();
    QPointF at;
    for (int i = 0; i < w->project().FigCount() && at.isNull(); ++i) {
      const auto& p = w->project().Fig(i).p;
      if (!w->project().Fig(i).orginal || p.size() < 20) continue;
      const QPoint q(v.ScreenX(p[0].X), v.ScreenY(p[0].Y));
      if (FigureAt(w->project(), v, q.x(), q.y()) == i) at = q;
    }
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::processEvents();
  }
  EXPECT_TRUE(form_->grab().save(QString::fromLocal8Bit(target)));
}

}  // namespace
}  // namespace tresmont
