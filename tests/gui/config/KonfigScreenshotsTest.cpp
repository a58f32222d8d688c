// Every page of the configuration window and the calibration dialog render
// in both languages. With TRESMONT_SCREENSHOTS set to a folder the pictures
// are written there (docs/images holds the committed ones).
#include <gtest/gtest.h>

#include <QPixmap>
#include <QTabWidget>
#include <cstdlib>

#include "KonfigWindowRig.h"
#include "gui/config/TCalibrationWindow.h"

namespace tresmont::testing {
namespace {

void Keep(const QPixmap& picture, const QString& name) {
  EXPECT_FALSE(picture.isNull()) << name.toStdString();
  const char* folder = std::getenv("TRESMONT_SCREENSHOTS");
  if (!folder || !*folder) return;
  EXPECT_TRUE(picture.save(QString(folder) + "/" + name + ".png")) << name.toStdString();
}

TEST(KonfigScreenshots, EveryPageRendersInBothLanguages) {
  for (const char* language : {"US", "PL"}) {
    // The roof-panel machine with the switches that show every page.
    KonfigWindowRig rig("KSX", {language, "StolObrotowy", "OnlyMachine='KSX-280'", "AccelerationRatio"});
    rig.window->resize(820, 600);
    rig.window->show();
    QTabWidget* tabs = rig.window->pages();
    int shown = 0;
    for (int i = 0; i < tabs->count(); ++i) {
      if (!tabs->isTabVisible(i)) continue;
      tabs->setCurrentIndex(i);
      QApplication::processEvents();
      Keep(rig.window->grab(), QString("configuration-%1-%2").arg(language, tabs->widget(i)->objectName()));
      ++shown;
    }
    EXPECT_EQ(shown, 7) << "every page but the serial one";
    rig.window->reject();
    TCalibrationWindow* calibration = rig.window->calibration();
    calibration->show();
    QApplication::processEvents();
    Keep(calibration->grab(), QString("calibration-%1").arg(language));
    calibration->reject();
  }
}

}  // namespace
}  // namespace tresmont::testing
