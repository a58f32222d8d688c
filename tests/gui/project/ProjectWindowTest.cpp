#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <fstream>

#include "../../core/app/TempFolder.h"
#include "../GuiTest.h"
#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/project/ProjectPainter.h"
#include "gui/project/ProjectWindows.h"
#include "gui/project/TMDIChildWindow.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;

ProgramContext Started(const testing::TempFolder& dir) {
  ProgramContext ctx(CommandLine({"US", "dataDir='" + (dir.path() / "data").string() + "'"}),
                     TRESMONT_PROGRAM_DIR,
                     ShellFolders{dir.path() / "local", dir.path() / "common", dir.path() / "docs"}, 1);
  EXPECT_FALSE(ctx.Start());
  return ctx;
}

// Closes every message window that shows up while the test runs, keeping
// its text.
class MessageCatcher {
 public:
  MessageCatcher() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* k = qobject_cast<TfKomunikat*>(w); k && k->isVisible()) {
          texts.push_back(k->naglowek + "|" + k->linia1);
          k->done(0);
        }
    });
    timer_.start();
  }
  QStringList texts;

 private:
  QTimer timer_;
};

class ProjectWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApplication();
    ctx_ = std::make_unique<ProgramContext>(Started(dir_));
    konfig_ = std::make_unique<TDlgkonfig>(dir_.path(), facts_, messages_);
    form_ = std::make_unique<TMainForm>(*ctx_);
    form_->AttachKonfig(konfig_.get());
    InstallProjectWindows(*form_, *konfig_);
    form_->resize(1000, 800);
    form_->show();
  }
  void TearDown() override {
    form_->AttachKonfig(nullptr);
    form_.reset();
  }

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path p = dir_.path() / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  void Open(const fs::path& file) { form_->OtworzPlikPLT({}, QString::fromStdString(file.string()), false); }
  QList<QMdiSubWindow*> Windows() const { return form_->mdiArea()->subWindowList(QMdiArea::CreationOrder); }
  static TMDIChildWindow* Project(QMdiSubWindow* sub) {
    return qobject_cast<TMDIChildWindow*>(sub->widget());
  }
  QString Txt(const char* section, const char* key) const {
    return QString::fromStdString(ctx_->texts().dajTxt(section, key));
  }

  testing::TempFolder dir_;
  std::unique_ptr<ProgramContext> ctx_;
  NoControllerFacts facts_;
  RecordedKonfigMessages messages_;
  std::unique_ptr<TDlgkonfig> konfig_;
  std::unique_ptr<TMainForm> form_;
};

const fs::path kData(TRESMONT_TEST_DATA_DIR);

TEST_F(ProjectWindowTest, CuttingModeOpensOneWindowWithTheProjectsFigures) {
  Open(kData / "formats" / "several_pens.plt");
  ASSERT_EQ(Windows().size(), 1);
  TMDIChildWindow* w = Project(Windows()[0]);
  ASSERT_NE(w, nullptr);
  // Six figures in the file, two of them touching: five in the project.
  EXPECT_EQ(w->project().FigCount(), 5);
  EXPECT_EQ(w->statusBar()->currentMessage(), Txt("Project_window", "iloscFigur") + "5");
  EXPECT_EQ(Windows()[0]->windowTitle(),
            QString::fromStdString((kData / "formats" / "several_pens.plt").string()));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(form_->MenuAction("Start1")->isEnabled());
}

TEST_F(ProjectWindowTest, CorpusSampleOpensWithItsContours) {
  const fs::path sample = fs::path(TRESMONT_CORPUS_DIR) / "hpgl" / "GL-C-O.plt";
  if (!fs::exists(sample)) GTEST_SKIP() << "sample drawings not present: " << sample;
  Open(sample);
  ASSERT_EQ(Windows().size(), 1);
  EXPECT_EQ(Project(Windows()[0])->project().FigCount(), 45);
}

TEST_F(ProjectWindowTest, EmptyAndUnreadableFilesReportAndOpenNoWindow) {
  MessageCatcher catcher;
  Open(Write("empty.plt", "IN;SP1;PU10,10;SP0;"));
  EXPECT_EQ(Windows().size(), 0);
  ASSERT_EQ(catcher.texts.size(), 1);
  EXPECT_TRUE(catcher.texts[0].endsWith(Txt("Project_window", "zbiorPusty") + "\n" +
                                        QString::fromStdString((dir_.path() / "empty.plt").string())))
      << catcher.texts[0].toStdString();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ProjectWindowTest, SerialModeOpensTheNumberedFilesOfTheFolder) {
  konfig_->Mode.SetItemIndex(2);
  const std::string square = "SP1;PU0,0;PD400,0,400,400,0,400,0,0;PU;";
  const auto chosen = Write("serial/3a.plt", square);
  Write("serial/10.plt", square + "SP1;PU1000,0;PD1400,0;PU;");
  Write("serial/x.plt", square);
  Write("serial/2.dxf", "0\nEOF\n");
  Open(chosen);
  const auto windows = Windows();
  ASSERT_EQ(windows.size(), 2);
  EXPECT_EQ(Project(windows[0])->project().numer_serii, 10);
  EXPECT_EQ(Project(windows[0])->project().FigCount(), 2);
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
  EXPECT_EQ(Project(windows[0])->project().FigCount(), 1);
  EXPECT_EQ(Project(windows[1])->project().FigCount(), 2);
  EXPECT_EQ(Project(windows[1])->project().numer_serii, 1);
  EXPECT_TRUE(windows[0]->windowTitle().startsWith(QString::fromStdString(front.string()) + "   "));
}

TEST_F(ProjectWindowTest, IndependentCuttingSplitsGreenAndRedWithYellowInBoth) {
  konfig_->Mode.SetItemIndex(4);
  Open(Write("both.plt",
             "SP4;PU0,0;PD400,0,400,400,0,0;PU;SP3;PU1000,0;PD1400,0,1400,400,1000,0;PU;"
             "SP6;PU2000,0;PD2400,0,2400,400,2000,0;PU;"));
  const auto windows = Windows();
  ASSERT_EQ(windows.size(), 3);
  auto colours = [](TMDIChildWindow* w) {
    std::vector<int> c;
    for (int i = 0; i < w->project().FigCount(); ++i) c.push_back(w->project().Fig(i).org_color);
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
  EXPECT_EQ(shot.pixelColor(v.ScreenX(0), v.ScreenY(1000)), PenColour(FigurePen::Red));  // not yet planned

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

TEST_F(ProjectWindowTest, SaveAsHpglWritesTheActiveProject) {
  Open(Write("a.plt", "SP1;PU0,0;PD400,0,400,400,0,0;PU;SP1;PU1000,0;PD1400,0;PU;"));
  ASSERT_EQ(Windows().size(), 1);
  QWidget* content = Windows()[0]->widget();
  ASSERT_TRUE(form_->hooks().projectHasFigures(content));
  EXPECT_EQ(form_->hooks().projectSourceFile(content),
            QString::fromStdString((dir_.path() / "a.plt").string()));
  const fs::path out = dir_.path() / "out.plt";
  form_->hooks().saveHpgl(content, QString::fromStdString(out.string()));
  std::ifstream in(out, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text,
            "PA 0,0;\r\nPD 400,0;\r\nPD 400,400;\r\nPD 0,0;\r\nPU;\r\nPA 1000,0;\r\nPD 1400,0;\r\nPU;\r\n");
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

}  // namespace
}  // namespace tresmont
