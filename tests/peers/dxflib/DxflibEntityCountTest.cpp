// The entities our DXF reader takes from a drawing, kind by kind, against
// what dxflib (a widely used DXF parser) finds in the ENTITIES section.
#include <gtest/gtest.h>

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "../../../bench/DxfSampleDrawing.h"
#include "formats/DxfFormat.h"

namespace tresmont {
namespace {

// Counts the drawing entities outside block definitions.
class Counter : public DL_CreationAdapter {
 public:
  // addBlock and endBlock track how deeply the parser is nested in block definitions; Count adds
  // to a tally only at depth zero, so entities inside a block definition are left out.
  void addBlock(const DL_BlockData&) override { ++blockDepth_; }
  void endBlock() override { --blockDepth_; }
  void addLine(const DL_LineData&) override { Count(counts.LINE); }
  void addArc(const DL_ArcData&) override { Count(counts.ARC); }
  void addCircle(const DL_CircleData&) override { Count(counts.CIRCLE); }
  void addEllipse(const DL_EllipseData&) override { Count(counts.ELLIPSE); }
  void addSpline(const DL_SplineData&) override { Count(counts.SPLINE); }
  // dxflib reports both polyline kinds alike.
  void addPolyline(const DL_PolylineData&) override { Count(polylines); }

  // Reusing DxfEntityCounts for dxflib's tally lets each field be compared directly with ours.
  DxfEntityCounts counts;
  size_t polylines = 0;

 private:
  void Count(size_t& n) {
    if (blockDepth_ == 0) ++n;
  }
  int blockDepth_ = 0;
};

void ExpectSameCounts(const std::string& text) {
  Counter peer;
  DL_Dxf dxf;
  std::istringstream stream(text);
  // An ASSERT inside this void helper returns only from the helper; the calling test keeps
  // running.
  ASSERT_TRUE(dxf.in(stream, &peer));
  ReadError error;
  const DxfEntityCounts ours = CountDxfEntities(text, ReaderSettings{}, &error);
  EXPECT_FALSE(error) << error.message;
  EXPECT_EQ(ours.LINE, peer.counts.LINE);
  EXPECT_EQ(ours.ARC, peer.counts.ARC);
  EXPECT_EQ(ours.CIRCLE, peer.counts.CIRCLE);
  EXPECT_EQ(ours.ELLIPSE, peer.counts.ELLIPSE);
  EXPECT_EQ(ours.SPLINE, peer.counts.SPLINE);
  // Our two polyline kinds are summed, because dxflib's single tally cannot tell them apart.
  EXPECT_EQ(ours.POLYLINE + ours.LWPOLYLINE, peer.polylines);
}

TEST(DxflibPeer, SampleDrawingsHaveTheSameEntities) {
  const std::filesystem::path dir = std::filesystem::path(TRESMONT_CORPUS_DIR) / "dxf";
  // Without the sample corpus the test is skipped instead of failing; files that do not end in
  // .dxf are ignored.
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "sample folder absent: " << dir;
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".dxf") continue;
    // SCOPED_TRACE adds the file name to each failure reported inside ExpectSameCounts.
    SCOPED_TRACE(e.path().filename().string());
    std::ifstream in(e.path(), std::ios::binary);
    ExpectSameCounts(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    ++files;
  }
  // Requiring at least one file stops a folder with no drawings from passing unnoticed.
  EXPECT_GT(files, 0u);
}

TEST(DxflibPeer, GeneratedDrawingHasTheSameEntities) {
  sample::DxfMix mix;
  // DxfDrawing generates a 700-entity drawing and records in mix how many of each kind it wrote.
  const std::string text = sample::DxfDrawing(700, &mix);
  ExpectSameCounts(text);
  const DxfEntityCounts ours = CountDxfEntities(text, ReaderSettings{});
  // Besides agreeing with dxflib, our counts must match the generator's own tallies, and here
  // POLYLINE and LWPOLYLINE are checked separately.
  EXPECT_EQ(ours.LINE, mix.lines);
  EXPECT_EQ(ours.SPLINE, mix.splines);
  EXPECT_EQ(ours.LWPOLYLINE, mix.lwpolylines);
  EXPECT_EQ(ours.POLYLINE, mix.polylines);
}

}  // namespace
}  // namespace tresmont
