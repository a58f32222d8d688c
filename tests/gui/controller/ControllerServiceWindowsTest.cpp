// The controller's service windows offscreen, over the virtual cutter: the
// stored geometry set field by field, the factory restore from eprom.bin and
// the program upgrade from its window, each opened by its panel button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "../../core/app/TempFolder.h"
#include "../../sim/SimRig.h"
#include "../GuiTest.h"
#include "app/Version.h"
#include "gui/controller/ControllerServiceWindows.h"
#include "sim/VirtualFirmware.h"

namespace tresmont {
namespace {

class ControllerServiceWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApplication();
    ASSERT_TRUE(texts->langOk);
    // Each message is recorded with its kind as a prefix, so tests can check the kind and the text
    // together.
    windows.onMessage = [this](bool error, const QString& text) {
      messages.push_back((error ? "error: " : "information: ") + text);
    };
  }
  QString T(const char* section, const char* key) const {
    return QString::fromStdString(texts->dajTxt(section, key));
  }
  template <class W>
  static W* Child(QWidget* dialog, const char* name) {
    auto* w = dialog->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Joins four bytes with the byte at address + 3 as the most significant. For example, 2540 =
  // 0x000009EC is stored as EC 09 00 00.
  int32_t Memory32(int address) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | rig.cutter.MemoryByte(static_cast<uint8_t>(address + i));
    return static_cast<int32_t>(v);
  }

  testing::TempFolder dir;
  testing::SimRig rig{"KSX"};
  std::unique_ptr<tInterfejs> texts =
      std::make_unique<tInterfejs>(CommandLine({"US"}), 1, TRESMONT_PROGRAM_DIR, kProgramVersionMajorMinor);
  // The home folder and the data folder are both in the temporary folder; eprom.bin is looked for
  // under data.
  ControllerServiceWindows windows{rig.ctl, rig.clock, *texts, dir.path(), dir.path() / "data", nullptr};
  QStringList messages;
};

TEST_F(ControllerServiceWindowsTest, PanelButtonsOpenTheirWindows) {
  QWidget panel;
  for (const char* name : {"btnParametry_KSX", "btnUpgrade"}) (new QPushButton(&panel))->setObjectName(name);
  windows.ConnectPanelButtons(&panel);
  QStringList opened;
  // Called with each dialog as it is shown. Rejecting it there ends its modal run, so the button's
  // click returns.
  windows.onDialogShown = [&](QWidget* d) {
    opened << d->objectName();
    static_cast<QDialog*>(d)->reject();
  };
  panel.findChild<QPushButton*>("btnParametry_KSX")->click();
  panel.findChild<QPushButton*>("btnUpgrade")->click();
  EXPECT_EQ(opened, (QStringList{"TfKSX_par", "TUpgradeProgramForm"}));
}

TEST_F(ControllerServiceWindowsTest, KsxParametersAreSetOneByOneAndAWrongValueIsRefused) {
  windows.displayUnit = [] { return 1; };  // inches
  windows.onDialogShown = [this](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), "Parametry KSX (eeprom)");
    // Frame spacing follows the display unit (inches), while the table offset stays in
    // millimetres.
    EXPECT_EQ(Child<QLabel>(d, "lRozstawramionJM")->text(), "[in]");
    EXPECT_EQ(Child<QLabel>(d, "lStolik_YfJM")->text(), "[mm]");
    // The stored 2413 mm is 2413 / 25.4 = 95.0 in.
    EXPECT_NEAR(Child<QDoubleSpinBox>(d, "feuRozstawramion")->value(), 2413 / 25.4, 0.01);
    Child<QDoubleSpinBox>(d, "feuRozstawramion")->setValue(100);
    Child<QPushButton>(d, "btnUstawRozstawRamion")->click();
    Child<QDoubleSpinBox>(d, "feuStolik_Yf")->setValue(300);  // a signed byte holds -128 .. 127
    Child<QPushButton>(d, "btnUstawStolik_Yf")->click();
    // 300 does not fit a signed byte, so it is refused and the field is reloaded with the value
    // already in memory.
    EXPECT_EQ(Child<QDoubleSpinBox>(d, "feuStolik_Yf")->value(), -12) << "the stored value comes back";
    Child<QDoubleSpinBox>(d, "feuMax_kat_rozjazdu_y")->setValue(5);
    Child<QPushButton>(d, "btnUstawfeuMax_kat_rozjazdu_y")->click();
    Child<QPushButton>(d, "cancel")->click();
  };
  windows.btnParametry_KSXClick();
  // 100 in x 25.4 = 2540 mm is stored as 32 bits from address 180 and mirrored in the controller's
  // Memory.
  EXPECT_EQ(Memory32(180), 2540);
  EXPECT_EQ(rig.cutter.MemoryByte(177), static_cast<uint8_t>(-12));
  EXPECT_EQ(rig.cutter.MemoryByte(159), 5);
  EXPECT_EQ(rig.ctl.Memory.FrameSpacing, 2540);
  ASSERT_EQ(messages.size(), 1);
  // Only the refused 300 produced a message; the other two writes were silent.
  EXPECT_TRUE(messages[0].contains("( -128 ; 127 )")) << messages[0].toStdString();
}

TEST_F(ControllerServiceWindowsTest, FactoryRestoreWritesEpromBinOrNamesTheFileItCannotOpen) {
  windows.btnRestoreEPROMClick();
  ASSERT_EQ(messages.size(), 1);
  // With no eprom.bin, the error names the full path it tried to open.
  EXPECT_EQ(messages[0], "error: " + T("Universal", "zbioruNieMoznaOtworzyc") +
                             QString::fromStdString((dir.path() / "data" / "eprom.bin").string()));

  // The file holds two bytes per address: the byte at 2 * 179 becomes memory byte 179, as the
  // check below shows.
  std::string words(2 * 256, '\0');
  words[2 * 179] = 45;
  dir.write("data/eprom.bin", words);
  windows.btnRestoreEPROMClick();
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[1].startsWith("information: " + T("Control", "factoryParametersRestored")));
  EXPECT_EQ(rig.cutter.MemoryByte(179), 45);
  // Byte 180 held 0x6D, the low byte of 2413 = 0x096D; the restore overwrites it with the file's
  // 0.
  EXPECT_EQ(rig.cutter.MemoryByte(180), 0);
}

class UpgradeWindowTest : public ControllerServiceWindowsTest {
 protected:
  // Writes a firmware image of version v into the temporary folder at the path the upgrade window
  // reads.
  void Image(ProgramVersion v) { dir.write("ROM/oZ/Morvex162.rom", VirtualFirmwareImage(v)); }
};

TEST_F(UpgradeWindowTest, TheUpgradeRunsFromItsButtonAndTheWindowCloses) {
  Image({9, 20});
  bool accepted = false;
  windows.onDialogShown = [&](QWidget* d) {
    // The virtual cutter reports 9.17 and the file holds 9.20, so this is an upgrade and no
    // question is asked.
    EXPECT_EQ(Child<QLabel>(d, "ActualDeviceVer")->text(), "9.17");
    EXPECT_EQ(Child<QLabel>(d, "NewVerFromFile")->text(), "9.20");
    EXPECT_FALSE(Child<QWidget>(d, "pSerwisowy")->isVisible());
    auto* button = Child<QPushButton>(d, "ButtonUpgrade");
    ASSERT_TRUE(button->isEnabled());
    QObject::connect(static_cast<QDialog*>(d), &QDialog::accepted, [&] { accepted = true; });
    button->click();
    EXPECT_EQ(Child<QProgressBar>(d, "Gauge")->value(), 100);
    EXPECT_EQ(Child<QListWidget>(d, "clbOperacja")->item(2)->checkState(), Qt::Checked);
    // A finished upgrade accepts and closes the dialog itself, so it is rejected here only if it
    // is still open.
    if (d->isVisible()) static_cast<QDialog*>(d)->reject();
  };
  windows.btnUpgradeClick();
  EXPECT_TRUE(accepted);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("information: " + T("Upgrade_firmware", "aktualizacjaOK1")));
  // A restart setting plus 3000 ms of machine time brings the cutter back on the new image, whose
  // version then reads 9.20.
  rig.Send(BuildSettingShort(setting::kRestart));
  rig.Advance(3000);
  rig.cutter.PollDeviceChanges();
  ASSERT_TRUE(rig.ctl.ReadVersion());
  EXPECT_EQ(rig.ctl.Params.Firmware.minor, 20);
}

TEST_F(UpgradeWindowTest, AnOlderImageAsksAndAFailedEraseSaysTheUpgradeDidNotFinish) {
  // 9.5 is older than the cutter's 9.17, so the window first asks about a downgrade; answering
  // Cancel leaves nothing done and the button still enabled.
  Image({9, 5});
  QStringList questions;
  ModalResult answer = ModalResult::Cancel;
  windows.onQuestion = [&](const QString& q) {
    questions << q;
    return answer;
  };
  windows.onDialogShown = [&](QWidget* d) {
    auto* button = Child<QPushButton>(d, "ButtonUpgrade");
    button->click();
    EXPECT_EQ(questions, QStringList{T("Upgrade_firmware", "downgrade")});
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(button->isEnabled());

    answer = ModalResult::Yes;
    // Makes the program-memory erase report that the memory is not blank.
    rig.cutter.FailProgramMemory({VirtualCutter::ProgramMemoryFault::Kind::EraseNotBlank});
    button->click();
    EXPECT_EQ(Child<QLabel>(d, "pVerify")->text(), T("Upgrade_firmware", "KasowanieBlad"));
    EXPECT_TRUE(button->isEnabled()) << "the operator can try again";

    // The service panel behind its key.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    QApplication::sendEvent(d, &key);
    EXPECT_TRUE(Child<QWidget>(d, "pSerwisowy")->isVisible());
    static_cast<QDialog*>(d)->reject();
  };
  windows.btnUpgradeClick();
  // The failed erase is reported once, as an error carrying both the erase failure and the
  // interrupted-upgrade text.
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("error: " + T("Upgrade_firmware", "KasowanieBlad")));
  EXPECT_TRUE(messages[0].contains(T("Upgrade_firmware", "aktualizacjaPrzerwana")));
}

}  // namespace
}  // namespace tresmont
