/*
 * Drives Controller against a ControllerRig whose port answers numbered reads with prepared byte
 * blocks and records every write. ControllerInit identifies the model and firmware and derives
 * MachineParams: travels, scales, speed limits and stream lengths. The read methods decode answer
 * blocks into PlotState and Memory and clear state when a read fails. The setters build commands
 * and pass them to SendCommand, which reports one error per run of write failures. Tests that do
 * not call ControllerInit set the Params fields they need by hand.
 */
#include "controller/Controller.h"

#include <gtest/gtest.h>

#include "ControllerFixture.h"

namespace tresmont {
namespace {

using testing::BlockBuilder;
using testing::ControllerRig;

// Stands in for the text lookup by returning the key unchanged, so expected status lines read as
// the raw keys.
std::string Keys(std::string_view section, std::string_view key) {
  return std::string(key);
}

// LimitY is the 1500 travel plus the configured extension of 117, while AreaY stays 1500. A Y
// calibration of 1.25 divides the base scale. The rig answers read 26 with 3 at offset 24,
// matching the expected TurntableKind of 3.
TEST(ControllerInit, IdentifiesAKModelWithTwoPositionTable) {
  ControllerRig r("KSP-2500");
  r.ctl.Settings.YRangeExtension = 117;
  r.Travels(3000, 1500, 2900);
  r.Firmware(9, 15, 1);
  r.Calibration(0.0f, 1.25f, 1.0f);
  r.port.Answer(26, BlockBuilder().U8(24, 3));
  r.ctl.ControllerInit();

  const MachineParams& p = r.ctl.Params;
  EXPECT_EQ(r.ctl.PlotState.info0, "QuorVant");
  EXPECT_EQ(r.ctl.PlotState.info1, "KSP-2500");
  EXPECT_EQ(r.ctl.PlotState.name2, "KS");
  EXPECT_EQ(p.LimitX, 3000);
  EXPECT_EQ(p.LimitY, 1617);
  EXPECT_EQ(p.AreaX, 2900);
  EXPECT_EQ(p.AreaY, 1500);
  EXPECT_TRUE(p.KFamily);
  EXPECT_TRUE(p.State64);
  EXPECT_FALSE(p.IndependentY);
  // A stored calibration of 0 counts as 1.0: the scale is the base scale.
  EXPECT_DOUBLE_EQ(p.ScaleX, 9.523809523809524);
  EXPECT_DOUBLE_EQ(p.ScaleY, 9.523809523809524 / 1.25);
  EXPECT_DOUBLE_EQ(p.ScaleZ, 2000000.0);
  EXPECT_EQ(p.StepsPerRevS, 2000000);
  // 9.15 is 64-bit state already on the first identification.
  EXPECT_DOUBLE_EQ(p.SpeedFactor, 0.1388888 * 2);
  EXPECT_EQ(p.MaxRapidSpeed, 5000);
  EXPECT_EQ(p.SpeedSliderMax, 230);
  EXPECT_EQ(p.TurntableKind, 3);
  EXPECT_EQ(p.LimitS, 90);
  EXPECT_EQ(p.JogSpeedLimit, 1000);
  EXPECT_EQ(r.ctl.StreamLengths.Length('a'), 15);
  EXPECT_EQ(r.ctl.StreamLengths.Length('s'), 16);
  EXPECT_EQ(r.ctl.StreamLengths.Length('v'), 6);
  EXPECT_EQ(r.ctl.StreamLengths.Length('t'), 6);
  EXPECT_EQ(r.ctl.Params.Firmware, (FirmwareVersion{9, 15, 1}));
}

// Configuration corrections of 2.0 and -1.0 give scales of 1.02 and 0.99, that is, one plus the
// value in hundredths. No read 18 is made for this older non-K controller, and the stream lengths
// keep their defaults.
TEST(ControllerInit, OlderNonKControllerUsesConfigurationCorrections) {
  ControllerRig r("oZ-7");
  r.ctl.Settings.KalibracjaX = 2.0;
  r.ctl.Settings.KalibracjaY = -1.0;
  r.Travels(2000, 1000, 2000);
  r.Firmware(5, 10);
  r.ctl.ControllerInit();
  const MachineParams& p = r.ctl.Params;
  EXPECT_FALSE(p.KFamily);
  EXPECT_DOUBLE_EQ(p.ScaleX, 1.02);
  EXPECT_DOUBLE_EQ(p.ScaleY, 0.99);
  EXPECT_EQ(p.MaxRapidSpeed, 5000);
  EXPECT_EQ(p.MaxCutSpeed, 1500);
  EXPECT_EQ(p.TurntableKind, 0);
  EXPECT_EQ(p.LimitS, 1000);
  EXPECT_EQ(r.ctl.StreamLengths.Length('A'), 14);
  EXPECT_EQ(r.ctl.StreamLengths.Length('T'), 3);
  EXPECT_EQ(std::count(r.port.reads.begin(), r.port.reads.end(), 18), 0);
}

// Travels of 0 and -5 fall back to 4800 by 2400, and calibrations of -1 and NaN fall back to the
// base scale. These five fallbacks produce five notices.
TEST(ControllerInit, ImplausibleControllerValuesFallBackAndAreReported) {
  ControllerRig r("KLP-1");
  r.Travels(0, -5, 0);
  r.Firmware(7, 34);
  r.Calibration(-1.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f);
  r.ctl.ControllerInit();
  const MachineParams& p = r.ctl.Params;
  EXPECT_EQ(p.LimitX, 4800);
  EXPECT_EQ(p.LimitY, 2400);
  EXPECT_EQ(p.AreaX, 4800);
  EXPECT_DOUBLE_EQ(p.ScaleX, 9.523809523809524);
  EXPECT_DOUBLE_EQ(p.ScaleY, 9.523809523809524);
  EXPECT_DOUBLE_EQ(p.SpeedFactor, 0.25);
  EXPECT_EQ(r.messages.notices.size(), 5u);
}

// MachineName overrides the identified model and is cut to eight characters. limitX=5000 replaces
// the travel, while 'abc' is not a number and leaves LimitY at 1500. FrameSpacing 2500 comes from
// offset 2 of read 26, and StepsPerRevS equals 2,000,000 plus that 2500.
TEST(ControllerInit, CommandLineOverridesModelAndTravels) {
  ControllerRig r("Proto", {"MachineName='KSX-12345678'", "limitX=5000", "limitY='abc'"});
  r.Travels(3000, 1500, 2900);
  r.Firmware(9, 20);
  r.port.Answer(26, BlockBuilder().I32(2, 2500).U8(23, 0));
  r.ctl.ControllerInit();
  EXPECT_EQ(r.ctl.PlotState.info1, "KSX-1234");
  EXPECT_EQ(r.ctl.PlotState.name2, "KS");
  EXPECT_EQ(r.ctl.Params.LimitX, 5000);
  EXPECT_EQ(r.ctl.Params.LimitY, 1500);
  EXPECT_TRUE(r.ctl.Params.IndependentY);
  EXPECT_EQ(r.ctl.Params.TurntableKind, 2);
  EXPECT_EQ(r.ctl.Params.StepsPerRevS, 2002500);
  EXPECT_EQ(r.ctl.Memory.FrameSpacing, 2500);
  EXPECT_EQ(r.ctl.Memory.MaxWireInclination, 7);  // stored 0 reads as 7 on the KSX
}

// The factor depends on model and firmware: a KLP moves from 14 on 7.33 to 5 on 7.34, and the oZ
// gets 0. The reported model never contains a space. Without a controller the factor is 0 and the
// model is empty.
TEST(ControllerInit, DefaultAccelerationPerModel) {
  struct Case {
    const char* product;
    uint8_t major, minor;
    int factor;
  } cases[] = {
      {"KAP 1", 7, 0, 3}, {"KLP 2", 7, 33, 14}, {"KLP 2", 7, 34, 5}, {"KTU 3", 9, 0, 1}, {"oZ", 9, 0, 0}};
  for (const Case& c : cases) {
    ControllerRig r(c.product);
    r.Firmware(c.major, c.minor);
    const DefaultAccelerationResult d = r.ctl.DefaultAcceleration();
    EXPECT_EQ(d.factor, c.factor) << c.product;
    EXPECT_EQ(d.model.find(' '), std::string::npos);
  }
  ControllerRig absent;
  absent.port.Change({});
  EXPECT_EQ(absent.ctl.DefaultAcceleration().factor, 0);
  EXPECT_EQ(absent.ctl.DefaultAcceleration().model, "");
}

// A cut plans and runs with the configured factor as "SA" sends it, else
// with the model's default, else with whatever the controller has.
TEST(ControllerInit, CutAccelerationIsTheConfiguredFactorOrTheModelsDefault) {
  // A configured factor is truncated and held within 1 to 14, so 7.4 gives 7, 20 gives 14 and 0.3
  // gives 1. Zero or a negative value falls back to the model's default, 5 for KSP and 3 for KAP.
  // Models with no default give no value.
  const FirmwareVersion fw{7, 40, 0};
  struct Case {
    double configured;
    const char* product;
    std::optional<int32_t> factor;
  } cases[] = {{0, "KSP-230", 5},  {7.4, "KSP-230", 7}, {20, "KSP-230", 14}, {0.3, "KSP-230", 1},
               {0, "KSX-280", {}}, {3, "KSX-280", 3},   {0, "oZ-1208", {}},  {-2, "KAP 1", 3}};
  for (const Case& c : cases)
    EXPECT_EQ(CutAcceleration(c.configured, c.product, fw), c.factor) << c.product << " " << c.configured;
}

// With factor 0.0333 and multiplier 2, speed 2000 maps to period 9009 and back. Outside the K
// family, speeds below 20 give the same period as 20, which is 900901. In the K family, speed 10
// gives 65535. Period 0 maps to the rapid speed limit, and period -1 maps to 20.
TEST(Speeds, SpeedToPeriodAndBack) {
  ControllerRig r;
  MachineParams& p = r.ctl.Params;
  p.SpeedFactor = 0.0333;
  p.StepMultiplier = 2;
  EXPECT_EQ(r.ctl.SpeedToPeriod(2000), 9009);
  EXPECT_EQ(r.ctl.PeriodToSpeed(9009), 2000);
  EXPECT_EQ(r.ctl.SpeedToPeriod(10), r.ctl.SpeedToPeriod(20));
  EXPECT_EQ(r.ctl.SpeedToPeriod(20), 900901);
  EXPECT_EQ(r.ctl.PeriodToSpeed(0), p.MaxRapidSpeed);
  p.KFamily = true;
  EXPECT_EQ(r.ctl.SpeedToPeriod(10), 65535);
  EXPECT_EQ(r.ctl.SpeedToPeriod(20), 900901);
  EXPECT_EQ(r.ctl.PeriodToSpeed(-1), 20);
}

// Worked numbers: 1001 X steps at scale 2 is 500.5, rounded to the even 500. -402 Y steps at scale
// 4 is -100.5, which gives -100, and 806 gives 201.5, rounded to 202. 2000 turntable steps of 8000
// per revolution is 90 degrees.
TEST(Reads, PositionsWithScalesAndTurntable) {
  ControllerRig r;
  MachineParams& p = r.ctl.Params;
  p.ScaleX = 2.0;
  p.ScaleY = 4.0;
  p.StepsPerRevS = 8000;
  p.State64 = true;
  p.IndependentY = true;
  r.ctl.Settings.hasTurntable = true;
  r.port.Answer(10, BlockBuilder().I32(14, 1001).I32(18, -402).I32(22, 10000).I32(30, 806));
  ASSERT_TRUE(r.ctl.ReadPositions());
  const tplotstate& ps = r.ctl.PlotState;
  EXPECT_EQ(ps.abspos[XF], 500);  // 500.5 to the even neighbour
  EXPECT_EQ(ps.abspos[YF], -100);
  EXPECT_EQ(ps.abspos[XB], 500);
  EXPECT_EQ(ps.abspos[YB], 202);
  EXPECT_EQ(ps.abspos[S], 2000);
  EXPECT_DOUBLE_EQ(ps.KatAbsPos[S], 90.0);
  EXPECT_EQ(ps.umYB, 2020);

  // Without a turntable the turntable step reads 0. Without independent Y, the back Y step copies
  // the front's -402.
  r.ctl.Settings.hasTurntable = false;
  p.IndependentY = false;
  ASSERT_TRUE(r.ctl.ReadPositions());
  EXPECT_EQ(ps.KrokPos[S], 0);
  EXPECT_EQ(ps.KrokPos[YB], -402);
}

// A failing read returns false and zeroes the state, power mask and drive status. The step
// positions keep their last good values.
TEST(Reads, StatusFailureClearsStateAndKeepsPositions) {
  ControllerRig r;
  r.port.Answer(10, BlockBuilder().U8(1, 3).I32(2, 0x40005).I32(6, 100));
  ASSERT_TRUE(r.ctl.ReadStatus());
  ASSERT_TRUE(r.ctl.ReadPositions());
  EXPECT_EQ(r.ctl.PlotState.state, 0x40005);
  EXPECT_EQ(r.ctl.PlotState.PowerMaska, 3);
  r.port.failAllReadsWith = 5;
  EXPECT_FALSE(r.ctl.ReadStatus());
  EXPECT_FALSE(r.ctl.ReadPositions());
  EXPECT_FALSE(r.ctl.ReadDriveStatus());
  EXPECT_EQ(r.ctl.PlotState.state, 0);
  EXPECT_EQ(r.ctl.PlotState.PowerMaska, 0);
  EXPECT_EQ(r.ctl.PlotState.omronStatus, 0);
  EXPECT_EQ(r.ctl.PlotState.KrokPos[XF], 100);
}

// With no data for set 9, the speeds stay as they were read before. Driver error bits 0x0F name
// the four axes X, Y1, Y2 and Z, each followed by a space.
TEST(Reads, SpeedsPowerAndDriverErrors) {
  ControllerRig r;
  r.ctl.Params.StepMultiplier = 2;
  r.port.Answer(12, BlockBuilder().U8(0, 1).I32(2, 100).I32(6, 200).I32(10, 300).I32(14, 400).I32(18, 40000));
  ASSERT_TRUE(r.ctl.ReadSpeeds());
  EXPECT_EQ(r.ctl.PlotState.speed, 400);
  EXPECT_EQ(r.ctl.PlotState.speedpol, 800);
  EXPECT_EQ(r.ctl.PlotState.speedc, 65535);
  r.port.Answer(12, BlockBuilder().U8(0, 9));
  ASSERT_TRUE(r.ctl.ReadSpeeds());
  EXPECT_EQ(r.ctl.PlotState.speed, 400);  // no such set: unchanged

  r.ctl.Params.KFamily = true;
  r.port.Answer(13, BlockBuilder().U8(0, 6).U16(10, 77));
  ASSERT_TRUE(r.ctl.ReadPower());
  EXPECT_EQ(r.ctl.PlotState.sel_power, 4);
  EXPECT_EQ(r.ctl.PlotState.power, 77);

  r.port.Answer(17, BlockBuilder().U8(6, 0x0F));
  ASSERT_TRUE(r.ctl.ReadDriverErrors());
  EXPECT_EQ(r.ctl.DriverErrorAxesText(), "X Y1 Y2 Z ");
}

// Offset 0 holds 0xF6, which is read as the signed byte -10. A failed read zeroes the memory
// fields.
TEST(Reads, MachineMemoryClearanceAndFailure) {
  ControllerRig r;
  r.port.Answer(26, BlockBuilder().U8(0, 0xF6).U8(1, 0xFC).U8(22, 30));
  ASSERT_TRUE(r.ctl.ReadMachineMemory());
  EXPECT_EQ(r.ctl.Memory.OverTableY1, -10);
  EXPECT_DOUBLE_EQ(r.ctl.Memory.TableClearance, 40);
  EXPECT_EQ(r.ctl.Memory.MaxWireInclination, 0);  // not a KSX
  r.port.failAllReadsWith = 5;
  EXPECT_FALSE(r.ctl.ReadMachineMemory());
  EXPECT_EQ(r.ctl.Memory.FrameSpacing, 0);
  EXPECT_DOUBLE_EQ(r.ctl.Memory.WheelDiameter, 0);
}

// The write errors run 5, 5, 0, 6. The two consecutive failures give one message, the success ends
// that run, and the next failure gives a second message, each ending with its error code. An empty
// command returns true, and with no device the code is -1.
TEST(Sending, OneMessagePerRunOfFailures) {
  ControllerRig r;
  r.port.writeErrors = {5, 5, 0, 6};
  EXPECT_FALSE(r.ctl.SendCommand(BuildLetter('Y')));
  EXPECT_FALSE(r.ctl.SendCommand(BuildLetter('Q')));
  EXPECT_TRUE(r.ctl.SendCommand(BuildLetter('C')));
  EXPECT_FALSE(r.ctl.SendCommand(BuildLetter('R')));
  EXPECT_EQ(r.messages.errors,
            (std::vector<std::string>{"Control/ploterBrakLacznosci/5", "Control/ploterBrakLacznosci/6"}));
  EXPECT_TRUE(r.ctl.SendCommand(Bytes{}));

  ControllerRig absent;
  absent.port.Change({});
  EXPECT_FALSE(absent.ctl.SendCommand(BuildLetter('G')));
  EXPECT_EQ(absent.messages.errors, (std::vector<std::string>{"Control/ploterBrakLacznosci/-1"}));
  EXPECT_TRUE(absent.ctl.RequireController());
  EXPECT_FALSE(r.ctl.RequireController());
}

TEST(Settings, SmallCommands) {
  ControllerRig r;
  r.ctl.Params.Firmware = {6, 0, 0};
  EXPECT_TRUE(r.ctl.SetAcceleration(0.0));
  EXPECT_EQ(r.ctl.Params.AccelerationFactor, 1);
  EXPECT_TRUE(r.ctl.SetAcceleration(20.0));
  EXPECT_EQ(r.ctl.Params.AccelerationFactor, 14);
  EXPECT_TRUE(r.ctl.SetAcceleration(4.5));
  EXPECT_EQ(r.ctl.Params.AccelerationFactor, 4);
  EXPECT_TRUE(r.ctl.SetUnits(1));
  EXPECT_TRUE(r.ctl.SetFrontBack(false, true));
  EXPECT_TRUE(r.ctl.SetPower(3, 1000));
  EXPECT_TRUE(r.ctl.WriteMemoryInt(68, 0x3F800000));  // 1.0f
  EXPECT_FALSE(r.ctl.WriteMemoryInt(253, 1));
  EXPECT_FALSE(r.ctl.WriteMemoryByte(256, 1));
  const auto sent = r.port.Payloads();
  ASSERT_EQ(sent.size(), 10u);
  EXPECT_EQ(sent[2][2], 4);
  EXPECT_EQ(Bytes(sent[3].begin(), sent[3].begin() + 6), (Bytes{'S', 0x06, 1, 0, 0, 0}));
  EXPECT_EQ(Bytes(sent[4].begin(), sent[4].begin() + 3), (Bytes{'S', 0x0E, 2}));
  EXPECT_EQ(Bytes(sent[5].begin(), sent[5].begin() + 6), (Bytes{'T', 3, 0xE8, 0x03, 0, 0}));
  const uint8_t floatBytes[] = {0x00, 0x00, 0x80, 0x3F};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Bytes(sent[6 + i].begin(), sent[6 + i].begin() + 4),
              (Bytes{'S', 0x0D, uint8_t(68 + i), floatBytes[i]}));
}

// 18018 divided by the multiplier 2 gives period 9009 for set 1. Outside the K family, 900901 does
// not fit 16 bits and goes out as 0xFFFF. In the K family it is sent whole as 0x0DBF25, low byte
// first.
TEST(Settings, SetSpeedSendsThePeriodOfTheSelectedSet) {
  ControllerRig r;
  r.ctl.PlotState.sel_speed = 1;
  r.ctl.Params.StepMultiplier = 2;
  EXPECT_TRUE(r.ctl.SetSpeed(18018));
  // Outside the K family the controller reads 16 bits: a longer period is held at the slowest.
  EXPECT_TRUE(r.ctl.SetSpeed(2 * 900901));
  r.ctl.Params.KFamily = true;
  EXPECT_TRUE(r.ctl.SetSpeed(2 * 900901));
  const auto sent = r.port.Payloads();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 6), (Bytes{'V', 1, 0x31, 0x23, 0, 0}));
  EXPECT_EQ(Bytes(sent[1].begin(), sent[1].begin() + 6), (Bytes{'V', 0, 0xFF, 0xFF, 0, 0}));
  EXPECT_EQ(Bytes(sent[2].begin(), sent[2].begin() + 6), (Bytes{'V', 0, 0x25, 0xBF, 0x0D, 0}));
}

// The drive status bits decide the text. With bit 6 alone the machine reads ready, bit 14 adds the
// inverter fault, and bit 5 with bit 6 gives the running texts. The blue colour needs both ready
// and the homed bit 0x40000 in the extended state.
TEST(StatusLine, MachineStates) {
  struct Case {
    const char* name;
    int32_t drive;
    uint32_t state;
    const char* text;
    uint32_t colour;
  } cases[] = {
      {"homed, inverter not ready", 0, 0x40000, "maszynaZablokowana", kStatusRed},
      {"inverter fault", 1 << 14, 0x40000, "maszynaZablokowana bladFalownika", kStatusRed},
      {"drive running", (1 << 6) | (1 << 5), 0x40000, "obrotyZalaczone zakazWejscia", kStatusRed},
      {"ready and homed", 1 << 6, 0x40000, "maszynaGotowa", kStatusBlue},
      {"ready, not homed", 1 << 6, 0, "maszynaGotowa - wykonajBazowanie", kStatusRed},
  };
  for (const Case& c : cases) {
    ControllerRig r;
    r.ctl.PlotState.omronStatus = c.drive;
    r.ctl.PlotState.StateExtend = c.state;
    const StatusLine line = r.ctl.StatusText(" - ", Keys);
    EXPECT_EQ(line.text, c.text) << c.name;
    EXPECT_EQ(line.colour, c.colour) << c.name;
  }
}

// On 5.66 the calibration comes from the controller, with a stored 0 read as 1.0. On 5.65 the
// configured X correction is used and Z stays 1.0. On 6.0, when the calibration reads fail, X
// falls back to 1.0.
TEST(Calibration, RefreshFromControllerOrConfiguration) {
  ControllerRig r;
  r.Firmware(5, 66);
  r.Calibration(1.0025f, 0.0f, 0.98f);
  r.ctl.UpdateCalibration();
  EXPECT_FLOAT_EQ(r.ctl.CalibrationX, 1.0025f);
  EXPECT_FLOAT_EQ(r.ctl.CalibrationY, 1.0f);
  EXPECT_FLOAT_EQ(r.ctl.CalibrationZ, 0.98f);

  r.Firmware(5, 65);
  r.ctl.Settings.KalibracjaX = 0.5;
  r.ctl.UpdateCalibration();
  EXPECT_FLOAT_EQ(r.ctl.CalibrationX, 0.5f);
  EXPECT_FLOAT_EQ(r.ctl.CalibrationZ, 1.0f);

  r.Firmware(6, 0);
  r.port.failAllReadsWith = 0;
  r.port.answers.erase(18);
  r.port.readErrors = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  r.ctl.UpdateCalibration();
  EXPECT_FLOAT_EQ(r.ctl.CalibrationX, 1.0f);
}

// The found handler installed here runs on a device change, so the calibration of 1.5 is picked up
// without a direct call.
TEST(Connection, DeviceChangeRefreshesCalibration) {
  ControllerRig r;
  r.usb.SetFoundHandler([&] { r.ctl.UpdateCalibration(); });
  r.Firmware(9, 0);
  r.Calibration(1.5f, 1.0f, 1.0f);
  r.port.Change(r.port.devices);
  EXPECT_FLOAT_EQ(r.ctl.CalibrationX, 1.5f);
}

}  // namespace
}  // namespace tresmont
