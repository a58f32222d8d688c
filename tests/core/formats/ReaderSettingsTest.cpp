/*
 * Checks that ReaderSettingsFromKonfig carries a TDlgkonfig's values into the settings the file
 * readers use. The first test sets values through konfig text and power limits, then checks each
 * field. The second compares a fresh configuration, field by field, with a default-constructed
 * ReaderSettings. Both tests build the configuration in the temp directory with a
 * NoControllerFacts and a RecordedKonfigMessages, and call RefreshDerived before reading it.
 */
#include <gtest/gtest.h>

#include "config/konfig.h"
#include "formats/ReaderSettings.h"

namespace tresmont {
namespace {

// The readers see the configuration's values, not their own defaults.
TEST(ReaderSettings, FollowTheConfiguration) {
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  TDlgkonfig konfig(std::filesystem::temp_directory_path(), facts, messages);
  // The power limits are not part of the konfig text; they come back as WorkPowerMin and
  // WorkPowerMax.
  konfig.SetStraightWirePowerLimits(WorkPowerLimits{1500, 6500});
  konfig.ApplyKonfigText(
      "fuPlt_accuracy := 0,1\r\nradiounit := 1\r\nPauza_w_kacie := 350\r\nszybkoscObrobki := 1200\r\n"
      "work_power := 4100\r\nchkAbsolutArcPos := cbChecked\r\n");
  konfig.RefreshDerived();
  konfig.Deactivate();  // the display unit follows its field when the dialog closes

  const ReaderSettings s = ReaderSettingsFromKonfig(konfig);
  // The konfig line gives 0,1 with a decimal comma, yet the expected tolerance is 4.0, so the
  // value is converted on the way rather than copied.
  EXPECT_DOUBLE_EQ(s.JoinTolerance, 4.0);
  EXPECT_EQ(s.DisplayUnit, 1);
  EXPECT_DOUBLE_EQ(s.PauseInCorner, 350);
  EXPECT_DOUBLE_EQ(s.CuttingSpeed, 1200);
  EXPECT_DOUBLE_EQ(s.WorkPower, 4100);
  EXPECT_DOUBLE_EQ(s.WorkPowerMin, 1500);
  EXPECT_DOUBLE_EQ(s.WorkPowerMax, 6500);
  EXPECT_TRUE(s.AbsoluteArcCentres);
  // No konfig line sets the curve step, so it is compared with the configuration's own getter
  // rather than with a literal.
  EXPECT_DOUBLE_EQ(s.DxfCurveStep, konfig.DxfCurveStep());
}

// A fresh configuration gives what a reader assumes without one.
TEST(ReaderSettings, DefaultsMatchAFreshConfiguration) {
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  TDlgkonfig konfig(std::filesystem::temp_directory_path(), facts, messages);
  konfig.SetStraightWirePowerLimits(WorkPowerLimits{});
  konfig.RefreshDerived();
  // plain is default-constructed, so every comparison below pits the configuration against a
  // reader's own defaults.
  const ReaderSettings fromStore = ReaderSettingsFromKonfig(konfig), plain;
  EXPECT_DOUBLE_EQ(fromStore.JoinTolerance, plain.JoinTolerance);
  EXPECT_EQ(fromStore.DisplayUnit, plain.DisplayUnit);
  EXPECT_DOUBLE_EQ(fromStore.DxfCurveStep, plain.DxfCurveStep);
  EXPECT_DOUBLE_EQ(fromStore.PauseInCorner, plain.PauseInCorner);
  EXPECT_DOUBLE_EQ(fromStore.WorkPower, plain.WorkPower);
  EXPECT_DOUBLE_EQ(fromStore.CuttingSpeed, plain.CuttingSpeed);
  EXPECT_DOUBLE_EQ(fromStore.WorkPowerMin, plain.WorkPowerMin);
  EXPECT_DOUBLE_EQ(fromStore.WorkPowerMax, plain.WorkPowerMax);
  EXPECT_EQ(fromStore.AbsoluteArcCentres, plain.AbsoluteArcCentres);
}

}  // namespace
}  // namespace tresmont
