// tresmont-cli gcode, export-dxf and import-dadoroz.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunCli.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder named after the process id, removed in the destructor without throwing.
class GcodeCommandsTest : public ::testing::Test {
 protected:
  GcodeCommandsTest() {
    dir_ = fs::temp_directory_path() / ("tresmont_gcode_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  ~GcodeCommandsTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Writes in binary mode so the text reaches the file byte for byte, then returns the full path.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }

  fs::path dir_;
  const fs::path data_ = fs::path(TRESMONT_TEST_DATA_DIR);
};

TEST_F(GcodeCommandsTest, GcodePrintsTheToolPathOrTheNumberedError) {
  const testing::CliRun ok = testing::RunCliApart("gcode " + Write("p.nc", "G1 X10 F450\nG4 H2 Y5\n"));
  EXPECT_EQ(ok.exitCode, 0);
  EXPECT_NE(ok.out.find("\n1 move 10 0 speed 450\n2 move 10 5 dwell 2\n"), std::string::npos) << ok.out;
  // rfind with position 0 tests that the listing begins with the start line.
  EXPECT_EQ(ok.out.rfind("0 move 0 0 power ", 0), 0u) << ok.out;

  const testing::CliRun bad = testing::RunCliApart("gcode " + (data_ / "dadoroz" / "bad_arc.nc").string());
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("error 42 GCE_INVALID_R_ARC at line 2, column 10"), std::string::npos) << bad.err;

  const testing::CliRun parts =
      testing::RunCliApart("gcode --columns 2 --rows 1 " + (data_ / "dadoroz" / "element.nc").string());
  EXPECT_EQ(parts.exitCode, 0);
  EXPECT_NE(parts.out.find(" move 30 0\n"), std::string::npos);

  const std::string expr = Write("e.nc", "#1003=0.5\nG1 X[#1003*4]\nG1 X[1/[#1003-0.5]]\n");
  // Without --parameters a bracket is no value.
  const testing::CliRun plain = testing::RunCliApart("gcode " + expr);
  EXPECT_EQ(plain.exitCode, 1);
  EXPECT_NE(plain.err.find("error 5 GCE_EXPECTED_NUMERIC_VALUE at line 2, column 5"), std::string::npos);
  const testing::CliRun div = testing::RunCliApart("gcode --parameters " + expr);
  EXPECT_EQ(div.exitCode, 1);
  EXPECT_NE(div.err.find("error 51 GCE_DIVISION_BY_ZERO at line 3, column 7"), std::string::npos) << div.err;

  // A missing input file ends with exit code 2, apart from the error code 1 used for G-code
  // errors.
  EXPECT_EQ(testing::RunCliApart("gcode " + (dir_ / "missing.nc").string()).exitCode, 2);
}

TEST_F(GcodeCommandsTest, ExportDxfWritesTheProjectAsDxf) {
  // The first stroke is 401 by 400 units, and its vertex comes out in the DXF as 10.025 by 10.0.
  // That matches 40 units to the mm.
  const std::string plt = Write("d.plt", "SP1;PU0,0;PD401,0,401,400;PU;");
  const std::string out = (dir_ / "d.dxf").string();
  const testing::CliRun r = testing::RunCliApart("export-dxf " + plt + " -o " + out);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string text = testing::ReadText(out);
  EXPECT_NE(text.find("VERTEX\r\n  10\r\n10.025\r\n  20\r\n10.0\r\n"), std::string::npos) << text;
  // The export read back gives the same figures.
  EXPECT_EQ(testing::RunCliApart("figures " + plt).out.substr(1),
            testing::RunCliApart("figures " + out).out.substr(1));
  // An output path in a folder that does not exist ends with exit code 3.
  EXPECT_EQ(testing::RunCliApart("export-dxf " + plt + " -o " + (dir_ / "no" / "x.dxf").string()).exitCode,
            3);
}

// Converts a DadoRoz program to DXF, repeats an element over a grid, and leaves no file when the
// program has an error.
TEST_F(GcodeCommandsTest, ImportDadoRozWritesTheDxfOrReportsTheError) {
  const std::string out = (dir_ / "plate.dxf").string();
  const testing::CliRun r =
      testing::RunCliApart("import-dadoroz " + (data_ / "dadoroz" / "plate.nc").string() + " -o " + out);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string text = testing::ReadText(out);
  EXPECT_NE(text.find(" 10\r\n20\r\n 20\r\n0\r\n 30\r\n0\r\n 81\r\n0\r\n 82\r\n3500\r\n 83\r\n400\r\n"),
            std::string::npos);
  // 2.9 rows are 2 rows.
  const std::string parts = (dir_ / "parts.dxf").string();
  EXPECT_EQ(testing::RunCliApart("import-dadoroz --columns 1 --rows 2.9 " +
                                 (data_ / "dadoroz" / "element.nc").string() + " -o " + parts)
                .exitCode,
            0);
  EXPECT_NE(testing::ReadText(parts).find(" 10\r\n5\r\n 20\r\n25\r\n"), std::string::npos);

  const testing::CliRun bad = testing::RunCliApart(
      "import-dadoroz " + (data_ / "dadoroz" / "bad_arc.nc").string() + " -o " + (dir_ / "bad.dxf").string());
  // The bad arc is reported as error 42 with exit code 1, and bad.dxf is never created.
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("error 42"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "bad.dxf"));
}

}  // namespace
}  // namespace tresmont
