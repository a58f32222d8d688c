// Barcode jobs: codes, numbering, job files, recalling a job.
#include <gtest/gtest.h>

#include <vector>

#include "../app/TempFolder.h"
#include "../config/KonfigTestSupport.h"
#include "peripherals/BarCodeJob.h"
#include "peripherals/Ean13.h"
#include "peripherals/JobRecall.h"
#include "peripherals/JobStore.h"

namespace tresmont {
namespace {

using testing::TempFolder;

// The check digit weights the twelve digits 1, 3, 1, 3 and so on. For "590000000001": 5 + 0 + 0 +
// 0 + 0 + 0 = 5, plus 3 × (9 + 0 + 0 + 0 + 0 + 1) = 30, giving 35 and a check digit of (10 − 5) %
// 10 = 5. Any input that is not exactly twelve digits gives std::nullopt.
TEST(Ean13, CheckDigitsOfKnownCodes) {
  struct Case {
    const char* twelve;
    std::optional<char> check;
  };
  const Case cases[] = {
      {"590000000001", '5'},  // the first stored job
      {"590123412345", '7'},           {"400638133393", '1'}, {"978030640615", '7'},
      {"000000000000", '0'},           {"590999999999", '7'}, {"59012341234", std::nullopt},  // eleven digits
      {"5901234123457", std::nullopt},                                                        // thirteen
      {"59012341234a", std::nullopt},  {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Ean13CheckDigit(c.twelve), c.check) << c.twelve;
  // IsValidEan13 checks the check digit. IsThirteenDigits checks only the shape, so a wrong check
  // digit passes it but a path-like string does not.
  EXPECT_TRUE(IsValidEan13("5901234123457"));
  EXPECT_FALSE(IsValidEan13("5901234123458"));
  EXPECT_TRUE(IsThirteenDigits("5901234123458"));
  EXPECT_FALSE(IsThirteenDigits("../../etc/pwd"));
}

// The layout is a 3-module start guard, six digits of 7 modules, a 5-module centre guard at 45,
// six more digits, and an end guard at 92: 3 + 42 + 5 + 42 + 3 = 95.
TEST(Ean13, BarPatternHasGuardsAndSevenModulesPerDigit) {
  const std::string bars = Ean13BarPattern("5901234123457");
  ASSERT_EQ(bars.size(), 95u);
  EXPECT_EQ(bars.substr(0, 3), "101");
  EXPECT_EQ(bars.substr(45, 5), "01010");
  EXPECT_EQ(bars.substr(92, 3), "101");
  // First digit 5 gives the parities L G G L L G for digits 2 .. 7: '9' in L, '0' in G.
  EXPECT_EQ(bars.substr(3, 7), "0001011");
  EXPECT_EQ(bars.substr(10, 7), "0100111");
  // Right half in the R code: '7' is 1000100.
  EXPECT_EQ(bars.substr(85, 7), "1000100");
  // Input of the wrong length gives an empty pattern instead of partial bars.
  EXPECT_EQ(Ean13BarPattern("59012341234"), "");
}

TEST(JobStore, NextCodeFollowsTheLargestStoredSerial) {
  TempFolder data;
  // In an empty folder the next code is serial 1, which becomes "590", then 000000001, then check
  // digit 5.
  EXPECT_EQ(NextJobCode(data.path()), "5900000000015");
  data.write("5900000000015.cod", "");
  data.write("5900000000398.cod", "");  // serial 39
  data.write("590abcdefghi1.cod", "");  // not a serial: passed over
  data.write("5900000009999.txt", "");  // another kind of file
  data.write("123.cod", "");
  // The next code is one past the largest serial found, not the first gap. For serial 40,
  // "590000000040" weighs 9 + 3 × 9 = 36, so the check digit is 4, giving "5900000000404".
  EXPECT_EQ(NextJobCode(data.path()), JobCodeOfSerial(40));
  EXPECT_EQ(JobCodeOfSerial(40), "5900000000404");
  // Once the file for the last serial exists, no code is left. NextJobCode returns std::nullopt
  // and StoreJob reports NoFreeCode.
  data.write(JobCodeOfSerial(kLastJobSerial) + ".cod", "");
  EXPECT_EQ(NextJobCode(data.path()), std::nullopt);
  EXPECT_EQ(StoreJob(data.path(), "k.tcf", {}).status, JobStoreResult::Status::NoFreeCode);
}

// Records what a recall asks of the main window.
class RecordingRecallHost final : public JobRecallHost {
 public:
  // Txt returns "section/key" so messages can be compared without a language file. The load and
  // open calls always succeed, and every call is logged in order in steps.
  std::string Txt(std::string_view section, std::string_view key) const override {
    return std::string(section) + "/" + std::string(key);
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void CloseAllProjects() override { steps.push_back("close all"); }
  void ShowJobStatus(const std::string& text) override { steps.push_back(text); }
  bool LoadKonfig(const std::filesystem::path& file) override {
    steps.push_back("konfig " + file.string());
    return true;
  }
  bool OpenCutFile(const std::filesystem::path& file) override {
    steps.push_back("open " + file.string());
    return true;
  }
  void TileProjects() override { steps.push_back("tile"); }

  std::vector<std::string> errors;
  std::vector<std::string> steps;
};

TEST(JobRecall, StoredJobComesBackWithItsConfigurationAndCutFiles) {
  TempFolder data;
  const auto konfig = data.write("machine.tcf", "szybkoscObrobki := 800\r\n");
  const std::vector<std::filesystem::path> files = {"/cut/a.plt", "/cut/b b.dxf", "/cut/c.plt"};
  const JobStoreResult stored = StoreJob(data.path(), konfig, files);
  ASSERT_EQ(stored.status, JobStoreResult::Status::Written);
  EXPECT_EQ(stored.code, "5900000000015");
  EXPECT_EQ(stored.path, data.path() / "5900000000015.cod");

  RecordingRecallHost host;
  const JobRecallResult r = RecallJob(data.path(), stored.code, host);
  EXPECT_TRUE(host.errors.empty());
  EXPECT_TRUE(r.konfigLoaded);
  EXPECT_EQ(r.projectsOpened, 3);
  // The recall closes all projects, shows the code, loads the configuration, opens each cut file
  // in stored order, then tiles them.
  const std::vector<std::string> expected = {"close all",
                                             "BarCod : 5900000000015",
                                             "konfig " + konfig.string(),
                                             "open /cut/a.plt",
                                             "open /cut/b b.dxf",
                                             "open /cut/c.plt",
                                             "tile"};
  EXPECT_EQ(host.steps, expected);

  // The next job gets the next code; one cut file is not tiled; a missing
  // configuration file keeps the one in use.
  const JobStoreResult second = StoreJob(data.path(), data.file("gone.tcf"), {"/cut/one.plt"});
  EXPECT_EQ(second.code, "5900000000022");
  RecordingRecallHost host2;
  // The configuration file does not exist, so LoadKonfig is never called (no "konfig" step) and
  // konfigLoaded is false. With only one cut file, no tiling step follows.
  EXPECT_FALSE(RecallJob(data.path(), second.code, host2).konfigLoaded);
  EXPECT_EQ(host2.steps,
            (std::vector<std::string>{"close all", "BarCod : 5900000000022", "open /cut/one.plt"}));
}

TEST(JobRecall, ScannedCodeWithoutJobIsReportedAndChangesNothing) {
  TempFolder data;
  RecordingRecallHost host;
  // When no job file exists for the scanned code, one error is shown and nothing is closed or
  // opened.
  const JobRecallResult r = RecallJob(data.path(), "5900000000015", host);
  EXPECT_EQ(r.status, JobFileStatus::Missing);
  EXPECT_TRUE(host.steps.empty());
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_EQ(host.errors[0], "Universal/txtPlikuBrak :\n\r" + (data.path() / "5900000000015.cod").string());
}

TEST(JobRecall, DamagedJobFileIsRefusedWhole) {
  using namespace std::literals;
  struct Case {
    std::string_view text;
    int badLine;
  };
  // badLine counts lines from 1. The last case uses a string_view literal, so its embedded zero
  // bytes stay in the written text.
  const Case cases[] = {
      {"[Configuration]\r\nConfigFileName=/m.tcf\r\n[Projects]\r\nPrj1=/a.plt\r\nthis line is no pair\r\n",
       5},
      {"Prj1=/a.plt\r\n[Projects]\r\n", 1},      // a pair before any section
      {"[Projects\r\nPrj1=/a.plt\r\n", 1},       // unclosed section
      {"[Projects]\r\nPrj1=/a\x01.plt\r\n", 2},  // control byte
      {"[Projects]\r\n=/a.plt\r\n", 2},          // no key
      {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR"sv, 1},    // another kind of file
  };
  // Each case gets a fresh folder so that no earlier file can affect it.
  for (const Case& c : cases) {
    TempFolder data;
    data.write("5900000000015.cod", c.text);
    RecordingRecallHost host;
    const JobRecallResult r = RecallJob(data.path(), "5900000000015", host);
    EXPECT_EQ(r.status, JobFileStatus::Corrupt) << c.text;
    EXPECT_EQ(ReadJobFile(data.file("5900000000015.cod")).badLine, c.badLine) << c.text;
    // The whole file is checked before the recall acts, so a bad line anywhere leaves the open
    // projects untouched.
    EXPECT_TRUE(host.steps.empty()) << "nothing closed or opened for " << c.text;
    ASSERT_EQ(host.errors.size(), 1u);
    // rfind(prefix, 0) == 0 tests that the message starts with the format-error caption.
    EXPECT_EQ(host.errors[0].rfind("Universal/nieprawidlowyFormatPliku :", 0), 0u) << host.errors[0];
  }
  // Comments, blank lines, a byte-order mark, LF line ends and another
  // letter case are a job file.
  TempFolder data;
  // The byte-order mark, the ';' comment, blank lines, the lower-case section and the spaces
  // around '=' are all accepted. Project keys also ignore case.
  data.write("5900000000015.cod",
             "\xEF\xBB\xBF; made by hand\n\n[projects]\nprj1 = /a.plt\nPRJ2=/b.plt\nPrj4=/d.plt\n");
  const JobFileRead read = ReadJobFile(data.file("5900000000015.cod"));
  ASSERT_EQ(read.status, JobFileStatus::Read);
  // Prj3 is missing, so Prj4 is not read: project numbering stops at the first gap.
  EXPECT_EQ(read.job.projects, (std::vector<std::string>{"/a.plt", "/b.plt"}));  // up to the first gap
}

TEST(JobRecall, OversizeJobFileIsRefused) {
  TempFolder data;
  // The section header plus kMaxJobFileBytes characters is larger than the limit, so the file is
  // refused by size alone.
  data.write("5900000000015.cod", "[Projects]\r\n" + std::string(kMaxJobFileBytes, ';'));
  EXPECT_EQ(ReadJobFile(data.file("5900000000015.cod")).status, JobFileStatus::Corrupt);
}

TEST(JobFile, SavingReplacesTheJobsSectionsAndKeepsOthers) {
  TempFolder data;
  const auto path =
      data.write("5900000000015.cod",
                 "[Projects]\r\nPrj1=/a.plt\r\nPrj2=/b.plt\r\nPrj3=/c.plt\r\n[Station]\r\nLine=7\r\n");
  BarCodeJob job;
  job.title = "Cornice\nK-12";  // one line in the file
  job.configFileName = "/m.tcf";
  job.projects = {"/x.plt"};
  job.label = {"one", "", "three", "four"};
  // SaveJobFile returns a falsy value on success.
  ASSERT_FALSE(SaveJobFile(path, job));
  const JobFileRead read = ReadJobFile(path);
  ASSERT_EQ(read.status, JobFileStatus::Read);
  // The newline in the title became a space, which keeps the value on one line of the file.
  EXPECT_EQ(read.job.title, "Cornice K-12");
  EXPECT_EQ(read.job.configFileName, "/m.tcf");
  EXPECT_EQ(read.job.projects, std::vector<std::string>{"/x.plt"});  // no stale Prj2, Prj3
  EXPECT_EQ(read.job.label, job.label);
  const std::string text = testing::ReadAll(path);
  EXPECT_NE(text.find("[Station]\r\nLine=7\r\n"), std::string::npos);
  EXPECT_EQ(text.find("Prj2"), std::string::npos);
}

TEST(JobRecall, ConfigurationLoadsAsTheConfigurationWindowOpensIt) {
  testing::KonfigFixture f;
  f.konfig.szybkoscObrobki.SetValue(1000);
  ASSERT_FALSE(f.konfig.SaveKonfig(f.folder.file("other.tcf")));
  f.konfig.szybkoscObrobki.SetValue(500);
  EXPECT_TRUE(LoadJobKonfig(f.konfig, f.folder.file("other.tcf")));
  EXPECT_EQ(f.konfig.CuttingSpeed(), 1000);
  // Loading a job's configuration also makes that file the current configuration path.
  EXPECT_EQ(f.konfig.KonfigPath(), f.folder.file("other.tcf"));
  // A file that is no configuration changes nothing.
  const auto junk = f.folder.write("junk.tcf", "not a configuration\r\n");
  // A file that cannot be read as a configuration makes LoadJobKonfig return false and leaves the
  // current path as it was.
  EXPECT_FALSE(LoadJobKonfig(f.konfig, junk));
  EXPECT_EQ(f.konfig.KonfigPath(), f.folder.file("other.tcf"));
}

}  // namespace
}  // namespace tresmont
