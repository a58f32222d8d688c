// tresmont-cli machine upgrade on the virtual cutter: progress on the error
// output, the new version after a restart, refusals and failures with a
// non-zero exit and what the operator must do.
#include <gtest/gtest.h>

#include "../core/app/TempFolder.h"
#include "RunCli.h"
#include "sim/VirtualFirmware.h"

namespace tresmont {
namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class UpgradeCommand : public ::testing::Test {
 protected:
  std::string Image(ProgramVersion v, const char* family = "oZ") {
    return folder.write(std::string(family) + "/Morvex162.rom", VirtualFirmwareImage(v)).string();
  }
  testing::TempFolder folder;
};

TEST_F(UpgradeCommand, UpgradesReportsProgressAndRestartsIntoTheNewProgram) {
  const auto r = testing::RunCliApart("machine --virtual --model KSX upgrade --restart " + Image({9, 20}));
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "controller program: 9.17")) << r.out;
  EXPECT_TRUE(Has(r.out, "image: 9.20")) << r.out;
  EXPECT_TRUE(Has(r.out, "controller program now: 9.20")) << r.out;
  for (const char* line : {"erase 100%", "write 50%", "write 100%", "verify 100%"})
    EXPECT_TRUE(Has(r.err, line)) << line << "\n" << r.err;
}

TEST_F(UpgradeCommand, RefusalsAndFailuresEndWithANonZeroExit) {
  // An older image only with --downgrade.
  auto r = testing::RunCliApart("machine --virtual --model KSX upgrade " + Image({9, 5}));
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_TRUE(Has(r.err, "--downgrade")) << r.err;
  EXPECT_FALSE(Has(r.err, "erase")) << r.err;
  r = testing::RunCliApart("machine --virtual --model KSX upgrade --downgrade " + Image({9, 5}));
  EXPECT_EQ(r.exitCode, 0) << r.err;

  // An image of another family, and one cut short.
  r = testing::RunCliApart("machine --virtual --model KSX upgrade " + Image({9, 20}, "o5"));
  EXPECT_EQ(r.exitCode, 2) << r.err;
  const auto shortImage = folder.write("oZ/short.rom", "abcd").string();
  r = testing::RunCliApart("machine --virtual --model KSX upgrade " + shortImage);
  EXPECT_EQ(r.exitCode, 2) << r.err;

  // A word lost on its way: verification finds it; the controller must be
  // upgraded again.
  r = testing::RunCliApart("machine --virtual --model KSX --fault lost@middle upgrade " + Image({9, 20}));
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_TRUE(Has(r.err, "verify, word 32768")) << r.err;
  EXPECT_TRUE(Has(r.err, "run the upgrade again")) << r.err;
  r = testing::RunCliApart("machine --virtual --model KSX --fault unplug@40% upgrade " + Image({9, 20}));
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_TRUE(Has(r.err, "write, word 26214")) << r.err;
}

TEST_F(UpgradeCommand, ReadProgramWritesTheControllersProgramAsAnImage) {
  const auto file = folder.file("oZ/back.rom");
  std::filesystem::create_directories(file.parent_path());
  const auto r = testing::RunCliApart("machine --virtual --model KSP read-program " + file.string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(std::filesystem::file_size(file), kProgramImageBytes);
  FirmwareImage image;
  ASSERT_EQ(LoadFirmwareImage(file, "KS", image), FirmwareImageCheck::Ok);
  EXPECT_EQ(image.version, (ProgramVersion{7, 40}));
}

}  // namespace
}  // namespace tresmont
