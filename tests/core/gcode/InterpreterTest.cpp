// Runs of the part-program interpreter: moves, arcs, units, mirroring,
// subprograms, the wrapper of a program of parts, and the numbered errors
// of bad programs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gcode/nc_interpreter.h"

namespace tresmont {
namespace {

// Outcome of one run: the interpreter's error, line and column, a copy of its tool path, and the X
// and Y of the moving entries.
struct InterpRun {
  TNCError error = GCE_NO_ERROR;
  int32_t line = 0;
  size_t column = 0;
  TGCTooPath path;
  std::vector<std::pair<double, double>> moves;  // every moving entry after the first
};

// Loads the text and runs it only if loading raised no error, so a load error keeps its own line
// and column. 3000 is passed to the constructor and shows up as the first entry's power.
InterpRun Interpret(const std::string& program, TInterpretingMode mode = imLinear, int cols = 0, int rows = 0,
                    bool parameters = false, size_t cap = kDefaultMaxToolPath) {
  TGCInterpreter in(mode, cols, rows, 1000, 3000);
  if (parameters) in.EnableParameters();
  in.SetMaxToolPath(cap);
  in.LoadText(program);
  if (in.InterpretError() == GCE_NO_ERROR) in.RunPrg();
  InterpRun r{in.InterpretError(), in.LineNumber(), in.ErrorColumn(), in.ToolPath(), {}};
  // Entry 0 comes before any program line (three lines give four entries), so moves start at entry
  // 1.
  for (size_t i = 1; i < r.path.size(); ++i)
    if (r.path[i].Move) r.moves.emplace_back(r.path[i].X, r.path[i].Y);
  return r;
}

// Moves with repeats of the same point dropped.
std::vector<std::pair<double, double>> Distinct(const InterpRun& r) {
  std::vector<std::pair<double, double>> d;
  for (const auto& p : r.moves)
    if (d.empty() || std::hypot(p.first - d.back().first, p.second - d.back().second) > 1e-9) d.push_back(p);
  return d;
}

void ExpectPoint(const std::pair<double, double>& p, double x, double y) {
  EXPECT_NEAR(p.first, x, 1e-9);
  EXPECT_NEAR(p.second, y, 1e-9);
}

TEST(GcodeInterpreter, MovesAreIncrementalInMillimetresOrInches) {
  // G91 and G90 both give 20 after two X10 lines, so X steps add up in either mode.
  InterpRun r = Interpret("G91 X10\nX10\n");
  ASSERT_EQ(r.error, GCE_NO_ERROR);
  ASSERT_EQ(r.moves.size(), 2u);
  ExpectPoint(r.moves[1], 20, 0);
  r = Interpret("G90 X10\nX10\n");
  ExpectPoint(r.moves[1], 20, 0);
  r = Interpret("G20\nG1 X1\n");
  ExpectPoint(r.moves.back(), 25.4, 0);
  // M12 turns X10 into -10; after M14 the Y5 step lands at y 0, so it went 5 down.
  r = Interpret("M12\nX10 Y5\nM14\nY5\n");
  ExpectPoint(r.moves[1], -10, 5);
  ExpectPoint(r.moves.back(), -10, 0);
}

TEST(GcodeInterpreter, FirstEntryAndProcessValues) {
  // Three lines give four entries, with entry 0 first.
  const InterpRun r = Interpret("G1 X5 F400 S3500 T2\nG4 H1.5 X1\nF400 X1\n");
  ASSERT_EQ(r.error, GCE_NO_ERROR);
  ASSERT_EQ(r.path.size(), 4u);
  EXPECT_TRUE(r.path[0].Move);
  EXPECT_EQ(r.path[0].Power, 3000);
  EXPECT_EQ(r.path[1].Speed, 400);
  EXPECT_EQ(r.path[1].Power, 3500);
  EXPECT_EQ(r.path[1].Tool, 2);
  EXPECT_EQ(r.path[2].Dwell, 1.5);
  EXPECT_EQ(r.path[3].Speed, 0);  // the same feed again is no change
}

TEST(GcodeInterpreter, RadiusArcs) {
  InterpRun r = Interpret("G3 X10 Y10 R10\n");
  ASSERT_EQ(r.error, GCE_NO_ERROR);
  // The line's own entry carries no move; then 50 steps and the end point.
  ASSERT_EQ(r.path.size(), 53u);
  EXPECT_FALSE(r.path[1].Move);
  for (size_t i = 2; i < r.path.size(); ++i)
    EXPECT_NEAR(std::hypot(r.path[i].X - 0, r.path[i].Y - 10), 10, 1e-9) << i;
  // Entries 51 and 52 are the last step and the end point, both at (10,10).
  ExpectPoint({r.path[51].X, r.path[51].Y}, 10, 10);
  ExpectPoint({r.path[52].X, r.path[52].Y}, 10, 10);

  // G2 to the same end point turns about (10,0) instead of (0,10).
  r = Interpret("G2 X10 Y10 R10\n");
  for (size_t i = 2; i < r.path.size(); ++i) EXPECT_NEAR(std::hypot(r.path[i].X - 10, r.path[i].Y), 10, 1e-9);

  // A chord equal to the diameter: a half circle of 100 steps, G2 above, G3 below.
  r = Interpret("G2 X20 R10\n");
  // Start, the line's entry, 100 steps and the end point; entry 51 is the half circle's midpoint,
  // 10 above or below the chord.
  EXPECT_EQ(r.path.size(), 1u + 1u + 100u + 1u);
  EXPECT_GT(r.path[51].Y, 9.99);
  r = Interpret("G3 X20 R10\n");
  EXPECT_LT(r.path[51].Y, -9.99);

  // Without R an arc line moves nothing.
  r = Interpret("G1 X3\nG2 X10 I5\nG1 Y1\n");
  ExpectPoint(r.moves.back(), 3, 1);
}

TEST(GcodeInterpreter, MirroredArcsAreMirrorImages) {
  const InterpRun plain = Interpret("G3 X10 Y10 R10\nG2 X5 Y-5 R5\n");
  // The M12 on the first line still holds for the second, and each move is the plain one with x
  // negated.
  const InterpRun mirrored = Interpret("M12 G3 X10 Y10 R10\nG2 X5 Y-5 R5\n");
  ASSERT_EQ(plain.moves.size(), mirrored.moves.size());
  for (size_t i = 0; i < plain.moves.size(); ++i)
    ExpectPoint(mirrored.moves[i], -plain.moves[i].first, plain.moves[i].second);
}

TEST(GcodeInterpreter, SubprogramsRepeatAndReturn) {
  // W0 runs once, W2 three times; a G99 at level 0 ends the program.
  const std::string subs = "G98 U1\nG1 X1\nG99\nG98 U2\nG22 U1 W1\nG1 Y1\nG99\n";
  // W0 runs U1 once and W2 runs it three times: four X1 steps end at (4,0).
  InterpRun r = Interpret("G22 U1 W0\nG22 U1 W2\nG99\n" + subs);
  ASSERT_EQ(r.error, GCE_NO_ERROR);
  ExpectPoint(Distinct(r).back(), 4, 0);
  // Nested: subprogram 2 calls 1 twice, and is called twice itself.
  r = Interpret("G22 U2 W1\nG99\n" + subs);
  ASSERT_EQ(r.error, GCE_NO_ERROR);
  ExpectPoint(Distinct(r).back(), 4, 2);
}

TEST(GcodeInterpreter, WrapperOfAProgramOfParts) {
  // For three columns and two rows, each row calls U2 three times with U3 between them and ends
  // with U4. U1 opens the first row and U5 follows it, M12 separates the rows, and U6 ends the
  // last. Every call has W0, so each runs once.
  const std::vector<std::string> w = TGCInterpreter::CreateSubZero(3, 2);
  const std::vector<std::string> expected = {
      "N0 G98 U0",    "N0 G22 U1 W0", "N0 G22 U2 W0", "N0 G22 U3 W0", "N0 G22 U2 W0", "N0 G22 U3 W0",
      "N0 G22 U2 W0", "N0 G22 U4 W0", "N0 G22 U5 W0", "N0 M12",       "N0 G22 U2 W0", "N0 G22 U3 W0",
      "N0 G22 U2 W0", "N0 G22 U3 W0", "N0 G22 U2 W0", "N0 G22 U4 W0", "N0 G22 U6 W0", "N0 G99"};
  EXPECT_EQ(w, expected);
}

TEST(GcodeInterpreter, ProgramOfPartsRunsRowsBackAndForth) {
  const std::string parts =
      "G98 U1\nG1 X5\nG99\n"
      "G98 U2\nG1 Y10\nG1 X10\nG1 Y-10\nG99\n"
      "G98 U3\nG1 X5\nG99\n"
      "G98 U4\nG99\n"
      "G98 U5\nG1 Y20\nG99\n"
      "G98 U6\nG1 Y5\nG99\n";
  // U1 goes to (5,0), and two U2 boxes joined by U3 end at (30,0). U5 rises to (30,20), then under
  // M12 the second row runs back in x to (5,20). U6 ends at (5,25).
  const InterpRun r = Interpret(parts, imFromParts, 2, 2);
  ASSERT_EQ(r.error, GCE_NO_ERROR);
  const std::vector<std::pair<double, double>> expected = {
      {0, 0},   {5, 0},   {5, 10},  {15, 10}, {15, 0},  {20, 0},  {20, 10}, {30, 10}, {30, 0},
      {30, 20}, {30, 30}, {20, 30}, {20, 20}, {15, 20}, {15, 30}, {5, 30},  {5, 20},  {5, 25}};
  const auto d = Distinct(r);
  ASSERT_EQ(d.size(), expected.size());
  for (size_t i = 0; i < d.size(); ++i) ExpectPoint(d[i], expected[i].first, expected[i].second);
}

struct BadCase {
  std::string name;
  std::string program;
  TNCError error;
  int32_t line;
  size_t column;
};

TEST(GcodeInterpreter, NumberedErrorsWithLineAndColumn) {
  const std::vector<BadCase> cases = {
      {"empty file", "", GCE_EMPTY_PROGRAM_FILE, 1, 0},
      {"parse error stops loading", "G1 X1\nG1 X1\nG1 X1 X2\nQQ", GCE_MULTIPLE_X_WORDS_ON_ONE_LINE, 3, 7},
      {"Z in a straight move", "G1 X5 Z1\nX5", GCE_NOT_SUPPORTED_AXIS_Z, 1, 7},
      {"R arc without X or Y", "G1 X1\nG2 R5", GCE_INVALID_R_ARC, 2, 4},
      {"R arc ending at its start", "G2 X0 Y0 R5", GCE_INVALID_R_ARC, 1, 10},
      {"canned cycle", "G81 X1", GCE_INVALID_MOTION_MODE, 1, 1},
      {"call without U", "G22 W1", GCE_NON_SUBPRG_NAME, 1, 1},
      {"call of an undefined subprogram", "G22 U7 W1", GCE_INVALID_SUBPRG_NAME, 1, 5},
      {"call of a subprogram outside the table", "G22 U100 W0", GCE_INVALID_SUBPRG_NAME, 1, 5},
      {"subprogram 0 in a program", "G98 U0\nG99", GCE_INVALID_SUBPRG_NAME, 1, 5},
      {"subprogram 150 in a program", "G99\nG98 U150\nG99", GCE_INVALID_SUBPRG_NAME, 2, 5},
      {"call without W", "G22 U1\nG99\nG98 U1\nG99", GCE_NON_SUBPRG_LOOP_COUNTER, 1, 1},
      {"negative W", "G22 U1 W-1\nG99\nG98 U1\nG99", GCE_NEGATIVE_SUBPRG_LOOP_COUNTER, 1, 8},
      {"subprogram calling itself", "G22 U1 W0\nG99\nG98 U1\nG22 U1 W0\nG99", GCE_SUBPRG_NESTING_TOO_DEEP, 4,
       1},
      {"position past a kilometre", "X999999999\nX999999999", GCE_COORDINATE_OUT_OF_RANGE, 2, 0},
      {"line too long", "G1 X1\n" + std::string(200000, ' ') + "X1", GCE_LINE_TOO_LONG, 2,
       kMaxLineLength + 1},
  };
  for (const BadCase& c : cases) {
    const InterpRun r = Interpret(c.program);
    EXPECT_EQ(r.error, c.error) << c.name;
    EXPECT_EQ(r.line, c.line) << c.name;
    EXPECT_EQ(r.column, c.column) << c.name;
  }
  // The point of a line with Z is in the tool path before the run stops.
  const InterpRun z = Interpret("G1 X5 Z1\nX5");
  ExpectPoint(z.moves.back(), 5, 0);
}

TEST(GcodeInterpreter, ToolPathCapStopsEndlessLoops) {
  // A loop of two billion runs that moves nothing still ends at the cap.
  InterpRun r = Interpret("G22 U1 W2000000000\nG99\nG98 U1\nG99\n", imLinear, 0, 0, false, 10000);
  EXPECT_EQ(r.error, GCE_TOOL_PATH_TOO_LONG);
  // The path stops at exactly the cap of 10000 entries.
  EXPECT_EQ(r.path.size(), 10000u);
  // The cap is reached at the subprogram's arc line, so its line, 4, is reported.
  r = Interpret("G22 U1 W100\nG99\nG98 U1\nG3 X1 Y1 R1\nG99\n", imLinear, 0, 0, false, 1000);
  EXPECT_EQ(r.error, GCE_TOOL_PATH_TOO_LONG);
  EXPECT_EQ(r.line, 4);
}

TEST(GcodeInterpreter, WrapperLinesCountInLineNumbers) {
  // 1 x 1 wrapper: 6 lines before the program's first.
  const InterpRun r = Interpret("G98 U1\nG1 X1 X2\n", imFromParts, 1, 1);
  EXPECT_EQ(r.error, GCE_MULTIPLE_X_WORDS_ON_ONE_LINE);
  EXPECT_EQ(r.line, 8);
}

TEST(GcodeInterpreter, ParametersAndExpressionsWhenEnabled) {
  // #1003 * 10 gives X5, and #1003 alone gives Y0.5.
  InterpRun r = Interpret("#1003=0.5\nG1 X[#1003*10] Y#1003\n", imLinear, 0, 0, true);
  ASSERT_EQ(r.error, GCE_NO_ERROR);
  ExpectPoint(r.moves.back(), 5, 0.5);
  // Column 7 is the division sign in G1 X[1/#1].
  r = Interpret("#1=0\nG1 X[1/#1]\n", imLinear, 0, 0, true);
  EXPECT_EQ(r.error, GCE_DIVISION_BY_ZERO);
  EXPECT_EQ(r.line, 2);
  EXPECT_EQ(r.column, 7u);
}

TEST(GcodeInterpreter, MissingFile) {
  TGCInterpreter in(1000, 3000);
  // A missing file gives its own error at load time.
  in.LoadFile("/nonexistent/program.nc");
  EXPECT_EQ(in.InterpretError(), GCE_PROGRAM_FILE_NOT_EXIST);
}

// A program read from a file and the same bytes given in memory split into
// the same lines, whatever ends them, and fail alike.
TEST(GcodeInterpreter, FileAndTextInMemoryGiveTheSameRun) {
  // Text in parentheses counts toward the line length: kMaxLineLength characters of it make the
  // line too long.
  const std::string tooLong = "X1 (" + std::string(kMaxLineLength, 'c') + ")\n";
  // Endings as LF, CRLF, lone CR and mixed, blank lines, empty text, an invalid G code and an
  // overlong line.
  const std::vector<std::string> programs = {"X1\nY2\n",       "X1\r\nY2\r\n",  "X1\rY2\r", "X1\n\r\nY2",
                                             "X1\r\r\nY2\n\n", "\r\n",          "\n",       "",
                                             "G1 X1\nG7\n",    "X1\n" + tooLong};
  const auto file = std::filesystem::path(::testing::TempDir()) / "interpreter_lines.nc";
  for (const std::string& text : programs) {
    // Binary mode writes the line endings byte for byte.
    std::ofstream(file, std::ios::binary) << text;
    TGCInterpreter fromFile(1000, 3000), fromText(1000, 3000);
    fromFile.LoadFile(file);
    fromText.LoadText(text);
    // A run follows only a clean load, as in Interpret.
    for (TGCInterpreter* in : {&fromFile, &fromText})
      if (in->InterpretError() == GCE_NO_ERROR) in->RunPrg();
    // Only the first 20 characters go into the trace, since the long program runs past
    // kMaxLineLength.
    SCOPED_TRACE(::testing::PrintToString(text.substr(0, 20)));
    EXPECT_EQ(fromText.InterpretError(), fromFile.InterpretError());
    EXPECT_EQ(fromText.LineNumber(), fromFile.LineNumber());
    EXPECT_EQ(fromText.ErrorColumn(), fromFile.ErrorColumn());
    ASSERT_EQ(fromText.ToolPath().size(), fromFile.ToolPath().size());
    for (size_t i = 0; i < fromText.ToolPath().size(); ++i) {
      EXPECT_EQ(fromText.ToolPath()[i].X, fromFile.ToolPath()[i].X);
      EXPECT_EQ(fromText.ToolPath()[i].Y, fromFile.ToolPath()[i].Y);
    }
  }
  std::filesystem::remove(file);
  // Interpret also refuses the overlong line, and CRLF gives as many moves as LF.
  EXPECT_EQ(Interpret("X1\n" + tooLong).error, GCE_LINE_TOO_LONG);
  EXPECT_EQ(Interpret("X1\r\nY2\r\n").moves.size(), Interpret("X1\nY2\n").moves.size());
}

}  // namespace
}  // namespace tresmont
