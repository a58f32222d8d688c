// The funnel roof's panel list and cutting data without a machine: good
// and bad rows, the cutting data of a sample roof checked against corner
// heights the test computes from the roof's geometry on its own, and the
// program of a panel between its stage markers.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <vector>

#include "../app/TempFolder.h"
#include "generators/GenPlikWy.h"
#include "generators/funnel_roofs.h"
#include "generators/skosnyY.h"
#include "program/StreamDecoder.h"

namespace tresmont {
namespace {

TPPError LoadText(TFRPanelsProcessor& pp, const std::string& text) {
  std::istringstream in(text);
  return pp.LoadFromStream(in);
}

TEST(FunnelPanelList, RowsAreReadOrRefusedWithTheirErrorAndLine) {
  struct Case {
    const char* row;
    TPPError error;
  };
  const Case cases[] = {
      {"3;1000;L1;2;A;1.1;80;80;80;80", PP_NO_ERROR},
      {"1;1000;L1;2,5;k;2.3;80;81;82;83;info", PP_NO_ERROR},
      {"\"1\";\"1000\";\"L;1\";\"2\";\"P\";\"2.3\";80;81;82;83", PP_NO_ERROR},
      {"3;1000;L1;2;A;1.1;80;80;80", PP_CVS_NOT_ENOUGH_FIELDS_IN_RECORD},
      {"x;1000;L1;2;A;1.1;80;80;80;80", PP_CVS_RECORD_CONVERSION_ERROR},
      {"3;1000.5;L1;2;A;1.1;80;80;80;80", PP_CVS_RECORD_CONVERSION_ERROR},
      {"3;0;L1;2;A;1.1;80;80;80;80", PP_CVS_RECORD_CONVERSION_ERROR},
      {"3;-1000;L1;2;A;1.1;80;80;80;80", PP_CVS_RECORD_CONVERSION_ERROR},
      {"3;1000;L1;two;A;1.1;80;80;80;80", PP_CVS_RECORD_CONVERSION_ERROR},
      {"3;1000;L1;1e999;A;1.1;80;80;80;80", PP_CVS_RECORD_CONVERSION_ERROR},
      {"3;1000;L1;2;E;1.1;80;80;80;80", PP_CVS_INVALID_ROOF_SECTOR},
      {"3;1000;L1;2;AB;1.1;80;80;80;80", PP_CVS_INVALID_ROOF_SECTOR},
      {"3;1000;L1;2;A;3;80;80;80;80", PP_CVS_INVALID_PANEL_POSITION},
      {"3;1000;L1;2;A;0.1;80;80;80;80", PP_CVS_INVALID_PANEL_POSITION},
      {"3;1000;L1;2;A;1.-2;80;80;80;80", PP_CVS_INVALID_PANEL_POSITION},
      {"3;1000;L1;2;A;x.1;80;80;80;80", PP_CVS_RECORD_CONVERSION_ERROR},
      {"3;1000;L1;2;A;1.1.1;80;80;80;80", PP_CVS_RECORD_CONVERSION_ERROR},
      {"3;1000;L1;2;A;1.1;80;nan;80;80", PP_CVS_RECORD_CONVERSION_ERROR},
      {"3;1000;L1;2;A;1.1;80;80;inf;80", PP_CVS_RECORD_CONVERSION_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    TFRPanelsProcessor pp;
    // A good row first: the bad one is the second record and nothing of it is kept.
    EXPECT_EQ(LoadText(pp, std::string("3;500;G;0;B;1.1;50;50;50;50\n") + c.row + "\n"), c.error);
    EXPECT_EQ(pp.FErrorRecord, c.error == PP_NO_ERROR ? 0 : 2);
    EXPECT_EQ(pp.GetCount(), c.error == PP_NO_ERROR ? 2 : 1);
  }
}

TEST(FunnelPanelList, FieldsAreStoredAndABlankLineEndsTheList) {
  TFRPanelsProcessor pp;
  ASSERT_EQ(LoadText(pp,
                     "1;1000;\"N \"\"12\"\"\";2,5;k;2.3;80;81.5;82;83;north edge\r\n"
                     "3;1000;L1;2;A;1.1;80;80;80;80\r\n"
                     "   \r\n"
                     "this line is never read\n"),
            PP_NO_ERROR);
  ASSERT_EQ(pp.GetCount(), 2);
  const TPanelData& d = pp.GetPanel(0).PanelData;
  EXPECT_EQ(d.PanelType, 1);
  EXPECT_EQ(d.Dimension, 1000);
  EXPECT_EQ(d.PrinterLabel, "N \"12\"");
  EXPECT_EQ(d.RoofSlope, 2.5);
  EXPECT_EQ(d.Sector, 11);
  EXPECT_EQ(d.Position_x, 2);
  EXPECT_EQ(d.Position_y, 3);
  EXPECT_EQ(d.Corners.B, 81.5);
  EXPECT_EQ(d.Info, "north edge");
  EXPECT_EQ(pp.GetPanel(1).PanelData.Info, "");

  // Loading again starts from an empty list.
  EXPECT_EQ(LoadText(pp, "3;1000;L1;2;A;1.1;80;80;80;80\n"), PP_NO_ERROR);
  EXPECT_EQ(pp.GetCount(), 1);
  EXPECT_EQ(pp.LoadFromFile("/nonexistent/roof.csv"), PP_FILE_NOT_EXIST);
}

// The roof, computed here from its own definition: the funnel at (0, 0) on
// the panel grid, every point tan(slope) × its distance above the funnel's
// base. Corners A (i−1, j−1), B (i−1, j), C (i, j−1), D (i, j) as listed.
struct SampleRoof {
  double D = 1000, slope = 2, base = 50;
  double Height(double x, double y) const { return base + slope / 100 * std::hypot(x * D, y * D); }
  std::string Row(int type, int i, int j) const {
    std::ostringstream r;
    r.precision(10);
    r << type << ";" << D << ";R" << i << "-" << j << ";" << slope << ";C;" << i << "." << j << ";"
      << Height(i - 1, j - 1) << ";" << Height(i - 1, j) << ";" << Height(i, j - 1) << ";" << Height(i, j);
    return r.str();
  }
};

TEST(FunnelCuttingData, ASampleRoofIsCutToTheCornersOfItsSurface) {
  const SampleRoof roof;
  std::string list;
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) list += roof.Row(1, i, j) + "\n";
  TFRPanelsProcessor pp;
  ASSERT_EQ(LoadText(pp, list), PP_NO_ERROR);
  ASSERT_EQ(pp.CalculateAllPanels(), PP_NO_ERROR) << "record " << pp.FErrorRecord;
  const double T = roof.slope / 100;
  for (int k = 0; k < pp.GetCount(); ++k) {
    const TFRPanel& p = pp.GetPanel(k);
    const int i = p.PanelData.Position_x, j = p.PanelData.Position_y;
    SCOPED_TRACE(::testing::Message() << i << "." << j);
    const TCornersHeight& cut = p.CuttingData.Corners;
    EXPECT_NEAR(cut.A, roof.Height(i - 1, j - 1), 1e-6);
    EXPECT_NEAR(cut.B, roof.Height(i - 1, j), 1e-6);
    EXPECT_NEAR(cut.C, roof.Height(i, j), 1e-6);
    EXPECT_NEAR(cut.D, roof.Height(i, j - 1), 1e-6);
    EXPECT_NEAR(p.CuttingData.WireAngle, std::atan(T) * 180 / std::numbers::pi, 1e-9);
    // The table ends turned to where the panel's corner C looks at the funnel.
    double turned = 0;
    for (int m = 0; m < p.CuttingData.CutMovesCount; ++m) turned += p.CuttingData.CutMoves[m].rot_angle;
    EXPECT_NEAR(turned, std::atan2(i, j - 1) * 180 / std::numbers::pi, 1e-9);
    EXPECT_NEAR(p.CuttingData.StartTableAngle + p.CuttingData.RotationAngle,
                90 - std::atan2(j - 1, i) * 180 / std::numbers::pi, 1e-9);
  }
}

TEST(FunnelCuttingData, MovesPerPositionAndTheStraightTypes) {
  const SampleRoof roof;
  struct Case {
    int i, j, moves;
  };
  for (const Case c : {Case{1, 1, 3}, {2, 2, 3}, {3, 1, 3}, {3, 2, 4}, {1, 3, 3}, {2, 3, 4}}) {
    TFRPanelsProcessor pp;
    ASSERT_EQ(LoadText(pp, roof.Row(1, c.i, c.j)), PP_NO_ERROR);
    pp.CalculatePanel(pp.GetPanel(0));
    EXPECT_EQ(pp.GetPanel(0).CuttingData.CutMovesCount, c.moves) << c.i << "." << c.j;
  }

  TFRPanelsProcessor pp;
  ASSERT_EQ(LoadText(pp, "3;1000;L1;2;A;1.1;80;80;80;80\n2;1000;W;2;A;1.1;80;100;80;100\n"), PP_NO_ERROR);
  ASSERT_EQ(pp.CalculateAllPanels(), PP_NO_ERROR);
  const TCuttingData& slab = pp.GetPanel(0).CuttingData;
  EXPECT_EQ(slab.StartPosition_y, 80 - pp.FHardwareInfo.FTableToWireY1);
  EXPECT_EQ(slab.WireAngle, 0);
  EXPECT_EQ(slab.Corners.B, 80);
  EXPECT_EQ(slab.MoveDistance_x, 1000);
  const TCuttingData& wedge = pp.GetPanel(1).CuttingData;
  EXPECT_NEAR(wedge.Corners.B, 100, 1e-9);
  EXPECT_NEAR(wedge.StartPosition_y, 80 + 10 - 0.02 * pp.FHardwareInfo.FDistTabRotPointToWeelCenter, 1e-9);
}

TEST(FunnelCuttingData, CheckRefusesCornersOutOfRangeOffTheSurfaceOrNotNumbers) {
  const SampleRoof roof;
  TFRPanelsProcessor pp;
  ASSERT_EQ(LoadText(pp, roof.Row(1, 2, 3)), PP_NO_ERROR);
  TFRPanel& panel = pp.GetPanel(0);
  pp.CalculatePanel(panel);
  ASSERT_EQ(pp.CheckPanel(panel), PP_NO_ERROR);

  struct Case {
    double TCornersHeight::*corner;
    double value;
    TPPError error;
  };
  const TCornersHeight listed = panel.PanelData.Corners;
  for (const Case c : {Case{&TCornersHeight::D, listed.D + 0.6, PP_CHK_INVALID_CORNERS_CALCULATION},
                       {&TCornersHeight::D, listed.D + 0.4, PP_NO_ERROR},
                       {&TCornersHeight::A, 34, PP_CHK_TOO_LOW_CORNERS},
                       {&TCornersHeight::C, 311, PP_CHK_TOO_HIGH_CORNERS}}) {
    TFRPanel changed = panel;
    changed.PanelData.Corners.*c.corner = c.value;
    EXPECT_EQ(pp.CheckPanel(changed), c.error) << c.value;
  }
  TFRPanel broken = panel;
  broken.CuttingData.CutMoves[1].y = std::nan("");
  EXPECT_EQ(pp.CheckPanel(broken), PP_CHK_INVALID_CORNERS_CALCULATION);

  // The whole list stops at the first panel that fails, naming it.
  // The second panel's corner C lies 8 mm below the roof's surface.
  ASSERT_EQ(LoadText(pp, roof.Row(1, 1, 1) + "\n1;1000;X;2;C;1.2;50;70;70;90\n"), PP_NO_ERROR);
  EXPECT_EQ(pp.CalculateAllPanels(), PP_CHK_INVALID_CORNERS_CALCULATION);
  EXPECT_EQ(pp.FErrorRecord, 2);
}

// ---- the program ----

struct FunnelProgram {
  DecodeMachine machine = DecodeMachineFor("KSX-280", {9, 17, 0});
  testing::TempFolder folder;
  DecodeResult decoded;

  void Write(const TFRPanel& panel, const FunnelSequence& f) {
    tPlikWy out(PanelWriterMachine{machine.params, true, true});
    ASSERT_FALSE(out.create(folder.file()));
    out.naglowek_PaneleDachoweLejkowe(800, 3000, 3000);
    out.sekwencja_ruchow_PaneleDachoweLejkowe(panel, f);
    ASSERT_FALSE(out.zakonczenie(f.wylaczObroty));
    std::ifstream in(folder.file(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    decoded = DecodeStream(bytes, machine);
    ASSERT_FALSE(decoded.errorOffset) << decoded.error;
  }
  // The moves (x, y mm) between the stage markers from and to.
  std::vector<std::pair<double, double>> MovesOfStage(int64_t stage) const {
    std::vector<std::pair<double, double>> moves;
    int64_t current = -1;
    for (const DecodedCommand& c : decoded.commands) {
      if (c.kind == CommandKind::Setting && c.set == 0x0F) current = c.value;
      if (c.kind == CommandKind::Move && current == stage)
        moves.push_back({c.dX / (100 * machine.params.ScaleX), c.dY / (100 * machine.params.ScaleY)});
    }
    return moves;
  }
};

TEST(FunnelProgram, ASlabIsOneCutAlongXBetweenStagesThreeAndFour) {
  TFRPanelsProcessor pp;
  ASSERT_EQ(LoadText(pp, "3;1000;L1;2;A;1.1;80;80;80;80\n"), PP_NO_ERROR);
  ASSERT_EQ(pp.CalculateAllPanels(), PP_NO_ERROR);
  FunnelSequence f;
  f.podkladka = 5;
  f.korektaStruny = 1;
  f.span = 2463;
  f.Xmax = 3000;
  f.Ymax = 1500;
  FunnelProgram w;
  w.Write(pp.GetPanel(0), f);
  const auto cut = w.MovesOfStage(3);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_NEAR(cut[0].first, 1000, 0.01);
  EXPECT_NEAR(cut[0].second, 0, 0.01);
  // To the start: up by the start height, support and correction, then
  // along X (a level wire raises no end by itself first).
  const auto approach = w.MovesOfStage(2);
  ASSERT_EQ(approach.size(), 2u);
  EXPECT_NEAR(approach[0].second, 90 + 5 + 1, 0.01);
  EXPECT_NEAR(approach[1].first, pp.FHardwareInfo.FDistTabRotPointToWire, 0.01);
  // Away to unloading: the far ends of both travels.
  const auto away = w.MovesOfStage(4);
  ASSERT_EQ(away.size(), 2u);
  EXPECT_NEAR(approach[1].first + cut[0].first + away[0].first, 3000, 0.01);
  EXPECT_NEAR(approach[0].second + away[1].second, 1500, 0.01);
}

TEST(FunnelProgram, CuttingMovesStopOnlyWhereTheyMust) {
  const SampleRoof roof;
  TFRPanelsProcessor pp;
  ASSERT_EQ(LoadText(pp, roof.Row(1, 2, 3)), PP_NO_ERROR);
  pp.CalculatePanel(pp.GetPanel(0));
  const TCuttingData& cd = pp.GetPanel(0).CuttingData;
  const DecodeMachine machine = DecodeMachineFor("KSX-280", {9, 17, 0});

  const auto paused = FunnelMoveList(cd, true, machine.params, "KSX-280");
  ASSERT_EQ(paused.size(), 4u);
  for (const FunnelMove& m : paused) EXPECT_EQ(m.word, kNoMoveParameter);

  const auto flowing = FunnelMoveList(cd, false, machine.params, "KSX-280");
  ASSERT_EQ(flowing.size(), 4u);
  EXPECT_EQ(flowing.back().word, kNoMoveParameter);
  for (std::size_t k = 1; k + 1 < flowing.size(); ++k) {
    // Each cutting move ends moving but no faster than the next can stop.
    EXPECT_GT(flowing[k].word, 0) << k;
    EXPECT_LT(flowing[k].word, kNoMoveParameter) << k;
  }

  FunnelSequence f;
  f.span = 2463;
  f.Xmax = 3000;
  f.Ymax = 1500;
  f.pauzaWKacie = 77;
  f.moves = flowing;
  FunnelProgram w;
  w.Write(pp.GetPanel(0), f);
  // The first entry is the start position: three moves are cut.
  const auto cut = w.MovesOfStage(3);
  ASSERT_EQ(cut.size(), 3u);
  for (std::size_t k = 0; k < cut.size(); ++k) {
    EXPECT_NEAR(cut[k].first, cd.CutMoves[k + 1].x, 0.01) << k;
    EXPECT_NEAR(cut[k].second, cd.CutMoves[k + 1].y, 0.01) << k;
  }
}

}  // namespace
}  // namespace tresmont
