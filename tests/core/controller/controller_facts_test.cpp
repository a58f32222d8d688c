/*
 * Checks ControllerFacts as a view over a rig's controller. It reports presence, the model's
 * acceleration, speed limits and machine kind from the identified controller, and recomputes
 * scales after a calibration change. The second test passes those facts into the configuration
 * dialog, then copies the dialog's values back into the controller settings with ApplyKonfig.
 */
#include "controller/ControllerFacts.h"

#include <gtest/gtest.h>

#include "../app/TempFolder.h"
#include "ControllerFixture.h"

namespace tresmont {
namespace {

using testing::BlockBuilder;
using testing::ControllerRig;
using testing::TempFolder;

TEST(ControllerFacts, AnswerFromTheIdentifiedController) {
  ControllerRig r("KTU-9");
  r.Firmware(9, 15);
  // Answers read 26 with 35 at offset 6, the value ReadActuatorExtension should return.
  r.port.Answer(26, BlockBuilder().I32(6, 35));
  ControllerFacts facts(r.ctl);
  ASSERT_TRUE(facts.Present());
  const auto acceleration = facts.DefaultAcceleration();  // identifies on the way
  EXPECT_EQ(acceleration.factor, 1);
  EXPECT_EQ(acceleration.model, "KTU-9");
  EXPECT_EQ(facts.CuttingSpeedLimit(), 10000);
  EXPECT_EQ(facts.RapidSpeedLimit(), 10000);
  EXPECT_FALSE(facts.RampedHeating());
  EXPECT_TRUE(facts.IsRoofPanelMachine());
  EXPECT_EQ(facts.ReadActuatorExtension(), 35);

  // A calibration change recomputes the scales and keeps the identified speeds.
  r.Calibration(2.0f, 1.0f, 1.0f);
  facts.RecomputeScales();
  // An X calibration of 2.0 halves the base scale.
  EXPECT_DOUBLE_EQ(r.ctl.Params.ScaleX, 4.761904761904762 / 2);
  EXPECT_DOUBLE_EQ(r.ctl.Params.SpeedFactor, 0.0694444 * 2);

  // With no devices, the facts report no controller and an acceleration factor of 0.
  r.port.Change({});
  EXPECT_FALSE(facts.Present());
  EXPECT_EQ(facts.DefaultAcceleration().factor, 0);
}

TEST(ControllerFacts, ConfigurationTakesTheModelsAccelerationAndGivesItsSettings) {
  ControllerRig r("KLP-4");
  r.Firmware(7, 34);
  ControllerFacts facts(r.ctl);
  TempFolder folder;
  RecordedKonfigMessages messages(true);
  TDlgkonfig konfig(folder.path(), facts, messages);
  konfig.Create(CommandLine(), {});
  // A KLP on 7.34 defaults to factor 5, the same value DefaultAcceleration gives for that model
  // and firmware in the controller tests.
  EXPECT_EQ(konfig.fePrzyspieszenie.Value(), 5);

  konfig.Pauza_w_kacie.SetValue(1200);
  konfig.feKalibracjaX.SetValue(1.5);
  ApplyKonfig(konfig, r.ctl);
  EXPECT_EQ(r.ctl.Settings.PauzaWKacie, 1200);
  EXPECT_EQ(r.ctl.Settings.KalibracjaX, 1.5);
  EXPECT_EQ(r.ctl.Params.HeatUpTime, konfig.HeatUpTime());
  EXPECT_EQ(r.ctl.Settings.YRangeExtension, konfig.YRangeExtension());
  EXPECT_EQ(r.ctl.Settings.hasTurntable, konfig.RotaryDevice() == 1);
}

}  // namespace
}  // namespace tresmont
