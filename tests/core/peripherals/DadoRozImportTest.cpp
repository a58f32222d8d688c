// The DadoROZ import of our fixtures: the DXF it writes, opened as a
// project the way the main window opens it, gives the drawing the program
// describes with its process values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Interfejs.h"
#include "app/Version.h"
#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "formats/HPGL.h"
#include "peripherals/DadoRozImport.h"
#include "project/okno_plt.h"

namespace tresmont {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(TRESMONT_TEST_DATA_DIR) / "dadoroz";

class DadoRozImportTest : public ::testing::Test {
 protected:
  DadoRozImportTest() {
    dir_ = std::filesystem::temp_directory_path() / ("tresmont_dadoroz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    konfig_ = std::make_unique<TDlgkonfig>(dir_, facts_, messages_);
  }
  ~DadoRozImportTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  DadoRozImportResult Import(const std::string& program, bool parts = false, int cols = 1, int rows = 1) {
    DadoRozImportRequest r;
    r.program = kFixtures / program;
    r.target = DadoRozTarget(dir_, r.program);
    r.fileOfParts = parts;
    r.columns = cols;
    r.rows = rows;
    r.feedRate = 800;
    r.power = 3100;
    return ImportDadoRoz(r);
  }

  // The written DXF opened as the import opens it: a DXF with per-point
  // values, every colour, in an inch configuration.
  std::unique_ptr<TMDIChild> Open(const std::string& program) {
    auto prj = std::make_unique<TMDIChild>(*konfig_, host_);
    prj->ImportFileType = kFileDxf;
    prj->DadoRozDxfFormat = true;
    ProjectSettings s;
    s.WorkMode = -1;  // the figures as read, no plan
    s.reader.DisplayUnit = 1;
    EXPECT_EQ(prj->Load(DadoRozTarget(dir_, kFixtures / program), 255, s), LoadOutcome::Loaded);
    return prj;
  }

  static std::vector<TPoint> Distinct(const tfigura& f) {
    std::vector<TPoint> d;
    for (const TPoint& p : f.p)
      if (d.empty() || !(d.back() == p)) d.push_back(p);
    return d;
  }

  std::filesystem::path dir_;
  NoControllerFacts facts_;
  RecordedKonfigMessages messages_;
  std::unique_ptr<TDlgkonfig> konfig_;
  RecordedProjectHost host_;
};

TEST_F(DadoRozImportTest, TargetIsTheProgramsWholeNameWithDxf) {
  EXPECT_EQ(DadoRozTarget("/data/Dxf", "/progs/part.nc"), std::filesystem::path("/data/Dxf/part.nc.dxf"));
  EXPECT_EQ(DadoRozTarget("/data/Dxf", "/progs/PART"), std::filesystem::path("/data/Dxf/PART.dxf"));
}

TEST_F(DadoRozImportTest, CompleteDrawingWithItsValuesInMillimetres) {
  const DadoRozImportResult r = Import("plate.nc");
  ASSERT_EQ(r.error, GCE_NO_ERROR);
  ASSERT_FALSE(r.writeError);
  auto prj = Open("plate.nc");
  ASSERT_EQ(prj->FigCount(), 1);
  const tfigura& f = prj->Fig(0);
  // 25 x 10 mm whatever the display unit: no inch scaling of the import's millimetres.
  EXPECT_EQ(f.fig_pp, (TPoint{0, 0}));
  EXPECT_EQ(f.fig_pk, (TPoint{1000, 400}));
  const std::vector<TPoint> d = Distinct(f);
  EXPECT_EQ(d.front(), (TPoint{0, 0}));
  EXPECT_EQ(d[1], (TPoint{800, 0}));
  EXPECT_EQ(d.back(), (TPoint{0, 0}));
  // The fillet: every arc point 5 mm from (20, 5).
  for (size_t i = 2; i + 3 < d.size(); ++i)
    EXPECT_NEAR(std::hypot(d[i].X - 800, d[i].Y - 200), 200, 1.0) << i;
  ASSERT_EQ(f.ListaPPS.size(), f.p.size());
  EXPECT_EQ(f.ListaPPS[0].Power, 3100);
  for (size_t i = 0; i < f.p.size(); ++i) {
    if (f.p[i] == TPoint{800, 0}) {
      EXPECT_EQ(f.ListaPPS[i].Speed, 400);
      EXPECT_EQ(f.ListaPPS[i].Power, 3500);
    }
    // The first vertex keeps the reader's corner pause; the program's dwell is at (0, 10) mm.
    if (i > 0) {
      EXPECT_EQ(f.ListaPPS[i].Pause, f.p[i] == (TPoint{0, 400}) ? 1500 : 0) << i;
    }
  }
}

TEST_F(DadoRozImportTest, PartialDrawingInRowsAndColumns) {
  ASSERT_EQ(Import("element.nc", true, 3, 2).error, GCE_NO_ERROR);
  auto prj = Open("element.nc");
  ASSERT_EQ(prj->FigCount(), 1);
  // Three notches right along the first row, three back along the second.
  const std::vector<TPoint> expected = {
      {0, 0},       {200, 0},     {200, 400},  {600, 400},  {600, 0},     {800, 0},    {800, 400},
      {1200, 400},  {1200, 0},    {1400, 0},   {1400, 400}, {1800, 400},  {1800, 0},   {1800, 800},
      {1800, 1200}, {1400, 1200}, {1400, 800}, {1200, 800}, {1200, 1200}, {800, 1200}, {800, 800},
      {600, 800},   {600, 1200},  {200, 1200}, {200, 800},  {200, 1000}};
  EXPECT_EQ(Distinct(prj->Fig(0)), expected);
}

TEST_F(DadoRozImportTest, ErrorWritesNothingAndKeepsTheOldFile) {
  const auto target = DadoRozTarget(dir_, kFixtures / "bad_arc.nc");
  std::ofstream(target) << "old";
  const DadoRozImportResult r = Import("bad_arc.nc");
  EXPECT_EQ(r.error, GCE_INVALID_R_ARC);
  EXPECT_EQ(r.line, 2);
  std::ifstream in(target);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "old");

  const tInterfejs texts(CommandLine({"US"}), 1, TRESMONT_PROGRAM_DIR, kProgramVersionMajorMinor);
  EXPECT_EQ(DadoRozErrorText(texts, r), texts.dajTxt("DadoROZInterpreter", "InterpreterError") + "42\r\n" +
                                            texts.dajTxt("DadoROZInterpreter", "InterpreterErrorLineNr") +
                                            "2.\r\n");
  EXPECT_NE(texts.dajTxt("DadoROZInterpreter", "InterpreterError"), "error");
}

}  // namespace
}  // namespace tresmont
