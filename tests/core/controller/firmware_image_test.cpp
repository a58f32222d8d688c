// The checks made on a controller program image before the upgrade touches
// the controller: which image, whether it is whole and for this family, and
// which versions are offered the upgrade or asked about a downgrade.
#include <gtest/gtest.h>

#include "../app/TempFolder.h"
#include "controller/FirmwareImage.h"

namespace tresmont::testing {
namespace {

// The result is true when the first version is below the second. Major is compared first and minor
// only on a tie, numerically, so 1.9 is below 1.10 and equal versions are not a downgrade.
TEST(FirmwareImage, VersionsCompareAsMajorMinorPairs) {
  EXPECT_TRUE(IsDowngrade({1, 12}, {2, 0}));
  EXPECT_FALSE(IsDowngrade({2, 0}, {1, 12}));
  EXPECT_FALSE(IsDowngrade({1, 62}, {1, 62}));
  EXPECT_TRUE(IsDowngrade({1, 9}, {1, 10}));
}

TEST(FirmwareImage, UpgradeIsOfferedOnlyForKnownControllerVersions) {
  const std::pair<ProgramVersion, bool> cases[] = {
      {{1, 1}, false}, {{0, 5}, false}, {{3, 0}, false}, {{10, 2}, false},
      {{1, 2}, true},  {{1, 62}, true}, {{9, 99}, true},
  };
  for (const auto& [v, offered] : cases) EXPECT_EQ(UpgradeOffered(v), offered) << v.major << "." << v.minor;
}

// The image sits in a folder named after the family under the given root, with the file name
// chosen by version.
TEST(FirmwareImage, ThePathFollowsFamilyAndVersion) {
  EXPECT_EQ(FirmwareImagePath("ROM", "o5", {1, 2}), std::filesystem::path("ROM/o5/Morvex.rom"));
  EXPECT_EQ(FirmwareImagePath("ROM", "oZ", {2, 0}), std::filesystem::path("ROM/oZ/Morvex162.rom"));
  EXPECT_EQ(FirmwareImagePath("ROM", "oZ", {1, 9}), std::filesystem::path("ROM/oZ/Morvex81.rom"));
}

// The image must be exactly kProgramImageBytes long; two bytes short or two bytes long gives
// WrongLength. The version is read from bytes 0 and 2, and the words are little-endian from byte
// 4, so 0x34 0x12 becomes 0x1234. A file from the oZ folder offered for family o5 gives
// WrongFamily, and an absent file gives Missing.
TEST(FirmwareImage, OnlyAWholeImageOfTheControllersFamilyIsAccepted) {
  TempFolder folder;
  std::string whole(kProgramImageBytes, '\0');
  whole[0] = 2;   // 2.
  whole[2] = 10;  // .10
  whole[4] = 0x34;
  whole[5] = 0x12;
  FirmwareImage image;
  EXPECT_EQ(LoadFirmwareImage(folder.write("oZ/Morvex162.rom", whole), "oZ", image), FirmwareImageCheck::Ok);
  EXPECT_EQ(image.version, (ProgramVersion{2, 10}));
  ASSERT_EQ(image.words.size(), kProgramImageWords);
  EXPECT_EQ(image.words[0], 0x1234);
  EXPECT_EQ(LoadFirmwareImage(folder.write("oZ/short.rom", whole.substr(2)), "oZ", image),
            FirmwareImageCheck::WrongLength);
  EXPECT_EQ(LoadFirmwareImage(folder.write("oZ/long.rom", whole + "xx"), "oZ", image),
            FirmwareImageCheck::WrongLength);
  EXPECT_EQ(LoadFirmwareImage(folder.write("oZ/Morvex81.rom", whole), "o5", image),
            FirmwareImageCheck::WrongFamily);
  EXPECT_EQ(LoadFirmwareImage(folder.path() / "o5/none.rom", "o5", image), FirmwareImageCheck::Missing);
}

}  // namespace
}  // namespace tresmont::testing
