#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "formats/HPGL.h"
#include "geometry/Units.h"

namespace tresmont {
namespace {

const std::filesystem::path kCorpus = std::filesystem::path(TRESMONT_CORPUS_DIR);

struct Sample {
  const char* file;
  int type;
  bool splineSwitch;
  size_t closed;     // closed figures read
  double widthMm;    // extent of the closed figures (of all figures when closed is 0)
  double heightMm;   // 0: not compared
  double tolerance;  // mm
};

// Drawings from the field, DXF, Illustrator and G-code: each reads to its end
// without error, and its closed contours span what other programs draw.
TEST(CutFileCorpus, SamplesReadWithTheirKnownExtent) {
  if (!std::filesystem::is_directory(kCorpus)) GTEST_SKIP() << "sample folder absent: " << kCorpus;
  const Sample samples[] = {
      {"dxf/openfoamcut_polyline_profile.dxf", kFileDxf, false, 0, 520.0, 48.30, 0.05},
      {"dxf/openfoamcut_profile1_spline.dxf", kFileDxf, true, 0, 180.78, 27.06, 0.05},
      {"dxf/openfoamcut_profile2_spline.dxf", kFileDxf, true, 0, 301.31, 45.10, 0.05},
      {"dxf/openfoamcut_profile1_spline.dxf", kFileDxf, false, 0, 180.78, 27.06, 0.2},
      {"eps/pelican.ai", kFileEps, false, 1, 185.31, 152.60, 0.2},
      {"eps/bug.eps", kFileEps, false, 1, 18.49, 33.10, 0.3},
      {"eps/tcpdf_box.ai", kFileEps, false, 17, 168.85, 112.40, 0.2},
      {"eps/tiger.ai", kFileEps, false, 0, 0, 0, 0},  // no "%%EndSetup": no drawing part
      {"gcode/mill_standard_geometric_shapes.nc", kFileGcode, false, 21, 80.0, 80.0, 0.01},
      {"gcode/mill_circle_d10mm.nc", kFileGcode, false, 1, 10.0, 10.0, 0.05},
      {"gcode/mill_circles_with_R.nc", kFileGcode, false, 5, 1726.11, 589.88, 0.05},
      {"gcode/hotwire_xyuz_sample_pp.gcode", kFileGcode, false, 0, 208.63, 80.0, 0.05},
      // G90 on every line selects no motion: read, but nothing drawn.
      {"gcode/hotwire_xyuz_sample_1.gcode", kFileGcode, false, 0, 0, 0, 0},
      {"gcode/hotwire_xyuz_tower.gcode", kFileGcode, false, 0, 0, 0, 0},
      {"gcode/hotwire_xyuz_tower.nc", kFileGcode, false, 0, 0, 0, 0},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.file);
    const auto path = kCorpus / s.file;
    if (!std::filesystem::exists(path)) continue;
    ReaderSettings settings;
    settings.SplineSwitch = s.splineSwitch;
    Thpgl reader(settings);
    ASSERT_EQ(reader.open(path, s.type), 0);
    size_t closed = 0, figures = 0;
    TPoint lo{INT32_MAX, INT32_MAX}, hi{INT32_MIN, INT32_MIN};
    while (!reader.EndOfFile()) {
      tfigura f;
      EXPECT_TRUE(reader.get_figura(f)) << reader.error().message;
      if (!f.valid) continue;
      ++figures;
      if (!f.otwarta) ++closed;
      if (s.closed > 0 && f.otwarta) continue;
      lo = TPoint{std::min(lo.X, f.fig_pp.X), std::min(lo.Y, f.fig_pp.Y)};
      hi = TPoint{std::max(hi.X, f.fig_pk.X), std::max(hi.Y, f.fig_pk.Y)};
    }
    EXPECT_FALSE(reader.error()) << reader.error().message;
    EXPECT_EQ(closed, s.closed);
    if (s.widthMm > 0) {
      EXPECT_NEAR(JednostkiNaMm(double(hi.X) - lo.X), s.widthMm, s.tolerance);
      EXPECT_NEAR(JednostkiNaMm(double(hi.Y) - lo.Y), s.heightMm, s.tolerance);
    } else {
      EXPECT_EQ(figures, 0u);
    }
  }
}

}  // namespace
}  // namespace tresmont
