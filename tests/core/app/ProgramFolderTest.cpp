// Where the program finds its language files: beside the executable in a
// build tree or a copied folder, in share/tresmont once installed.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "app/Folders.h"
#include "app/Version.h"

namespace tresmont {
namespace {

TEST(ProgramFolder, TextsBesideTheExecutableWinOverAnInstalledCopy) {
  testing::TempFolder root;
  const auto bin = root.path() / "usr" / "bin";
  const auto share = root.path() / "usr" / "share" / "tresmont";
  std::filesystem::create_directories(bin);

  // Nothing anywhere: the executable's folder, where the start-up error says
  // the language file is missing.
  EXPECT_EQ(ProgramFolder(bin, kInstalledDataFolder), bin);

  // Installed: bin/ holds only programs, the texts are in share/tresmont.
  root.write("usr/share/tresmont/Tresmont_US.xml", "<x/>");
  EXPECT_EQ(ProgramFolder(bin, kInstalledDataFolder), share.lexically_normal());

  // A folder with its own texts (a build tree, a portable copy) uses them.
  root.write("usr/bin/Tresmont_US.xml", "<x/>");
  EXPECT_EQ(ProgramFolder(bin, kInstalledDataFolder), bin);
}

TEST(ProgramFolder, AnInstalledFolderWithoutTheUsTextsIsNotTaken) {
  testing::TempFolder root;
  const auto bin = root.path() / "opt" / "bin";
  std::filesystem::create_directories(bin);
  root.write("opt/share/tresmont/Tresmont_PL.xml", "<x/>");
  EXPECT_EQ(ProgramFolder(bin, kInstalledDataFolder), bin);
  EXPECT_EQ(ProgramFolder(bin, ""), bin);
}

}  // namespace
}  // namespace tresmont
