/*
 * Drives the HP-GL reader, Thpgl, directly. Text is opened from bytes and get_figura is called
 * until EndOfFile; the valid figures' points, colour and open flag are then compared with
 * expectations. Coordinates stay in plotter units as written. Cases cover pen up and down,
 * absolute and relative moves, arcs and circles, HP-GL/2 encoded polylines, pen widths, errors,
 * and the open and file-type helpers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "formats/HPGL.h"
#include "geometry/Units.h"

namespace tresmont {
namespace {

struct HpglReadResult {
  std::vector<tfigura> figures;  // valid figures only, in file order
  ReadError error;
};

// Only valid figures are kept, since stretches that draw nothing come back as invalid ones. The
// call cap turns a reader that stops advancing into a failure instead of a hang. The error is
// taken before close.
HpglReadResult ReadAll(const std::string& text) {
  HpglReadResult r;
  Thpgl reader;
  EXPECT_EQ(reader.openBytes(text, kFileHpgl), 0);
  int calls = 0;
  while (!reader.EndOfFile()) {
    tfigura f;
    reader.get_figura(f);
    if (f.valid) r.figures.push_back(std::move(f));
    EXPECT_LT(++calls, 100000) << "reader does not advance";
    if (calls >= 100000) break;
  }
  r.error = reader.error();
  reader.close();
  return r;
}

using Points = std::vector<TPoint>;

struct HpglExpected {
  Points points;
  int colour;
  bool open;
};

struct FileCase {
  const char* name;
  std::string text;
  std::vector<HpglExpected> figures;
};

// Each file reads without error into exactly the figures expected.
template <size_t N>
void ExpectFigures(const FileCase (&cases)[N]) {
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HpglReadResult r = ReadAll(c.text);
    EXPECT_FALSE(r.error) << r.error.message;
    ASSERT_EQ(r.figures.size(), c.figures.size());
    for (size_t i = 0; i < c.figures.size(); ++i) {
      EXPECT_EQ(r.figures[i].p, c.figures[i].points) << "figure " << i;
      EXPECT_EQ(r.figures[i].org_color, c.figures[i].colour) << "figure " << i;
      EXPECT_EQ(r.figures[i].otwarta, c.figures[i].open) << "figure " << i;
    }
  }
}

TEST(HpglReader, ReadsDocumentedFigures) {
  // A figure is closed (open false) only when it ends at its first point, as the square does.
  // PA10.5 rounds to 10. C starts from the origin and appends even a repeated point, which PD
  // would drop. In LBPUMP the label text is scanned as commands, so its PU splits the line into
  // two figures.
  const FileCase cases[] = {
      {"closed square, final PU never interpreted",
       "IN;SP4;PA0,0;PD100,0,100,100,0,100,0,0;PU;",
       {{{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 4, false}}},
      {"without a final PU the last pair is still drawn",
       "IN;SP4;PA0,0;PD100,0,100,100,0,100,0,0;",
       {{{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 4, false}}},
      {"pen change while down ends the figure",
       "SP3;PA10,10;PD20,10;SP4;PD30,10;PU;SP0;",
       {{{{10, 10}, {20, 10}}, 3, true}, {{{20, 10}, {30, 10}}, 4, true}}},
      {"equal positions are not repeated",
       "PA10,10;PD10,10;PD10,10;PD20,20;PU;",
       {{{{10, 10}, {20, 20}}, 0, true}}},
      {"C appends even equal points", "C10,10;C10,10;PU;", {{{{0, 0}, {10, 10}, {10, 10}}, 0, true}}},
      {"lower-case commands", "sp2;pa5,5;pd10,5,10,10;pu;", {{{{5, 5}, {10, 5}, {10, 10}}, 2, true}}},
      {"real first coordinate is rounded half to even",
       "PA10.5,20;PD30,20;PU;",
       {{{{10, 20}, {30, 20}}, 0, true}}},
      {"a lone dot counts as zero", "PA.,.;PD10,.;PU;", {{{{0, 0}, {10, 0}}, 0, true}}},
      {"space separated pairs, PA after PD draws",
       "SP1;PU 0,0;PD;PA 100,0 100,50;PU;",
       {{{{0, 0}, {100, 0}, {100, 50}}, 1, true}}},
      {"relative moves add up",
       "PA100,100;PR;PD10,0,0,10;PU;",
       {{{{100, 100}, {110, 100}, {110, 110}}, 0, true}}},
      {"pen change while up keeps the figure", "PA0,0;SP5;PD5,0;SP6;PU;", {{{{0, 0}, {5, 0}}, 5, true}}},
      {"numbers of other commands never move the pen",
       "PA100,100;PW0.35,3;IP0,0,1016,-1016;SC0,300,0,300;VS10,2;PD200,100;PU;",
       {{{{100, 100}, {200, 100}}, 0, true}}},
      {"unknown commands are skipped with their numbers",
       "PA0,0;XX12,34,56;PD10,0;QQ;PD20,0;PU;",
       {{{{0, 0}, {10, 0}, {20, 0}}, 0, true}}},
      {"relative mode holds until PA, past PU",
       "PA10,10;PR;PD10,0;PU5,5;PD0,10;PA0,0;PD0,5;PU;",
       {{{{10, 10}, {20, 10}}, 0, true}, {{{25, 15}, {25, 25}, {0, 0}, {0, 5}}, 0, true}}},
      {"PR with the pen down draws", "PA0,0;PD;PR10,0,0,10;PU;", {{{{0, 0}, {10, 0}, {10, 10}}, 0, true}}},
      {"an arc with the pen up only moves it",
       "PA1000,0;AA0,0,90;PD0,2000;PU;",
       {{{{0, 1000}, {0, 2000}}, 0, true}}},
      {"an arc of no radius changes nothing",
       "PA0,0;PD10,0;AR0,0,90;PD20,0;PU;",
       {{{{0, 0}, {10, 0}, {20, 0}}, 0, true}}},
      {"label text is read as commands",
       "PA0,0;PD10,0;LBPUMP;PD20,0;PU;",
       {{{{0, 0}, {10, 0}}, 0, true}, {{{10, 0}, {20, 0}}, 0, true}}},
      {"M lifts the pen and moves",
       "C10,10;C20,10;M30,30;C40,40;PU;",
       {{{{0, 0}, {10, 10}, {20, 10}}, 0, true}, {{{30, 30}, {40, 40}}, 0, true}}},
      {"SP without a number selects pen 0", "SP3;SP;PA1,1;PD2,2;PU;", {{{{1, 1}, {2, 2}}, 0, true}}},
      {"pen outside the colour range gives colour 0",
       "SP300;PA0,0;PD10,0;PU;",
       {{{{0, 0}, {10, 0}}, 0, true}}},
      {"negative coordinates and CR LF",
       "IN;\r\nSP1;\r\nPU-5,-5;\r\nPD-5,5;\r\nPD5,5;\r\nPD-5,-5;\r\nPU;\r\n",
       {{{{-5, -5}, {-5, 5}, {5, 5}, {-5, -5}}, 1, false}}},
      {"garbage bytes between commands are skipped",
       "\x1b%0BIN;\x01\xff SP2;PA0,0;PD7,7,\xc3\xa9 8,8;PU;",
       {{{{0, 0}, {7, 7}, {8, 8}}, 2, true}}},
  };
  ExpectFigures(cases);
}

// Points of an arc lie on it, the first and last at its ends.
void ExpectArc(const std::vector<TPoint>& p, size_t from, TPoint centre, double r, TPoint end) {
  // At least 17 points must follow "from", so a real flattened arc is checked rather than one
  // chord. Each point lies within one unit of the circle, and the last equals the given end.
  ASSERT_GT(p.size(), from + 16);
  for (size_t i = from; i < p.size(); ++i)
    EXPECT_NEAR(std::hypot(p[i].X - centre.X, p[i].Y - centre.Y), r, 1.0) << "point " << i;
  EXPECT_EQ(p.back(), end);
}

TEST(HpglReader, ArcsAndCirclesAreDrawn) {
  // AA: absolute centre, counter-clockwise for a positive angle; r 25 mm
  // gives 20 segments for the quarter at the 2 mm curve step.
  HpglReadResult r = ReadAll("SP3;PA0,0;PD1000,0;AA0,0,90;PU;");
  EXPECT_FALSE(r.error) << r.error.message;
  ASSERT_EQ(r.figures.size(), 1u);
  // A radius of 1000 units is 25 mm and the quarter is about 39.3 mm long, so 2 mm steps give 20
  // segments. With (0,0) and (1000,0) first, that makes 22 points, and the arc check starts at
  // index 1.
  EXPECT_EQ(r.figures[0].p.size(), 22u);
  ExpectArc(r.figures[0].p, 1, {0, 0}, 1000, {0, 1000});
  EXPECT_GT(r.figures[0].p[2].Y, 0);

  // AR: centre relative to the pen; a negative angle goes clockwise.
  r = ReadAll("PA1000,0;PD;AR-1000,0,-90.5;PU;");
  EXPECT_FALSE(r.error) << r.error.message;
  ASSERT_EQ(r.figures.size(), 1u);
  // AR's -1000,0 puts the centre at the origin, and -90.5 degrees clockwise ends just past the
  // negative y axis.
  ExpectArc(r.figures[0].p, 0, {0, 0}, 1000,
            {Round(1000 * std::cos(-90.5 / 180 * std::numbers::pi)),
             Round(1000 * std::sin(-90.5 / 180 * std::numbers::pi))});
  EXPECT_LT(r.figures[0].p[1].Y, 0);

  // CI: a closed figure of its own around the pen, which then stands at the
  // centre in the state it had (down here: the line goes on from there).
  r = ReadAll("SP4;PA500,500;PD;PA600,500;CI100;PA700,500;PU;PA0,0;CI-40;");
  EXPECT_FALSE(r.error) << r.error.message;
  // There are four figures: the line to 600,500; the closed circle around it, starting at centre
  // plus radius on x; the line from the centre on to 700,500; and the CI-40 circle.
  ASSERT_EQ(r.figures.size(), 4u);
  EXPECT_EQ(r.figures[0].p, (Points{{500, 500}, {600, 500}}));
  const tfigura& circle = r.figures[1];
  EXPECT_FALSE(circle.otwarta);
  EXPECT_EQ(circle.org_color, 4);
  EXPECT_EQ(circle.p.front(), (TPoint{700, 500}));
  ExpectArc(circle.p, 0, {600, 500}, 100, {700, 500});
  EXPECT_EQ(r.figures[2].p, (Points{{600, 500}, {700, 500}}));
  // A negative radius starts on the other side; the last command of the
  // file is carried out too.
  EXPECT_EQ(r.figures[3].p.front(), (TPoint{-40, 0}));
  EXPECT_FALSE(r.figures[3].otwarta);
}

// Files that mix relative moves, circles and arcs read within their own
// extent, never "out of range".
TEST(HpglReader, RelativeMovesWithArcsStayInPlace) {
  // PR makes every move relative. The pen goes to 4000,4000, draws to 6000,4000, and CI400 rings
  // that point. AR0,1000,180 turns about 6000,5000 through 7000,5000 to 6000,6000. After drawing
  // back to 3000,3000, AA about the absolute origin turns 45 degrees onto the y axis, and PA draws
  // to 0,0.
  const HpglReadResult r = ReadAll(
      "IN;SP1;PR;PU4000,4000;PD2000,0;CI400;AR0,1000,180;PU-2000,-2000;PD-1000,0,0,-1000;"
      "AA0,0,45;PA0,0;PU;");
  EXPECT_FALSE(r.error) << r.error.message;
  TPoint lo{INT32_MAX, INT32_MAX}, hi{INT32_MIN, INT32_MIN};
  for (const tfigura& f : r.figures) {
    lo = TPoint{std::min(lo.X, f.fig_pp.X), std::min(lo.Y, f.fig_pp.Y)};
    hi = TPoint{std::max(hi.X, f.fig_pk.X), std::max(hi.Y, f.fig_pk.Y)};
  }
  // The half circle of AR reaches x 7000 and y 6000; AA returns to the axis.
  EXPECT_EQ(lo, (TPoint{0, 0}));
  EXPECT_NEAR(hi.X, 7000, 1);
  EXPECT_NEAR(hi.Y, 6000, 1);
}

// HP-GL/2 encoded polylines, encoded here as a CAD program's plot driver
// does: the value doubled (plus one when negative), base 64 digits from the
// lowest, the last in the terminator range.
std::string Encode(double v, int fractionBits = 0, bool sevenBit = false) {
  // The value is scaled by 2^fractionBits first, so 10.25 at 2 bits becomes 41. Encode(100)
  // doubles to 200; 200 mod 64 is 8, written as 63+8 = 71 ('G'). Then 200/64 = 3 ends it as 191+3
  // = 194. Encode(-100) gives 201, which is 'H' then 194.
  int64_t n = std::llround(std::ldexp(v, fractionBits));
  n = n >= 0 ? 2 * n : -2 * n + 1;
  const int base = sevenBit ? 32 : 64;
  std::string out;
  for (; n >= base; n /= base) out += char(63 + n % base);
  out += char((sevenBit ? 95 : 191) + n);
  return out;
}

TEST(HpglReader, EncodedPolylines) {
  // The four relative steps 100,0 / 0,100 / -100,0 / 0,-100 return to the start, so the figure
  // closes.
  const std::string square =
      Encode(100) + Encode(0) + Encode(0) + Encode(100) + Encode(-100) + Encode(0) + Encode(0) + Encode(-100);
  // '<' lifts the pen for the next pair and '=' makes the next pair absolute. So 5000,-3000 is a
  // pen-up move, then 21050,0 draws to 26050,-3000; a pen-up 0,500 follows, and -70,0 draws to
  // 25980,-2500. In the third case ':' picks pen 3, '7' switches to base 32 and '>' sets 2
  // fraction bits, so 10.25,20.75 lands on 10,21 and the relative 1,1 on 11,22.
  const FileCase cases[] = {
      {"relative steps from the pen, pen down",
       "IN;SP2;PA1000,1000;PE" + square + ";PU;",
       {{{{1000, 1000}, {1100, 1000}, {1100, 1100}, {1000, 1100}, {1000, 1000}}, 2, false}}},
      {"absolute and pen-up pairs split figures",
       "IN;PE<=" + Encode(5000) + Encode(-3000) + Encode(21050) + Encode(0) + "<" + Encode(0) + Encode(500) +
           Encode(-70) + Encode(0) + ";",
       {{{{5000, -3000}, {26050, -3000}}, 0, true}, {{{26050, -2500}, {25980, -2500}}, 0, true}}},
      {"pen selection, 7-bit mode and fractional bits",
       "PE:" + Encode(3) + "7>" + Encode(2, 0, true) + "=" + Encode(10.25, 2, true) + Encode(20.75, 2, true) +
           Encode(1, 2, true) + Encode(1, 2, true) + ";PU;",
       {{{{0, 0}, {10, 21}, {11, 22}}, 3, true}}},
      {"the data is case-sensitive and may hold any byte",
       "pe" + std::string("\n ") + Encode(3000) + "\x7f" + Encode(-3000) + ";pu;",
       {{{{0, 0}, {3000, -3000}}, 0, true}}},
      {"no data: nothing moves", "PA7,7;PE;PD8,8;PU;", {{{{7, 7}, {8, 8}}, 0, true}}},
  };
  ExpectFigures(cases);
}

TEST(HpglReader, EncodedWildFractionCountIsHarmless) {
  // A fractional-bits count far beyond any real plot scales the next pair
  // to nothing instead of overflowing.
  const HpglReadResult r = ReadAll("PA100,100;PE>" + Encode(4e15) + Encode(5000) + Encode(5000) + ";PU;");
  EXPECT_FALSE(r.error) << r.error.message;
  for (const tfigura& f : r.figures)
    for (const TPoint& p : f.p) EXPECT_EQ(p, (TPoint{100, 100}));
}

TEST(HpglReader, FinishedFigureHasBoundingBox) {
  // The path ends where it began, so it is closed. Its box spans x -40 to 120 and y -8 to 80,
  // giving sizes 160 and 88.
  const HpglReadResult r = ReadAll("SP1;PA-40,80;PD120,80,120,-8,-40,80;PU;");
  ASSERT_EQ(r.figures.size(), 1u);
  const tfigura& f = r.figures[0];
  EXPECT_TRUE(f.valid);
  EXPECT_FALSE(f.otwarta);
  EXPECT_EQ(f.fig_pp, (TPoint{-40, -8}));
  EXPECT_EQ(f.fig_pk, (TPoint{120, 80}));
  EXPECT_EQ(f.fig_x_size, 160);
  EXPECT_EQ(f.fig_y_size, 88);
  EXPECT_EQ(f.poziom, 0);
}

TEST(HpglReader, PenWidths) {
  Thpgl reader;
  ASSERT_EQ(
      reader.openBytes("PW0.35,3;PW0.7,256;PW9,257;PW5;SP3;PA0,0;PD1,0;PU;SP256;PD2,0;PU;SP1;", kFileHpgl),
      0);
  tfigura a, b;
  reader.get_figura(a);
  reader.get_figura(b);
  EXPECT_DOUBLE_EQ(a.org_width, 0.35);
  EXPECT_EQ(a.org_color, 3);
  // Pen 256 has a width but no colour.
  EXPECT_DOUBLE_EQ(b.org_width, 0.7);
  EXPECT_EQ(b.org_color, 0);
  EXPECT_DOUBLE_EQ(reader.PenWidth(3), 0.35);
  EXPECT_DOUBLE_EQ(reader.PenWidth(257), 0.0);  // no such pen: ignored
  EXPECT_DOUBLE_EQ(reader.PenWidth(1), 0.0);
  EXPECT_DOUBLE_EQ(reader.PenWidth(-1), 0.0);
}

TEST(HpglReader, ReportsMalformedFiles) {
  const std::string longNumber(3000, '7');
  struct BadCase {
    const char* name;
    std::string text;
    ReadErrorKind kind;
    std::string named;  // text the message must name
  };
  // Coordinates past 1e8 units are out of range even when they parse; the relative case sums three
  // steps of 9e7 to 2.7e8. The message stays under 200 characters even when it names a 3000-digit
  // number.
  const BadCase cases[] = {
      {"real second coordinate", "PA10,20.5;PD1,1;PU;", ReadErrorKind::MalformedNumber, "20.5"},
      {"real continuation coordinate", "PA0,0;PD1,1,2.5,3;PU;", ReadErrorKind::MalformedNumber, "2.5"},
      {"lone sign", "PA5,-;PD1,1;PU;", ReadErrorKind::MalformedNumber, "-"},
      {"doubled sign", "PA5,+-5;", ReadErrorKind::MalformedNumber, "+-5"},
      {"integer beyond 32 bits", "PA0,0;PD1,99999999999;PU;", ReadErrorKind::MalformedNumber, "99999999999"},
      {"integer beyond 64 bits", "PA0,0;PD1,-99999999999999999999;PU;", ReadErrorKind::MalformedNumber,
       "-99999999999999999999"},
      {"coordinate beyond 1e8", "PA0,0;PD200000000,0;PU;", ReadErrorKind::OutOfRange, "0"},
      {"real coordinate beyond 1e8", "PA0,0;PD1e;PD300000000.5,0;PU;", ReadErrorKind::OutOfRange, "0"},
      {"thousands of digits", "PA0,0;PD" + longNumber + ",0;PU;", ReadErrorKind::OutOfRange, "7777"},
      {"relative sum overflows", "PR;PD90000000,0,90000000,0,90000000,0;PU;", ReadErrorKind::OutOfRange, ""},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HpglReadResult r = ReadAll(c.text);
    EXPECT_EQ(r.error.kind, c.kind);
    EXPECT_NE(r.error.message.find(c.named), std::string::npos) << r.error.message;
    EXPECT_LT(r.error.message.size(), 200u);
  }
}

TEST(HpglReader, FigureCutShortByAnErrorIsInvalid) {
  Thpgl reader;
  // The second figure reaches 6.5, a real continuation coordinate. get_figura then returns false,
  // the partial figure is invalid, and the reader ends at once, keeping the faulty text.
  ASSERT_EQ(reader.openBytes("SP1;PA0,0;PD10,0;PU;PA0,0;PD5,5,6,6.5;PU;", kFileHpgl), 0);
  tfigura first, second;
  EXPECT_TRUE(reader.get_figura(first));
  EXPECT_TRUE(first.valid);
  EXPECT_FALSE(reader.get_figura(second));
  EXPECT_FALSE(second.valid);
  EXPECT_TRUE(reader.EndOfFile());
  EXPECT_EQ(reader.error().text, "6.5");
}

TEST(HpglReader, EmptyAndTinyFilesEndAtOnce) {
  // Files too short to hold a command report their end right after open.
  for (const char* text : {"", "X", ";"}) {
    Thpgl reader;
    ASSERT_EQ(reader.openBytes(text, kFileHpgl), 0);
    EXPECT_TRUE(reader.EndOfFile()) << '"' << text << '"';
  }
  // A file of commands that draw nothing gives only invalid figures.
  const HpglReadResult r = ReadAll("IN;SP1;PA0,0;PU;SP0;");
  EXPECT_TRUE(r.figures.empty());
  EXPECT_FALSE(r.error);
}

TEST(HpglReader, OpenReportsSystemErrors) {
  Thpgl reader;
  // open returns errno values, and openBytes with type 9, which has no reader, returns
  // kOpenNoReader.
  EXPECT_EQ(reader.open("/nonexistent/dir/file.plt", kFileHpgl), ENOENT);
  EXPECT_TRUE(reader.EndOfFile());
  EXPECT_EQ(reader.open(TRESMONT_TEST_DATA_DIR, kFileHpgl), EISDIR);
  EXPECT_EQ(reader.openBytes("PD1,1;", 9), kOpenNoReader);
}

TEST(HpglReader, FileTypeFromExtension) {
  // Extensions match regardless of case and need a dot; .hpgl is not recognised.
  EXPECT_EQ(FileTypeFromExtension("a/b/DRAWING.Plt"), kFileHpgl);
  EXPECT_EQ(FileTypeFromExtension("x.dxf"), kFileDxf);
  EXPECT_EQ(FileTypeFromExtension("x.AI"), kFileEps);
  EXPECT_EQ(FileTypeFromExtension("x.eps"), kFileEps);
  EXPECT_EQ(FileTypeFromExtension("x.cnc"), kFileGcode);
  EXPECT_EQ(FileTypeFromExtension("x.NC"), kFileGcode);
  EXPECT_EQ(FileTypeFromExtension("x.hpgl"), 0);
  EXPECT_EQ(FileTypeFromExtension("plt"), 0);
}

}  // namespace
}  // namespace tresmont
