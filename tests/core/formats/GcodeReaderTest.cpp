/*
 * Checks the G-code reader through the shared ReadAll helper by passing text in and comparing the
 * figures and error that come back. Millimetres come out at 40 plotter units each, so 10 mm is 400
 * and 1 inch is 1016. A new figure starts wherever motion switches between rapid and cutting, and
 * arcs are flattened into chords. A ReaderMemory passed from one read to the next carries the unit
 * across files.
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

ReadResult ReadGcode(const std::string& text, ReaderMemory* memory = nullptr, bool absoluteArcs = false) {
  ReaderSettings s;
  s.AbsoluteArcCentres = absoluteArcs;
  return ReadAll(text, kFileGcode, s, memory);
}

TEST(GcodeReader, SplitsFiguresBetweenRapidAndCuttingMotion) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<Points> figures;
  };
  // Figures are listed in file order. A rapid move forms its own figure, starting at the end of
  // the cut before it. In "rapid, cut, rapid" that gives {0,0}, then the cut to 400,400, then
  // 400,400 to 800,800. In the repeats case 1.0004 mm is 40.016 units and 1.0009 mm is 40.036,
  // both round to 40, so they collapse into one point.
  const Case cases[] = {
      {"rapid, cut, rapid",
       "G21\nG90\nG0 X0 Y0\nG1 X10 Y0\nX10 Y10\nG0 X20 Y20\nM30\n",
       {{{0, 0}}, {{0, 0}, {400, 0}, {400, 400}}, {{400, 400}, {800, 800}}}},
      {"a last line that switches motion is lost", "G0 X0 Y0\nG1 X10 Y0\n", {{{0, 0}}}},
      {"lower-case words are not words", "G1 X0 Y0\nG1 x10\n", {{{0, 0}}}},
      {"a comment ends the line", "G1 X0 Y0\nG1 X10 (cut) Y20\n", {{{0, 0}, {400, 0}}}},
      {"semicolon comments too", "; made by G-Code tool\nG1 X0 Y0\nG1 X5 ; Y5\n", {{{0, 0}, {200, 0}}}},
      {"other G words select no motion but move the position",
       "G1 X0 Y0\nG1 G90 X5\nG1 Y5\n",
       {{{0, 0}, {200, 200}}}},
      {"the last G word of a line wins", "G0 G1 X0 Y0\nG1 X1 Y0\n", {{{0, 0}, {40, 0}}}},
      {"repeats within 0.001 mm are one point", "G1 X1 Y1\nG1 X1.0004 Y1\nG1 X1 Y1.0009\n", {{{40, 40}}}},
      {"words glued together, numbers and spindle words",
       "N10G01X1.5Y-2F100S1000M3\nN20G1X+2Y-2.\n",
       {{{60, -80}, {80, -80}}}},
      {"cut, rapid, cut",
       "G1 X0 Y0\nG1 X1 Y0\nG0 X5 Y5\nG1 X6 Y5\nM2\n",
       {{{0, 0}, {40, 0}}, {{40, 0}, {200, 200}}, {{200, 200}, {240, 200}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult r = ReadGcode(c.text);
    EXPECT_FALSE(r.error) << r.error.message;
    ASSERT_EQ(r.figures.size(), c.figures.size());
    // Whole point lists are compared, so an extra or missing point fails the case.
    for (size_t i = 0; i < c.figures.size(); ++i) EXPECT_EQ(r.figures[i].p, c.figures[i]) << "figure " << i;
  }
}

TEST(GcodeReader, FlattensArcs) {
  struct Case {
    const char* name;
    const char* text;
    size_t points;
    TPoint end;
    TPoint centre;  // plotter units
  };
  // At radius 10 mm a full turn is 180 segments. A quarter is therefore 45 segments and 46 points,
  // and the long way of 270 degrees is 135 and 136. Small radii drop to 31 per turn at 0.5 mm, and
  // to the floor of 12 per turn and 3 per arc at 0.1 mm.
  const Case cases[] = {
      {"G3 quarter: 45 of 180 segments", "G1 X0 Y0\nG3 X10 Y10 I0 J10\n", 46, {400, 400}, {0, 400}},
      {"G2 the long way: 135 segments", "G1 X0 Y0\nG2 X10 Y10 I0 J10\n", 136, {400, 400}, {0, 400}},
      {"G2 quarter", "G1 X0 Y0\nG2 X10 Y10 I10 J0\n", 46, {400, 400}, {400, 0}},
      {"radius 0.5: 31 segments a turn, 16 a half", "G1 X0 Y0\nG3 X1 Y0 I0.5 J0\n", 17, {40, 0}, {20, 0}},
      {"radius 0.1: at least 12 a turn and 3 an arc", "G1 X0 Y0\nG3 X0.1 Y0.1 I0 J0.1\n", 4, {4, 4}, {0, 4}},
      {"full circle when the end is the start", "G1 X0 Y0\nG3 I10 J0\n", 181, {0, 0}, {400, 0}},
      {"radius form, short way", "G1 X0 Y0\nG2 X10 Y0 R5\n", 91, {400, 0}, {200, 0}},
      {"radius form, negative: the long way", "G1 X0 Y0\nG2 X10 Y10 R-10\n", 136, {400, 400}, {0, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult r = ReadGcode(c.text);
    EXPECT_FALSE(r.error) << r.error.message;
    ASSERT_EQ(r.figures.size(), 1u);
    const Points& p = r.figures[0].p;
    EXPECT_EQ(p.size(), c.points);
    EXPECT_EQ(p.front(), (TPoint{0, 0}));
    EXPECT_EQ(p.back(), c.end);
    const double radius = std::hypot(double(c.centre.X), double(c.centre.Y));
    // Every flattened point must lie within one unit of the circle through the start (0,0), so the
    // radius is the centre's distance from the origin.
    for (const TPoint& q : p) EXPECT_NEAR(std::hypot(q.X - c.centre.X, q.Y - c.centre.Y), radius, 1.0);
  }
  // Clockwise from (0,0) to (10,0) around (5,0) goes over the top.
  const ReadResult cw = ReadGcode("G1 X0 Y0\nG2 X10 Y0 I5 J0\n");
  ASSERT_EQ(cw.figures.size(), 1u);
  // A box top of 200 (5 mm) and bottom of 0 show that the clockwise half passed above the chord.
  EXPECT_EQ(cw.figures[0].fig_pk.Y, 200);
  EXPECT_EQ(cw.figures[0].fig_pp.Y, 0);
}

TEST(GcodeReader, FullCircleAfterARapidMove) {
  // The closing rapid move is the last line and so is not read.
  const ReadResult r = ReadGcode("G0 X0 Y0\nG3 X0 Y0 I10 J0\nG0 X0 Y0\n");
  ASSERT_EQ(r.figures.size(), 2u);
  const Points& circle = r.figures[1].p;
  ASSERT_EQ(circle.size(), 181u);
  EXPECT_EQ(circle.front(), (TPoint{0, 0}));
  EXPECT_EQ(circle.back(), (TPoint{0, 0}));
  EXPECT_FALSE(r.figures[1].otwarta);
  // Counter-clockwise from the left of the centre: down first.
  EXPECT_LT(circle[1].Y, 0);
  // lenwork is the cut length in hundreds of millimetres: 2π·10 mm is about 62.83 mm, giving
  // 0.628.
  EXPECT_NEAR(r.figures[1].lenwork, 2 * M_PI * 10 / 100, 0.001);
}

TEST(GcodeReader, LinesWithoutPositionsDoNotRepeatAnArc) {
  // M5 and F200 carry no X or Y, so the modal G3 must not run again; a replayed arc would push the
  // count past 181.
  const ReadResult r = ReadGcode("G1 X0 Y0\nG3 X0 Y0 I10 J0\nM5\nF200\n");
  ASSERT_EQ(r.figures.size(), 1u);
  EXPECT_EQ(r.figures[0].p.size(), 181u);
}

TEST(GcodeReader, AbsoluteArcCentres) {
  // With absolute centres, I0 J0 is the origin, so the counter-clockwise half from (10,0) to
  // (-10,0) peaks at y 400 (10 mm).
  const ReadResult r = ReadGcode("G1 X10 Y0\nG3 X-10 Y0 I0 J0\n", nullptr, true);
  ASSERT_EQ(r.figures.size(), 1u);
  EXPECT_EQ(r.figures[0].fig_pk.Y, 400);
  EXPECT_EQ(r.figures[0].p.back(), (TPoint{-400, 0}));
}

TEST(GcodeReader, InchesCarryOverToTheNextFile) {
  ReaderMemory memory;
  // G20 switches to inches, so 1 inch becomes 1016 units. The next read has no G20 but shares the
  // memory, so it still reads inches until G21 switches back.
  const ReadResult inch = ReadGcode("G20\nG1 X1 Y1\n", &memory);
  ASSERT_EQ(inch.figures.size(), 1u);
  EXPECT_EQ(inch.figures[0].p, (Points{{1016, 1016}}));
  const ReadResult next = ReadGcode("G1 X1 Y1\n", &memory);
  ASSERT_EQ(next.figures.size(), 1u);
  EXPECT_EQ(next.figures[0].p, (Points{{1016, 1016}}));
  const ReadResult back = ReadGcode("G21\nG1 X1 Y1\n", &memory);
  EXPECT_EQ(back.figures[0].p, (Points{{40, 40}}));
  // Arc centres are in the same unit.
  ReaderMemory fresh;
  const ReadResult arc = ReadGcode("G20\nG1 X0 Y0\nG3 X1 Y1 I0 J1\n", &fresh);
  EXPECT_EQ(arc.figures[0].p.back(), (TPoint{1016, 1016}));
}

TEST(GcodeReader, LengthOfTheCut) {
  // The two cuts are 50 mm and 40 mm, 90 mm in all, held as 0.9; lenPrzes stays 0 here.
  const ReadResult r = ReadGcode("G1 X0 Y0\nG1 X30 Y40\nG1 X30 Y0\n");
  ASSERT_EQ(r.figures.size(), 1u);
  EXPECT_DOUBLE_EQ(r.figures[0].lenwork, 0.9);
  EXPECT_DOUBLE_EQ(r.figures[0].lenPrzes, 0.0);
}

TEST(GcodeReader, FileWithoutMotionGivesNoFigure) {
  // Only setup, spindle and tool words appear, so nothing moves: no figure and no error, and the
  // same holds for empty text.
  const ReadResult r = ReadGcode("%\nG90 G17\nM3 S1000\nT1 M6\n");
  EXPECT_TRUE(r.figures.empty());
  EXPECT_FALSE(r.error);
  EXPECT_TRUE(ReadGcode("").figures.empty());
}

TEST(GcodeReader, ReportsMalformedNumbers) {
  const std::pair<const char*, const char*> cases[] = {
      {"G1 X1-2\n", "X1-2"}, {"G1 X- Y1\n", "X-"}, {"G1 X1 Y1.2.3\n", "Y1.2.3"}, {"G-\n", "G-"}};
  // Each bad word must appear verbatim in the message, and nothing read before it comes back as a
  // figure.
  for (const auto& [text, named] : cases) {
    const ReadResult r = ReadGcode(text);
    EXPECT_EQ(r.error.kind, ReadErrorKind::MalformedNumber) << text;
    EXPECT_NE(r.error.message.find(named), std::string::npos) << r.error.message;
    EXPECT_TRUE(r.figures.empty());
  }
  // Out of the machine's reach.
  EXPECT_EQ(ReadGcode("G1 X1" + std::string(30, '0') + "\n").error.kind, ReadErrorKind::OutOfRange);
  // A 1 followed by 30 zeros is 1e30 mm and X99999999999 is about 1e11 mm. Both parse but lie out
  // of reach, as does an arc offset of 1e7 mm.
  EXPECT_EQ(ReadGcode("G1 X99999999999\n").error.kind, ReadErrorKind::OutOfRange);
  EXPECT_EQ(ReadGcode("G1 X0 Y0\nG2 X0 Y0 I10000000 J0\n").error.kind, ReadErrorKind::OutOfRange);
  // Beyond what a number can hold.
  EXPECT_EQ(ReadGcode("G1 X1" + std::string(400, '0') + "\n").error.kind, ReadErrorKind::MalformedNumber);
}

// #1003 is 25.4 mm (1016 units) and #1004 is half of it, 12.7 mm (508 units). The G0 forms figure
// 0 and the cuts form figure 1. Its G2 spans 25.4 mm with R 12.7, a half circle ending at 3 × 1016
// = 3048.
TEST(GcodeReader, ParametersAndExpressionsOfPlottingConverters) {
  // Inches as a parameter, every coordinate an expression of it.
  const ReadResult r = ReadGcode(
      "#1003 = 25.4\n#1004=[#1003/2]\nG0 X0 Y0\nG1 X[#1003*1] Y#1004\nG1 X[#1003 * 2] Y-#1004\n"
      "G2 X[#1003*3] Y-#1004 R[#1003/2]\n");
  EXPECT_FALSE(r.error) << r.error.message;
  ASSERT_EQ(r.figures.size(), 2u);
  const Points& p = r.figures[1].p;
  ASSERT_GE(p.size(), 4u);
  EXPECT_EQ(p[1], (TPoint{1016, 508}));
  EXPECT_EQ(p[2], (TPoint{2032, -508}));
  EXPECT_EQ(p.back(), (TPoint{3048, -508}));

  // Dividing by #1 = 0 inside a bracketed expression is reported as a malformed number. The
  // message carries the evaluator's code, its column and the file line.
  const ReadResult bad = ReadGcode("G1 X0 Y0\n#1=0\nG1 X[10/#1] Y1\n");
  EXPECT_EQ(bad.error.kind, ReadErrorKind::MalformedNumber);
  EXPECT_NE(bad.error.message.find("error 51 GCE_DIVISION_BY_ZERO at column 7"), std::string::npos)
      << bad.error.message;
  EXPECT_NE(bad.error.message.find("line 3"), std::string::npos) << bad.error.message;
}

}  // namespace
}  // namespace tresmont
