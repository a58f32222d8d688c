/*
 * Checks how the DXF reader places INSERT references to BLOCKS definitions and how it treats
 * entities whose extrusion direction points down. Each test reads a generated drawing and compares
 * every figure's bounding box, and sometimes its first and last points, with expected values.
 * Drawings are assembled from Ent, Block and Dxf strings; ReadAll collects the figures and the
 * reader error. Expected boxes are written in millimetres through Mm. Faulty references must be
 * skipped with a note while the rest of the drawing reads without error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "ReaderTestSupport.h"
#include "formats/HPGL.h"

namespace tresmont {
namespace {

using testing::Block;
using testing::Dxf;
using testing::ClosedSquare10;
using testing::Ent;
using testing::ReadAll;
using testing::ReadResult;
using Points = std::vector<TPoint>;

// A figure's lower and upper corners; the defaulted equality lets EXPECT_EQ compare them directly.
struct Box {
  TPoint lo, hi;
  friend bool operator==(const Box&, const Box&) = default;
};

// Lets googletest print a failing Box as two coordinate pairs.
void PrintTo(const Box& b, std::ostream* os) {
  *os << "(" << b.lo.X << "," << b.lo.Y << ")-(" << b.hi.X << "," << b.hi.Y << ")";
}

// fig_pp and fig_pk serve as the figure's lowest and highest corner.
Box BoxOf(const tfigura& f) {
  return {f.fig_pp, f.fig_pk};
}

// Millimetres to plotter units.
Box Mm(int x0, int y0, int x1, int y1) {
  // 40 plotter units per millimetre: Mm(0, 0, 10, 10) spans 0..400 on both axes.
  return {{x0 * 40, y0 * 40}, {x1 * 40, y1 * 40}};
}

// A closed 10 mm square with its corner at the block's origin.
const std::string kSquare = ClosedSquare10();

TEST(DxfBlocks, InsertPutsTheBlockInPlace) {
  struct Case {
    const char* name;
    std::string blocks;
    std::string entities;
    std::vector<Box> figures;
  };
  const std::string sq = Block("SQ", kSquare);
  // A base point of (5, 5) moves the square to 95..105 by 45..55. A 90° turn maps x 0..10 to
  // -10..0 before the shift to 100, giving 90..100. Arrays list row by row, with columns 20 mm and
  // rows 15 mm apart. In the nested case, OUTER's copy at x 20 is doubled to 40 and shifted to
  // 140, and its 5 mm line becomes 10 mm long at x 100.
  const Case cases[] = {
      {"at the insertion point",
       sq,
       Ent("INSERT", {{2, "SQ"}, {10, "100"}, {20, "50"}}),
       {Mm(100, 50, 110, 60)}},
      {"the base point goes to the insertion point",
       Block("SQ", kSquare, "5", "5"),
       Ent("INSERT", {{2, "SQ"}, {10, "100"}, {20, "50"}}),
       {Mm(95, 45, 105, 55)}},
      {"scaled in x and y",
       sq,
       Ent("INSERT", {{2, "SQ"}, {10, "100"}, {20, "50"}, {41, "2"}, {42, "0.5"}}),
       {Mm(100, 50, 120, 55)}},
      {"mirrored by a negative scale",
       sq,
       Ent("INSERT", {{2, "SQ"}, {10, "100"}, {20, "0"}, {41, "-1"}}),
       {Mm(90, 0, 100, 10)}},
      {"rotated counter-clockwise",
       sq,
       Ent("INSERT", {{2, "SQ"}, {10, "100"}, {20, "50"}, {50, "90"}}),
       {Mm(90, 50, 100, 60)}},
      {"an array of columns and rows",
       sq,
       Ent("INSERT", {{2, "SQ"}, {10, "0"}, {20, "0"}, {70, "3"}, {71, "2"}, {44, "20"}, {45, "15"}}),
       {Mm(0, 0, 10, 10), Mm(20, 0, 30, 10), Mm(40, 0, 50, 10), Mm(0, 15, 10, 25), Mm(20, 15, 30, 25),
        Mm(40, 15, 50, 25)}},
      {"an array turns with its reference",
       sq,
       Ent("INSERT", {{2, "SQ"}, {10, "0"}, {20, "0"}, {50, "90"}, {70, "2"}, {44, "20"}}),
       {Mm(-10, 0, 0, 10), Mm(-10, 20, 0, 30)}},
      {"nested blocks compose their placements",
       sq + Block("OUTER", Ent("INSERT", {{2, "SQ"}, {10, "20"}, {20, "0"}}) +
                               Ent("LINE", {{10, "0"}, {20, "0"}, {11, "0"}, {21, "5"}})),
       Ent("INSERT", {{2, "OUTER"}, {10, "100"}, {20, "0"}, {41, "2"}, {42, "2"}}),
       {Mm(140, 0, 160, 20), Mm(100, 0, 100, 10)}},
      {"a reference whose extrusion points down is mirrored",
       sq,
       Ent("INSERT", {{2, "SQ"}, {10, "100"}, {20, "0"}, {210, "0"}, {220, "0"}, {230, "-1"}}),
       {Mm(-110, 0, -100, 10)}},
      {"entities before and after a reference keep their order",
       sq,
       Ent("LINE", {{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}}) +
           Ent("INSERT", {{2, "SQ"}, {10, "5"}, {20, "5"}}) +
           Ent("LINE", {{10, "0"}, {20, "0"}, {11, "0"}, {21, "1"}}),
       {Mm(0, 0, 1, 0), Mm(5, 5, 15, 15), Mm(0, 0, 0, 1)}},
      {"the drawing may end with a reference",
       sq,
       Ent("INSERT", {{2, "SQ"}, {10, "0"}, {20, "0"}, {70, "2"}, {44, "10"}}),
       {Mm(0, 0, 10, 10), Mm(10, 0, 20, 10)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult r = ReadAll(Dxf(c.entities, c.blocks), kFileDxf);
    EXPECT_FALSE(r.error) << r.error.message;
    // Figures must come out in entity order, and within an array row by row.
    ASSERT_EQ(r.figures.size(), c.figures.size());
    for (size_t i = 0; i < c.figures.size(); ++i)
      EXPECT_EQ(BoxOf(r.figures[i]), c.figures[i]) << "figure " << i;
  }
  // A file ending right after the reference, without ENDSEC or EOF.
  std::string cut = Dxf(Ent("INSERT", {{2, "SQ"}, {10, "0"}, {20, "0"}, {70, "2"}, {44, "10"}}), sq);
  // Cutting at the section end leaves the reference as the last thing in the data; both array
  // copies must still be produced.
  cut.resize(cut.find("  0\nENDSEC\n  0\nEOF"));
  EXPECT_EQ(ReadAll(cut, kFileDxf).figures.size(), 2u);
}

TEST(DxfBlocks, RotatedReferenceKeepsTheCorners) {
  const ReadResult r = ReadAll(
      Dxf(Ent("INSERT", {{2, "SQ"}, {10, "100"}, {20, "50"}, {50, "90"}}), Block("SQ", kSquare)), kFileDxf);
  ASSERT_EQ(r.figures.size(), 1u);
  // Rotation keeps the block's vertex order: the origin corner lands on the insertion point (100,
  // 50) mm = (4000, 2000), and the next corner lies 10 mm up rather than right.
  EXPECT_EQ(r.figures[0].p, (Points{{4000, 2000}, {4000, 2400}, {3600, 2400}, {3600, 2000}, {4000, 2000}}));
  EXPECT_FALSE(r.figures[0].otwarta);
}

TEST(DxfBlocks, ColourAndDensityFollowTheReference) {
  // An entity without a colour of its own takes the reference's; a circle of
  // 1 mm scaled ten times is flattened as the 10 mm circle it becomes.
  const std::string blocks = Block("C", Ent("CIRCLE", {{10, "0"}, {20, "0"}, {40, "1"}}));
  const ReadResult r =
      ReadAll(Dxf(Ent("INSERT", {{62, "3"}, {2, "C"}, {10, "0"}, {20, "0"}, {41, "10"}, {42, "10"}}), blocks),
              kFileDxf);
  ASSERT_EQ(r.figures.size(), 1u);
  // The reference's colour 3 is expected as org_color 4.
  EXPECT_EQ(r.figures[0].org_color, 4);
  // 33 points for the circle flattened at its scaled radius of 10 mm, with a box of -10..10 mm.
  EXPECT_EQ(r.figures[0].p.size(), 33u);
  EXPECT_EQ(BoxOf(r.figures[0]), Mm(-10, -10, 10, 10));
}

TEST(DxfBlocks, BadReferencesAreLeftOutWithANote) {
  const std::string line = Ent("LINE", {{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}});
  struct Case {
    const char* name;
    std::string blocks;
    std::string entities;
    size_t figures;
    const char* note;
  };
  std::string deep;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "B" + std::to_string(i), next = "B" + std::to_string(i + 1);
    // Each block draws a line and inserts the next one 1 mm higher, a chain 20 levels deep whose
    // last block references the undefined B20.
    deep += Block(name.c_str(), line + Ent("INSERT", {{2, next.c_str()}, {10, "0"}, {20, "1"}}));
  }
  // The self-inserting block draws its line once. The mutual pair draws A's and B's lines before A
  // recurs. The deep chain stops after 16 lines. The undefined reference drops out between its two
  // lines.
  const Case cases[] = {
      {"a block that inserts itself", Block("A", line + Ent("INSERT", {{2, "A"}, {10, "5"}, {20, "0"}})),
       Ent("INSERT", {{2, "A"}, {10, "0"}, {20, "0"}}), 1, "\"A\" inserts itself"},
      {"blocks that insert each other",
       Block("A", line + Ent("INSERT", {{2, "B"}})) + Block("B", line + Ent("INSERT", {{2, "A"}})),
       Ent("INSERT", {{2, "A"}, {10, "0"}, {20, "0"}}), 2, "\"A\" inserts itself"},
      {"nesting deeper than the limit", deep, Ent("INSERT", {{2, "B0"}}), 16, "deeper than 16 levels"},
      {"a block the drawing does not define", "", line + Ent("INSERT", {{2, "NONE"}}) + line, 2,
       "\"NONE\" is not defined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderMemory memory;
    Thpgl reader(ReaderSettings{}, memory);
    ASSERT_EQ(reader.openBytes(Dxf(c.entities, c.blocks), kFileDxf), 0);
    size_t figures = 0;
    while (!reader.EndOfFile()) {
      tfigura f;
      reader.get_figura(f);
      // Only figures marked valid count; get_figura's return value is not checked here.
      figures += f.valid;
    }
    EXPECT_FALSE(reader.error()) << reader.error().message;
    EXPECT_EQ(figures, c.figures);
    // Each case must leave a note, and the first one carries the expected text.
    ASSERT_FALSE(reader.notes().empty());
    EXPECT_NE(reader.notes().front().find(c.note), std::string::npos) << reader.notes().front();
  }
}

// Entities whose extrusion direction points down are drawn in a mirrored
// coordinate system: CAD programs show them mirrored in x.
TEST(DxfBlocks, EntitiesExtrudedDownwardsAreMirrored) {
  const char* z = "-1";
  struct Case {
    const char* name;
    std::string entities;
    TPoint first, last;
    Box box;
  };
  // The circle at x 10 mm mirrors to a centre at -10, box -12..-8, starting at (-480, 200) = (-12,
  // 5) mm. The 0° to 90° arc about (10, 0) runs from (-15, 0) to (-10, 5) mm. LINE and the 3-D
  // POLYLINE (flag 8, vertex flag 32) stay at x 1..3.
  const Case cases[] = {
      {"CIRCLE, extrusion after the radius",
       Ent("CIRCLE", {{10, "10"}, {20, "5"}, {30, "0"}, {40, "2"}, {210, "0"}, {220, "0"}, {230, z}}),
       {-480, 200},
       {-480, 200},
       Mm(-12, 3, -8, 7)},
      {"ARC runs clockwise as seen from above",
       Ent("ARC",
           {{10, "10"}, {20, "0"}, {40, "5"}, {210, "0"}, {220, "0"}, {230, z}, {50, "0"}, {51, "90"}}),
       {-600, 0},
       {-400, 200},
       Mm(-15, 0, -10, 5)},
      {"LWPOLYLINE with a bulge, extrusion last",
       Ent("LWPOLYLINE", {{90, "2"},
                          {70, "0"},
                          {10, "0"},
                          {20, "0"},
                          {42, "1"},
                          {10, "10"},
                          {20, "0"},
                          {210, "0"},
                          {220, "0"},
                          {230, z}}),
       {0, 0},
       {-400, 0},
       Mm(-10, -5, 0, 0)},
      {"POLYLINE, extrusion in its header",
       Ent("POLYLINE", {{66, "1"}, {70, "0"}, {210, "0"}, {220, "0"}, {230, z}}) +
           Ent("VERTEX", {{10, "1"}, {20, "2"}}) + Ent("VERTEX", {{10, "3"}, {20, "4"}}) + Ent("SEQEND", {}),
       {-40, 80},
       {-120, 160},
       Mm(-3, 2, -1, 4)},
      {"a 3-D POLYLINE is in world coordinates",
       Ent("POLYLINE", {{66, "1"}, {70, "8"}, {210, "0"}, {220, "0"}, {230, z}}) +
           Ent("VERTEX", {{10, "1"}, {20, "2"}, {70, "32"}}) +
           Ent("VERTEX", {{10, "3"}, {20, "4"}, {70, "32"}}) + Ent("SEQEND", {}),
       {40, 80},
       {120, 160},
       Mm(1, 2, 3, 4)},
      {"ELLIPSE turns the other way round",
       Ent("ELLIPSE", {{10, "0"},
                       {20, "0"},
                       {11, "10"},
                       {21, "0"},
                       {210, "0"},
                       {220, "0"},
                       {230, z},
                       {40, "0.5"},
                       {41, "0"},
                       {42, "1.5707963267949"}}),
       {400, 0},
       {0, -200},
       Mm(0, -5, 10, 0)},
      {"LINE is in world coordinates",
       Ent("LINE", {{10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}, {210, "0"}, {220, "0"}, {230, z}}),
       {40, 80},
       {120, 160},
       Mm(1, 2, 3, 4)},
      {"an extrusion pointing up changes nothing",
       Ent("CIRCLE", {{10, "10"}, {20, "5"}, {40, "2"}, {210, "0"}, {220, "0"}, {230, "1"}}),
       {480, 200},
       {480, 200},
       Mm(8, 3, 12, 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult r = ReadAll(Dxf(c.entities), kFileDxf);
    EXPECT_FALSE(r.error) << r.error.message;
    ASSERT_EQ(r.figures.size(), 1u);
    const tfigura& f = r.figures[0];
    EXPECT_EQ(f.p.front(), c.first);
    EXPECT_EQ(f.p.back(), c.last);
    // In the LWPOLYLINE case the first vertex stays at 0, 0 while the second mirrors to -10 mm,
    // and the half circle of bulge 1 spans y -5..0.
    EXPECT_EQ(BoxOf(f), c.box);
  }
  // A block mirrored twice (its reference and its circle) is upright again.
  const ReadResult twice = ReadAll(
      Dxf(Ent("INSERT", {{2, "M"}, {10, "100"}, {20, "0"}, {210, "0"}, {220, "0"}, {230, z}}),
          Block("M", Ent("CIRCLE", {{10, "10"}, {20, "0"}, {40, "2"}, {210, "0"}, {220, "0"}, {230, z}}))),
      kFileDxf);
  ASSERT_EQ(twice.figures.size(), 1u);
  // The circle's own mirroring puts its centre at -10 mm inside the block. The mirrored reference
  // maps the insertion point 100 to -100 and the block's -10 back to +10. The centre ends at -90
  // mm, giving a box of -92..-88.
  EXPECT_EQ(BoxOf(twice.figures[0]), Mm(-92, -2, -88, 2));
}

}  // namespace
}  // namespace tresmont
