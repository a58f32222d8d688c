// Identifying each preset through the program's own link sets the machine
// parameters documented for its model and firmware.
#include <gtest/gtest.h>

#include <cstring>

#include "SimRig.h"
#include "sim/VirtualCutterSwitch.h"

namespace tresmont::testing {
namespace {

// One preset's expected identification result, checked field by field against the program's
// MachineParams.
struct Expected {
  const char* code;
  const char* product;
  FirmwareVersion firmware;
  bool kFamily, state64, independentY;
  int turntableKind;
  int32_t limitX, limitY, limitS;
  double scaleX, speedFactor;
  int32_t maxRapid, stepsPerRevS;
  int aLength;  // stream length of "A" after identification
};

class Identification : public ::testing::TestWithParam<Expected> {};

// Identification happens while SimRig is being built. The last checks make sure the virtual
// machine's own model agrees with what the program derived, so the converted speeds and steps are
// the ones it runs.
TEST_P(Identification, SetsTheModelsParameters) {
  const Expected& e = GetParam();
  SimRig rig(e.code);
  const MachineParams& p = rig.ctl.Params;
  EXPECT_TRUE(rig.usb.Present);
  EXPECT_EQ(rig.ctl.PlotState.info0, "QuorVant");
  EXPECT_EQ(rig.ctl.PlotState.info1, e.product);
  EXPECT_FALSE(rig.ctl.PlotState.info2.empty());
  EXPECT_EQ(p.Firmware, e.firmware);
  EXPECT_EQ(p.KFamily, e.kFamily);
  EXPECT_EQ(p.State64, e.state64);
  EXPECT_EQ(p.IndependentY, e.independentY);
  EXPECT_EQ(p.TurntableKind, e.turntableKind);
  EXPECT_EQ(p.LimitX, e.limitX);
  EXPECT_EQ(p.LimitY, e.limitY);
  EXPECT_EQ(p.LimitS, e.limitS);
  EXPECT_DOUBLE_EQ(p.ScaleX, e.scaleX);  // calibration 1.0 from the controller
  EXPECT_NEAR(p.SpeedFactor, e.speedFactor, 1e-9);
  EXPECT_EQ(p.MaxRapidSpeed, e.maxRapid);
  EXPECT_EQ(p.StepsPerRevS, e.stepsPerRevS);
  EXPECT_EQ(rig.ctl.StreamLengths.Length('a'), e.aLength);
  // The virtual machine runs at the speeds the program converts.
  EXPECT_NEAR(rig.cutter.Model().speedFactor, p.SpeedFactor, 1e-9);
  // The model is compared with BaseScaleX, the scale before calibration, not with ScaleX.
  EXPECT_DOUBLE_EQ(rig.cutter.Model().scaleX, p.BaseScaleX);
  EXPECT_EQ(rig.cutter.Model().stepsPerRevS, p.StepsPerRevS);
  EXPECT_TRUE(rig.messages.errors.empty());
}

// There is one instance per preset, named by its code, so a failure reads as
// Presets/Identification.SetsTheModelsParameters/KSP.
INSTANTIATE_TEST_SUITE_P(Presets, Identification,
                         ::testing::Values(Expected{"KSP",
                                                    "KSP-230",
                                                    {7, 40, 0},
                                                    true,
                                                    false,
                                                    false,
                                                    0,
                                                    2500,
                                                    1300,
                                                    1300,
                                                    9.523809523809524,
                                                    0.25,
                                                    5000,
                                                    2000000,
                                                    15},
                                           Expected{"KSX",
                                                    "KSX-280",
                                                    {9, 17, 0},
                                                    true,
                                                    true,
                                                    true,
                                                    2,
                                                    3000,
                                                    1500,
                                                    90,
                                                    4.761904761904762,
                                                    0.1388888,
                                                    10000,
                                                    2002500,
                                                    15},
                                           Expected{"oZ",
                                                    "oZ-1208",
                                                    {5, 70, 0},
                                                    false,
                                                    false,
                                                    false,
                                                    0,
                                                    1200,
                                                    800,
                                                    800,
                                                    1.0,
                                                    0.0333,
                                                    5000,
                                                    8000,
                                                    14}),
                         [](const auto& info) { return std::string(info.param.code); });

TEST(Identification, IndependentYMachineReportsItsStoredGeometry) {
  SimRig rig("KSX");
  const MachineMemory& m = rig.ctl.Memory;
  // These values come from the machine memory read during identification.
  EXPECT_EQ(m.FrameSpacing, 2413);
  EXPECT_EQ(m.OverTableY1, -12);
  EXPECT_EQ(m.WheelDiameter, 400);
  EXPECT_EQ(m.MaxWireInclination, 7);
  EXPECT_EQ(m.TableClearance, 42);

  // A parameter written through the memory-byte command reads back.
  ASSERT_TRUE(rig.ctl.WriteMemoryInt(180, 2500));
  // The byte 0xF6 reads back as OverTableY1 -10 because it is taken as signed 8-bit: 246 - 256 =
  // -10.
  ASSERT_TRUE(rig.ctl.WriteMemoryByte(177, 0xF6));
  ASSERT_TRUE(rig.ctl.ReadMachineMemory());
  EXPECT_EQ(rig.ctl.Memory.FrameSpacing, 2500);
  EXPECT_EQ(rig.ctl.Memory.OverTableY1, -10);
}

TEST(Identification, CalibrationWrittenToTheControllerChangesTheScale) {
  SimRig rig("KSP");
  const float half = 0.5f;
  uint32_t bits;
  // memcpy stores the float's bit pattern unchanged as the integer that is written.
  std::memcpy(&bits, &half, 4);
  ASSERT_TRUE(rig.ctl.WriteMemoryInt(68, bits));
  // ControllerInit rereads the calibration. A factor of 0.5 makes ScaleX twice BaseScaleX, while Y
  // keeps its base scale.
  rig.ctl.ControllerInit();
  EXPECT_DOUBLE_EQ(rig.ctl.Params.ScaleX, rig.ctl.Params.BaseScaleX / 0.5);
  EXPECT_DOUBLE_EQ(rig.ctl.Params.ScaleY, rig.ctl.Params.BaseScaleY);
}

TEST(Identification, CountersGrowWithHeatingTimeAndPrograms) {
  SimRig rig("KSP");
  const int32_t minutes = rig.ctl.PlotState.info_time;
  const int32_t programs = rig.ctl.PlotState.info_ilpl;
  rig.Send(BuildHeat(true, 1));
  rig.Send(BuildLetter('G'));
  // 125'000 ms of heating is 2 minutes 5 seconds. It adds 2 whole minutes to the time counter and
  // one program to the count, both read back by ControllerInit.
  rig.Advance(125'000);
  rig.ctl.ControllerInit();
  EXPECT_EQ(rig.ctl.PlotState.info_time, minutes + 2);
  EXPECT_EQ(rig.ctl.PlotState.info_ilpl, programs + 1);
}

TEST(VirtualCutterSwitch, ChoosesTheModel) {
  // An argument without VirtualCutter gives no switch, and the bare switch defaults to KSP. The
  // name is matched in any case with its quotes stripped. An unknown name gives a switch with no
  // model, and asked holds the name as given.
  EXPECT_FALSE(VirtualCutterFromCommandLine(CommandLine({"PL"})));
  const auto bare = VirtualCutterFromCommandLine(CommandLine({"VirtualCutter"}));
  ASSERT_TRUE(bare && bare->model);
  EXPECT_EQ(bare->model->code, "KSP");
  const auto ksx = VirtualCutterFromCommandLine(CommandLine({"virtualcutter='ksx'"}));
  ASSERT_TRUE(ksx && ksx->model);
  EXPECT_EQ(ksx->model->code, "KSX");
  const auto unknown = VirtualCutterFromCommandLine(CommandLine({"VirtualCutter='ABC'"}));
  ASSERT_TRUE(unknown);
  EXPECT_FALSE(unknown->model);
  EXPECT_EQ(unknown->asked, "ABC");
}

}  // namespace
}  // namespace tresmont::testing
