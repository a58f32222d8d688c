// A drawing of block references written by dxflib, as CAD programs built on
// it export them, read back: every array cell of the reference in place.
#include <gtest/gtest.h>

#include <dl_dxf.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <tuple>

#include "formats/HPGL.h"

namespace tresmont {
namespace {

TEST(DxflibPeer, BlockReferencesReadInPlace) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("tresmont_dxflib_insert_" + std::to_string(::getpid()) + ".dxf");
  {
    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> dw(dxf.out(path.string().c_str(), DL_Codes::AC1015));
    ASSERT_TRUE(dw);
    const DL_Attributes attributes("0", 256, -1, "BYLAYER", 1.0);
    dxf.writeHeader(*dw);
    dw->sectionEnd();
    dw->sectionBlocks();
    dxf.writeBlock(*dw, DL_BlockData("SQ", 0, 0.0, 0.0, 0.0));
    dxf.writePolyline(*dw, DL_PolylineData(4, 0, 0, 1), attributes);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
      dxf.writeVertex(*dw, DL_VertexData(x, y, 0.0, 0.0));
    dxf.writePolylineEnd(*dw);
    dxf.writeEndBlock(*dw, "SQ");
    dw->sectionEnd();
    dw->sectionEntities();
    // Twice the size, turned a quarter, 3 columns 30 apart and 2 rows 40 apart.
    dxf.writeInsert(*dw, DL_InsertData("SQ", 100, 50, 0, 2, 2, 1, 90, 3, 2, 30, 40), attributes);
    dxf.writeCircle(*dw, DL_CircleData(0, 0, 0, 5), attributes);
    dw->sectionEnd();
    dw->dxfEOF();
    dw->close();
  }
  Thpgl reader;
  ASSERT_EQ(reader.open(path, kFileDxf), 0);
  std::set<std::tuple<int, int, int, int>> boxes;  // mm
  size_t closed = 0;
  while (!reader.EndOfFile()) {
    tfigura f;
    reader.get_figura(f);
    if (!f.valid) continue;
    closed += !f.otwarta;
    boxes.insert({f.fig_pp.X / 40, f.fig_pp.Y / 40, f.fig_pk.X / 40, f.fig_pk.Y / 40});
  }
  EXPECT_FALSE(reader.error()) << reader.error().message;
  reader.close();
  std::filesystem::remove(path);
  // Cell (c, r): x from 80 - 40 r to 100 - 40 r, y from 50 + 30 c to 70 + 30 c.
  std::set<std::tuple<int, int, int, int>> expected{{-5, -5, 5, 5}};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) expected.insert({80 - 40 * r, 50 + 30 * c, 100 - 40 * r, 70 + 30 * c});
  EXPECT_EQ(boxes, expected);
  EXPECT_EQ(closed, 7u);
}

}  // namespace
}  // namespace tresmont
