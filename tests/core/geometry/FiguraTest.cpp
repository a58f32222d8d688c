/*
 * Checks what tfigura derives from its point list on loading and how it writes its points to a
 * text file. Each test fills f.p directly and then calls PrzeliczPoWczytaniu with a join
 * tolerance, so every derived field comes only from those points: the box, the extreme-point
 * indices, the centre, whether the figure is open, typ and the flags.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "geometry/figury.h"

namespace tresmont {
namespace {

// Three coincident points collapse the box to that point, with size 0. There are at least three
// points and the ends lie within the tolerance, so the figure counts as closed and typ is 1.
TEST(Figura, AfterLoadingCoincidentPointsAreValidWithPointBox) {
  tfigura f;
  f.p = {{7, -3}, {7, -3}, {7, -3}};
  f.PrzeliczPoWczytaniu(10);
  EXPECT_TRUE(f.valid);
  EXPECT_EQ(f.fig_pp, (TPoint{7, -3}));
  EXPECT_EQ(f.fig_pk, (TPoint{7, -3}));
  EXPECT_EQ(f.fig_x_size, 0);
  EXPECT_EQ(f.cent, (TPoint{7, -3}));
  EXPECT_FALSE(f.otwarta);  // three points, first and last close
  EXPECT_EQ(f.typ, 1);
}

TEST(Figura, AfterLoadingDerivedValues) {
  tfigura f;
  // The last point (9, 2) is far beyond tolerance 5 from (0, 0), so the figure stays open with typ
  // 0. The x span is -3..9 (12) and the y span is -1..8 (9).
  f.p = {{0, 0}, {-3, 5}, {-3, 8}, {4, 8}, {4, -1}, {9, 2}};
  f.PrzeliczPoWczytaniu(5);
  EXPECT_EQ(f.wxmin, 1);  // first of the two points at x = -3
  EXPECT_EQ(f.wxmax, 5);
  EXPECT_EQ(f.wymin, 4);
  EXPECT_EQ(f.wymax, 2);  // first of the two points at y = 8
  EXPECT_EQ(f.fig_pp, (TPoint{-3, -1}));
  EXPECT_EQ(f.fig_pk, (TPoint{9, 8}));
  EXPECT_EQ(f.fig_x_size, 12);
  EXPECT_EQ(f.fig_y_size, 9);
  EXPECT_EQ(f.cent, (TPoint{3, 3}));  // (−1 + 8) / 2 truncated
  EXPECT_TRUE(f.otwarta);
  EXPECT_EQ(f.typ, 0);
  EXPECT_TRUE(f.orginal && f.profil && f.valid);
  EXPECT_EQ(f.stat, 1);

  // Centre truncates toward zero for negative sums too.
  tfigura g;
  // The sum -3 + 0 halves to -1.5, which becomes -1. Flooring would give -2.
  g.p = {{-3, -3}, {0, 0}};
  g.PrzeliczPoWczytaniu(10);
  EXPECT_EQ(g.cent, (TPoint{-1, -1}));
}

// (9, 9) is under 10 from (0, 0) on both axes, so the figure closes. (10, 0) is off by exactly the
// tolerance on x, so it stays open. Two points stay open even when they coincide.
TEST(Figura, ClosedByJoinToleranceNeedsThreePoints) {
  tfigura f;
  f.p = {{0, 0}, {100, 0}, {100, 100}, {9, 9}};
  f.PrzeliczPoWczytaniu(10);
  EXPECT_FALSE(f.otwarta);
  f.p.back() = {10, 0};
  f.PrzeliczPoWczytaniu(10);
  EXPECT_TRUE(f.otwarta);
  f.p = {{0, 0}, {0, 0}};
  f.PrzeliczPoWczytaniu(10);
  EXPECT_TRUE(f.otwarta);
}

// An empty point list clears valid even when it was set beforehand.
TEST(Figura, WithoutPointsBecomesInvalid) {
  tfigura f;
  f.valid = true;
  f.PrzeliczPoWczytaniu(10);
  EXPECT_FALSE(f.valid);
}

TEST(Figura, ZapiszPunktyFiguryWritesOneLinePerPoint) {
  const auto path = std::filesystem::temp_directory_path() / "tresmont_figura_points.txt";
  {
    // The file first holds longer text, so an exact match below shows that the write replaces the
    // old content instead of overwriting only its start.
    std::ofstream old(path);
    old << "old content that is longer than the new one\n";
  }
  tfigura f;
  f.org_color = 4;
  f.p = {{1, 2}, {-30, 400}};
  // A false return means success here. Each point becomes "X Y org_color" ended by CRLF, and the
  // binary read keeps the \r.
  ASSERT_FALSE(f.ZapiszPunktyFigury(path));
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "1 2 4\r\n-30 400 4\r\n");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace tresmont
