// A project saved as DXF and read back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ProjectFixture.h"
#include "project/okno_plt.h"

namespace tresmont::test {
namespace {

class ProjectDxfExportTest : public ProjectFixture {
 protected:
  // ZapiszDXF returns false on success, as the unwritable-file test shows by its true result; the
  // saved bytes are read back whole.
  std::string Saved(const TMDIChild& prj) {
    const auto out = dir_ / "saved.dxf";
    EXPECT_FALSE(prj.ZapiszDXF(out));
    std::ifstream in(out, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

TEST_F(ProjectDxfExportTest, ReadsBackAsTheSameFigures) {
  // Points off the 0.1 mm grid (a plotter unit is 0.025 mm) and negative ones.
  auto prj = LoadText(
      "SP1;PU0,0;PD4001,0,4001,2003,0,2003,0,0;PU;"
      "SP1;PU-101,-57;PD300,701,899,-21;PU;"
      "SP1;PU5000,5000;PD5000,5401;PU;");
  ASSERT_EQ(prj->FigCount(), 3);
  // An empty figure is appended, and the read-back comparison drops it again through pop_back.
  prj->AddFigure(tfigura{});  // a figure without points is not written
  const std::string text = Saved(*prj);
  // At 0.025 mm per unit, 4001 becomes 100.025 and -57 becomes -1.425; both must be written
  // without rounding to 0.1 mm.
  EXPECT_NE(text.find("  10\r\n100.025\r\n"), std::string::npos);
  EXPECT_NE(text.find("  20\r\n-1.425\r\n"), std::string::npos);
  // The file must end with exactly these 23 characters, CRLF line ends included.
  EXPECT_EQ(text.substr(text.size() - 23), "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");

  RecordedProjectHost host2;
  TMDIChild back(*konfig_, host2);
  back.ImportFileType = kFileDxf;
  ASSERT_EQ(back.Load(dir_ / "saved.dxf", 255, Unplanned()), LoadOutcome::Loaded);
  std::vector<Points> expected = PointLists(*prj);
  expected.pop_back();
  EXPECT_EQ(PointLists(back), expected);
}

TEST_F(ProjectDxfExportTest, DecimalsOfTheDisplayUnit) {
  struct Case {
    int unit;
    std::string vertex;  // of the point (400, 400)
  };
  // The point 400 is 10 mm. Display units 0, 1 and 2 write one, two and three decimals, the z
  // coordinate included.
  for (const Case& c : {Case{0, "  10\r\n10.0\r\n  20\r\n10.0\r\n  30\r\n0.0\r\n"},
                        Case{1, "  10\r\n10.00\r\n  20\r\n10.00\r\n  30\r\n0.00\r\n"},
                        Case{2, "  10\r\n10.000\r\n  20\r\n10.000\r\n  30\r\n0.000\r\n"}}) {
    ProjectSettings s;
    s.reader.DisplayUnit = c.unit;
    auto prj = LoadText("SP1;PU0,0;PD400,0,400,400;PU;", s);
    ASSERT_EQ(prj->FigCount(), 1);
    const std::string text = Saved(*prj);
    EXPECT_EQ(
        text.rfind("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOLYLINE\r\n  70\r\n8\r\n  0\r\nVERTEX\r\n",
                   0),
        0u);
    EXPECT_NE(text.find(c.vertex), std::string::npos) << c.unit << "\n" << text;
  }
}

TEST_F(ProjectDxfExportTest, UnwritableFileIsReportedAndLeavesNoFile) {
  auto prj = LoadText("SP1;PU0,0;PD400,0;PU;");
  EXPECT_TRUE(prj->ZapiszDXF(dir_ / "no_such_folder" / "out.dxf"));
  // The failed save must not leave a partial file behind.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "no_such_folder" / "out.dxf"));
}

}  // namespace
}  // namespace tresmont::test
