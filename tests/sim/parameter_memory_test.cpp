// Writes into the controller's parameter memory: checked against the
// parameter's width before anything is sent, read back by the program, and
// the configuration's commands after its window closed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../core/app/TempFolder.h"
#include "SimRig.h"
#include "config/konfig.h"
#include "controller/ControllerFacts.h"
#include "controller/KonfigMachineLink.h"
#include "controller/ParameterMemory.h"

namespace tresmont::testing {
namespace {

// A refused write must leave the parameter's byte untouched, proving the width check happens
// before anything is sent.
TEST(ParameterMemory, ValuesOutsideTheParametersWidthAreRefusedBeforeSending) {
  SimRig rig("KSX");
  const uint8_t before = rig.cutter.MemoryByte(177);
  // The parameter is held by reference to the shared definition, whose address and name are used
  // in the checks.
  struct Case {
    const MemoryParameter& p;
    double value;
    MemoryWriteResult result;
  } cases[] = {
      {memory::kOverTableY1, -128, MemoryWriteResult::Written},
      {memory::kOverTableY1, 127.4, MemoryWriteResult::Written},
      {memory::kOverTableY1, 127.6, MemoryWriteResult::Refused},  // rounds to 128
      {memory::kOverTableY1, 200, MemoryWriteResult::Refused},
      {memory::kOverTableY1, std::nan(""), MemoryWriteResult::Refused},
      {memory::kFrameSpacing, 2147483647, MemoryWriteResult::Written},
      {memory::kFrameSpacing, 3e9, MemoryWriteResult::Refused},
      {memory::kFrameSpacing, -1e300, MemoryWriteResult::Refused},
      {memory::kCalibrationX, 1e39, MemoryWriteResult::Refused},
      {memory::kCalibrationX, INFINITY, MemoryWriteResult::Refused},
  };
  for (const auto& c : cases) {
    // Taken before each write so a refused case is compared with the byte as it stood just then,
    // after earlier accepted writes.
    const uint8_t low = rig.cutter.MemoryByte(c.p.address);
    EXPECT_EQ(WriteMemoryParameter(rig.ctl, c.p, c.value), c.result) << c.p.name << " " << c.value;
    if (c.result == MemoryWriteResult::Refused) {
      EXPECT_EQ(rig.cutter.MemoryByte(c.p.address), low) << c.p.name << " " << c.value;
    }
  }
  // At least one accepted OverTableY1 write must have changed byte 177; the last accepted one,
  // 127.4, rounds to the 127 read back below.
  EXPECT_NE(rig.cutter.MemoryByte(177), before);
  ASSERT_TRUE(rig.ctl.ReadMachineMemory());
  EXPECT_EQ(rig.ctl.Memory.OverTableY1, 127);
  EXPECT_EQ(rig.ctl.Memory.FrameSpacing, 2147483647);
}

TEST(ParameterMemory, EveryGeometryParameterIsWrittenAndReadBackThroughBlock26) {
  SimRig rig("KSX");
  // A value of each parameter's own kind, none equal to the cutter's factory value.
  const std::pair<const MemoryParameter&, double> writes[] = {
      {memory::kMaxWireInclination, 12}, {memory::kOverTableY1, -10},       {memory::kOverTableY2, -4},
      {memory::kTableSafeHeight, 200},   {memory::kFrameSpacing, 2600},     {memory::kActuatorExtension, -35},
      {memory::kWheelDiameter, 380},     {memory::kWheelToTableAxis, 1234}, {memory::kTableAxisX, -70000},
  };
  // The table must name every geometry parameter, so adding one to the list fails here until a
  // value is added.
  ASSERT_EQ(std::size(writes), GeometryParameters().size());
  for (const auto& [p, v] : writes)
    ASSERT_EQ(WriteMemoryParameter(rig.ctl, p, v), MemoryWriteResult::Written) << p.name;
  ASSERT_TRUE(rig.ctl.ReadMachineMemory());
  for (const auto& [p, v] : writes) EXPECT_EQ(MemoryParameterValue(rig.ctl.Memory, p), v) << p.name;
  // -10 stored as a signed byte is 0xF6 in two's complement.
  EXPECT_EQ(rig.cutter.MemoryByte(177), 0xF6);
  EXPECT_EQ(rig.ctl.Memory.TableClearance, 210);  // max(|-10|, |-4|) + 200
}

// Each case sits just outside its width: -1 and 256 for an unsigned byte, -129 for a signed one,
// and one past each end of a signed 32-bit value.
TEST(ParameterMemory, EachWidthRefusesWhatItCannotHold) {
  SimRig rig("KSX");
  const std::pair<const MemoryParameter&, double> refused[] = {
      {memory::kMaxWireInclination, -1},    {memory::kMaxWireInclination, 256},
      {memory::kTableSafeHeight, 255.5},    {memory::kOverTableY2, -129},
      {memory::kTableAxisX, -2147483649.0}, {memory::kWheelToTableAxis, 2147483648.0},
  };
  // The cutter's report count must not move, so no refused value reaches the link at all.
  const int before = rig.cutter.ReportsTaken();
  for (const auto& [p, v] : refused)
    EXPECT_EQ(WriteMemoryParameter(rig.ctl, p, v), MemoryWriteResult::Refused) << p.name << " " << v;
  EXPECT_EQ(rig.cutter.ReportsTaken(), before) << "a refused value sent something";
  // 255 is the top of the range and is written, while 255.5 above was refused.
  EXPECT_EQ(WriteMemoryParameter(rig.ctl, memory::kTableSafeHeight, 255), MemoryWriteResult::Written);
  EXPECT_EQ(rig.cutter.MemoryByte(179), 255);
}

TEST(ParameterMemory, CalibrationFactorsAreStoredAllOrNothing) {
  SimRig rig("KSP");
  ASSERT_EQ(WriteCalibrationFactors(rig.ctl, {1.0025f, 0.98f, 1.0f}), MemoryWriteResult::Written);
  // Reloads the factors from the controller; without it the check would only see the cached
  // values.
  rig.ctl.UpdateCalibration();
  EXPECT_FLOAT_EQ(rig.ctl.CalibrationX, 1.0025f);
  EXPECT_FLOAT_EQ(rig.ctl.CalibrationY, 0.98f);
  // Each bad Z factor (zero, negative, NaN, infinite) must reject the whole set, so X keeps the
  // 1.0025 stored before.
  for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), INFINITY}) {
    EXPECT_EQ(WriteCalibrationFactors(rig.ctl, {1.5f, 1.5f, bad}), MemoryWriteResult::Refused) << bad;
    rig.ctl.UpdateCalibration();
    EXPECT_FLOAT_EQ(rig.ctl.CalibrationX, 1.0025f) << "X was written although Z was refused";
  }
}

// Members are built in declaration order: facts reads rig.ctl, and konfig needs the folder, facts
// and messages, so this order must be kept.
struct KonfigOnSim {
  explicit KonfigOnSim(const char* model) : rig(model), facts(rig.ctl) {}
  SimRig rig;
  ControllerFacts facts;
  TempFolder folder;
  RecordedKonfigMessages messages;
  TDlgkonfig konfig{folder.path(), facts, messages};
};

TEST(KonfigMemoryFields, SetButtonsWriteTheMachinePageAndRefreshReadsItBack) {
  KonfigOnSim s("KSX");
  const std::pair<const char*, double> writes[] = {{"feuRozstawramion", 2500},
                                                   {"feuKorektaSzerokosciSilownik", 35},
                                                   {"feuSrednicaKol", 420.4},
                                                   {"feuStolik_Yf", -10}};
  for (const auto& [f, v] : writes)
    EXPECT_EQ(WriteMemoryField(s.konfig, s.rig.ctl, f, v).status, MemoryFieldWrite::Status::Written) << f;
  EXPECT_EQ(s.rig.cutter.MemoryByte(178), 0xF6);  // both tower levels

  // The field is cleared first so the refresh is seen to restore the stored value; 420.4 written
  // earlier comes back as 420.
  s.konfig.feuRozstawramion.SetValue(0);
  ASSERT_TRUE(RefreshMemoryFields(s.konfig, s.rig.ctl));
  EXPECT_EQ(s.konfig.feuRozstawramion.Value(), 2500);
  EXPECT_EQ(s.konfig.feuKorektaSzerokosciSilownik.Value(), 35);
  EXPECT_EQ(s.konfig.feuSrednicaKol.Value(), 420);
  EXPECT_EQ(s.konfig.feuStolik_Yf.Value(), -10);
}

TEST(KonfigMemoryFields, OutOfRangeValuesNameTheirRangeAndWriteNothing) {
  KonfigOnSim s("KSX");
  const uint8_t y1 = s.rig.cutter.MemoryByte(177), y2 = s.rig.cutter.MemoryByte(178);
  // 300 does not fit a signed byte; the reported range is -128..127, and neither tower byte may
  // change.
  auto r = WriteMemoryField(s.konfig, s.rig.ctl, "feuStolik_Yf", 300);
  EXPECT_EQ(r.status, MemoryFieldWrite::Status::OutOfRange);
  EXPECT_EQ(r.min, -128);
  EXPECT_EQ(r.max, 127);
  EXPECT_EQ(s.rig.cutter.MemoryByte(177), y1);
  EXPECT_EQ(s.rig.cutter.MemoryByte(178), y2);

  // 1e12 is beyond a signed 32-bit value, so the reported maximum is 2147483647.
  r = WriteMemoryField(s.konfig, s.rig.ctl, "feuRozstawramion", 1e12);
  EXPECT_EQ(r.status, MemoryFieldWrite::Status::OutOfRange);
  EXPECT_EQ(r.max, 2147483647);

  // The roof-panel page's actuator keeps its own range 0 .. 100.
  r = WriteMemoryField(s.konfig, s.rig.ctl, "feuKorektaSzerokosci", 100.5);
  EXPECT_EQ(r.status, MemoryFieldWrite::Status::OutOfRange);
  EXPECT_EQ(r.min, 0);
  EXPECT_EQ(r.max, 100);
  EXPECT_EQ(WriteMemoryField(s.konfig, s.rig.ctl, "feuKorektaSzerokosci", 100).status,
            MemoryFieldWrite::Status::Written);
  EXPECT_EQ(s.rig.ctl.Memory.ActuatorExtension, 100);
}

TEST(KonfigCommands, ChangedSettingsReachTheControllerAfterTheWindowCloses) {
  KonfigOnSim s("KSP");
  // The window is created and activated before editing, and each change is followed by its
  // handler, as the dialog would do, before Ok closes it.
  s.konfig.Create(CommandLine(), {});
  s.konfig.Activate();
  s.konfig.PowerOutput.SetItemIndex(1);
  s.konfig.PowerOutputClick();
  s.konfig.radiounit.SetItemIndex(1);
  s.konfig.radiounitClick();
  s.konfig.fePrzyspieszenie.SetValue(9);
  s.konfig.fePrzyspieszenieChange();
  s.konfig.Ok();

  // Without open projects the unit setting is not sent.
  auto sent = SendKonfigChanges(s.konfig, s.rig.ctl, false);
  EXPECT_TRUE(sent.wireOutput);
  EXPECT_FALSE(sent.units);
  EXPECT_TRUE(sent.acceleration);
  EXPECT_EQ(s.rig.cutter.WireOutputSetting(), 1);
  EXPECT_EQ(s.rig.cutter.AccelerationSetting(), 9);

  // Marking an important change lets the unit setting go out once projects are open; the
  // acceleration was already sent for this edit.
  s.konfig.wazna_zmiana = true;
  sent = SendKonfigChanges(s.konfig, s.rig.ctl, true);
  EXPECT_TRUE(sent.units);
  EXPECT_EQ(s.rig.cutter.UnitsSetting(), 1);
  EXPECT_FALSE(sent.acceleration) << "sent once per edit";
}

}  // namespace
}  // namespace tresmont::testing
