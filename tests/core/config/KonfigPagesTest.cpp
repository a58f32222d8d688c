// Which pages and groups of the configuration window show for a machine and
// the program's switches, and how unit fields show their values.
#include <gtest/gtest.h>

#include "config/KonfigPages.h"

namespace tresmont {
namespace {

// Builds a machine with the given model, firmware, independent Y and turntable; the first and last
// members are fixed at true and false.
KonfigMachine Machine(std::string model, FirmwareVersion fw, bool independentY = false, int turntable = 0) {
  return {true, std::move(model), fw, independentY, turntable, false};
}

TEST(KonfigPages, PagesAndGroupsFollowTheMachine) {
  const CommandLine none;
  {
    // An empty machine stands for no controller and shows the general pages.
    const auto v = KonfigVisibility(none, {});  // no controller
    EXPECT_TRUE(v.Tabsheet2 && v.tabInne);
    EXPECT_FALSE(v.ploter || v.tabSeryjne || v.tabParMaszyny || v.tsKSX || v.tsZnakowarka ||
                 v.tsSecondApplication);
    EXPECT_TRUE(v.gbKalibracja);
    EXPECT_FALSE(v.gbCalibration);
    EXPECT_FALSE(v.pVnaProstych);
    EXPECT_TRUE(v.skalaAndFrame);
    // Unknown machines keep all six work modes; KSP-230 lists 4 and oZ-1208 lists 5.
    EXPECT_EQ(v.workModeListSize, 6) << "a saved mode is kept while the machine is unknown";
  }
  {
    const auto v = KonfigVisibility(none, Machine("KSP-230", {7, 40, 0}));
    EXPECT_TRUE(v.pVnaProstych);
    EXPECT_TRUE(v.gbCalibration);
    EXPECT_FALSE(v.gbKalibracja);
    EXPECT_FALSE(v.tabParMaszyny || v.tsKSX);
    EXPECT_EQ(v.workModeListSize, 4);
  }
  {
    const auto v = KonfigVisibility(none, Machine("KSX-280", {9, 17, 0}, true, 2));
    EXPECT_TRUE(v.tabParMaszyny && v.tsKSX && v.tsZnakowarka);
    EXPECT_FALSE(v.skalaAndFrame);
    EXPECT_FALSE(v.chkPowiadomieniePrzedObrotemStolu);
  }
  {
    const auto v = KonfigVisibility(none, Machine("oZ-1208", {5, 70, 0}));
    EXPECT_EQ(v.workModeListSize, 5);
    EXPECT_FALSE(v.pVnaProstych);
    EXPECT_TRUE(v.gbCalibration);
  }
  // Firmware thresholds: oZ at 5.65 still shows the old calibration group, KSP gains pVnaProstych
  // from 7.16 but not at 7.15, and a table type of 3 shows the turntable notification where 2
  // hides it.
  EXPECT_TRUE(KonfigVisibility(none, Machine("oZ", {5, 65, 0})).gbKalibracja);
  EXPECT_FALSE(KonfigVisibility(none, Machine("KSP", {7, 15, 0})).pVnaProstych);
  EXPECT_TRUE(KonfigVisibility(none, Machine("KSP", {7, 16, 0})).pVnaProstych);
  EXPECT_TRUE(KonfigVisibility(none, Machine("KTP", {9, 17, 0}, false, 3)).chkPowiadomieniePrzedObrotemStolu);
}

TEST(KonfigPages, SwitchesOpenTheirPages) {
  // These switches open the plotter, machine, KSX, marker, acceleration and second-application
  // pages with no controller, but not the serial page, and hide scale and frame.
  const auto v = KonfigVisibility(
      CommandLine({"StolObrotowy", "ExtConfig", "KSX", "AccelerationRatio", "OnlyMachine='KSP-1'"}), {});
  EXPECT_TRUE(v.ploter && v.tabParMaszyny && v.tsKSX && v.tsZnakowarka && v.pAccelerationRatio &&
              v.tsSecondApplication);
  EXPECT_FALSE(v.tabSeryjne);
  EXPECT_FALSE(v.skalaAndFrame);
  // showAll raises the KSP mode list from 4 to 5.
  EXPECT_EQ(KonfigVisibility(CommandLine({"showAll"}), Machine("KSP", {7, 40, 0})).workModeListSize, 5);
}

// The increment is one step in the display unit given back in mm: 1 inch is 25.4, 0.1 ft is 30.48,
// 0.0001 ft is 0.03048 and 0.001 inch is 0.0254. Xwrzeciona has no increment. Sixteen fields use
// the display unit.
TEST(KonfigPages, UnitFieldsShowMoreDecimalsInLargerUnits) {
  struct Case {
    const char* field;
    int unit;
    int digits;
    double incrementMm;
  } cases[] = {
      {"szybkoscObrobki", 0, 1, 100}, {"szybkoscObrobki", 1, 2, 25.4},   {"szybkoscObrobki", 2, 3, 30.48},
      {"fuPlt_accuracy", 0, 2, 0.1},  {"fuPlt_accuracy", 2, 4, 0.03048}, {"feuKorektaStruny", 1, 2, 0.0254},
      {"Xwrzeciona", 1, 2, 0},
  };
  for (const auto& c : cases) {
    const auto l = DisplayUnitLayout(c.field, c.unit);
    EXPECT_EQ(l.digits, c.digits) << c.field << " " << c.unit;
    EXPECT_DOUBLE_EQ(l.incrementMm, c.incrementMm) << c.field << " " << c.unit;
  }
  EXPECT_EQ(DisplayUnitFields().size(), 16u);
}

}  // namespace
}  // namespace tresmont
