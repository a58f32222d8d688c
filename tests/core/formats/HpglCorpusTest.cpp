/*
 * Reads sample plots from a corpus folder set at build time, one figure at a time, and checks that
 * each file reads to its end without error and yields figures. The extent is the union of each
 * valid figure's box, with fig_pp as the low corner and fig_pk as the high one. It is converted to
 * millimetres and must match the known size within 0.1 mm.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "formats/HPGL.h"
#include "geometry/Units.h"

namespace tresmont {
namespace {

const std::filesystem::path kHpglCorpus = std::filesystem::path(TRESMONT_CORPUS_DIR) / "hpgl";

// Real plots from the field: each reads to its end without error, and the
// overall extent matches what other plotter programs draw from it.
TEST(HpglCorpus, SamplesReadWithTheirKnownExtent) {
  // The whole test skips when the folder is absent, and a missing single file is passed over, so
  // the corpus may be partial.
  if (!std::filesystem::is_directory(kHpglCorpus)) GTEST_SKIP() << "sample folder absent: " << kHpglCorpus;
  struct Sample {
    const char* file;
    double widthMm;  // 0: extent not known
    double heightMm;
  };
  const Sample samples[] = {
      {"GL-C-O.plt", 357.7, 258.0},
      {"Anca01.hpg", 51.10, 19.90},
      {"demo_space_separated.hpgl", 169.15, 112.5},
      {"fabric_nesting_S.plt", 14896.6, 1700.0},
      {"autocad_hpgl2_pe_test-Model.plt", 0, 0},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.file);
    const auto path = kHpglCorpus / s.file;
    if (!std::filesystem::exists(path)) continue;
    Thpgl reader;
    ASSERT_EQ(reader.open(path, kFileHpgl), 0);
    size_t figures = 0;
    // The extent starts inverted so that the first figure's box replaces it outright.
    TPoint lo{INT32_MAX, INT32_MAX}, hi{INT32_MIN, INT32_MIN};
    while (!reader.EndOfFile()) {
      tfigura f;
      EXPECT_TRUE(reader.get_figura(f)) << reader.error().message;
      if (!f.valid) continue;
      ++figures;
      lo = TPoint{std::min(lo.X, f.fig_pp.X), std::min(lo.Y, f.fig_pp.Y)};
      hi = TPoint{std::max(hi.X, f.fig_pk.X), std::max(hi.Y, f.fig_pk.Y)};
    }
    EXPECT_FALSE(reader.error()) << reader.error().message;
    EXPECT_GT(figures, 0u);
    // Samples with width 0 still have to read cleanly, but their size goes unchecked.
    if (s.widthMm > 0) {
      EXPECT_NEAR(JednostkiNaMm(double(hi.X) - lo.X), s.widthMm, 0.1);
      EXPECT_NEAR(JednostkiNaMm(double(hi.Y) - lo.Y), s.heightMm, 0.1);
    }
  }
}

}  // namespace
}  // namespace tresmont
