/*
 * Feeds PostScript text through the EPS reader and checks the figures it returns. It checks their
 * points in plotter units, where 72 points are 1016 units, whether each is open, and the stroke
 * colour code. Eps wraps a drawing in the comment lines that mark the drawing part, with a path in
 * the prolog that must never show up in the results. Other tests pass bare text to ReadAll to
 * check where reading starts and stops, what openBytes refuses and which values are errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "formats/HPGL.h"

namespace tresmont {
namespace {

using testing::ReadAll;
using testing::ReadResult;
using Points = std::vector<TPoint>;

// The prolog path 0 0 to 9 9 would add a figure to every case if it were read.
std::string Eps(const std::string& drawing) {
  return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 200 200\n%%BeginProlog\n0 0 m\n9 9 L\nS\n%%EndProlog\n"
         "%%BeginSetup\n%%EndSetup\n" +
         drawing + "%%PageTrailer\n%%EOF\n";
}

// One expected figure: its points and its colour code.
struct Expected {
  Points points;
  int colour;
};

TEST(EpsReader, ReadsPathsOfTheDrawingPart) {
  struct Case {
    const char* name;
    std::string drawing;
    std::vector<Expected> figures;
  };
  // One point is 1016 / 72, about 14.11 units, rounded to the nearest: 10 gives 141, 50 gives 706,
  // 70 gives 988. With no K line the colour code is 1.
  const Case cases[] = {
      {"closed square of points",
       "0 0 m\n72 0 L\n72 72 L\n0 0 L\nS\n",
       {{{{0, 0}, {1016, 0}, {1016, 1016}, {0, 0}}, 1}}},
      {"lower-case lineto and every painting operator",
       "0 0 m\n10 0 l\nf\n0 0 m\n20 0 l\ns\n0 0 m\n30 0 l\nb\n0 0 m\n40 0 l\nn\n0 0 m\n50 0 l\nF\n0 0 m\n60 "
       "0 l\nB\n"
       "0 0 m\n70 0 l\nN\n",
       {{{{0, 0}, {141, 0}}, 1},
        {{{0, 0}, {282, 0}}, 1},
        {{{0, 0}, {423, 0}}, 1},
        {{{0, 0}, {564, 0}}, 1},
        {{{0, 0}, {706, 0}}, 1},
        {{{0, 0}, {847, 0}}, 1},
        {{{0, 0}, {988, 0}}, 1}}},
      {"a path of one point is dropped", "36 0 m\nS\n0 0 m\n0 10 L\nS\n", {{{{0, 0}, {0, 141}}, 1}}},
      {"repeated points are appended once", "0 0 m\n0 0 L\n5 5 L\n5 5 L\nS\n", {{{{0, 0}, {71, 71}}, 1}}},
      {"the four stroke colours",
       "0 1 1 0 K\n0 0 m\n1 0 L\nS\n0 0 1 0 K\n0 0 m\n2 0 L\nS\n1 0 1 0 K\n0 0 m\n3 0 L\nS\n0.5 0 0 0 K\n0 0 "
       "m\n4 0 "
       "L\nS\n",
       {{{{0, 0}, {14, 0}}, 3}, {{{0, 0}, {28, 0}}, 6}, {{{0, 0}, {42, 0}}, 4}, {{{0, 0}, {56, 0}}, 0}}},
      {"a fill colour (k) changes nothing", "0 1 1 0 k\n0 0 m\n1 0 L\nS\n", {{{{0, 0}, {14, 0}}, 1}}},
      {"the colour line may come inside the path", "0 0 m\n0 1 1 0 K\n1 0 L\nS\n", {{{{0, 0}, {14, 0}}, 3}}},
      {"surplus numbers are ignored",
       "0 0 m\n1 1 2 2 5 5 7 8 9 10 11 12 13 14 15 16 17 18 19 20 C\nS\n",
       {{{{0, 0}, {71, 71}}, 1}}},
      {"runs of blanks separate like one", "10  20 m\n 30   40 L \nS\n", {{{{141, 282}, {423, 564}}, 1}}},
      {"malformed numbers count as zero", "10 x m\n3.5.5 10 L\nS\n", {{{{141, 0}, {0, 141}}, 1}}},
      {"other operators and comments are passed over",
       "u\n%AI5_BeginLayer\n[] 0 d\n1.5 w\n0 0 m\n(text) Tx\n10 10 10 10 re\n10 0 L\n*U\nS\n",
       {{{{0, 0}, {141, 0}}, 1}}},
  };
  // Worked from the cases: K values 0 1 1 0, 0 0 1 0 and 1 0 1 0 give codes 3, 6 and 4, and 0.5 0
  // 0 0 gives 0. A C with twenty numbers uses its first six, ending at (5, 5), which is (71, 71);
  // its controls lie on the chord, so only the ends remain. In 10 x m the x reads as 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult r = ReadAll(Eps(c.drawing), kFileEps);
    EXPECT_FALSE(r.error) << r.error.message;
    ASSERT_EQ(r.figures.size(), c.figures.size());
    for (size_t i = 0; i < c.figures.size(); ++i) {
      EXPECT_EQ(r.figures[i].p, c.figures[i].points) << "figure " << i;
      EXPECT_EQ(r.figures[i].org_color, c.figures[i].colour) << "figure " << i;
    }
  }
}

// Distance of q from the nearest sample of the cubic, plotter units.
double FromCurve(const TPoint& q, const double (&P)[4][2]) {
  double best = 1e18;
  // 10001 evenly spaced t from 0 to 1; the smallest distance to any sample approximates the
  // distance to the curve.
  for (int i = 0; i <= 10000; ++i) {
    const double t = i / 10000.0, u = 1 - t;
    const double x =
        u * u * u * P[0][0] + 3 * t * u * u * P[1][0] + 3 * t * t * u * P[2][0] + t * t * t * P[3][0];
    const double y =
        u * u * u * P[0][1] + 3 * t * u * u * P[1][1] + 3 * t * t * u * P[2][1] + t * t * t * P[3][1];
    best = std::min(best, std::hypot(q.X - x, q.Y - y));
  }
  return best;
}

// Compound paths, closing operators and clipping paths, as drawing programs
// and converters write them.
TEST(EpsReader, SubpathsClosingAndClipping) {
  struct Case {
    const char* name;
    std::string drawing;
    std::vector<Points> figures;
  };
  // The 72 point square and the 20 to 50 point triangle in plotter units; the closed forms repeat
  // their first point.
  const Points square{{0, 0}, {1016, 0}, {1016, 1016}, {0, 1016}, {0, 0}};
  const Points hole{{282, 282}, {706, 282}, {706, 706}, {282, 282}};
  const std::string squarePath = "0 0 m\n72 0 L\n72 72 L\n0 72 L\n";
  const std::string holePath = "20 20 m\n50 20 L\n50 50 L\n";
  // Closing appends a subpath's start unless its last point already equals it, and a two point
  // subpath stays open. W then n consumes the path as a clip without making a figure.
  const Case cases[] = {
      {"m inside a path starts a new figure",
       "0 0 m\n10 0 L\n20 20 m\n30 20 L\nS\n",
       {{{0, 0}, {141, 0}}, {{282, 282}, {423, 282}}}},
      {"h closes the current subpath only",
       "0 0 m\n72 0 L\n72 72 L\nh\n20 20 m\n50 20 L\n50 50 L\nS\n",
       {{{0, 0}, {1016, 0}, {1016, 1016}, {0, 0}}, {{282, 282}, {706, 282}, {706, 706}}}},
      {"f closes every subpath: a plate with a hole", squarePath + holePath + "f\n", {square, hole}},
      {"b and the even-odd forms close too", squarePath + "b*\n" + holePath + "f*\n", {square, hole}},
      {"s closes the last subpath",
       holePath + squarePath + "s\n",
       {{{282, 282}, {706, 282}, {706, 706}}, square}},
      {"a path already back at its start gets no second end", squarePath + "0 0 L\nb\n", {square}},
      {"S, F, B and N leave the path open",
       holePath + "S\n" + holePath + "F\n" + holePath + "B\n" + holePath + "N\n",
       {{{282, 282}, {706, 282}, {706, 706}},
        {{282, 282}, {706, 282}, {706, 706}},
        {{282, 282}, {706, 282}, {706, 706}},
        {{282, 282}, {706, 282}, {706, 706}}}},
      {"a single segment has no inside to close", "0 0 m\n10 0 L\nf\n", {{{0, 0}, {141, 0}}}},
      {"a clipping path is no figure",
       "0 0 m\n200 0 L\n200 200 L\n0 200 L\nh\nW\nn\n" + squarePath + "f\n",
       {square}},
      {"nor is an even-odd clipping path with subpaths",
       squarePath + holePath + "W*\nn\n" + holePath + "s\n",
       {hole}},
      {"subpaths of one point are dropped", "5 5 m\n" + squarePath + "9 9 m\nf\n", {square}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult r = ReadAll(Eps(c.drawing), kFileEps);
    EXPECT_FALSE(r.error) << r.error.message;
    ASSERT_EQ(r.figures.size(), c.figures.size());
    for (size_t i = 0; i < c.figures.size(); ++i) {
      EXPECT_EQ(r.figures[i].p, c.figures[i]) << "figure " << i;
      EXPECT_EQ(r.figures[i].otwarta, c.figures[i].front() != c.figures[i].back()) << "figure " << i;
    }
  }
}

// The subpaths of the path the file ends with are all handed over, and each
// keeps the colour the path was painted with.
TEST(EpsReader, SubpathsAtTheEndOfTheFileAndTheirColour) {
  // The path ends with f, with no line end and no %%EOF. The K between its last point and f gives
  // both subpaths code 4.
  const std::string text =
      "%!PS\n%%EndSetup\n0 1 1 0 K\n0 0 m\n72 0 L\n72 72 L\n20 20 m\n50 20 L\n50 50 L\n1 0 1 0 K\nf";
  const ReadResult r = ReadAll(text, kFileEps);
  EXPECT_FALSE(r.error) << r.error.message;
  ASSERT_EQ(r.figures.size(), 2u);
  for (const tfigura& f : r.figures) {
    EXPECT_FALSE(f.otwarta);
    EXPECT_EQ(f.org_color, 4);
  }
  // A path never painted still yields both subpaths when the text ends.
  const ReadResult unpainted = ReadAll("%!PS\n%%EndSetup\n0 0 m\n72 0 L\n20 20 m\n50 20 L\n", kFileEps);
  EXPECT_EQ(unpainted.figures.size(), 2u);
}

// Illustrator writes every contour closed by its painting operator alone:
// many such contours are each read closed.
TEST(EpsReader, ContoursClosedByTheirPaintingOperator) {
  // Each contour is a square drawn with one line and one curve ending at (x, y + 5), with no h, so
  // only b or f can close it.
  std::string drawing;
  const int n = 1001;
  for (int i = 0; i < n; ++i) {
    const int x = i % 40 * 20, y = i / 40 * 20;
    auto at = [](int px, int py) { return std::to_string(px) + " " + std::to_string(py) + " "; };
    // 40 contours to a row on a 20 point grid; odd ones end with b, even ones with f.
    drawing += at(x, y) + "m\n" + at(x + 10, y) + "L\n" + at(x + 10, y + 10) + at(x, y + 10) + at(x, y + 5) +
               "c\n" + (i % 2 ? "b\n" : "f\n");
  }
  const ReadResult r = ReadAll(Eps(drawing), kFileEps);
  EXPECT_FALSE(r.error) << r.error.message;
  ASSERT_EQ(r.figures.size(), size_t(n));
  for (const tfigura& f : r.figures) EXPECT_FALSE(f.otwarta);
}

TEST(EpsReader, CurvesAreSampledAndReduced) {
  struct Case {
    const char* name;
    const char* line;
    double P[4][2];  // control points, plotter units
  };
  // 72 points are 1016 plotter units, so P is in the same units as the reader's output.
  const double a = 1016;  // 72 points
  const Case cases[] = {
      {"c", "0 72 72 72 72 0 c\n", {{0, 0}, {0, a}, {a, a}, {a, 0}}},
      {"C", "0 72 72 72 72 0 C\n", {{0, 0}, {0, a}, {a, a}, {a, 0}}},
      {"v: the first control point is the current point", "72 72 72 0 v\n", {{0, 0}, {0, 0}, {a, a}, {a, 0}}},
      {"y: the second control point is the end", "0 72 72 0 y\n", {{0, 0}, {0, a}, {a, 0}, {a, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // m sets the current point (0, 0), which v takes as its first control point.
    const ReadResult r = ReadAll(Eps(std::string("0 0 m\n") + c.line + "S\n"), kFileEps);
    ASSERT_EQ(r.figures.size(), 1u);
    const Points& p = r.figures[0].p;
    EXPECT_EQ(p.front(), (TPoint{0, 0}));
    EXPECT_EQ(p.back(), (TPoint{1016, 0}));
    // Of the 100 samples, those within 0.1 mm of a chord are dropped.
    EXPECT_GT(p.size(), 6u);
    EXPECT_LT(p.size(), 60u);
    // Each kept point lies within one unit of the true curve, and neighbours stay under 400 units
    // (10 mm) apart.
    for (const TPoint& q : p) EXPECT_LE(FromCurve(q, c.P), 1.0);
    for (size_t i = 1; i < p.size(); ++i)
      EXPECT_LT(std::hypot(p[i].X - p[i - 1].X, p[i].Y - p[i - 1].Y), 400);
  }
}

TEST(EpsReader, OnlyTheDrawingPartIsRead) {
  // Before "%%EndSetup" paths are prolog; after "%%EOF" nothing more is read.
  const ReadResult none = ReadAll("%!PS-Adobe-3.0\n0 0 m\n72 0 L\nS\n", kFileEps);
  EXPECT_TRUE(none.figures.empty());
  EXPECT_FALSE(none.error);
  const ReadResult cut =
      ReadAll("%!PS\r\n%%EndSetup\r\n0 0 m\r\n1 0 L\r\nS\r\n%%EOF\r\n0 0 m\r\n2 0 L\r\nS\r\n", kFileEps);
  ASSERT_EQ(cut.figures.size(), 1u);
  // The one figure is the line before %%EOF: 1 point gives 14 units; CR LF line ends are read too.
  EXPECT_EQ(cut.figures[0].p.back(), (TPoint{14, 0}));
}

TEST(EpsReader, OpenRefusesWhatIsNotPostScript) {
  // Empty text, a PostScript marker that is not at the start, a PDF header and a binary header are
  // each refused; a first line of %!PS-Adobe opens with 0.
  for (const char* text : {"", "0 0 m\n%!PS\n", "%PDF-1.4\n", "\xc5\xd0\xd3\xc6 binary"}) {
    Thpgl reader;
    EXPECT_EQ(reader.openBytes(text, kFileEps), kOpenNotPostScript) << text;
  }
  Thpgl reader;
  EXPECT_EQ(reader.openBytes("%!PS-Adobe-2.0\n", kFileEps), 0);
}

TEST(EpsReader, ReportsCoordinatesOutOfReach) {
  // A coordinate of 1e300 points, or a curve end of 1e12, gives an out-of-range error and no
  // figures.
  const std::string cases[] = {"1e300 0 m\nS\n", "0 0 m\n0 0 0 0 1e12 0 c\nS\n"};
  for (const std::string& drawing : cases) {
    const ReadResult r = ReadAll(Eps(drawing), kFileEps);
    EXPECT_EQ(r.error.kind, ReadErrorKind::OutOfRange) << drawing;
    EXPECT_TRUE(r.figures.empty());
  }
  // A curve must start somewhere.
  const ReadResult r = ReadAll(Eps("0 72 72 72 72 0 c\nS\n"), kFileEps);
  // Any error kind is accepted for a curve with no current point.
  EXPECT_TRUE(r.error);
}

}  // namespace
}  // namespace tresmont
