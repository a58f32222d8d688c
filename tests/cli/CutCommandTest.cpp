// tresmont-cli cut --virtual: a cut file cut on the virtual cutter from the
// command line; the wire's trace must pass every vertex of the drawing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "RunCli.h"
#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "formats/HPGL.h"
#include "geometry/Units.h"
#include "project/ProjectHost.h"
#include "project/okno_plt.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;
using testing::RunCli;

// One row of the cutter's trace file, reduced to the wire position in mm and whether the wire was
// heating at that sample.
struct TracePoint {
  double x, y;
  bool heating;
};

// Skips the header row, splits every later row on commas and parses each cell with std::stod, so a
// non-numeric cell throws. A file that cannot be opened gives an empty vector, because the first
// getline already fails.
std::vector<TracePoint> ReadTrace(const fs::path& p) {
  std::vector<TracePoint> out;
  std::ifstream in(p);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<double> v;
    std::stringstream s(line);
    std::string cell;
    while (std::getline(s, cell, ',')) v.push_back(std::stod(cell));
    // Rows with fewer than seven cells are dropped. Cells 1 and 2 are x and y, and any non-zero
    // cell 6 counts as heating.
    if (v.size() >= 7) out.push_back({v[1], v[2], v[6] != 0});
  }
  return out;
}

// "start: X Y mm at the drawing's point x y mm"
bool StartOf(const std::string& out, double& sx, double& sy, double& ex, double& ey) {
  // Parses from the first "start: " in the output and succeeds only when all four numbers are
  // read. sx and sy receive the machine position, and ex and ey the drawing point placed there.
  const auto at = out.find("start: ");
  if (at == std::string::npos) return false;
  std::string words;
  return std::sscanf(out.c_str() + at, "start: %lf %lf mm at the drawing's point %lf %lf", &sx, &sy, &ex,
                     &ey) == 4;
}

// Each test gets a folder named after the process id, made in the constructor. The destructor
// removes it through an error_code, so a failed removal does not throw from the destructor.
class CutCommandTest : public ::testing::Test {
 protected:
  CutCommandTest() {
    dir_ = fs::temp_directory_path() / ("tresmont_cut_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  ~CutCommandTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Quotes the path for the command line that RunCli is given, so folders with spaces stay one
  // argument.
  std::string Q(const fs::path& p) const { return "'" + p.string() + "'"; }
  fs::path dir_;
};

// Each sample is cut on both models. The run must finish with the heating off and write out.cn,
// and every vertex of the drawing's original figures must lie within 0.05 mm of some trace sample.
TEST_F(CutCommandTest, WirePassesEveryVertexOfTheDrawingAndEndsCold) {
  const fs::path corpus(TRESMONT_CORPUS_DIR);
  // The sample corpus is optional, so the test is skipped rather than failed when the folder is
  // absent.
  if (!fs::exists(corpus)) GTEST_SKIP() << "no sample drawings at " << corpus;
  // Splines, polylines to join, PostScript paths, G-code circles and a
  // plot of thousands of open strokes that fills the program memory.
  const char* samples[] = {"dxf/openfoamcut_polyline_profile.dxf",
                           "dxf/openfoamcut_profile1_spline.dxf",
                           "hpgl/GL-C-O.plt",
                           "hpgl/Anca01.hpg",
                           "eps/tcpdf_box.ai",
                           "eps/bug.eps",
                           "gcode/mill_standard_geometric_shapes.nc"};
  for (const char* sample : samples) {
    for (const char* model : {"KSP", "oZ"}) {
      SCOPED_TRACE(std::string(sample) + " " + model);
      const fs::path trace = dir_ / "trace.csv";
      const auto r = RunCli("cut " + Q(corpus / sample) + " --virtual --model " + model + " --trace " +
                                Q(trace) + " --data " + Q(dir_),
                            true);
      ASSERT_EQ(r.exitCode, 0) << r.out;
      EXPECT_NE(r.out.find("program: finished"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("heating off"), std::string::npos) << r.out;
      EXPECT_TRUE(fs::exists(dir_ / "out.cn"));
      double sx, sy, ex, ey;
      ASSERT_TRUE(StartOf(r.out, sx, sy, ex, ey)) << r.out;
      const std::vector<TracePoint> wire = ReadTrace(trace);
      ASSERT_FALSE(wire.empty());
      // The last trace sample must not be heating: the wire ends the cut cold.
      EXPECT_FALSE(wire.back().heating);

      // Trace samples by 1 mm cell, for the nearest-sample search.
      std::map<std::pair<long, long>, std::vector<const TracePoint*>> cells;
      // Each sample goes into the cell given by the floors of its coordinates. A sample at (12.7,
      // -0.3) lands in cell (12, -1), because floor(-0.3) is -1.
      for (const TracePoint& t : wire)
        cells[{std::lround(std::floor(t.x)), std::lround(std::floor(t.y))}].push_back(&t);

      // The drawing as the program loads it.
      NoControllerFacts facts;
      RecordedKonfigMessages messages;
      // Configuration and project are built over the test folder, so the figures are loaded the
      // way the command loaded them before cutting.
      TDlgkonfig konfig(dir_, facts, messages);
      konfig.SetStraightWirePowerLimits(WorkPowerLimits{});
      konfig.Deactivate();
      RecordedProjectHost host;
      TMDIChild prj(konfig, host);
      prj.ImportFileType = FileTypeFromExtension((corpus / sample).string());
      // Type 0 means the extension was not recognised.
      if (prj.ImportFileType == 0) prj.ImportFileType = kFileHpgl;  // as the command reads it
      ASSERT_EQ(prj.Load((corpus / sample).string(), 255), LoadOutcome::Loaded);
      int vertices = 0;
      for (int i = 0; i < prj.FigCount(); ++i) {
        const tfigura& f = prj.Fig(i);
        // Figures without orginal set are not checked against the trace.
        if (!f.orginal) continue;
        for (const TPoint& p : f.p) {
          // The vertex is converted to mm and shifted so that the drawing point (ex, ey) lands on
          // the start (sx, sy). With start 10 10 at the drawing's point 0 0, a vertex at 40 0 mm
          // maps to 50 10.
          const double x = sx + JednostkiNaMm(p.X) - ex, y = sy + JednostkiNaMm(p.Y) - ey;
          double nearest = 1e9;
          // Only the 3 x 3 block of cells around the vertex's cell is searched. Any sample within
          // 1 mm differs by at most one cell in each axis, and 0.05 mm is well inside that. When
          // none of the cells holds a sample, nearest stays 1e9 and the assertion fails.
          for (long cx = std::lround(std::floor(x)) - 1; cx <= std::lround(std::floor(x)) + 1; ++cx)
            for (long cy = std::lround(std::floor(y)) - 1; cy <= std::lround(std::floor(y)) + 1; ++cy)
              if (auto it = cells.find({cx, cy}); it != cells.end())
                for (const TracePoint* t : it->second)
                  nearest = std::min(nearest, std::hypot(t->x - x, t->y - y));
          ++vertices;
          // Stops at the first vertex the wire missed and reports it in mm together with its
          // figure index.
          ASSERT_LE(nearest, 0.05) << "vertex " << JednostkiNaMm(p.X) << " " << JednostkiNaMm(p.Y)
                                   << " of figure " << i;
        }
      }
      // Requires more than two checked vertices, so a drawing that yields no original figures
      // cannot pass with nothing tested.
      EXPECT_GT(vertices, 2);
    }
  }
}

// Leaving out --virtual, or naming an unknown model, ends with exit code 2. The second case also
// prints the known models and writes no program file.
TEST_F(CutCommandTest, RefusesWithoutTheVirtualCutterOrWithAnUnknownModel) {
  std::ofstream(dir_ / "square.plt") << "SP1;PU0,0;PD1000,0,1000,1000,0,1000,0,0;PU;\n";
  const std::string square = Q(dir_ / "square.plt");
  EXPECT_EQ(RunCli("cut " + square + " --data " + Q(dir_), false).exitCode, 2);
  const auto r = RunCli("cut " + square + " --virtual --model XYZ --data " + Q(dir_), true);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.out.find("KSP, KSX, oZ"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir_ / "out.cn"));
}

TEST_F(CutCommandTest, SquareCutPrintsProgressAndSummary) {
  std::ofstream(dir_ / "square.plt") << "SP1;PU0,0;PD1000,0,1000,1000,0,1000,0,0;PU;\n";
  // The last expected string ends in a newline, so "faults: 0" must be the whole count and not the
  // start of a longer number.
  const auto r = RunCli("cut " + Q(dir_ / "square.plt") + " --virtual --model KSX --data " + Q(dir_), true);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  for (const char* expected : {"sent 100% ", "transmission finished", "commands sent: ",
                               "memory-full waits: 0", "machine time: ", "program: finished",
                               // The planned limits are ones the machine can keep.
                               "end-of-move limit faults: 0\n"})
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
}

}  // namespace
}  // namespace tresmont
