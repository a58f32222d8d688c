// The configuration window on the virtual cutter: opened by F6, OK and
// Cancel through the store, pages per machine model, the display unit, the
// controller-memory buttons with their range checks, and another machine's file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcutEvent>
#include <QTabWidget>
#include <fstream>

#include "../../core/config/KonfigTestSupport.h"
#include "KonfigWindowRig.h"
#include "gui/config/RadioGroup.h"
#include "gui/config/TCalibrationWindow.h"

namespace tresmont::testing {
namespace {

// Returns whether the named page's tab is visible. A name with no page adds a failure and counts
// as hidden, so a renamed page cannot quietly pass an EXPECT_FALSE.
bool TabShown(TDlgkonfigWindow& w, const char* page) {
  QTabWidget* tabs = w.pages();
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->widget(i)->objectName() == page) return tabs->isTabVisible(i);
  ADD_FAILURE() << "no page " << page;
  return false;
}

TEST(KonfigWindow, F6OpensItAndOkKeepsTheChangeInTheFileAndTheProgram) {
  KonfigWindowRig rig("KSP");
  QAction* command = rig.form->MenuAction("Konfiguracja");
  ASSERT_EQ(command->shortcut(), QKeySequence(Qt::Key_F6));
  bool opened = false;
  // Queued before F6 is sent, so it runs inside the modal loop the shortcut starts; clicking OK
  // ends that loop.
  QTimer::singleShot(0, [&] {
    opened = rig.window->isVisible();
    rig.type("szybkoscObrobki", "1500");
    rig.type("Pauza_w_kacie", "350");
    // A comma counts as the decimal point: 0,1 mm becomes the 4 plotter units checked below.
    rig.type("fuPlt_accuracy", "0,1");
    rig.click("btnOK");
  });
  // A shortcut event sent to the action triggers it as the key would, and returns once OK has
  // closed the window.
  QShortcutEvent f6(QKeySequence(Qt::Key_F6), 0);
  QCoreApplication::sendEvent(command, &f6);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(rig.window->isVisible());

  EXPECT_EQ(rig.konfig->CuttingSpeed(), 1500);
  EXPECT_DOUBLE_EQ(rig.konfig->JoinTolerance(), 4);  // 0.1 mm in plotter units
  EXPECT_EQ(rig.controller().Settings.PauzaWKacie, 350) << "the controller layer reads the new pause";
  const std::string file = ReadAll(rig.konfig->KonfigPath());
  // The file keeps one "name := value" line per setting, each ending in CR LF.
  EXPECT_NE(file.find("szybkoscObrobki := 1500\r\n"), std::string::npos);
  EXPECT_NE(file.find("Pauza_w_kacie := 350\r\n"), std::string::npos);
}

TEST(KonfigWindow, CancelReturnsToTheStateWhenItWasShown) {
  KonfigWindowRig rig("KSP");
  std::string before;
  rig.whileOpen([&] {
    before = ReadAll(rig.konfig->KonfigPath());  // the snapshot written when shown
    rig.type("szybkoscObrobki", "1500");
    // AddFrame starts unchecked, so this click checks it; after Cancel it must be unchecked again.
    rig.find<QCheckBox>("AddFrame")->click();
    EXPECT_EQ(rig.konfig->CuttingSpeed(), 1500);  // the store follows the controls at once
    rig.click("btnCancel");
  });
  // 1000 is the cutting speed the store had when the window was shown, and Cancel restores it.
  EXPECT_EQ(rig.konfig->CuttingSpeed(), 1000);
  EXPECT_FALSE(rig.konfig->AddFrame.Checked());
  EXPECT_EQ(rig.text("szybkoscObrobki"), "1000.0");
  EXPECT_EQ(ReadAll(rig.konfig->KonfigPath()), before);
}

TEST(KonfigWindow, PagesFollowTheMachineModel) {
  // Each row is one model: which pages and boxes it shows and how many work modes its Mode group
  // offers.
  struct Case {
    const char* model;
    bool machinePage, roofPanels, printers, longLines, scale, storedCalibration;
    int workModes;
  } cases[] = {
      {"KSP", false, false, false, true, true, true, 4},
      {"KSX", true, true, true, true, false, true, 4},
      {"oZ", false, false, false, false, true, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    KonfigWindowRig rig(c.model);
    rig.whileOpen([&] {
      TDlgkonfigWindow& w = *rig.window;
      EXPECT_TRUE(TabShown(w, "Tabsheet2"));
      EXPECT_TRUE(TabShown(w, "tabInne"));
      EXPECT_FALSE(TabShown(w, "ploter"));
      EXPECT_FALSE(TabShown(w, "tabSeryjne"));
      EXPECT_FALSE(TabShown(w, "tsSecondApplication"));
      EXPECT_EQ(TabShown(w, "tabParMaszyny"), c.machinePage);
      EXPECT_EQ(TabShown(w, "tsKSX"), c.roofPanels);
      EXPECT_EQ(TabShown(w, "tsZnakowarka"), c.printers);
      // isHidden differs from the flag exactly when the control is shown as the row expects.
      EXPECT_NE(rig.find("pVnaProstych")->isHidden(), c.longLines);
      EXPECT_NE(rig.find("skala")->isHidden(), c.scale);
      EXPECT_NE(rig.find("gbCalibration")->isHidden(), c.storedCalibration);
      // The two calibration boxes are opposites: when one is shown the other is hidden.
      EXPECT_EQ(rig.find("gbKalibracja")->isHidden(), c.storedCalibration);
      EXPECT_EQ(rig.find<TRadioGroup>("Mode")->count(), c.workModes);
      EXPECT_EQ(w.pages()->currentWidget()->objectName(), "Tabsheet2");
    });
  }
}

// On KSP these three pages stay hidden without switches (see the cases above); these switches
// bring them back.
TEST(KonfigWindow, SwitchesShowTheirPages) {
  KonfigWindowRig rig("KSP", {"US", "StolObrotowy", "ExtConfig", "OnlyMachine='KSP-1'"});
  rig.whileOpen([&] {
    EXPECT_TRUE(TabShown(*rig.window, "ploter"));
    EXPECT_TRUE(TabShown(*rig.window, "tabParMaszyny"));
    EXPECT_TRUE(TabShown(*rig.window, "tsSecondApplication"));
  });
}

TEST(KonfigWindow, UnitSwitchesComeBackToTheSameValues) {
  KonfigWindowRig rig("KSP");
  rig.whileOpen([&] {
    auto* unit = rig.find<TRadioGroup>("radiounit");
    rig.find<QAbstractButton>("radiounitItem1")->click();
    EXPECT_EQ(rig.konfig->DisplayUnit(), 1);
    // 1000 mm/min / 25.4 = 39.37 in/min.
    EXPECT_EQ(rig.text("szybkoscObrobki"), "39.37");
    EXPECT_EQ(rig.find<QLabel>("LabelszybkoscObrobki")->text(), "[in/min]");
    // 0.25 mm / 25.4 = 0.0098 in, shown as 0.010 with three decimals.
    EXPECT_EQ(rig.text("fuPlt_accuracy"), "0.010");  // one more decimal
    // Five rounds through all three units must still land on exactly 1000 and 0.25, so the stored
    // values do not drift from repeated conversion.
    for (int i = 0; i < 5; ++i) {
      rig.find<QAbstractButton>("radiounitItem2")->click();
      rig.find<QAbstractButton>("radiounitItem1")->click();
      rig.find<QAbstractButton>("radiounitItem0")->click();
    }
    EXPECT_EQ(unit->ItemIndex(), 0);
    EXPECT_EQ(rig.text("szybkoscObrobki"), "1000.0");
    EXPECT_EQ(rig.konfig->szybkoscObrobki.Value(), 1000);
    EXPECT_EQ(rig.konfig->fuPlt_accuracy.Value(), 0.25);
    rig.click("btnOK");
  });
}

TEST(KonfigWindow, NumericFieldsKeepTheirValueForTextThatIsNotANumber) {
  KonfigWindowRig rig("KSP");
  rig.whileOpen([&] {
    // Each of these is refused: the value stays 2000, the text is put back and a refusal reason is
    // kept. "1e999" counts as not a number.
    for (const char* bad : {"abc", "1-2", "NaN", "1e999", ""}) {
      rig.type("CzasRozgrzewania", bad);
      EXPECT_EQ(rig.konfig->CzasRozgrzewania.Value(), 2000) << bad;
      EXPECT_EQ(rig.text("CzasRozgrzewania"), "2000") << bad;
      EXPECT_FALSE(rig.find<TFltEdit>("CzasRozgrzewania")->refusal().isEmpty()) << bad;
    }
    rig.type("CzasRozgrzewania", "-50");  // bounded, as every field bounds
    EXPECT_EQ(rig.konfig->CzasRozgrzewania.Value(), 0);
    EXPECT_TRUE(rig.find<TFltEdit>("CzasRozgrzewania")->refusal().isEmpty());
    // A 20-digit integer is not refused like 1e999 but clamped to the field's maximum of 30000.
    rig.type("CzasRozgrzewania", "99999999999999999999");
    EXPECT_EQ(rig.konfig->CzasRozgrzewania.Value(), 30000);
  });
}

TEST(KonfigWindow, MemoryButtonsWriteTheVirtualCutterAndReadBack) {
  KonfigWindowRig rig("KSX");
  rig.whileOpen([&] {
    EXPECT_EQ(rig.text("feuRozstawramion"), "2413") << "refreshed when shown";
    // Left uncommitted, so the button takes the value straight from the field's text.
    rig.type("feuRozstawramion", "2500", false);
    rig.click("btnUstawRozstawRamion");
    rig.type("feuStolik_Yf", "-10", false);
    rig.click("btnUstawStolik_Yf");
    // -10 stored as a signed byte is 256 - 10 = 246 = 0xF6.
    EXPECT_EQ(rig.cutter().MemoryByte(177), 0xF6);
    EXPECT_EQ(rig.cutter().MemoryByte(178), 0xF6);
    // Overwrites the field so the refresh that follows must fetch 2500 from the cutter's memory,
    // not echo the old text.
    rig.type("feuRozstawramion", "0");
    rig.click("btnOdswiezWartosciEeprom");
    EXPECT_EQ(rig.text("feuRozstawramion"), "2500");
    EXPECT_EQ(rig.text("feuStolik_Yf"), "-10");
    // Both values were in range, so no message was shown.
    EXPECT_TRUE(rig.messages.shown.empty());
  });
}

TEST(KonfigWindow, MemoryValuesOutsideTheirRangeAreRefusedWithTheRange) {
  KonfigWindowRig rig("KSX");
  rig.whileOpen([&] {
    // Kept so the check at the end of the block can show the refused write left the byte
    // untouched.
    const uint8_t y1 = rig.cutter().MemoryByte(177);
    rig.type("feuStolik_Yf", "300", false);
    rig.click("btnUstawStolik_Yf");
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    const KonfigMessage& m = rig.messages.shown.back();
    EXPECT_EQ(m.text.key, "msgNieprawidlowaWartoscWPolu");
    EXPECT_EQ(m.header.key, "akcjaPrzerwana");
    // The message detail names the range as ( low ; high ) along with the field's caption.
    EXPECT_NE(m.detail.find("( -128 ; 127 )"), std::string::npos) << m.detail;
    EXPECT_NE(m.detail.find("Table top above the home position"), std::string::npos) << m.detail;
    EXPECT_EQ(rig.cutter().MemoryByte(177), y1);

    // 1e12 is beyond the 32-bit signed range the frame spacing is checked against.
    rig.type("feuRozstawramion", "1e12", false);
    rig.click("btnUstawRozstawRamion");
    ASSERT_EQ(rig.messages.shown.size(), 2u);
    EXPECT_NE(rig.messages.shown.back().detail.find("( -2147483648 ; 2147483647 )"), std::string::npos);

    // The roof-panel actuator: 100 is written, 100.5 refused with ( 0 ; 100 ).
    rig.type("feuKorektaSzerokosci", "100.5", false);
    rig.click("btnZapisWysuniecieSilownikaDoEeprom");
    ASSERT_EQ(rig.messages.shown.size(), 3u);
    EXPECT_NE(rig.messages.shown.back().detail.find("( 0 ; 100 )"), std::string::npos);
    // The refused 100.5 left byte 184 at 0; 100, the top of the range, is accepted next.
    EXPECT_EQ(rig.cutter().MemoryByte(184), 0);
    rig.type("feuKorektaSzerokosci", "100", false);
    rig.click("btnZapisWysuniecieSilownikaDoEeprom");
    EXPECT_EQ(rig.messages.shown.size(), 3u);
    EXPECT_EQ(rig.cutter().MemoryByte(184), 100);
    EXPECT_EQ(rig.controller().Memory.ActuatorExtension, 100);
  });
}

TEST(KonfigWindow, AnotherMachinesFileKeepsThisMachinesLimitsAndModes) {
  KonfigWindowRig rig("KSP");
  const auto other = rig.dir.path() / "other.tcf";
  {
    std::ofstream out(other, std::ios::binary);
    // A file with settings KSP cannot keep: a speed above its maximum and a work mode it does not
    // offer, plus a scale it can.
    out << "szybkoscObrobki := 99999\r\nMode := 5\r\nCatDir := 1\r\nskala := 150\r\n";
  }
  int feed = 0;
  rig.form->hooks().setProjectFeedDirection = [&](QWidget*, int f) { feed = f; };
  // An open MDI child gives the feed-direction hook a project to receive the file's setting.
  rig.form->mdiArea()->addSubWindow(new QWidget)->show();
  rig.whileOpen([&] {
    // Replaces the file dialog so no modal chooser blocks the test.
    rig.window->chooseOpenFile = [&](const QString&) { return QString::fromStdString(other.string()); };
    rig.click("btnOdczyt");
    // 99999 is clamped to the controller's maximum cutting speed.
    EXPECT_EQ(rig.konfig->CuttingSpeed(), rig.controller().Params.MaxCutSpeed);
    EXPECT_EQ(rig.konfig->WorkMode(), kModeCutting) << "KSP offers no cross cutting";
    EXPECT_EQ(rig.konfig->Scale(), 150);
    EXPECT_EQ(feed, -1) << "open projects take the file's feed direction";
    EXPECT_TRUE(rig.window->windowTitle().endsWith("other.tcf"));
    rig.click("btnOK");
  });
}

TEST(KonfigWindow, ChangedSettingsAreSentToTheControllerAfterClosing) {
  KonfigWindowRig rig("KSP", {"US", "ExtConfig", "AccelerationRatio"});
  rig.whileOpen([&] {
    // The acceleration reaches the cutter only after OK closes the window, as the check below the
    // block shows.
    rig.type("fePrzyspieszenie", "9");
    rig.click("btnOK");
  });
  EXPECT_EQ(rig.cutter().AccelerationSetting(), 9);
}

TEST(KonfigWindow, CalibrationStoresMeasuredOverCommandedInTheController) {
  KonfigWindowRig rig("KSP");
  rig.whileOpen([&] {
    EXPECT_FALSE(rig.find("gbCalibration")->isHidden());
    TCalibrationWindow* calibration = rig.window->calibration();
    auto field = [&](const char* name) { return calibration->findChild<TFltEdit*>(name); };
    auto type = [&](const char* name, const char* text) {
      field(name)->findChild<QLineEdit*>()->setText(text);
      field(name)->commit();
    };
    // Queued before btnCalibrate, so it runs inside the calibration window's own modal loop, which
    // opens inside the configuration window's.
    QTimer::singleShot(0, [&] {
      EXPECT_EQ(field("feGivenDisatansX")->Value(), 1000);
      EXPECT_EQ(field("feRealizedDistanceX")->Value(), 1000);
      // A negative measure gives no factor the controller may keep.
      type("feRealizedDistanceY", "-998");
      calibration->findChild<QPushButton*>("btnSet")->click();
      EXPECT_TRUE(calibration->isVisible());
      ASSERT_EQ(rig.messages.shown.size(), 1u);
      EXPECT_EQ(rig.messages.shown.back().text.key, "msgNieprawidlowyWspolczynnik");
      // Byte 75 still holds 0x3F, the top byte of 1.0f (0x3F800000) stored low byte first from 72.
      EXPECT_EQ(rig.cutter().MemoryByte(72 + 3), 0x3F) << "Y still 1.0";
      type("feRealizedDistanceX", "1002,5");
      type("feRealizedDistanceY", "998");
      // 1002.5 / 1000 = 1.0025; as a float that is 1.002500057, which nine significant digits show
      // as 1.00250006.
      EXPECT_EQ(calibration->findChild<QLineEdit*>("txtCalibrationX")->text(), "1.00250006");
      calibration->findChild<QPushButton*>("btnSet")->click();
      EXPECT_FALSE(calibration->isVisible());
    });
    // The click returns only after btnSet has accepted and closed the calibration window.
    rig.click("btnCalibrate");
    EXPECT_FLOAT_EQ(rig.controller().CalibrationX, 1.0025f);
    EXPECT_FLOAT_EQ(rig.controller().CalibrationY, 0.998f);
    // The same float shown with eight significant digits.
    EXPECT_EQ(rig.find<QLineEdit>("txtCalibX")->text(), "1.0025001");
  });
}

}  // namespace
}  // namespace tresmont::testing
