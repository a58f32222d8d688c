// The move, base points and wire tilt dialogs offscreen, over the virtual
// cutter: each main path from its controls (found by their names) to the
// machine's position.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "../../core/app/TempFolder.h"
#include "../../sim/MotionRig.h"
#include "../GuiTest.h"
#include "app/Version.h"
#include "gui/manual/ManualMotionWindows.h"

namespace tresmont {
namespace {

class MotionDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApplication();
    // The dialogs take their texts from this language object, so they must load before any dialog
    // opens.
    ASSERT_TRUE(texts->langOk);
    // Homing first makes every position in the tests count from home.
    rig.Home();
    // Each message the windows would show is recorded as "section/key". The tests can then assert
    // that none appeared.
    windows.host().onShow = [this](const MotionMessage& m) { shown.push_back(m.section + "/" + m.key); };
  }
  // Runs the dialog's move sequence and waits for the machine.
  void Settle() {
    while (rig.moves.Running() || windows.moves().Running()) QApplication::processEvents();
    // Once the dialog's sequence and the rig's moves have stopped, the machine must report a
    // finished motion.
    ASSERT_EQ(WaitMotionEnd(rig.ctx), MotionOutcome::Done);
  }
  template <class T>
  static T* Child(QWidget* dialog, const char* name) {
    auto* w = dialog->findChild<T*>(name);
    // EXPECT rather than ASSERT, so a missing control is reported by its name and the caller gets
    // null.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  testing::TempFolder dir;
  testing::MotionRig rig{"KSX"};
  std::unique_ptr<tInterfejs> texts =
      std::make_unique<tInterfejs>(CommandLine({"US"}), 1, TRESMONT_PROGRAM_DIR, kProgramVersionMajorMinor);
  // The windows are built from rig, texts and dir. Those members must stay declared above this one
  // so they are constructed first.
  ManualMotionWindows windows{rig.ctl,    rig.clock,    rig.pump,  *texts, TRESMONT_PROGRAM_DIR,
                              dir.path(), rig.settings, rig.flags, nullptr};
  std::vector<std::string> shown;
};

TEST_F(MotionDialogsTest, MoveDialogGoesToThePointTyped) {
  bool ended = false;
  windows.onMoveEnded = [&] { ended = true; };
  // The hook drives the dialog once it is shown. The first radio option takes the typed values as
  // the target point, so X front goes to 150.5 and both Y sides go to 40.
  windows.onDialogShown = [](QWidget* d) {
    EXPECT_EQ(d->findChild<QWidget*>("Label4")->property("text").toString(), "[mm]");
    EXPECT_TRUE(d->findChild<QWidget*>("delta_z")->isVisible()) << "independent Y with a turntable";
    EXPECT_TRUE(d->windowTitle().endsWith("Front & Back")) << d->windowTitle().toStdString();
    Child<QRadioButton>(d, "PrzesunItem0")->click();
    Child<QDoubleSpinBox>(d, "delta_x")->setValue(150.5);
    Child<QDoubleSpinBox>(d, "delta_y")->setValue(40);
    Child<QPushButton>(d, "wykonaj")->click();
  };
  windows.keyprzesunClick();
  Settle();
  EXPECT_TRUE(ended);
  EXPECT_NEAR(rig.Wire().xFront, 150.5, 0.01);
  EXPECT_NEAR(rig.Wire().yFront, 40, 0.01);
  EXPECT_NEAR(rig.Wire().yBack, 40, 0.01);
  EXPECT_TRUE(shown.empty());
}

TEST_F(MotionDialogsTest, BasePointsDialogStoresAndRevisitsAPoint) {
  rig.Jog(120, 60);
  // The list already holds one entry. Adding stores the current position (120, 60) as the second
  // entry, formatted to three decimals. Cancel then closes without moving.
  windows.onDialogShown = [](QWidget* d) {
    Child<QPushButton>(d, "Dodaj")->click();
    auto* lista = Child<QListWidget>(d, "lista");
    ASSERT_EQ(lista->count(), 2);
    EXPECT_EQ(lista->item(1)->text(), "X=  120.000   Y=   60.000 mm");
    EXPECT_TRUE(Child<QPushButton>(d, "usun")->isEnabled());
    Child<QPushButton>(d, "anuluj")->click();
  };
  windows.BaseClick();
  // The machine is moved away so that the second dialog has to bring it back to the stored point.
  rig.Jog(300, 300);

  windows.onDialogShown = [](QWidget* d) {
    auto* lista = Child<QListWidget>(d, "lista");
    lista->setCurrentRow(1);
    Child<QPushButton>(d, "ustaw")->click();
  };
  windows.BaseClick();
  Settle();
  EXPECT_NEAR(rig.Wire().xFront, 120, 0.01);
  EXPECT_NEAR(rig.Wire().yFront, 60, 0.01);
  // The stored points are kept in base.txt in the folder the windows were given.
  EXPECT_TRUE(std::filesystem::exists(dir.file("base.txt")));
}

TEST_F(MotionDialogsTest, WireTiltDialogTiltsAndTheSlopeFollowsTheAngle) {
  rig.Jog(0, 100);
  windows.onDialogShown = [](QWidget* d) {
    EXPECT_TRUE(Child<QWidget>(d, "pPrzeszkoda")->isVisible());
    // A 10 % slope is atan(0.10) = 5.7106°, which the angle field rounds to 5.71.
    Child<QDoubleSpinBox>(d, "feNachylenieStrunyProcenty")->setValue(10);
    EXPECT_NEAR(Child<QDoubleSpinBox>(d, "feNachylenieStrunyKat")->value(), 5.71, 0.005);
    Child<QRadioButton>(d, "rgKierunekNachyleniaStrunyItem1")->click();
    Child<QPushButton>(d, "btnWykonaj")->click();
  };
  windows.btnPochylStruneClick();
  // 5.71° (the field's two decimals) over the 2413 mm span.
  EXPECT_NEAR(rig.Wire().yFront, 100 + 2413 * std::tan(5.71 * std::numbers::pi / 180), 0.05);
  EXPECT_NEAR(rig.Wire().yBack, 100, 0.01);
  EXPECT_TRUE(shown.empty());
}

TEST_F(MotionDialogsTest, HomeButtonHomesTheMachine) {
  rig.Jog(200, 100);
  QWidget panel;
  auto* home = new QPushButton(&panel);
  home->setObjectName("btnHome");
  // The panel's buttons are found by name, so the one called btnHome gets the homing action.
  windows.ConnectPanelButtons(&panel);
  home->click();
  // After homing, the steps equal a default-constructed position.
  EXPECT_EQ(rig.Steps(), CutterPosition{});
}

}  // namespace
}  // namespace tresmont
