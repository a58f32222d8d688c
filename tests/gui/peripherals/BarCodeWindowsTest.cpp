// The scanner recalling a job in the main window, storing the current job,
// and the management window TfBarCodDlg.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWindow>

#include "../../core/config/KonfigTestSupport.h"
#include "../GuiTest.h"
#include "config/KonfigMessages.h"
#include "gui/app/MainForm.h"
#include "gui/app/StatusBarPanels.h"
#include "gui/config/TDlgkonfigWindow.h"
#include "gui/peripherals/BarCodeJobs.h"
#include "gui/peripherals/SupportRequestCommand.h"
#include "gui/peripherals/TfBarCodDlgWindow.h"
#include "peripherals/BarCodeJob.h"
#include "peripherals/JobStore.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;

// Typing into a control as the operator does.
void TypeInto(QWidget* w, const QString& text) {
  // ASSERT in a void helper only leaves the helper; the calling test goes on.
  ASSERT_NE(w, nullptr);
  for (QChar c : text) {
    // Key code 0 with only text attached delivers each character as typed text, the way a line
    // edit receives input.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &press);
  }
}

void PressKeyIn(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
}

void ScanCode(QWidget& w, const std::string& code) {
  ASSERT_NE(w.windowHandle(), nullptr);
  for (char c : code) {
    // Only digits can be sent: the key code is Qt::Key_0 plus the digit's value. The press goes to
    // the window handle with no modifier, the way the main window sees a scanner.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_0 + (c - '0'), Qt::NoModifier, QString(QChar(c)));
    QCoreApplication::sendEvent(w.windowHandle(), &e);
  }
}

class BarCodeWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::EnsureApplication(); }
  testing::TempFolder dir;
  ProgramContext ctx = testing::StartedContext(dir, {"US"});
  NoControllerFacts noController;
  RecordedKonfigMessages konfigMessages;
  TDlgkonfig konfig{ctx.dataDir(), noController, konfigMessages};
};

TEST_F(BarCodeWindowsTest, ScannedCodeRecallsItsJob) {
  TMainForm form(ctx);
  form.AttachKonfig(&konfig);
  TDlgkonfigWindow konfigWindow(konfig, ctx, nullptr, konfigMessages, &form);
  InstallBarCodeJobs(form, konfigWindow, nullptr);
  form.show();

  konfig.szybkoscObrobki.SetValue(750);
  const fs::path jobKonfig = dir.path() / "job.tcf";
  // SaveKonfig returns false when it succeeds. The job's configuration holds speed 750.
  ASSERT_FALSE(konfig.SaveKonfig(jobKonfig));
  // The speed goes back to 1000 so the recall can be seen changing it to 750.
  konfig.szybkoscObrobki.SetValue(1000);
  const auto a = dir.write("a.plt", "IN;PU0,0;PD400,0,400,400;");
  const auto b = dir.write("b.plt", "IN;PU0,0;PD400,0,0,400;");
  const JobStoreResult stored = StoreJob(ctx.dataDir(), jobKonfig, {a, b});
  ASSERT_EQ(stored.status, JobStoreResult::Status::Written);

  // An open window is closed by the recall.
  form.OtworzPlikPLT({}, QString::fromStdString(dir.write("old.plt", "IN;PD40,40;").string()), false);
  ASSERT_EQ(form.mdiArea()->subWindowList().size(), 1);
  ScanCode(form, stored.code);
  const auto windows = form.mdiArea()->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(windows.size(), 2);
  EXPECT_TRUE(windows[0]->windowTitle().contains("a.plt")) << windows[0]->windowTitle().toStdString();
  EXPECT_TRUE(windows[1]->windowTitle().contains("b.plt"));
  // The recall also loads the job's configuration file.
  EXPECT_EQ(konfig.CuttingSpeed(), 750);
  EXPECT_EQ(konfig.KonfigPath(), jobKonfig);
  EXPECT_EQ(form.statusPanels()->text(1), QString::fromStdString("BarCod : " + stored.code));

  // Keypad digits are no scanner's: they empty the buffer, so the digits
  // before them recall nothing.
  konfig.szybkoscObrobki.SetValue(1000);
  // Twelve digits from the scanner, then the thirteenth with the keypad modifier, which empties
  // the buffer, so nothing is recalled.
  ScanCode(form, stored.code.substr(0, 12));
  QKeyEvent keypad(QEvent::KeyPress, Qt::Key_0 + (stored.code[12] - '0'), Qt::KeypadModifier,
                   QString(QChar(stored.code[12])));
  QCoreApplication::sendEvent(form.windowHandle(), &keypad);
  EXPECT_EQ(konfig.CuttingSpeed(), 1000);

  // A code with no job says so and leaves the windows.
  testing::MessageCatcher messages;
  ScanCode(form, "5900000000398");
  // Lets the message box for the unknown code appear.
  QCoreApplication::processEvents();
  EXPECT_EQ(form.mdiArea()->subWindowList().size(), 2);
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(messages.texts[0].contains("5900000000398.cod")) << messages.texts[0].toStdString();
  form.AttachKonfig(nullptr);
}

TEST_F(BarCodeWindowsTest, ManagementWindowEditsSavesExportsAndDeletes) {
  const auto konfigFile = dir.write("m.tcf", "szybkoscObrobki := 1200\r\nMode := 0\r\n");
  // The store hands out codes in order. The first job gets ...015 and the second, with no
  // projects, gets ...022.
  ASSERT_EQ(StoreJob(ctx.dataDir(), konfigFile, {"/cut/a.plt", "/cut/b.plt"}).code, "5900000000015");
  ASSERT_EQ(StoreJob(ctx.dataDir(), konfigFile, {}).code, "5900000000022");

  TfBarCodDlgWindow w(ctx);
  QStringList opened;
  // These hooks replace the document opener, the print time and the file chooser, so no real
  // dialog or program opens.
  w.openDocument = [&opened](const QString& f) { opened << f; };
  w.printedAt = [] { return QString("2026-12-14 10:00:00"); };
  w.chooseProjectFile = [](const QString&) { return QString("/cut/c.dxf"); };
  // The code to search for makes ...015 the current item when the window is shown.
  w.dlg().kodDoWyszukania = "5900000000015";
  w.show();
  auto* codes = w.findChild<QListWidget*>("lbKodyKreskowe");
  auto* title = w.findChild<QLineEdit*>("eTytul");
  auto* save = w.findChild<QPushButton*>("btnZapisz");
  auto* projects = w.findChild<QListWidget*>("lbProjekty");
  ASSERT_TRUE(codes && title && save && projects);
  EXPECT_EQ(codes->count(), 2);
  EXPECT_EQ(codes->currentItem()->text(), "5900000000015");
  EXPECT_EQ(projects->count(), 2);
  EXPECT_EQ(w.findChild<QLabel*>("lSzybkosc")->text(), "Cutting speed: 1200.0 [mm/min]");
  EXPECT_EQ(w.findChild<QLineEdit*>("eKonfig")->text().toStdString(), konfigFile.string());
  // Saving stays disabled until a field is edited.
  EXPECT_FALSE(save->isEnabled());

  TypeInto(title, "Cornice");
  TypeInto(w.findChild<QLineEdit*>("eEtykieta2"), "left wing");
  EXPECT_TRUE(save->isEnabled());
  // The chooser hook returns /cut/c.dxf, which becomes the third project.
  w.findChild<QPushButton*>("btnDodajProjekt")->click();
  EXPECT_EQ(projects->count(), 3);
  save->click();
  // After saving, the button turns off again, and the .cod file holds the edits and all three
  // projects.
  EXPECT_FALSE(save->isEnabled());
  const JobFileRead read = ReadJobFile(ctx.dataDir() / "5900000000015.cod");
  ASSERT_EQ(read.status, JobFileStatus::Read);
  EXPECT_EQ(read.job.title, "Cornice");
  EXPECT_EQ(read.job.label[1], "left wing");
  EXPECT_EQ(read.job.projects, (std::vector<std::string>{"/cut/a.plt", "/cut/b.plt", "/cut/c.dxf"}));

  // The sheet goes beside the job file and opens.
  w.findChild<QPushButton*>("btnEksportPdf")->click();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].toStdString(), (ctx.dataDir() / "5900000000015.pdf").string());
  // rfind with position 0 finds "%PDF" only at the start of the file.
  EXPECT_EQ(testing::ReadAll(ctx.dataDir() / "5900000000015.pdf").rfind("%PDF", 0), 0u);

  // The bar pattern picture: guards longer than the digits' bars.
  const QImage bars = TfBarCodDlgWindow::BarPatternImage(w.dlg().kodKreskowyZerojedynkowo);
  EXPECT_EQ(bars.pixel(12, 11 + 73), qRgb(0, 0, 0));  // module 1, a guard bar
  EXPECT_EQ(bars.pixel(12, 11 + 69), qRgb(0, 0, 0));
  // The top-right corner pixel is expected to be green.
  EXPECT_EQ(bars.pixel(bars.width() - 1, 0), QColor(Qt::green).rgb());

  // The Delete key in the list deletes at once.
  codes->setFocus();
  // The key goes straight to the focused list, and no question is asked before deleting.
  PressKeyIn(codes, Qt::Key_Delete);
  EXPECT_FALSE(fs::exists(ctx.dataDir() / "5900000000015.cod"));
  EXPECT_EQ(codes->count(), 1);
  // After the deletion, the Delete button is disabled again.
  EXPECT_FALSE(w.findChild<QPushButton*>("btnUsun")->isEnabled());
}

TEST_F(BarCodeWindowsTest, StoringTheCurrentJobOffersItsLabel) {
  TMainForm form(ctx);
  form.AttachKonfig(&konfig);
  TDlgkonfigWindow konfigWindow(konfig, ctx, nullptr, konfigMessages, &form);
  InstallBarCodeJobs(form, konfigWindow, nullptr);
  // The source path is read from the "source" property that the loop below sets on each window's
  // widget.
  form.hooks().projectSourceFile = [](QWidget* w) { return w->property("source").toString(); };
  form.OtworzPlikPLT({}, QString::fromStdString(dir.write("a.plt", "IN;PD40,40;").string()), false);
  for (QMdiSubWindow* s : form.mdiArea()->subWindowList())
    s->widget()->setProperty("source", QString::fromStdString((dir.path() / "a.plt").string()));
  testing::MessageCatcher messages;  // answers the question with Cancel
  form.MenuAction("KodyKreskoweZapis")->trigger();
  ASSERT_EQ(messages.texts.size(), 1);
  // In the empty data folder the stored job takes the first code, ...015, and the message names
  // its file.
  EXPECT_TRUE(messages.texts[0].contains("5900000000015.cod")) << messages.texts[0].toStdString();
  const JobFileRead read = ReadJobFile(ctx.dataDir() / "5900000000015.cod");
  ASSERT_EQ(read.status, JobFileStatus::Read);
  // The job records the konfig's current path and the one open project.
  EXPECT_EQ(read.job.configFileName, konfig.KonfigPath().string());
  EXPECT_EQ(read.job.projects, std::vector<std::string>{(dir.path() / "a.plt").string()});
  form.AttachKonfig(nullptr);
}

TEST_F(BarCodeWindowsTest, SupportRequestPageIsWrittenToTheDataFolderAndOpened) {
  TMainForm form(ctx);
  QStringList opened;
  // The opener lambda records the page and reports success instead of opening it.
  InstallSupportRequest(form, konfig, nullptr, [&opened](const QString& page) {
    opened << page;
    return true;
  });
  form.MenuAction("miZgloszenieBledu")->trigger();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].toStdString(), (ctx.dataDir() / "SupportRequest.html").string());
  const std::string page = testing::ReadAll(ctx.dataDir() / "SupportRequest.html");
  // The fixture runs without a controller, and the page is expected to say so. It also carries the
  // configuration file name.
  EXPECT_NE(page.find("No communication, no data!"), std::string::npos);
  EXPECT_NE(page.find("value=\"Tresmont.tcf\""), std::string::npos);
  // The page goes to the data folder, never to the program folder.
  EXPECT_FALSE(fs::exists(ctx.programDir() / "SupportRequest.html"));
}

}  // namespace
}  // namespace tresmont
