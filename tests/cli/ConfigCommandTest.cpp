// tresmont-cli config, run as an installer would run it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../core/app/TempFolder.h"
#include "RunCli.h"
#include "config/konfig.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

testing::CliRun ConfigCli(const std::string& arguments) {
  return testing::RunCli(arguments, false);
}

// Drops every '\r', so text with CRLF line ends compares equal to the command's output.
std::string Unix(std::string text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

std::string ReadFileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ConfigCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(TRESMONT_PROGRAM_DIR) / "tresmont-cli"))
      GTEST_SKIP() << "tresmont-cli is not built";
  }
  TempFolder folder;
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
};

TEST_F(ConfigCommand, ShowOnAFreshDataFolderPrintsTheDefaultsAndWritesNothing) {
  // The defaults are built in-process from the same folder; the emptiness check after the run also
  // shows that this constructor wrote nothing.
  TDlgkonfig defaults(folder.path(), facts, messages);
  const auto r = ConfigCli("config show --data-dir " + folder.path().string());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, Unix(defaults.KonfigText()));
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(ConfigCommand, SetChangesOneFieldWithinItsLimitsAndSaves) {
  const auto file = folder.path() / "machine.tcf";
  // A decimal comma is accepted, and the value is printed with a dot.
  auto r = ConfigCli("config set " + file.string() + " szybkoscObrobki 1500,5");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "szybkoscObrobki := 1500.5\n");
  // 99999 is past the limit and is stored as 3000.
  r = ConfigCli("config set " + file.string() + " szybkoscObrobki 99999");
  EXPECT_EQ(r.out, "szybkoscObrobki := 3000\n");
  r = ConfigCli("config set " + file.string() + " work_power 6000 --switch TSEP");
  EXPECT_EQ(r.out, "work_power := 6000\n");
  // Like the program, every load bounds work_power: the machine's switches go with every call.
  r = ConfigCli("config set " + file.string() + " chkEnablePrinting 0 --switch TSEP");
  // A 0 for a check box is stored and printed as cbUnchecked.
  EXPECT_EQ(r.out, "chkEnablePrinting := cbUnchecked\n");

  TDlgkonfig k(folder.path(), facts, messages);
  // With limits of 3000 to 6500, the saved work_power of 6000 loads unchanged.
  k.SetStraightWirePowerLimits({3000, 6500});
  k.LoadKonfig(file);
  EXPECT_EQ(k.CuttingSpeed(), 3000);
  EXPECT_EQ(k.WorkPower(), 6000);
  EXPECT_FALSE(k.chkEnablePrinting.Checked());
  // The command's file is byte for byte what TDlgkonfig writes for the same values.
  EXPECT_EQ(ReadFileText(file), k.KonfigText());

  r = ConfigCli("config show " + file.string());
  EXPECT_NE(r.out.find("szybkoscObrobki := 3000\n"), std::string::npos);
}

TEST_F(ConfigCommand, RefusesWhatTheFileCannotHold) {
  const auto file = folder.path() / "machine.tcf";
  // This first set creates the file that every refused edit below must leave untouched.
  EXPECT_EQ(ConfigCli("config set " + file.string() + " skala 150").exitCode, 0);
  const auto before = ReadFileText(file);
  // Field names are case-sensitive, so "Skala" is refused.
  EXPECT_EQ(ConfigCli("config set " + file.string() + " Skala 150").exitCode, 2);
  // "15x" is not a number.
  EXPECT_EQ(ConfigCli("config set " + file.string() + " skala 15x").exitCode, 2);
  EXPECT_EQ(ConfigCli("config set " + file.string() + " feuStolik_Yf 3").exitCode, 2);
  // Mode takes a number, not a word.
  EXPECT_EQ(ConfigCli("config set " + file.string() + " Mode one").exitCode, 2);
  EXPECT_EQ(ReadFileText(file), before);
  // Showing a missing file exits with 1, unlike the 2 given for bad arguments.
  EXPECT_EQ(ConfigCli("config show " + (folder.path() / "missing.tcf").string()).exitCode, 1);
}

}  // namespace
}  // namespace tresmont
