/*
 * Checks CommandLine parsing: switches that match a whole parameter in any letter case,
 * key='value' lookups where the first matching parameter wins, keys that must match as whole keys
 * rather than by containment, and a test mode that needs exactly "test" as the first parameter
 * after the program path.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace tresmont {
namespace {

// "P" must not match "PL", and "PLX " with a trailing space must not match "pl", so a switch
// matches only when the whole parameter is equal to it.
TEST(CommandLine, SwitchMatchesWholeParameterIgnoringCase) {
  const CommandLine cmd({"PL", "/SaveAsHPGL", "plx", "saveasdxf"});
  struct Case {
    const char* word;
    bool expected;
  } cases[] = {{"pl", true},          {"PL", true}, {"SaveAsDXF", true},
               {"SaveAsHPGL", false},  // a leading slash is not our syntax
               {"PLX", true},         {"P", false}, {"DE", false}};
  for (const auto& c : cases) EXPECT_EQ(cmd.CmdLineSwitch(c.word), c.expected) << c.word;
  EXPECT_FALSE(CommandLine({"/PL", "PLX "}).CmdLineSwitch("pl"));
}

// Each case starts from "stale", so the miss case ({"PL"}) shows that a lookup that finds nothing
// clears the value to "". A key with no "=" or quote, such as "LogsDir'E:\L'" or a bare "LogsDir",
// still counts as found.
TEST(CommandLine, ValueIsBetweenFirstQuoteAndLastCharacter) {
  struct Case {
    std::vector<std::string> params;
    const char* key;
    bool found;
    std::string value;
  } cases[] = {
      {{"logsdir='E:\\L'"}, "LogsDir", true, "E:\\L"},
      {{"LOGSDIR='E:\\L'", "LogsDir='F:\\second'"}, "LogsDir", true, "E:\\L"},  // first wins
      {{"LogsDir'E:\\L'"}, "LogsDir", true, "E:\\L"},
      {{"LogsDir=''"}, "LogsDir", true, ""},
      {{"OnlyMachine='KSX 1'"}, "OnlyMachine", true, "KSX 1"},
      {{"LogsDir=/var/log/t"}, "LogsDir", true, "/var/log/t"},  // no quotes: the text after "="
      {{"LogsDir"}, "LogsDir", true, ""},
      {{"PL"}, "LogsDir", false, ""},
  };
  for (const auto& c : cases) {
    std::string value = "stale";
    EXPECT_EQ(CommandLine(c.params).CmdLineValue(c.key, value), c.found) << c.params[0];
    EXPECT_EQ(value, c.value) << c.params[0];
  }
}

// Fails if a lookup for "dataDir" were satisfied by "CommonAppDataDir", or one for "OnlyMachine"
// by "OnlyMachineCaption".
TEST(CommandLine, KeysMatchAsWholeKeysNotByContainment) {
  // A longer key that contains a shorter one must not set the shorter one.
  const CommandLine cmd(
      {"EnableWorkFolderMonitor='0'", "CommonAppDataDir='/srv/a'", "OnlyMachineCaption='Line 2'"});
  EXPECT_FALSE(cmd.CmdLineValue("WorkFolder").has_value());
  EXPECT_FALSE(cmd.CmdLineValue("dataDir").has_value());
  EXPECT_FALSE(cmd.CmdLineValue("OnlyMachine").has_value());
  EXPECT_EQ(cmd.CmdLineValue("onlymachinecaption").value_or(""), "Line 2");
  EXPECT_EQ(cmd.CmdLineValue("EnableWorkFolderMonitor").value_or(""), "0");
}

// Only lowercase "test" in the first position turns on test mode. FromArgv skips argv[0], so the
// program path never counts as the first parameter.
TEST(CommandLine, TestModeNeedsExactFirstParameter) {
  EXPECT_TRUE(CommandLine({"test", "PL"}).FirstParameterIsTest());
  EXPECT_FALSE(CommandLine({"TEST"}).FirstParameterIsTest());
  EXPECT_FALSE(CommandLine({"PL", "test"}).FirstParameterIsTest());
  const char* argv[] = {"/opt/tresmont/tresmont", "test"};
  EXPECT_TRUE(CommandLine::FromArgv(2, argv).FirstParameterIsTest());
}

}  // namespace
}  // namespace tresmont
