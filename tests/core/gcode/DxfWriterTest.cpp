// The tool path written as DXF, and read back by the DXF reader in its
// per-point mode.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>

#include "formats/HPGL.h"
#include "gcode/nc_writer.h"

namespace tresmont {
namespace {

// 0.1 + 0.2, not exactly 0.3 as a double, is still written as 0.3, and negative zero loses its
// sign.
TEST(GcodeDxfWriter, NumbersInTheShortestForm) {
  EXPECT_EQ(ShortestNumber(0), "0");
  EXPECT_EQ(ShortestNumber(-0.0), "0");
  EXPECT_EQ(ShortestNumber(12.5), "12.5");
  EXPECT_EQ(ShortestNumber(-3), "-3");
  EXPECT_EQ(ShortestNumber(0.1 + 0.2), "0.3");
  EXPECT_EQ(ShortestNumber(123456789.125), "123456789.125");
}

TEST(GcodeDxfWriter, OneVertexPerMoveWithItsValues) {
  TGCTooPath path(4);
  // path[0]'s 3000 appears under group 82 of the first vertex, and path[1]'s 450 under group 83 of
  // the second.
  path[0] = {0, 0, 0, 0, 0, 3000, -1, true};
  path[1] = {10, 0, 0, 0, 450, 0, -1, true};
  path[2] = {10, 0, 0, 2, 0, 0, -1, false};  // values of a line without a move are not written
  path[3] = {10, 5, 0, 0, 0, 0, -1, true};
  TDXFWriter w(path);
  w.FWritePPS = true;
  // Four path entries give three VERTEX entries because path[2] has no move, and every vertex
  // repeats the same handle.
  const std::string expected =
      "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
      "  0\r\nPOLYLINE\r\n  5\r\n3C\r\n  8\r\nWARSTWA_01\r\n 66\r\n     1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n "
      "30\r\n0.0\r\n"
      "  0\r\nVERTEX\r\n  5\r\n3D\r\n  8\r\nWARSTWA_01\r\n 10\r\n0\r\n 20\r\n0\r\n 30\r\n0\r\n"
      " 81\r\n0\r\n 82\r\n3000\r\n 83\r\n0\r\n 84\r\n0\r\n"
      "  0\r\nVERTEX\r\n  5\r\n3D\r\n  8\r\nWARSTWA_01\r\n 10\r\n10\r\n 20\r\n0\r\n 30\r\n0\r\n"
      " 81\r\n0\r\n 82\r\n0\r\n 83\r\n450\r\n 84\r\n0\r\n"
      "  0\r\nVERTEX\r\n  5\r\n3D\r\n  8\r\nWARSTWA_01\r\n 10\r\n10\r\n 20\r\n5\r\n 30\r\n0\r\n"
      " 81\r\n0\r\n 82\r\n0\r\n 83\r\n0\r\n 84\r\n0\r\n"
      "  0\r\nSEQEND\r\n  5\r\n4B\r\n  8\r\nWARSTWA_01\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  EXPECT_EQ(w.Text(), expected);
  w.FWritePPS = false;
  // With FWritePPS off, the 81 group is absent from the text.
  EXPECT_EQ(w.Text().find(" 81"), std::string::npos);
}

TEST(GcodeDxfWriter, ReadsBackInMillimetresWithItsValues) {
  // A comma locale changes nothing in the file.
  const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  // The second constructor value becomes the first entry's power, 3200.
  TGCInterpreter in(900, 3200);
  // Moves add up: X10.025, then Y-0.05, then X-10.025 back, giving (10.025, 0), (10.025, -0.05)
  // and (0, -0.05), which at 40 units per mm become the 401 and -2 checked below.
  in.LoadText("G1 X10.025 F450\nG4 H2 Y-0.05 S3600\nX-10.025\n");
  in.RunPrg();
  ASSERT_EQ(in.InterpretError(), GCE_NO_ERROR);
  TDXFWriter w(in.ToolPath());
  w.FWritePPS = true;
  const auto file = std::filesystem::temp_directory_path() / "tresmont-toolpath-test.dxf";
  ASSERT_FALSE(w.Write(file));
  // setlocale returned non-null only if the comma locale was taken, and only then is the numeric
  // locale set to C again.
  if (old) std::setlocale(LC_NUMERIC, "C");

  for (int unit : {0, 1}) {
    ReaderSettings settings;
    settings.DisplayUnit = unit;  // an inch display reads the import's millimetres all the same
    Thpgl reader(settings);
    reader.DadoRozDxfFormat = true;
    ASSERT_EQ(reader.open(file, kFileDxf), 0);
    tfigura f;
    reader.get_figura(f);
    ASSERT_FALSE(reader.error()) << reader.error().message;
    ASSERT_EQ(f.p.size(), 4u);
    EXPECT_EQ(f.p[1], (TPoint{401, 0}));
    EXPECT_EQ(f.p[2], (TPoint{401, -2}));
    EXPECT_EQ(f.p[3], (TPoint{0, -2}));
    ASSERT_EQ(f.ListaPPS.size(), 4u);
    EXPECT_EQ(f.ListaPPS[0].Power, 3200);
    EXPECT_EQ(f.ListaPPS[1].Speed, 450);
    // H2 on the G4 line comes back as a pause of 2000 on that point.
    EXPECT_EQ(f.ListaPPS[2].Pause, 2000);
    EXPECT_EQ(f.ListaPPS[2].Power, 3600);
    EXPECT_EQ(f.ListaPPS[3].Pause, 0);
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace tresmont
