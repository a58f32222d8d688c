// tresmont-cli duplicate and bender: HPGL that reads back as the generated
// project, the parameters file next to the pattern, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../core/app/TempFolder.h"
#include "RunCli.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;
using testing::RunCliApart;
using testing::TempFolder;

// A 40 x 30 mm frame with a triangle inside.
constexpr const char* kPattern =
    "IN;SP1;PU0,0;PD1600,0,1600,1200,0,1200,0,0;PU400,300;PD1200,300,800,900,400,300;PU;";

// "total N figures ..." of the figures listing.
std::string Total(const fs::path& file) {
  // rfind finds the last "total " line of the listing. If the output has none, substr is given
  // npos and throws std::out_of_range.
  const auto r = RunCliApart("figures " + file.string());
  return r.out.substr(r.out.rfind("total "));
}

// Duplicates the pattern into a grid, saves the grid beside the pattern, reuses it on the next
// run, and falls back to defaults when the saved file is damaged.
TEST(DuplicateCommand, WritesTheGridAndRemembersItsParametersOnRequest) {
  TempFolder folder;
  const fs::path pattern = folder.write("wzor.plt", kPattern);
  const fs::path out = folder.file("copies.plt");

  // With a 6 mm gap the 40 x 30 mm pattern repeats every 46 mm by 36 mm. Twelve copies of its two
  // figures make 24 figures, and the connector makes 25.
  auto r = RunCliApart("duplicate " + pattern.string() + " --rows 3 --cols 4 --gap 6 --save-params -o " +
                       out.string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("copies 3 x 4, figures "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("unjoined 0"), std::string::npos) << r.out;
  // 24 figures of the copies and the connector, over 3 x 46 mm by 4 x 36 mm and the connector's margins.
  EXPECT_EQ(Total(out).substr(0, 16), "total 25 figures") << Total(out);
  // The parameters are stored next to the pattern, with the pattern's name and a .dpl extension.
  // The row spacing, 36, is the pattern's 30 mm height plus the 6 mm gap.
  const std::string dpl = ReadText(folder.file("wzor.dpl"));
  EXPECT_NE(dpl.find("Number of elements in a row=4\r\n"), std::string::npos) << dpl;
  EXPECT_NE(dpl.find("Space between the rows=36\r\n"), std::string::npos) << dpl;

  // The next run takes the remembered grid.
  fs::remove(out);
  // No grid options are given, so 3 x 4 can only come from wzor.dpl.
  r = RunCliApart("duplicate " + pattern.string() + " -o " + out.string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("copies 3 x 4"), std::string::npos) << r.out;

  // A damaged file: the defaults, and the operator is told.
  folder.write("wzor.dpl", "[Duplication_parameters]\r\nNumber of rows=many\r\n");
  // A value that cannot be read makes the command use the default 1 x 2 grid. It still succeeds
  // and only warns on the error output.
  r = RunCliApart("duplicate " + pattern.string() + " -o " + out.string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("copies 1 x 2"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("cannot be read; the default parameters are used"), std::string::npos) << r.err;
}

// Each case ends with exit code 1, prints its reason on the error output and leaves no output
// file.
TEST(DuplicateCommand, RefusesParametersTheGridCannotTake) {
  TempFolder folder;
  const fs::path pattern = folder.write("wzor.plt", kPattern);
  const std::string out = folder.file("copies.plt").string();
  struct Case {
    const char* options;
    const char* said;
  };
  const Case cases[] = {
      {"--rows 0", "The number of rows must be at least 1."},
      {"--cols -2", "The number of elements in a row must be at least 1."},
      {"--gap -5", "The elements overlap. (--overlap accepts it)"},
      {"--gap 10 --connector-v 10", "The distance to the vertical connecting line must be smaller"},
      {"--rows 100000 --cols 100000", "The grid of copies is too large."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const auto r = RunCliApart("duplicate " + pattern.string() + " " + c.options + " -o " + out);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
  }
}

// The arch has three 100 mm sides, 4000 units each. Unrolled it is 300 mm long, and its two
// corners fall at 100 and 200 mm.
TEST(BenderCommand, WritesTheNotchingPathOrSaysWhyNot) {
  TempFolder folder;
  const fs::path arch = folder.write("arch.plt", "IN;PU0,0;PD0,4000,4000,4000,4000,0;PU;");
  const fs::path out = folder.file("notches.plt");
  auto r = RunCliApart("bender " + arch.string() + " --depth 20 -o " + out.string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "notches 2, length 300 mm\n");
  // Each notch is centred on a corner, at 4000 and 8000 units, and is 800 units deep for the 20 mm
  // depth. The cut runs along y 800 and dips to 0 at each corner.
  EXPECT_EQ(ReadText(out),
            "PA 0,800;\r\nPD 3200,800;\r\nPD 4000,0;\r\nPD 4800,800;\r\nPD 7200,800;\r\nPD 8000,0;\r\n"
            "PD 8800,800;\r\nPD 12000,800;\r\nPU;\r\n");

  // Notches that reach into each other: written all the same, and said.
  r = RunCliApart("bender " + arch.string() + " --depth 60 -o " + out.string());
  // Overlapping notches still produce the file, but the run ends with exit code 1 and a message on
  // the error output.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Notches overlap"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(out));

  const fs::path valley = folder.write("valley.plt", "IN;PU0,4000;PD0,0,4000,0,4000,4000;PU;");
  const fs::path two =
      folder.write("two.plt", "IN;PU0,0;PD0,4000,4000,4000;PU9000,0;PD9000,4000,12000,4000;PU;");
  const fs::path refused = folder.file("refused.plt");
  // The valley bends the other way from the arch, and two.plt holds two separate strokes. Both are
  // refused and neither writes refused.plt.
  r = RunCliApart("bender " + valley.string() + " --depth 20 -o " + refused.string());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("turns to the other side"), std::string::npos) << r.err;
  r = RunCliApart("bender " + two.string() + " --depth 20 -o " + refused.string());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("must be a single line"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(refused));
}

}  // namespace
}  // namespace tresmont
