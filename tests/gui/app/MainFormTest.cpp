/*
 * Tests of the main window built on a fresh ProgramContext per case, where the command-line
 * switches given to StartedContext decide the language, the touch layout and which menu items and
 * buttons exist. Tests that need the work mode or the remembered folders attach the fixture's
 * konfig to the form. Handlers set with SetCommandHandler and the form's hooks replace real
 * actions with counters and recorders, so a test sees exactly what a key, button or menu item
 * fired. Message windows are answered from a zero-delay QTimer, which only runs once the message's
 * own modal loop has started.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "../../core/app/TempFolder.h"
#include "../GuiTest.h"
#include "config/konfig.h"
#include "gui/app/KeyboardFilter.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/app/SingleInstance.h"
#include "gui/app/StatusBarPanels.h"

namespace tresmont {
namespace {

// Reads the caption from the "Main_window" section of the context's texts, so the expectations
// follow the language file in use rather than fixed strings.
QString Text(const ProgramContext& ctx, const char* key) {
  return QString::fromStdString(ctx.texts().dajTxt("Main_window", key));
}

// A key press as the window system delivers it: to the window first.
void PressKey(QWidget& w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
  // A widget gets a QWindow only once it is shown or made native, so callers must show the target
  // first; a failed ASSERT here ends only this helper, not the test.
  ASSERT_NE(w.windowHandle(), nullptr);
  QKeyEvent e(QEvent::KeyPress, key, mods, text);
  // Sending to the QWindow rather than to the widget lets Qt route the press to the focus widget
  // through every installed filter, as a real key would.
  QCoreApplication::sendEvent(w.windowHandle(), &e);
}

// Each test gets its own temporary folder; konfig must stay declared after dir, noController and
// konfigMessages, because its initializer uses all three and members are built in declaration
// order.
class MainFormTest : public ::testing::Test {
 protected:
  // The QApplication has to exist before any form or widget is built.
  void SetUp() override { testing::EnsureApplication(); }
  testing::TempFolder dir;
  NoControllerFacts noController;
  RecordedKonfigMessages konfigMessages;
  TDlgkonfig konfig{dir.path() / "data", noController, konfigMessages};
};

TEST_F(MainFormTest, MenuAndButtonCaptionsComeFromTheLanguageFile) {
  // Each language gets its own context and form, with TouchScreen also set; every check below runs
  // once per language.
  for (const char* language : {"US", "PL"}) {
    auto ctx = testing::StartedContext(dir, {language, "TouchScreen"});
    TMainForm form(ctx);
    struct Item {
      const char* name;
      const char* key;
    } items[] = {{"File1", "File1.Caption"},
                 {"FileOpenItem", "FileOpenItem.Caption"},
                 {"Start1", "Start1.Caption"},
                 {"Kontynuacja1", "Kontynuacja1.Caption"},
                 {"Konfiguracja", "Konfiguracja.Caption"},
                 {"Window1", "Window1.Caption"},
                 {"CloseAll", "CloseAll.Caption"}};
    for (const auto& i : items) {
      ASSERT_NE(form.MenuAction(i.name), nullptr) << i.name;
      EXPECT_EQ(form.MenuAction(i.name)->text(), Text(ctx, i.key)) << language << " " << i.name;
      // Equality alone would also pass if both sides read the same placeholder, so a caption
      // reading "error" is refused as well.
      EXPECT_NE(form.MenuAction(i.name)->text(), "error");
    }
    // This item's caption is the language text followed by " [beta]".
    EXPECT_EQ(form.MenuAction("miZaginaczProfili")->text(),
              Text(ctx, "miZaginaczProfili.Caption") + " [beta]");
    // Big buttons share their menu items' keys.
    struct Button {
      const char* name;
      const char* key;
    } buttons[] = {{"OpenBtn", "FileOpenItem.Caption"},
                   {"SpeedSymulacja", "Symulacja.Caption"},
                   {"SpeedStart", "Start1.Caption"},
                   {"SpeedStop", "Wstrzymaj1.Caption"},
                   {"Skont", "Kontynuacja1.Caption"},
                   {"SpeedSterowanie", "sterowanie.Caption"},
                   {"SpeedKonfig", "Konfiguracja.Caption"},
                   {"sbClose", "FileExitItem.Caption"},
                   {"SpeedFunkcjeDod", "SpeedFunkcjeDod.Caption"},
                   {"sbAbout", "sbAbout.Caption"}};
    for (const auto& b : buttons) {
      auto* w = form.findChild<QToolButton*>(b.name);
      ASSERT_NE(w, nullptr) << b.name;
      // Long captions are broken into lines at blanks.
      EXPECT_EQ(w->text().replace('\n', ' '), Text(ctx, b.key)) << language << " " << b.name;
    }
    // The close-all button joins two menu captions with ": ".
    EXPECT_EQ(form.findChild<QToolButton*>("sbCloseAll")->text(),
              Text(ctx, "Window1.Caption") + ": " + Text(ctx, "CloseAll.Caption"));
    // Checks every line of these three wrapped captions, split at '\n', against a limit of 27
    // characters.
    for (const char* wrapped : {"sbPodgladDziennikow", "sbOtworzFolderPlikowZadan", "sbImportFromDadoROZ"})
      for (const QString& line : form.findChild<QToolButton*>(wrapped)->text().split('\n'))
        EXPECT_LE(line.size(), 27) << wrapped;
  }
  // Without TouchScreen the Polish menu caption keeps its '&' mnemonic marker.
  auto pl = testing::StartedContext(dir, {"PL"});
  TMainForm form(pl);
  EXPECT_EQ(form.MenuAction("File1")->text(), "&Plik");
}

// Switch names match without regard to case and in the short forms SAH and sad, but a leading '/'
// keeps "/SaveAsHPGL" from counting as a switch.
TEST_F(MainFormTest, SaveAsItemsFollowTheirSwitches) {
  struct Case {
    std::vector<std::string> args;
    bool hpgl, dxf;
  } cases[] = {{{"PL"}, false, false},
               {{"PL", "saveashpgl"}, true, false},
               {{"PL", "/SaveAsHPGL"}, false, false},
               {{"PL", "SAH", "sad"}, true, true}};
  for (const auto& c : cases) {
    auto ctx = testing::StartedContext(dir, c.args);
    TMainForm form(ctx);
    EXPECT_EQ(form.MenuAction("FileSaveAsHPGL")->isVisible(), c.hpgl) << ::testing::PrintToString(c.args);
    EXPECT_EQ(form.MenuAction("FileSaveAsDXF")->isVisible(), c.dxf) << ::testing::PrintToString(c.args);
    // The caption is the Polish text whether or not the item is shown.
    EXPECT_EQ(form.MenuAction("FileSaveAsHPGL")->text(), "Zapisz jako HPGL");
  }
}

// With both TSEP and RPML the limits are 1500 to 6500; with no switches they are 3000 to 5000.
TEST_F(MainFormTest, WorkPowerLimitsFromBothSwitches) {
  auto both = testing::StartedContext(dir, {"TSEP", "RPML"});
  EXPECT_EQ(both.switches().workPowerMinimum, 1500);
  EXPECT_EQ(both.switches().workPowerMaximum, 6500);
  auto plain = testing::StartedContext(dir, {});
  EXPECT_EQ(plain.switches().workPowerMinimum, 3000);
  EXPECT_EQ(plain.switches().workPowerMaximum, 5000);
}

TEST_F(MainFormTest, SwitchDrivenButtons) {
  auto plain = testing::StartedContext(dir, {"US"});
  TMainForm a(plain);
  EXPECT_TRUE(a.findChild<QToolButton*>("SpeedPaneleDach")->isHidden());
  EXPECT_TRUE(a.findChild<QToolButton*>("sbSwitchApp")->isHidden());
  EXPECT_FALSE(a.MenuAction("miCiecieSkosowZobrotem")->isVisible());
  EXPECT_FALSE(a.MenuAction("miOtworzFolderPlikowZadan")->isVisible());

  // The quoted values are taken without their quotes: the switch button reads "Right" and the
  // title ends with the machine name KSX-7.
  auto roofs =
      testing::StartedContext(dir, {"US", "PaneleDachoweLejkowe", "JobLogging", "OnlyMachine='KSX-7'",
                                    "OnlyMachineCaption='Left'", "appToSwitchTitle='Right'"});
  TMainForm b(roofs);
  EXPECT_FALSE(b.findChild<QToolButton*>("SpeedPaneleDach")->isHidden());
  EXPECT_FALSE(b.findChild<QToolButton*>("sbPaneleDachowe")->isHidden());
  EXPECT_TRUE(b.MenuAction("miCiecieSkosowZobrotem")->isVisible());
  EXPECT_TRUE(b.MenuAction("miCiecieSkosowZobrotem")->isEnabled());
  EXPECT_TRUE(b.MenuAction("miOtworzFolderPlikowZadan")->isVisible());
  auto* sw = b.findChild<QToolButton*>("sbSwitchApp");
  EXPECT_FALSE(sw->isHidden());
  EXPECT_EQ(sw->text(), "Right");
  EXPECT_TRUE(b.windowTitle().endsWith(Text(roofs, "pracujeTylkoZploterem") + " KSX-7"));
}

TEST_F(MainFormTest, EnablingFollowsProjectWindowsAndWorkMode) {
  auto ctx = testing::StartedContext(dir, {"US", "TouchScreen"});
  TMainForm form(ctx);
  form.AttachKonfig(&konfig);
  const auto file = dir.write("jobs/part.plt", "IN;");

  auto enabled = [&form](const char* item) { return form.MenuAction(item)->isEnabled(); };
  // The states are recomputed explicitly before they are checked.
  form.UpdateMenuItems();
  for (const char* item : {"Start1", "Symulacja", "FileCloseItem", "CloseAll", "info", "miDuplikujPlt",
                           "miProjektyWielowarstwowe", "Window1"})
    EXPECT_FALSE(enabled(item)) << item;
  EXPECT_FALSE(form.findChild<QToolButton*>("SpeedStart")->isEnabled());
  // Stop stays enabled with no project window open, so a job can always be halted.
  EXPECT_TRUE(enabled("Wstrzymaj1"));

  // Opening a file also records its folder, both in lastOpenDir and in konfig's last paths.
  form.OtworzPlikPLT({}, QString::fromStdString(file.string()), true);
  ASSERT_EQ(form.mdiArea()->subWindowList().size(), 1);
  for (const char* item : {"Start1", "Symulacja", "FileCloseItem", "CloseAll", "info", "miDuplikujPlt",
                           "miProjektyWielowarstwowe", "Window1"})
    EXPECT_TRUE(enabled(item)) << item;
  EXPECT_TRUE(form.findChild<QToolButton*>("SpeedStart")->isEnabled());
  EXPECT_TRUE(form.findChild<QToolButton*>("sbDuplikujPlt")->isEnabled());
  EXPECT_EQ(form.lastOpenDir, QString::fromStdString(file.parent_path().string()));
  EXPECT_EQ(konfig.LastPaths().OpenFolder(), file.parent_path());

  // Changing the mode does not refresh the items itself, hence the second UpdateMenuItems; rotary
  // cutting keeps START but disables duplicating and multi-layer projects.
  konfig.Mode.SetItemIndex(1);  // rotary cutting
  form.UpdateMenuItems();
  EXPECT_TRUE(enabled("Start1"));
  EXPECT_FALSE(enabled("miDuplikujPlt"));
  EXPECT_FALSE(enabled("miProjektyWielowarstwowe"));
  EXPECT_FALSE(form.findChild<QToolButton*>("sbDuplikujPlt")->isEnabled());

  // Close-all refreshes the enabling on its own, with no UpdateMenuItems call needed.
  form.MenuAction("CloseAll")->trigger();
  EXPECT_FALSE(enabled("Start1"));
  EXPECT_FALSE(enabled("FileCloseItem"));
}

TEST_F(MainFormTest, SerialModeOpensTheFolderAndTheLowestNumberIsActive) {
  auto ctx = testing::StartedContext(dir, {"US"});
  TMainForm form(ctx);
  // The serial mode is set before attaching, so the form reads it at attach time.
  konfig.Mode.SetItemIndex(2);
  form.AttachKonfig(&konfig);
  std::vector<int> created;
  // The hook records each series number it is asked for and returns a bare widget in place of a
  // project window.
  form.hooks().createProjectWindow = [&created](const ProjectWindowRequest& r, bool& figures) {
    created.push_back(r.seriesNumber);
    figures = true;
    return new QWidget;
  };
  // Of the four files, only names that start with a number and end in .plt are opened: "3a" counts
  // as 3, while x.plt and the .dxf file are skipped.
  const auto chosen = dir.write("serial/3a.plt", "IN;");
  dir.write("serial/10.plt", "IN;");
  dir.write("serial/x.plt", "IN;");
  dir.write("serial/2.dxf", "0");
  form.show();
  form.OtworzPlikPLT({}, QString::fromStdString(chosen.string()), false);
  // Windows are made in descending order, 10 then 3, and the lowest number, 3, ends up active
  // through the subwindow's "numer_serii" property.
  EXPECT_EQ(created, (std::vector<int>{10, 3}));
  ASSERT_NE(form.mdiArea()->activeSubWindow(), nullptr);
  EXPECT_EQ(form.mdiArea()->activeSubWindow()->property("numer_serii").toInt(), 3);
}

TEST_F(MainFormTest, FoldersTooLongForTheRecordAreKeptForThisRunOnly) {
  auto ctx = testing::StartedContext(dir, {"US"});
  TMainForm form(ctx);
  konfig.LastPaths().SetOpenFolder("/jobs");
  form.AttachKonfig(&konfig);
  EXPECT_EQ(form.lastOpenDir, "/jobs");
  // This path is 101 characters long; it is kept in lastOpenDir for this run, while konfig keeps
  // "/jobs".
  const QString deep = "/" + QString(100, 'd');
  form.RememberOpenFolder(deep);
  EXPECT_EQ(form.lastOpenDir, deep);
  EXPECT_EQ(konfig.LastPaths().OpenFolder(), "/jobs");
  // A short save folder is written to konfig's record.
  form.RememberSaveFolder("/out");
  EXPECT_EQ(konfig.LastPaths().SaveAsFolder(), "/out");
}

TEST_F(MainFormTest, NewWorkModeFromTheConfigurationClosesTheProjectWindows) {
  auto ctx = testing::StartedContext(dir, {"US"});
  TMainForm form(ctx);
  form.AttachKonfig(&konfig);
  // The configuration command is replaced by a handler that only sets mode 3.
  form.SetCommandHandler("Konfiguracja", [this] { konfig.Mode.SetItemIndex(3); });
  form.OtworzPlikPLT({}, QString::fromStdString(dir.write("a.plt", "IN;").string()), false);
  ASSERT_EQ(form.mdiArea()->subWindowList().size(), 1);
  // The first trigger changes the mode, which closes every project window; the second leaves it at
  // 3, so the new window stays.
  form.MenuAction("Konfiguracja")->trigger();
  EXPECT_TRUE(form.mdiArea()->subWindowList().isEmpty());
  form.OtworzPlikPLT({}, QString::fromStdString(dir.write("b.plt", "IN;").string()), false);
  form.MenuAction("Konfiguracja")->trigger();  // mode stays 3
  EXPECT_EQ(form.mdiArea()->subWindowList().size(), 1);
}

TEST_F(MainFormTest, StatusPanelsKeepTextColourAndShareTheWidth) {
  auto ctx = testing::StartedContext(dir, {"US"});
  TMainForm form(ctx);
  form.show();
  auto* bar = form.statusPanels();
  // Panel 0 starts out showing the no-connection text from the "Control" section, in blue.
  EXPECT_EQ(bar->text(0), QString::fromStdString(ctx.texts().dajTxt("Control", "brakLacznosci")));
  EXPECT_EQ(bar->colour(0), QColor(1, 121, 254));
  form.wyswietlStatus(2, "Wire on", kStatusWarningColour);
  EXPECT_EQ(bar->colour(2), QColor(255, 0, 0));
  // Sending the same text again without a colour leaves the panel red, because unchanged text is
  // not redrawn.
  form.wyswietlStatus(2, "Wire on");
  EXPECT_EQ(bar->colour(2), QColor(255, 0, 0));  // same text: nothing changes
  bar->resize(1000, bar->height());
  // From a width of 1000, 200, 30 and 100 are taken away and panels 1 and 2 split the rest: (1000
  // - 330) / 2 = 335 each.
  EXPECT_EQ(bar->panelWidth(1), (1000 - 200 - 30 - 100) / 2);
  EXPECT_EQ(bar->panelWidth(2), bar->panelWidth(1));
}

TEST_F(MainFormTest, SecondInstanceIsRefusedUnlessTiedToAMachine) {
  testing::TempFolder runtime;
  const QString folder = QString::fromStdString(runtime.path().string());
  auto plainA = testing::StartedContext(dir, {"US"});
  auto plainB = testing::StartedContext(dir, {"US"});
  std::vector<SecondInstanceMessage> shown;
  auto show = [&shown](const SecondInstanceMessage& m) { shown.push_back(m); };

  // Both locks use the same runtime folder, so the second one competes with the first.
  SingleInstance first(folder), second(folder);
  EXPECT_TRUE(EnforceSingleInstance(plainA, first, show));
  EXPECT_FALSE(EnforceSingleInstance(plainB, second, show));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, Text(plainB, "msgKoniecPracyProgramu"));
  // The message body is three texts, each separated by a blank CRLF line.
  EXPECT_EQ(shown[0].text, Text(plainB, "msgMutex1") + "\r\n\r\n" + Text(plainB, "msgMutex2") + "\r\n\r\n" +
                               Text(plainB, "msgMutex3"));

  // Instances tied to machines run beside each other and beside the plain one.
  auto left = testing::StartedContext(dir, {"US", "OnlyMachine='KSX-1'"});
  auto right = testing::StartedContext(dir, {"US", "OnlyMachine='KSX-2'"});
  SingleInstance third(folder), fourth(folder);
  // Instances tied to machines get the lock and show no further message, so the count stays 1.
  EXPECT_TRUE(EnforceSingleInstance(left, third, show));
  EXPECT_TRUE(EnforceSingleInstance(right, fourth, show));
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(MainFormTest, LockIsFreeAgainWhenItsHolderEnds) {
  testing::TempFolder runtime;
  const QString folder = QString::fromStdString(runtime.path().string());
  {
    // The lock is released when its holder is destroyed at the end of this scope.
    SingleInstance first(folder);
    ASSERT_TRUE(first.Acquire());
  }
  SingleInstance next(folder);
  EXPECT_TRUE(next.Acquire());
}

TEST_F(MainFormTest, SpaceStopsExceptWhileAWindowKeepsTheKeys) {
  auto ctx = testing::StartedContext(dir, {"US"});
  TMainForm form(ctx);
  int stops = 0;
  form.SetCommandHandler("Wstrzymaj1", [&stops] { ++stops; });
  form.show();
  PressKey(form, Qt::Key_Space, Qt::NoModifier, " ");
  EXPECT_EQ(stops, 1);

  bool pressed = false;
  // The timer fires inside the message's modal loop; Space sent there must not reach stop, and
  // Escape then closes the message.
  QTimer::singleShot(0, [&pressed] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* k = qobject_cast<TfKomunikat*>(w); k && k->isVisible()) {
        PressKey(*k, Qt::Key_Space, Qt::NoModifier, " ");
        pressed = true;
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(k, &esc);
        return;
      }
  });
  PokazKomunikat(&ctx.texts(), ctx.programDir(), "message", false);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(stops, 1);

  QWidget dialog;
  // A plain widget marked this way also keeps Space from the main window while it is shown, and
  // gives it back once hidden.
  KeepKeysFromMainWindow(&dialog);
  dialog.show();
  PressKey(dialog, Qt::Key_Space, Qt::NoModifier, " ");
  EXPECT_EQ(stops, 1);
  dialog.hide();
  PressKey(form, Qt::Key_Space, Qt::NoModifier, " ");
  EXPECT_EQ(stops, 2);
}

TEST_F(MainFormTest, FunctionKeysActInTouchModeOnly) {
  for (bool touch : {false, true}) {
    auto ctx = testing::StartedContext(
        dir, touch ? std::vector<std::string>{"US", "TouchScreen"} : std::vector<std::string>{"US"});
    TMainForm form(ctx);
    int starts = 0, continues = 0, debug = 0;
    form.SetCommandHandler("Start1", [&starts] { ++starts; });
    form.SetCommandHandler("Kontynuacja1", [&continues] { ++continues; });
    form.hooks().toggleManualDebugPanel = [&debug] { ++debug; };
    form.show();
    // Touch mode swaps the menu bar for the big button bar.
    EXPECT_EQ(form.menuBar()->isVisible(), !touch);
    EXPECT_EQ(form.bigButtonBar()->isVisible(), touch);
    PressKey(form, Qt::Key_F2);  // START is disabled without a project window
    // Shift+F2 continues only in touch mode, while Shift+F12 toggles the debug panel in both
    // modes.
    PressKey(form, Qt::Key_F2, Qt::ShiftModifier);
    PressKey(form, Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(continues, touch ? 1 : 0);
    EXPECT_EQ(debug, 1);
    form.OtworzPlikPLT({}, QString::fromStdString(dir.write("a.plt", "IN;").string()), false);
    PressKey(form, Qt::Key_F2);
    // With a project window open, F2 starts only in touch mode.
    EXPECT_EQ(starts, touch ? 1 : 0);
  }
}

TEST_F(MainFormTest, ScannedBarcodeGoesToTheLookup) {
  auto ctx = testing::StartedContext(dir, {"US"});
  TMainForm form(ctx);
  std::vector<std::string> codes;
  form.hooks().barcodeLookup = [&codes](const std::string& c) { codes.push_back(c); };
  form.show();
  const QString code = "5901234123457";
  // Qt's Key_0 to Key_9 are consecutive, so adding the digit value gives each character's key
  // code; the 13 digits yield exactly one lookup.
  for (QChar c : code) PressKey(form, Qt::Key_0 + c.digitValue(), Qt::NoModifier, c);
  ASSERT_EQ(codes.size(), 1u);
  EXPECT_EQ(codes[0], code.toStdString());
  EXPECT_EQ(form.statusPanels()->text(1), "BarCod : " + code);
}

TEST_F(MainFormTest, ClosingIsRefusedWhileAJobStreams) {
  auto ctx = testing::StartedContext(dir, {"US"});
  TMainForm form(ctx);
  bool streaming = true, paused = false, stopped = false;
  int closed = 0;
  form.hooks().streaming = [&] { return streaming; };
  form.hooks().jobPaused = [&] { return paused; };
  form.hooks().stopStreaming = [&] { stopped = true; };
  form.hooks().onClose = [&] { ++closed; };
  form.show();

  QString message;
  // The timer fires only once, during the first refused close; the accepted close below shows no
  // message.
  QTimer::singleShot(0, [&message] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* k = qobject_cast<TfKomunikat*>(w); k && k->isVisible()) {
        message = k->linia1;
        k->done(0);
      }
  });
  // While a job streams and is not paused, close is refused with a message and onClose is not
  // called.
  EXPECT_FALSE(form.close());
  EXPECT_EQ(message, Text(ctx, "wyjscieNiemozliwe"));
  EXPECT_EQ(closed, 0);

  paused = true;  // after "S&top"
  // Once paused, close stops the stream and calls onClose exactly once.
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(stopped);
  EXPECT_EQ(closed, 1);
}

TEST_F(MainFormTest, AdditionalFunctionsPanelTogglesAndHidesBeforeActing) {
  auto ctx = testing::StartedContext(dir, {"US", "TouchScreen"});
  TMainForm form(ctx);
  int about = 0;
  form.SetCommandHandler("HelpAboutItem", [&about] { ++about; });
  form.show();
  auto* panel = form.additionalFunctions();
  EXPECT_FALSE(panel->isVisible());
  form.findChild<QToolButton*>("SpeedFunkcjeDod")->click();
  EXPECT_TRUE(panel->isVisible());
  // An action button hides the panel and then runs its command.
  form.findChild<QToolButton*>("sbAbout")->click();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(about, 1);
}

}  // namespace
}  // namespace tresmont
