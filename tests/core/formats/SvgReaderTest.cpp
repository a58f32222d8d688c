/*
 * Tests the SVG reader by passing SVG text to ReadAll as kFileSvg and checking the figures, notes
 * and errors that come back. Shapes and path commands become figures, and curves are flattened at
 * the DXF curve density. Lengths and transforms come out in millimetres, and stroke colours become
 * colour codes. Text and images are skipped with notes, while bad, hostile or oversized input
 * fails with a message and no figures. SvgPage makes a 100 mm page where one user unit is one
 * millimetre. At and RadiusMm map between page millimetres and plotter units of 40 per mm, with y
 * turned up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "ReaderTestSupport.h"
#include "formats/HPGL.h"
#include "formats/SvgDocument.h"

namespace tresmont {
namespace {

using testing::ReadAll;
using testing::ReadResult;

// A 100 x 100 mm page whose user unit is the millimetre; y = 0 is its top.
std::string SvgPage(const std::string& body) {
  // A width of 100mm over a viewBox 100 wide makes one user unit one millimetre; the body starts
  // on the third line of the text, which the line-number test counts on.
  return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100mm\" "
         "height=\"100mm\" "
         "viewBox=\"0 0 100 100\">\n" +
         body + "\n</svg>\n";
}

ReadResult ReadSvg(const std::string& text, const ReaderSettings& settings = {}) {
  return ReadAll(text, kFileSvg, settings);
}

// Plotter units of a page position: x as it is, y turned to point up.
TPoint At(double xMm, double yMm) {
  // 40 units to the millimetre, and page y measured down from the top becomes distance up from the
  // bottom: At(10, 20) is (400, 3200).
  return {int32_t(std::lround(xMm * 40)), int32_t(std::lround((100 - yMm) * 40))};
}

double RadiusMm(const TPoint& p, double cxMm, double cyMm) {
  // Undoes At for a point and measures to a centre given in page millimetres: the point (3600,
  // 2000) is 40 mm from a centre at (50, 50).
  return std::hypot(p.X / 40.0 - cxMm, p.Y / 40.0 - (100 - cyMm));
}

TEST(SvgReader, ReadsEveryShapeKindAsFigures) {
  struct Case {
    const char* name;
    std::string body;
    size_t figures;
    TPoint low, high;  // box of the first figure
    bool closed;
  };
  // low and high are box corners after the y flip, so a shape's page top sets high.Y: the polyline
  // reaching page y 20 has its low corner at At(0, 20). Curve cases take their extremes from the
  // curve: the quadratic's top is at page y 25, that is 0.25·50 + 0.5·0 + 0.25·50; the smooth
  // cubic's second half reflects (50,0) about (50,50) to (50,100) and dips to page y 87.5.
  const Case cases[] = {
      {"line", R"(<line x1="10" y1="10" x2="30" y2="10"/>)", 1, At(10, 10), At(30, 10), false},
      {"polyline", R"(<polyline points="0,0 10,0 10,20"/>)", 1, At(0, 20), At(10, 0), false},
      {"polygon closes", R"(<polygon points="0,0 10,0 10,20"/>)", 1, At(0, 20), At(10, 0), true},
      {"rect", R"(<rect x="10" y="20" width="30" height="40"/>)", 1, At(10, 60), At(40, 20), true},
      {"rounded rect", R"(<rect x="10" y="20" width="30" height="40" rx="5"/>)", 1, At(10, 60), At(40, 20),
       true},
      {"circle", R"(<circle cx="50" cy="50" r="20"/>)", 1, At(30, 70), At(70, 30), true},
      {"ellipse", R"(<ellipse cx="50" cy="50" rx="30" ry="10"/>)", 1, At(20, 60), At(80, 40), true},
      {"path with relative moves and close", R"(<path d="m10 10 h20 v20 h-20 z"/>)", 1, At(10, 30),
       At(30, 10), true},
      {"compound path: every subpath a figure", R"(<path d="M0 0 H40 V40 H0 Z M10 10 H20 V20 H10 Z"/>)", 2,
       At(0, 40), At(40, 0), true},
      {"drawing on after a close starts at the subpath's start", R"(<path d="M0 0 H10 V10 Z L0 30"/>)", 2,
       At(0, 10), At(10, 0), true},
      {"quadratic curve", R"(<path d="M0 50 Q50 0 100 50"/>)", 1, At(0, 50), At(100, 25), false},
      {"smooth cubic", R"(<path d="M0 50 C0 0 50 0 50 50 S100 100 100 50"/>)", 1, At(0, 87.5), At(100, 12.5),
       false},
      {"arc", R"(<path d="M10 50 A40 40 0 0 1 90 50"/>)", 1, At(10, 50), At(90, 10), false},
      {"a single segment closed stays open", R"(<path d="M0 0 L10 0 Z"/>)", 1, At(0, 0), At(10, 0), false},
      {"a switch is drawn as a group",
       R"(<switch><foreignObject width="1" height="1"/><g><line x1="10" y1="10" x2="30" y2="10"/></g></switch>)",
       1, At(10, 10), At(30, 10), false},
      {"a subpath of one point is dropped", R"(<path d="M5 5 M0 0 L10 0"/>)", 1, At(0, 0), At(10, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult r = ReadSvg(SvgPage(c.body));
    ASSERT_FALSE(r.error) << r.error.message;
    // Only valid figures are counted: the compound path and the drawing after a close each give
    // two, and the one-point subpath gives none.
    ASSERT_EQ(r.figures.size(), c.figures);
    const tfigura& f = r.figures.front();
    // Within 0.1 mm: flattened curves need not pass through their extremes.
    EXPECT_NEAR(f.fig_pp.X, c.low.X, 4);
    EXPECT_NEAR(f.fig_pp.Y, c.low.Y, 4);
    EXPECT_NEAR(f.fig_pk.X, c.high.X, 4);
    EXPECT_NEAR(f.fig_pk.Y, c.high.Y, 4);
    // A set otwarta marks an open figure here; a close over a single segment still leaves it open.
    EXPECT_EQ(!f.otwarta, c.closed);
  }
}

TEST(SvgReader, CurvesLieOnTheirShapeAtTheDxfDensity) {
  // A full circle and a half-circle arc of the same 40 mm radius; the arc's 80 mm chord is its
  // diameter.
  const ReadResult r =
      ReadSvg(SvgPage(R"(<circle cx="50" cy="50" r="40"/><path d="M10 50 A40 40 0 0 0 90 50"/>)"));
  ASSERT_FALSE(r.error) << r.error.message;
  ASSERT_EQ(r.figures.size(), 2u);
  // Every flattened point, not only the ends, must lie within 0.03 mm of the true radius.
  for (const tfigura& f : r.figures)
    for (const TPoint& p : f.p) EXPECT_NEAR(RadiusMm(p, 50, 50), 40.0, 0.03);
  // 251 mm round at the 2 mm curve step: the DXF reader's 126 segments.
  EXPECT_NEAR(double(r.figures[0].p.size()), 127.0, 4.0);
  // Sweep 0 runs against the page's angles: through the lower half.
  EXPECT_LT(r.figures[1].fig_pp.Y, At(0, 50).Y - 1000);
}

TEST(SvgReader, UnitsViewBoxAndTransformsGiveMillimetres) {
  struct Case {
    const char* name;
    std::string svg;
    double lengthMm;  // length of the one line drawn, along x
  };
  const std::string ns = R"(xmlns="http://www.w3.org/2000/svg")";
  // Each case draws one line along x from 0, and its expected length checks the unit. 96 px, 72
  // pt, 1 in and 2.54 cm are each 25.4 mm. A 200 mm width over a 100-unit viewBox doubles user
  // units, so 10 becomes 20 mm. In the nested groups the line at 0..10 is moved to 5..15, then
  // doubled to 10..30.
  const Case cases[] = {
      {"px at 96 per inch",
       "<svg " + ns + R"( width="96" height="96"><line x1="0" y1="0" x2="96" y2="0"/></svg>)", 25.4},
      {"pt", "<svg " + ns + R"( width="200" height="200"><line x1="0" y1="0" x2="72pt" y2="0"/></svg>)",
       25.4},
      {"in", "<svg " + ns + R"( width="200" height="200"><line x1="0" y1="0" x2="1in" y2="0"/></svg>)", 25.4},
      {"cm", "<svg " + ns + R"( width="200" height="200"><line x1="0" y1="0" x2="2.54cm" y2="0"/></svg>)",
       25.4},
      {"mm", "<svg " + ns + R"( width="200" height="200"><line x1="0" y1="0" x2="10mm" y2="0"/></svg>)", 10},
      {"viewBox scales user units",
       "<svg " + ns +
           R"( width="200mm" height="100mm" viewBox="0 0 100 50"><line x1="0" y1="0" x2="10" y2="0"/></svg>)",
       20},
      {"viewBox without a size keeps user units as px",
       "<svg " + ns + R"( viewBox="0 0 96 96"><line x1="0" y1="0" x2="96" y2="0"/></svg>)", 25.4},
      {"nested group transforms",
       "<svg " + ns +
           R"s( width="100mm" height="100mm" viewBox="0 0 100 100"><g transform="scale(2)"><g transform="translate(5 0)"><line x1="0" y1="0" x2="10" y2="0"/></g></g></svg>)s",
       20},
      {"rotation turns x into y",
       "<svg " + ns +
           R"s( width="100mm" height="100mm" viewBox="0 0 100 100"><line transform="rotate(90)" x1="0" y1="0" x2="10" y2="0"/></svg>)s",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult r = ReadSvg(c.svg);
    ASSERT_FALSE(r.error) << r.error.message;
    ASSERT_EQ(r.figures.size(), 1u);
    // The length is the x distance between the box corners, so the rotated line reads 0 here and
    // is checked by its y extent below.
    EXPECT_NEAR((r.figures[0].fig_pk.X - r.figures[0].fig_pp.X) / 40.0, c.lengthMm, 0.03);
  }
  // The translation is scaled by the group around it: the line starts at 10 mm.
  const ReadResult nested = ReadSvg(cases[7].svg);
  ASSERT_EQ(nested.figures.size(), 1u);
  EXPECT_NEAR(nested.figures[0].fig_pp.X, 400, 1);
  // Rotated by 90 degrees the line runs 10 mm down the page.
  const ReadResult turned = ReadSvg(cases[8].svg);
  ASSERT_EQ(turned.figures.size(), 1u);
  EXPECT_NEAR(turned.figures[0].fig_pk.Y - turned.figures[0].fig_pp.Y, 400, 1);
}

TEST(SvgReader, StrokeColoursBecomeColourCodes) {
  const ReadResult r = ReadSvg(SvgPage(R"(
    <line x1="0" y1="0" x2="1" y2="0" stroke="#ff0000"/>
    <line x1="0" y1="0" x2="2" y2="0" stroke="lime"/>
    <line x1="0" y1="0" x2="3" y2="0" stroke="green"/>
    <line x1="0" y1="0" x2="4" y2="0" stroke="yellow"/>
    <line x1="0" y1="0" x2="5" y2="0" stroke="blue"/>
    <g stroke="red"><line x1="0" y1="0" x2="6" y2="0"/></g>
    <line x1="0" y1="0" x2="7" y2="0" style="stroke:#0f0;fill:none"/>
    <line x1="0" y1="0" x2="8" y2="0"/>)"));
  ASSERT_FALSE(r.error) << r.error.message;
  std::vector<int> colours;
  for (const tfigura& f : r.figures) colours.push_back(f.org_color);
  // Figures keep file order, so each code belongs to the line in the same place. A hex red and a
  // red inherited from the g give the same code. #0f0 in a style gives the code of lime, and blue
  // and no stroke both give 0.
  EXPECT_EQ(colours, (std::vector<int>{3, 4, 4, 6, 0, 3, 4, 0}));
}

TEST(SvgReader, PartsWithoutOutlineAreSkippedAndCounted) {
  // Read by hand rather than through ReadAll because the skip notes live on the reader, which
  // ReadAll keeps local.
  ReaderMemory memory;
  Thpgl reader(ReaderSettings{}, memory);
  // Three text elements count: the tspan inside the first is not counted separately and the text
  // in defs not at all. The defs path and the display:none group draw nothing, leaving the last
  // path as the one figure.
  ASSERT_EQ(reader.openBytes(SvgPage(R"(
    <text x="0" y="10">A<tspan>B</tspan></text><text>C</text><g><text>D</text></g>
    <image href="photo.png" width="10" height="10"/>
    <defs><text>not drawn</text><path id="p" d="M0 0 L5 5"/></defs>
    <g style="display:none"><path d="M0 0 L50 50"/></g>
    <path d="M0 0 L10 0"/>)"),
                             kFileSvg),
            0);
  std::vector<tfigura> figures;
  while (!reader.EndOfFile()) {
    tfigura f;
    reader.get_figura(f);
    if (f.valid) figures.push_back(f);
  }
  ASSERT_FALSE(reader.error()) << reader.error().message;
  ASSERT_EQ(figures.size(), 1u);
  // 400 is the 10 mm end of that last path, so the hidden 50 mm line was not read.
  EXPECT_EQ(figures[0].fig_pk.X, 400);
  ASSERT_EQ(reader.notes().size(), 2u);
  EXPECT_EQ(reader.notes()[0], "3 text elements skipped: convert text to paths");
  EXPECT_EQ(reader.notes()[1], "1 image skipped: images have no outline");
}

TEST(SvgReader, BadInputFailsWithAMessageAndNoFigures) {
  // A cap of 1000 points against a path of 100001 points, so the point limit stops that case.
  ReaderSettings few;
  few.MaxPoints = 1000;
  std::string manyCommands = "M0 0";
  for (int i = 0; i < 100000; ++i)
    manyCommands += " L" + std::to_string(i % 90) + " " + std::to_string(i % 7);
  // 300 nested groups, more than the parser takes, so the case expects a malformed-SVG error.
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<g>";
  deep += R"(<path d="M0 0 L1 1"/>)";
  for (int i = 0; i < 300; ++i) deep += "</g>";
  struct Case {
    const char* name;
    std::string text;
    ReaderSettings settings;
    const char* message;
  };
  const Case cases[] = {
      {"malformed XML", SvgPage("<path d=\"M0 0 L1 1\">"), {}, "malformed SVG"},
      {"not an SVG drawing", "<html><body/></html>", {}, "not an SVG drawing"},
      {"malformed path data", SvgPage(R"(<path d="M0 0 L1 x"/>)"), {}, "malformed SVG"},
      {"negative radius", SvgPage(R"(<circle cx="0" cy="0" r="-5"/>)"), {}, "malformed SVG"},
      {"huge coordinate", SvgPage(R"(<path d="M0 0 L1e300 0"/>)"), {}, "out of range"},
      {"overflowing number", SvgPage(R"(<path d="M0 0 L1e999 0"/>)"), {}, ""},
      {"huge transform",
       SvgPage(R"s(<g transform="scale(1e200)"><path d="M0 0 L1 0"/></g>)s"),
       {},
       "out of range"},
      {"huge arc", SvgPage(R"(<path d="M0 0 A1e8 1e8 0 1 1 1 0"/>)"), {}, "arc too large"},
      {"a path with more points than allowed", SvgPage("<path d=\"" + manyCommands + "\"/>"), few, "points"},
      {"nesting deeper than the parser allows", SvgPage(deep), {}, "malformed SVG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult r = ReadSvg(c.text, c.settings);
    ASSERT_TRUE(r.error);
    // An empty expected message is found at position 0 of any text, so the overflowing-number case
    // checks only that reading fails.
    EXPECT_NE(r.error.message.find(c.message), std::string::npos) << r.error.message;
    EXPECT_TRUE(r.figures.empty());
  }
}

TEST(SvgReader, MessagesNameTheLineOfTheElement) {
  const ReadResult r =
      ReadSvg(SvgPage("<path d=\"M0 0 L1 1\"/>\n<path d=\"M0 0 L1 1\"/>\n<path d=\"M0 0 L1 q\"/>"));
  ASSERT_TRUE(r.error);
  EXPECT_NE(r.error.message.find("at line 5"), std::string::npos) << r.error.message;
}

TEST(SvgReader, NoEntityIsFetchedOrExpandedFromOutside) {
  // A file in the temp directory holds a 50 mm line that the external entity would pull into the
  // drawing.
  const auto dir = std::filesystem::temp_directory_path() / "tresmont_svg_entity_test";
  std::filesystem::create_directories(dir);
  const auto outside = dir / "outside.xml";
  std::ofstream(outside) << R"(<path d="M0 0 L50 0"/>)";
  const std::string withExternal =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY outside SYSTEM \"file://" + outside.string() +
      "\">]>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100mm\" "
      "height=\"100mm\" viewBox=\"0 0 100 100\">&outside;<path d=\"M0 0 L10 0\"/></svg>";
  // substr(22) drops SvgPage's 22-character XML declaration so the DOCTYPE can follow this text's
  // own declaration.
  const std::string withNetworkDtd =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
      "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n" +
      SvgPage(R"(<path d="M0 0 L10 0"/>)").substr(22);
  // For both texts the one figure must end at 400, the 10 mm path, and reading must not fail on
  // the entity or the DTD reference.
  for (const std::string& text : {withExternal, withNetworkDtd}) {
    const ReadResult r = ReadSvg(text);
    ASSERT_FALSE(r.error) << r.error.message;
    ASSERT_EQ(r.figures.size(), 1u);
    EXPECT_EQ(r.figures[0].fig_pk.X, 400);
  }
  std::filesystem::remove_all(dir);

  // Each entity repeats the one before ten times: 10^10 copies in the end.
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY a \"0 0 1 1 \">";
  for (char c = 'b'; c <= 'k'; ++c) {
    laughs += std::string("<!ENTITY ") + c + " \"";
    for (int i = 0; i < 10; ++i) laughs += std::string("&") + char(c - 1) + ";";
    laughs += "\">";
  }
  // Only &k; is used; reading must end in an error with no figures instead of producing the
  // expanded points.
  laughs += "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\"><polyline points=\"&k;\"/></svg>";
  const ReadResult bomb = ReadSvg(laughs);
  EXPECT_TRUE(bomb.error);
  EXPECT_TRUE(bomb.figures.empty());
}

TEST(SvgReader, AFileLargerThanTheCapIsRefusedUnparsed) {
  std::string text = SvgPage("<!--");
  // The opening comment is never closed, and spaces pad the text to one byte past kMaxSvgBytes.
  // The expected message is the size refusal rather than a parse error, so the size is checked
  // before parsing.
  text.resize(kMaxSvgBytes + 1, ' ');
  const ReadResult r = ReadSvg(text);
  ASSERT_TRUE(r.error);
  EXPECT_NE(r.error.message.find("larger than 64 MB"), std::string::npos) << r.error.message;
}

// Shortest distance from p to the polyline q, plotter units.
double DistanceToPolyline(const TPoint& p, const std::vector<TPoint>& q) {
  // 1e18 stands for no segment: an empty q returns it unchanged.
  double best = 1e18;
  for (size_t i = 0; i + 1 < q.size(); ++i) {
    const double ax = q[i].X, ay = q[i].Y, bx = q[i + 1].X - ax, by = q[i + 1].Y - ay;
    const double len = bx * bx + by * by;
    // t is p's projection onto segment a..b as a fraction of its length; a zero-length segment
    // takes t = 0, its start.
    double t = len > 0 ? ((p.X - ax) * bx + (p.Y - ay) * by) / len : 0;
    // Clamping keeps the nearest point on the segment itself: a p beyond b measures to b.
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(p.X - (ax + t * bx), p.Y - (ay + t * by)));
  }
  // A single point has no segment for the loop to check, so its distance is set here directly.
  if (q.size() == 1) best = std::hypot(p.X - q[0].X, p.Y - q[0].Y);
  return best;
}

TEST(SvgReader, AgreesWithTheDxfOfTheSameGeometry) {
  using testing::Dxf;
  using testing::Ent;
  // In drawing coordinates (y up, mm) on a 200 mm page: a square, a circle,
  // a quarter arc and a cubic; the SVG draws them with y turned down.
  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="200mm" height="200mm" viewBox="0 0 200 200">
    <polygon points="10,190 60,190 60,140 10,140"/>
    <circle cx="130" cy="60" r="45"/>
    <path d="M140 100 A40 40 0 0 0 100 60"/>
    <path d="M10 180 C30 100 60 190 90 120"/>
  </svg>)";
  // The DXF draws the same shapes y-up, each y being 200 minus the SVG's. The square's 190 becomes
  // 10, and the circle's centre y 60 becomes 140. The arc from (140,100) to (100,60) becomes the 0
  // to 90 degree arc about (100,100). The spline with knots 0,0,0,0,1,1,1,1 is the cubic with
  // control points (10,20), (30,100), (60,10) and (90,80).
  const std::string dxf =
      Dxf(Ent("LWPOLYLINE", {{90, "4"},
                             {70, "1"},
                             {10, "10"},
                             {20, "10"},
                             {10, "60"},
                             {20, "10"},
                             {10, "60"},
                             {20, "60"},
                             {10, "10"},
                             {20, "60"}}) +
          Ent("CIRCLE", {{10, "130"}, {20, "140"}, {40, "45"}}) +
          Ent("ARC", {{10, "100"}, {20, "100"}, {40, "40"}, {50, "0"}, {51, "90"}}) +
          Ent("SPLINE", {{70, "8"},  {71, "3"},   {72, "8"},  {73, "4"},  {40, "0"},  {40, "0"},  {40, "0"},
                         {40, "0"},  {40, "1"},   {40, "1"},  {40, "1"},  {40, "1"},  {10, "10"}, {20, "20"},
                         {10, "30"}, {20, "100"}, {10, "60"}, {20, "10"}, {10, "90"}, {20, "80"}}));
  const ReadResult fromSvg = ReadSvg(svg);
  const ReadResult fromDxf = ReadAll(dxf, kFileDxf);
  ASSERT_FALSE(fromSvg.error) << fromSvg.error.message;
  ASSERT_FALSE(fromDxf.error) << fromDxf.error.message;
  ASSERT_EQ(fromSvg.figures.size(), 4u);
  ASSERT_EQ(fromDxf.figures.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& a = fromSvg.figures[i].p;
    const auto& b = fromDxf.figures[i].p;
    double worst = 0;
    // The worst distance is taken both ways so that a stretch of one polyline missing from the
    // other is caught, which one direction alone could miss.
    for (const TPoint& p : a) worst = std::max(worst, DistanceToPolyline(p, b));
    for (const TPoint& p : b) worst = std::max(worst, DistanceToPolyline(p, a));
    // 0.05 mm is 2 plotter units.
    EXPECT_LE(worst / 40.0, 0.05);
    EXPECT_EQ(fromSvg.figures[i].otwarta, fromDxf.figures[i].otwarta);
  }
  // The circle is flattened as the DXF circle is, point for point.
  EXPECT_EQ(fromSvg.figures[1].p.size(), fromDxf.figures[1].p.size());
}

TEST(SvgReader, TheExtensionSelectsTheReader) {
  // The extension check ignores letter case.
  EXPECT_EQ(FileTypeFromExtension("drawing.svg"), kFileSvg);
  EXPECT_EQ(FileTypeFromExtension("DRAWING.SVG"), kFileSvg);
}

}  // namespace
}  // namespace tresmont
