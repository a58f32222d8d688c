/*
 * Checks tInterfejs, which picks a language code and country number from the system country and
 * the command-line switches. It then loads Tresmont_<code>.xml from the given folder, or falls
 * back to the US file. It refuses a file with a wrong structure, a name other than Tresmont
 * (letter case ignored) or a version that differs from the expected one, and says why in
 * failureText. Text lookups fall back to "error". The locale-to-country mapping and
 * ProgramContext::Start are checked here too.
 */
#include "app/Interfejs.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "app/Country.h"
#include "app/Startup.h"
#include "app/Version.h"

namespace tresmont {
namespace {

// Builds a minimal accepted file: one Universal section holding a key with a str attribute (blad)
// and a key without one (pusty). The body is appended as extra sections after Universal.
std::string LanguageFile(const char* name = "Tresmont", const char* version = "3.8", const char* body = "") {
  return std::string("<?xml version=\"1.0\"?>\n<interface name=\"") + name + "\" version=\"" + version +
         "\">" + "<Universal><blad str=\"Error\"/><pusty/></Universal>" + body + "</interface>";
}

// Only the US file is written, yet langOk holds for every case, including PL, DE and ES, because
// loading falls back to the US file. When two language switches are given, the later row of the
// table wins whatever their order, so both {"PL","DE"} and {"DE","PL"} give DE and 49.
TEST(Interfejs, LanguageChoiceFromCountryAndSwitches) {
  struct Case {
    int systemCountry;
    std::vector<std::string> params;
    const char* code;
    int country;
  } cases[] = {
      {44, {}, "US", 1},  // not in the table
      {48, {}, "PL", 48},          {49, {"PL"}, "PL", 48},
      {1, {"PL", "DE"}, "DE", 49},  // the later table row wins
      {1, {"DE", "PL"}, "DE", 49}, {1, {"espanol"}, "ES", 34},
      {1, {"/PL"}, "US", 1},       {966, {}, "SA", 966},
  };
  testing::TempFolder dir;
  dir.write("Tresmont_US.xml", LanguageFile());
  for (const auto& c : cases) {
    tInterfejs t(CommandLine(c.params), c.systemCountry, dir.path(), "3.8");
    EXPECT_EQ(t.skrotJez, c.code) << c.systemCountry;
    EXPECT_EQ(t.country, c.country) << c.systemCountry;
    EXPECT_TRUE(t.langOk);
  }
}

TEST(Interfejs, MissingLanguageFallsBackToUsFile) {
  testing::TempFolder dir;
  dir.write("Tresmont_US.xml", LanguageFile());
  tInterfejs t(CommandLine({"DE"}), 1, dir.path(), "3.8");
  EXPECT_TRUE(t.langOk);
  EXPECT_EQ(t.skrotJez, "DE");
  // skrotJez keeps the requested code "DE" even though the texts come from the US file.
  EXPECT_EQ(t.languageFile().filename(), "Tresmont_US.xml");
}

TEST(Interfejs, RefusedFilesSayWhy) {
  struct Case {
    const char* content;  // nullptr: no file at all
    const char* message;
  } cases[] = {
      {nullptr, "Application could't work without file: \r\n"},
      {"", "Corruption detected in file: \r\n"},
      {"<interface name=\"Tresmont\" version=\"3.8\"><Universal>", "Corruption detected in file: \r\n"},
      {"\x89PNG\r\n\x1a\n\0\0\0", "Corruption detected in file: \r\n"},
      {"<texts name=\"Tresmont\" version=\"3.8\"/>", "Invalid file structure: \r\n"},
      {"<interface name=\"Tresmont\"/>", "Invalid file structure: \r\n"},
      {"<interface version=\"3.8\"/>", "Invalid file structure: \r\n"},
      {"<interface name=\"Other\" version=\"3.8\"/>", "Incompatibile file version: \r\n"},
      {"<interface name=\"Tresmont\" version=\"3.8.1\"/>", "Incompatibile file version: \r\n"},
      {"<interface name=\"Tresmont\" version=\"3.9\"/>", "Incompatibile file version: \r\n"},
  };
  // Each case gets its own folder so that the "no file" case really has none. Even a refused file
  // leaves dajTxt answering "error".
  for (const auto& c : cases) {
    testing::TempFolder dir;
    if (c.content) dir.write("Tresmont_US.xml", c.content);
    tInterfejs t(CommandLine(), 1, dir.path(), "3.8");
    EXPECT_FALSE(t.langOk) << c.message;
    // The reason is followed by the full path of the US file, which is the file tried last.
    EXPECT_EQ(t.failureText(), c.message + (dir.path() / "Tresmont_US.xml").string());
    EXPECT_EQ(t.dajTxt("Universal", "blad"), "error");
  }
}

TEST(Interfejs, NameIgnoresLetterCase) {
  testing::TempFolder dir;
  dir.write("Tresmont_US.xml", LanguageFile("tresmont"));
  EXPECT_TRUE(tInterfejs(CommandLine(), 1, dir.path(), "3.8").langOk);
}

TEST(Interfejs, LookupRules) {
  testing::TempFolder dir;
  dir.write("Tresmont_US.xml",
            LanguageFile("Tresmont", "3.8",
                         "<Main_window><FileOpenItem.Caption str=\"&amp;Open\"/></Main_window>"));
  tInterfejs t(CommandLine(), 1, dir.path(), "3.8");
  EXPECT_EQ(t.dajTxt("Universal", "blad"), "Error");
  EXPECT_EQ(t.dajTxt("Universal", "pusty"), "");         // key without str
  EXPECT_EQ(t.dajTxt("Universal", "missing"), "error");  // missing key
  EXPECT_EQ(t.dajTxt("universal", "blad"), "error");     // section names are exact
  EXPECT_EQ(t.dajTxt("Nowhere", "blad"), "error");
  // caption looks up "FileOpenItem.Caption", and the XML entity &amp; comes back decoded as "&".
  EXPECT_EQ(t.caption("Main_window", "FileOpenItem"), "&Open");
}

// The territory after "_" selects the country, and an encoding or "@euro" suffix is ignored. C,
// POSIX, an unknown territory and an empty locale all give 1.
TEST(Country, FromLocaleTerritory) {
  struct Case {
    const char* locale;
    int country;
  } cases[] = {
      {"pl_PL.UTF-8", 48}, {"de_DE", 49}, {"en_US.utf8", 1}, {"en_GB.UTF-8", 44}, {"ar_SA.UTF-8", 966},
      {"sk_SK@euro", 421}, {"C", 1},      {"POSIX", 1},      {"xx_ZZ", 1},        {"", 1}};
  for (const auto& c : cases) EXPECT_EQ(CountryFromLocaleName(c.locale), c.country) << c.locale;
  auto env = [](const char* name) -> std::optional<std::string> {
    if (std::string(name) == "LC_MESSAGES") return "pl_PL.UTF-8";
    if (std::string(name) == "LANG") return "de_DE.UTF-8";
    return std::nullopt;
  };
  // LC_MESSAGES takes precedence over LANG: the result is 48 (pl_PL) and not 49 (de_DE).
  EXPECT_EQ(SystemCountry(env), 48);
}

// Start returns an empty result on success and a failure holding a header and text otherwise.
// Three contexts are checked in turn: no language file, a data folder under a plain file, and a
// working setup that creates its data folder and loads the default configuration.
TEST(Startup, StopsOnMissingTextsAndOnDataFolderThatCannotBeMade) {
  testing::TempFolder dir;
  const ShellFolders shell{dir.path() / "local", dir.path() / "common", dir.path() / "docs"};
  {
    ProgramContext ctx(CommandLine(), dir.path() / "empty", shell, 1);
    auto failure = ctx.Start();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->header, "Configuration error");
  }
  dir.write("opt/Tresmont_US.xml", LanguageFile("Tresmont", kProgramVersionMajorMinor, ""));
  const auto blocker = dir.write("blocker", "a file, not a folder");
  ProgramContext ctx(CommandLine({"dataDir='" + (blocker / "data").string() + "'"}), dir.path() / "opt",
                     shell, 1);
  auto failure = ctx.Start();
  ASSERT_TRUE(failure);
  // The failure text names the folder that could not be created, right after "\n\r".
  EXPECT_NE(failure->text.find("\n\r" + (blocker / "data").string()), std::string::npos);

  ProgramContext good(CommandLine({"dataDir='" + (dir.path() / "data").string() + "'"}), dir.path() / "opt",
                      shell, 48);
  EXPECT_FALSE(good.Start());
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "data"));
  EXPECT_EQ(good.AppCfg().LogRetention, 92);
}

}  // namespace
}  // namespace tresmont
