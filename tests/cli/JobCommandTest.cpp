// tresmont-cli job: storing, listing, showing and printing barcode jobs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../core/app/TempFolder.h"
#include "RunCli.h"

namespace tresmont {
namespace {

using testing::RunCli;
using testing::RunCliApart;

// Saves two jobs, lists them and shows the first. The codes are numbered in order, and each ends
// in an EAN-13 check digit: 5 + 9·3 + 1·3 = 35 gives check digit 5, and 5 + 27 + 2·3 = 38 gives 2.
TEST(JobCommand, SaveListShowRoundTrip) {
  testing::TempFolder data;
  const std::string d = " --data '" + data.path().string() + "'";
  const auto konfig = data.write("k.tcf", "szybkoscObrobki := 1500\r\nMode := 0\r\nradiounit := 0\r\n");
  // -c names the configuration file stored with the job; its speed of 1500 later shows as the
  // cutting speed.
  const auto first = RunCliApart("job save /cut/a.plt /cut/b.dxf -c '" + konfig.string() + "'" + d);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, "5900000000015\n");
  EXPECT_EQ(RunCliApart("job save" + d).out, "5900000000022\n");
  // Each job is listed as its code and a tab, with an empty second column.
  EXPECT_EQ(RunCliApart("job list" + d).out, "5900000000015\t\n5900000000022\t\n");

  const auto shown = RunCliApart("job show 5900000000015" + d);
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_NE(shown.out.find("configuration: " + konfig.string() + "\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("Cutting speed: 1500.0 [mm/min]"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("projects: 2\n  /cut/a.plt\n  /cut/b.dxf\n"), std::string::npos) << shown.out;
  // Without -c the configuration in use is stored: the data folder's default.
  EXPECT_NE(RunCliApart("job show 5900000000022" + d)
                .out.find("configuration: " + (data.path() / "Tresmont.tcf").string()),
            std::string::npos);
}

TEST(JobCommand, MissingDamagedAndMalformedCodes) {
  testing::TempFolder data;
  const std::string d = " --data '" + data.path().string() + "'";
  const auto missing = RunCliApart("job show 5900000000015" + d);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("5900000000015.cod"), std::string::npos) << missing.err;
  // The third line of the job file has no key, and the error names that line as (3). Nothing is
  // printed on standard output.
  data.write("5900000000015.cod", "[Projects]\r\nPrj1=/a.plt\r\ngarbage\r\n");
  const auto damaged = RunCliApart("job show 5900000000015" + d);
  EXPECT_EQ(damaged.exitCode, 1);
  EXPECT_EQ(damaged.out, "");
  EXPECT_NE(damaged.err.find("(3)"), std::string::npos) << damaged.err;
  // A code shaped like a path, and a 12-digit code, are both rejected as bad input with exit code
  // 2.
  EXPECT_EQ(RunCli("job show ../../etc/passwd" + d, false).exitCode, 2);
  EXPECT_EQ(RunCli("job sheet 590000000001" + d, false).exitCode, 2);
}

#ifdef TRESMONT_WITH_PLOT
// Built only with plot support. The sheet must be a PDF, and without -o it is written beside the
// job file, named by its code.
TEST(JobCommand, SheetIsWrittenAsPdf) {
  testing::TempFolder data;
  const std::string d = " --data '" + data.path().string() + "'";
  ASSERT_EQ(RunCli("job save /cut/a.plt" + d, false).exitCode, 0);
  const auto sheet = RunCliApart("job sheet 5900000000015 -o '" + data.file("s.pdf").string() + "'" + d);
  ASSERT_EQ(sheet.exitCode, 0) << sheet.err;
  // rfind with position 0 tests that the file begins with the PDF signature.
  EXPECT_EQ(testing::ReadText(data.file("s.pdf")).rfind("%PDF-", 0), 0u);
  // By default beside the job file.
  ASSERT_EQ(RunCli("job sheet 5900000000015" + d, false).exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(data.file("5900000000015.pdf")));
}
#endif

}  // namespace
}  // namespace tresmont
