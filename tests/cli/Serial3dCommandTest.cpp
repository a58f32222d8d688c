// tresmont-cli serial3d: one numbered HPGL file per rotation step that reads
// back as the solid's outline, and the meshes it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../core/app/TempFolder.h"
#include "../core/generators/MeshFixtures.h"
#include "RunCli.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;
using testing::RunCliApart;
using testing::TempFolder;

// Three rotation outputs are checked: step 1 at 0.00 (100 x 50 mm), step 3 at 90.00 (60 x 50 mm)
// and step 4 at 135.00. With --steps 4 the step size is therefore 45, and file 003 holds the 90
// step. At 90 the 60 mm depth takes the place of the 100 mm width.
TEST(Serial3dCommand, WritesOneNumberedOutlinePerStep) {
  TempFolder folder;
  const fs::path mesh = folder.write("kostka.raw", test::RawText(test::BoxMesh(100, 50, 60)));
  const fs::path out = folder.file("series");
  // RunCliApart keeps the error output apart, so a failing exit code is reported together with
  // what the tool printed as errors.
  const auto r = RunCliApart("serial3d " + mesh.string() + " --steps 4 --workers 1 -o " + out.string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("model 12 triangles, 100 x 50 x 60 mm"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("kostka [0.00 st]: 1 figure, 100 x 50 mm"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("kostka [90.00 st]: 1 figure, 60 x 50 mm"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("kostka [135.00 st]"), std::string::npos) << r.out;
  for (const char* name : {"001_kostka.plt", "002_kostka.plt", "003_kostka.plt", "004_kostka.plt"})
    EXPECT_TRUE(fs::exists(out / name)) << name;
  // The 90 degree file reads back as one open outline, 60 mm across the
  // depth, standing on the base.
  const auto fig = RunCliApart("figures " + (out / "003_kostka.plt").string());
  ASSERT_EQ(fig.exitCode, 0) << fig.err;
  EXPECT_NE(fig.out.find("total 1 figures, 0 closed, 1 open"), std::string::npos) << fig.out;
  EXPECT_NE(fig.out.find(" 0.000 .. "), std::string::npos) << fig.out;
}

TEST(Serial3dCommand, RefusesMeshesItCannotTrace) {
  TempFolder folder;
  const std::string box = test::RawText(test::BoxMesh(100, 50, 60));
  struct Case {
    const char* name;
    std::string text;
    const char* options;
    int exitCode;
    const char* said;
  };
  // Each case trips a different check: a file with no triangles, a coordinate that is not a finite
  // number, a grid-cell limit too small for the box, and a point limit of 30. All of them must end
  // with exit code 1.
  const Case cases[] = {
      {"pusty.raw", "Object1\nno triangles here\n", "", 1, "The model holds no triangle."},
      {"nan.raw", "0 0 0 1 0 0 0 1 0\n0 0 0 1 nan 0 0 1 0\n", "", 1, "not finite numbers: "},
      {"duzy.raw", box, "--max-grid-cells 100000", 1, "too large for the pixel grid"},
      {"punkty.raw", box, "--max-points 30", 1, "more points than the program takes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path mesh = folder.write(c.name, c.text);
    const fs::path out = folder.file(std::string(c.name) + ".out");
    const auto r = RunCliApart("serial3d " + mesh.string() + " " + c.options + " -o " + out.string());
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    // A refused mesh must leave no output behind, not even an empty folder.
    EXPECT_FALSE(fs::exists(out));
  }
  const auto missing =
      RunCliApart("serial3d " + folder.file("none.raw").string() + " -o " + folder.file("x").string());
  // A missing input file ends with exit code 2, unlike the exit code 1 given for meshes that are
  // read but refused.
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("File not found"), std::string::npos) << missing.err;
  // The input file is missing here as well, so the test only requires some non-zero exit code.
  const auto steps = RunCliApart("serial3d " + folder.file("none.raw").string() + " --steps 181 -o x");
  EXPECT_NE(steps.exitCode, 0);
}

}  // namespace
}  // namespace tresmont
