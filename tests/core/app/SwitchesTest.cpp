/*
 * Checks how command-line words become ProgramSwitches. ParseSwitches reads a CommandLine, and
 * each test asserts the resulting fields and derived queries: power limits, menu entries, the
 * single-instance rule and touch mode.
 */
#include "app/Switches.h"

#include <gtest/gtest.h>

namespace tresmont {
namespace {

ProgramSwitches Parse(std::vector<std::string> args) {
  return ParseSwitches(CommandLine(std::move(args)));
}

// Defaults are 3000 to 5000. TSEP, or its long form, raises the maximum to 6500, and RPML lowers
// the minimum to 1500, each independently. /TSEP and RPMLX match neither because a switch must be
// the whole word.
TEST(SwitchesTest, WorkPowerLimitsFollowTheTwoSwitches) {
  struct Case {
    std::vector<std::string> args;
    double min, max;
  } cases[] = {
      {{}, 3000, 5000},       {{"TSEP"}, 3000, 6500},         {{"tresmontextendedpower"}, 3000, 6500},
      {{"RPML"}, 1500, 5000}, {{"RPML", "TSEP"}, 1500, 6500}, {{"/TSEP", "RPMLX"}, 3000, 5000},
  };
  for (const auto& c : cases) {
    const auto s = Parse(c.args);
    EXPECT_EQ(s.workPowerMinimum, c.min) << ::testing::PrintToString(c.args);
    EXPECT_EQ(s.workPowerMaximum, c.max) << ::testing::PrintToString(c.args);
  }
}

TEST(SwitchesTest, SwitchesAreWholeWordsInAnyCaseWithoutPrefix) {
  // Long and short forms both count, but a leading slash or dash makes the word unknown.
  EXPECT_TRUE(Parse({"saveashpgl"}).saveAsHpgl);
  EXPECT_TRUE(Parse({"sah"}).saveAsHpgl);
  EXPECT_FALSE(Parse({"/SaveAsHPGL"}).saveAsHpgl);
  EXPECT_FALSE(Parse({"-SAH"}).saveAsHpgl);
  EXPECT_TRUE(Parse({"SAD"}).saveAsDxf);
  EXPECT_FALSE(Parse({"SAH"}).saveAsDxf);
}

TEST(SwitchesTest, RoofPanelAndXmlEntriesFollowTheirSwitches) {
  // menuKSX shows the roof panel button alone, while PaneleDachoweLejkowe also enables bevel
  // cutting. Either logging switch shows the XML folder entries.
  EXPECT_TRUE(Parse({"menuKSX"}).ShowRoofPanelButton());
  EXPECT_FALSE(Parse({"menuKSX"}).ShowBevelCutting());
  const auto roofs = Parse({"PaneleDachoweLejkowe"});
  EXPECT_TRUE(roofs.ShowRoofPanelButton());
  EXPECT_TRUE(roofs.ShowBevelCutting());
  EXPECT_FALSE(Parse({}).ShowXmlFolderEntries());
  EXPECT_TRUE(Parse({"SaveLogToXML"}).ShowXmlFolderEntries());
  EXPECT_TRUE(Parse({"JobLogging"}).ShowXmlFolderEntries());
}

TEST(SwitchesTest, FirstArgumentTestIsCaseSensitiveAndPositional) {
  // Lower-case test becomes firstArgumentTest only in first place. In any position it still sets
  // the separate test field.
  EXPECT_TRUE(Parse({"test", "PL"}).firstArgumentTest);
  EXPECT_FALSE(Parse({"TEST"}).firstArgumentTest);
  EXPECT_FALSE(Parse({"PL", "test"}).firstArgumentTest);
  // The manual panel's TEST switch is an ordinary switch.
  EXPECT_TRUE(Parse({"PL", "test"}).test);
}

TEST(SwitchesTest, OnlyMachineTiesTheInstanceAndLiftsTheSingleInstanceRule) {
  const auto plain = Parse({"PL"});
  EXPECT_TRUE(plain.NeedsSingleInstance());
  // Quoted values are stored without their quotes, and setting OnlyMachine lifts the
  // single-instance requirement.
  const auto tied = Parse({"OnlyMachine='KSX-1'", "OnlyMachineCaption='Left'", "appToSwitchTitle='Right'"});
  EXPECT_FALSE(tied.NeedsSingleInstance());
  EXPECT_EQ(tied.onlyMachine.value_or(""), "KSX-1");
  EXPECT_EQ(tied.onlyMachineCaption.value_or(""), "Left");
  EXPECT_EQ(tied.appToSwitchTitle.value_or(""), "Right");
}

TEST(SwitchesTest, MachineNameKeepsEightCharacters) {
  // Longer names are cut to eight characters, shorter ones are kept, and an absent switch leaves
  // no value.
  EXPECT_EQ(Parse({"MachineName='ABCDEFGHIJ'"}).machineName.value_or(""), "ABCDEFGH");
  EXPECT_EQ(Parse({"MachineName='KSX'"}).machineName.value_or(""), "KSX");
  EXPECT_FALSE(Parse({}).machineName.has_value());
}

TEST(SwitchesTest, TouchModeFromSystemAndSwitches) {
  // Without switches, touch mode follows the system flag. TouchScreen forces it on and
  // NoTouchScreen forces it off.
  EXPECT_FALSE(Parse({}).TouchMode(false));
  EXPECT_TRUE(Parse({"TouchScreen"}).TouchMode(false));
  EXPECT_TRUE(Parse({}).TouchMode(true));
  EXPECT_FALSE(Parse({"NoTouchScreen"}).TouchMode(true));
}

}  // namespace
}  // namespace tresmont
