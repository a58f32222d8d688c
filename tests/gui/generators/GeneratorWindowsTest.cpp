// The duplicate and profile bender dialogs over a main window: fields found
// by their names, the new project window they open, what they refuse.
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include "../project/ProjectWindowFixture.h"
#include "gui/app/FltEdit.h"
#include "gui/generators/GeneratorWindows.h"
#include "gui/generators/TfParDup.h"
#include "gui/generators/TfZaginacz.h"

namespace tresmont::testing {
namespace {

// A 40 x 30 mm frame with a triangle inside.
constexpr const char* kPattern =
    "IN;SP1;PU0,0;PD1600,0,1600,1200,0,1200,0,0;PU400,300;PD1200,300,800,900,400,300;PU;";

// Fixture adding the generator windows to a project main window. Errors are recorded as
// "header|text", and every yes/no question is recorded and answered with answerYes_, which starts
// as false, so questions are declined until a test sets it.
class GeneratorWindows : public ProjectWindowFixture {
 protected:
  void SetUp() override {
    ProjectWindowFixture::SetUp();
    InstallGeneratorWindows(*form_, services_);
    messages_.error = [this](const QString& text, const QString& header) { errors_ << header + "|" + text; };
    messages_.askYes = [this](const QString& text) {
      questions_ << text;
      return answerYes_;
    };
  }
  // Writes the HPGL file, opens it, and takes the last subwindow as the newly opened project.
  TMDIChildWindow* OpenProject(const std::string& name, const char* hpgl) {
    Open(Write(name, hpgl));
    return Project(Windows().back());
  }
  template <class T>
  static T* Child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  static void Click(QWidget* w, const char* name) { Child<QPushButton>(w, name)->click(); }

  GeneratorMessages messages_;
  QStringList errors_, questions_;
  bool answerYes_ = false;
};

// In the 40 mm pattern's units, 1600 stands for 40 mm, i.e. 40 units per mm. The defaults place
// copies 50 mm apart in the row and 40 mm apart between rows.
TEST_F(GeneratorWindows, DuplicateOpensTheGridInANewWindowAndRemembersIt) {
  TMDIChildWindow* plt = OpenProject("wzor.plt", kPattern);
  ASSERT_NE(plt, nullptr);
  TfParDup dialog(*form_, services_, *plt, messages_);
  // The defaults of a 40 x 30 mm pattern.
  EXPECT_EQ(Child<TFltEdit>(&dialog, "feIloscElemWWierszu")->Value(), 2);
  EXPECT_EQ(Child<TFltEditU>(&dialog, "feuPrzesuniecieMdzyElem")->frvalue(), 50);
  EXPECT_EQ(Child<TFltEditU>(&dialog, "feuPrzesMdzyWierszami")->frvalue(), 40);
  EXPECT_EQ(Child<TFltEditU>(&dialog, "feuOdlMdzyEl_i_laczPoziomym")->frvalue(), 5);
  EXPECT_EQ(Child<QLabel>(&dialog, "eSzerokoscWzorca")->text(), "40.0");

  Child<TFltEdit>(&dialog, "feIloscElemWWierszu")->setValue(4);
  Child<TFltEdit>(&dialog, "feIloscWierszy")->setValue(3);
  Click(&dialog, "btnWykonaj");
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(Windows().size(), 2);
  QMdiSubWindow* copies = Windows().back();
  EXPECT_EQ(copies, dialog.newPlt());
  EXPECT_TRUE(copies->windowTitle().endsWith("wzor.dpl")) << copies->windowTitle().toStdString();
  const TMDIChild& prj = Project(copies)->project();
  int drawing = 0;
  for (int i = 0; i < prj.FigCount(); ++i) drawing += prj.Fig(i).orginal;
  // Four elements in each of three rows make 12 copies. Each copy has the frame and the triangle,
  // so 24 figures in total.
  EXPECT_EQ(drawing, 24);
  EXPECT_EQ(prj.niepolaczone, 0);
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "wzor.dpl"));

  // The next opening shows the remembered grid; "Param. domyślne" brings back the defaults.
  TfParDup again(*form_, services_, *plt, messages_);
  EXPECT_EQ(Child<TFltEdit>(&again, "feIloscWierszy")->Value(), 3);
  // The remembered grid gives 4 elements × 50 mm = 200.0. After the defaults are restored it is 2
  // × 50 = 100.0, with one row.
  EXPECT_EQ(Child<QLabel>(&again, "eSzerokoscCalk")->text(), "200.0");
  Click(&again, "btnDomyslne");
  EXPECT_EQ(Child<TFltEdit>(&again, "feIloscWierszy")->Value(), 1);
  EXPECT_EQ(Child<QLabel>(&again, "eSzerokoscCalk")->text(), "100.0");
}

TEST_F(GeneratorWindows, DuplicateRefusesBeforeMakingAnything) {
  TMDIChildWindow* plt = OpenProject("wzor.plt", kPattern);
  // A parameter file with an unreadable row count. The dialog reports it once while being built
  // and falls back to one row.
  Write("wzor.dpl", "[Duplication_parameters]\r\nNumber of rows=many\r\n");
  TfParDup dialog(*form_, services_, *plt, messages_);
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains(Txt("Duplication_parameters", "BledneParametryPliku")));
  EXPECT_EQ(Child<TFltEdit>(&dialog, "feIloscWierszy")->Value(), 1);
  errors_.clear();

  // Elements closer than their width: asked; Cancel stops there.
  Child<TFltEditU>(&dialog, "feuPrzesuniecieMdzyElem")->setValue(30);
  // A 30 mm step is less than the 40 mm pattern width. That raises a question naming the width,
  // and answerYes_ being false stops the run with no error.
  Click(&dialog, "btnWykonaj");
  ASSERT_EQ(questions_.size(), 1);
  EXPECT_TRUE(questions_[0].startsWith(Txt("Duplication_parameters", "ElNachodzaNaSiebie")));
  EXPECT_TRUE(questions_[0].contains("40.00 mm"));
  EXPECT_TRUE(errors_.isEmpty());
  // Accepted, the checks go on: the vertical run has no gap to lie in.
  answerYes_ = true;
  Click(&dialog, "btnWykonaj");
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains(Txt("Duplication_parameters", "OdlLacznikaPionZaDuza")));

  Child<TFltEditU>(&dialog, "feuPrzesuniecieMdzyElem")->setValue(50);
  // Zero rows is refused with an error, and nothing is made: no result, no new window, no newPlt.
  Child<TFltEdit>(&dialog, "feIloscWierszy")->setValue(0);
  Click(&dialog, "btnWykonaj");
  EXPECT_TRUE(errors_.back().contains(Txt("Duplication_parameters", "BlednaIloscWierszy")));
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Windows().size(), 1);
  EXPECT_EQ(dialog.newPlt(), nullptr);
}

TEST_F(GeneratorWindows, F4OpensTheDuplicateDialogButNotForADuplicate) {
  EXPECT_EQ(form_->MenuAction("miDuplikujPlt")->shortcut(), QKeySequence(Qt::Key_F4));
  OpenProject("wzor.plt", kPattern);
  QStringList shown;
  // Every 5 ms the timer rejects any active modal dialog and records its object name. That lets
  // trigger() return and shows which dialog, if any, was opened.
  QTimer closer;
  closer.setInterval(5);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      shown << w->objectName();
      static_cast<QDialog*>(w)->reject();
    }
  });
  closer.start();
  form_->MenuAction("miDuplikujPlt")->trigger();
  EXPECT_EQ(shown, QStringList{"TfParDup"});

  // A window of copies is not duplicated again.
  closer.stop();
  // Windows().front() is the pattern. Executing with the defaults produces the window of copies,
  // which is then made active before F4 is triggered again.
  TfParDup dialog(*form_, services_, *Project(Windows().front()), messages_);
  Click(&dialog, "btnWykonaj");
  ASSERT_NE(dialog.newPlt(), nullptr);
  form_->mdiArea()->setActiveSubWindow(dialog.newPlt());
  closer.start();
  shown.clear();
  form_->MenuAction("miDuplikujPlt")->trigger();
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(GeneratorWindows, BenderReplacesAFlaggedWindowWithTheNextGeneration) {
  // An open path with three sides of 4000 units, i.e. 100 mm each, opening downward.
  TMDIChildWindow* plt = OpenProject("luk.plt", "IN;PU0,0;PD0,4000,4000,4000,4000,0;PU;");
  TfZaginacz dialog(*form_, services_, *plt, messages_);
  auto* depth = Child<TFltEditU>(&dialog, "feuGlebokoscNaciec");

  // 60 mm deep on 100 mm sides: the notches overlap; the window is marked and the dialog stays.
  depth->setValue(60);
  Click(&dialog, "btnGeneruj");
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(
      errors_[0].startsWith(Txt("Arch_cutting", "caption") + " : " + Txt("Arch_cutting", "blednyPrzebieg")));
  EXPECT_TRUE(dialog.bladPrzebiegu());
  ASSERT_EQ(Windows().size(), 2);
  EXPECT_TRUE(Windows().back()->windowTitle().startsWith("!!! " + Txt("Arch_cutting", "blednyPrzebieg")));
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  depth->setValue(20);
  Click(&dialog, "btnGeneruj");
  // Flushes deferred deletions so a window scheduled for deletion is gone before the windows are
  // counted. The two left are the pattern and the new result.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(Windows().size(), 2);  // the marked window went
  EXPECT_FALSE(dialog.bladPrzebiegu());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(Windows().back()->windowTitle().endsWith(" : " + Txt("Arch_cutting", "caption")));
  const TMDIChild& notches = Project(Windows().back())->project();
  ASSERT_EQ(notches.FigCount(), 1);
  EXPECT_EQ(notches.Fig(0).p.size(), 8u);
  // 12000 units is 300 mm at 40 units per mm, the length of the three 100 mm sides laid flat.
  EXPECT_EQ(notches.size_x, 12000);
}

TEST_F(GeneratorWindows, BenderRefusesWhatIsNoProfile) {
  struct Case {
    const char* hpgl;
    const char* key;
  };
  // The first case is the accepted profile turned upside down, opening upward. The second is the
  // accepted path closed back to its start.
  for (const Case& c : {Case{"IN;PU0,4000;PD0,0,4000,0,4000,4000;PU;", "niedozwolonaWypuklosc"},
                        Case{"IN;PU0,0;PD0,4000,4000,4000,4000,0,0,0;PU;", "projWieloelementNiedozwolony"}}) {
    SCOPED_TRACE(c.key);
    errors_.clear();
    TMDIChildWindow* plt = OpenProject("profil.plt", c.hpgl);
    // Windows pile up across the cases, so the count is taken per case and must not grow.
    const auto before = Windows().size();
    TfZaginacz dialog(*form_, services_, *plt, messages_);
    Child<TFltEditU>(&dialog, "feuGlebokoscNaciec")->setValue(20);
    Click(&dialog, "btnGeneruj");
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains(Txt("Arch_cutting", c.key)));
    EXPECT_TRUE(errors_[0].endsWith(Txt("Arch_cutting", "wymaganaKrzywa")));
    EXPECT_EQ(Windows().size(), before);
  }
}

}  // namespace
}  // namespace tresmont::testing
