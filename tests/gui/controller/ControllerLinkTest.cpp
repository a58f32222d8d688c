// The program started with the VirtualCutter switch finds the virtual
// cutter as its controller and marks the status bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include "../../core/app/TempFolder.h"
#include "../GuiTest.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/app/StatusBarPanels.h"
#include "gui/controller/ControllerLink.h"
#include "sim/VirtualCutter.h"

namespace tresmont {
namespace {

class ControllerLinkTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::EnsureApplication(); }
  testing::TempFolder dir;
};

TEST_F(ControllerLinkTest, VirtualCutterIsTheControllerAndIsMarked) {
  auto ctx = testing::StartedContext(dir, {"US", "VirtualCutter='KSX'"});
  TMainForm form(ctx);
  // Held raw: the form owns the link as a child named UsbLink, as the check below confirms.
  auto* link = new ControllerLink(ctx, form);
  ASSERT_NE(link->virtualCutter(), nullptr);
  EXPECT_EQ(link->virtualCutter()->Model().code, "KSX");
  EXPECT_TRUE(link->usb().Present);
  EXPECT_EQ(form.findChild<ControllerLink*>("UsbLink"), link);

  auto* mark = form.findChild<QLabel*>("lVirtualCutter");
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->text().contains("VIRTUAL CUTTER"));
  EXPECT_TRUE(mark->text().contains("KSX-280"));
  EXPECT_EQ(form.statusPanels()->text(0), QString::fromStdString(ctx.texts().dajTxt("Control", "polaczony")));
  // The red background marks a virtual cutter in the status bar.
  EXPECT_TRUE(mark->styleSheet().contains("background: #b00000"));

  // The machine runs on the real clock, driven by the window's timer.
  ASSERT_NE(link->virtualClockTimer(), nullptr);
  EXPECT_TRUE(link->virtualClockTimer()->isActive());
  const double before = link->virtualCutter()->MachineTimeMs();
  QElapsedTimer waited;
  waited.start();
  // Waits at most 5 s, handling events in 50 ms slices, until the machine clock moves past its
  // earlier reading.
  while (link->virtualCutter()->MachineTimeMs() <= before && waited.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_GT(link->virtualCutter()->MachineTimeMs(), before);
}

TEST_F(ControllerLinkTest, UnknownModelIsReportedAndTheDefaultModelRuns) {
  auto ctx = testing::StartedContext(dir, {"US", "VirtualCutter='XYZ'"});
  TMainForm form(ctx);
  QStringList shown;
  QTimer closer;
  // Every 5 ms, closes any visible message window and records its first line, so the report the
  // link raises while it is built cannot block the test.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* k = qobject_cast<TfKomunikat*>(w); k && k->isVisible()) {
        shown << k->linia1;
        k->done(0);
      }
  });
  closer.start(5);
  auto* link = new ControllerLink(ctx, form);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains("XYZ"));
  ASSERT_NE(link->virtualCutter(), nullptr);
  // An unknown model code is reported once, and then KSP runs instead.
  EXPECT_EQ(link->virtualCutter()->Model().code, "KSP");
}

TEST_F(ControllerLinkTest, WithoutTheSwitchThereIsNoMark) {
  auto ctx = testing::StartedContext(dir, {"US"});
  TMainForm form(ctx);
  auto* link = new ControllerLink(ctx, form);
  // Without the VirtualCutter switch there is no virtual cutter and no status-bar label.
  EXPECT_EQ(link->virtualCutter(), nullptr);
  EXPECT_EQ(form.findChild<QLabel*>("lVirtualCutter"), nullptr);
}

}  // namespace
}  // namespace tresmont
