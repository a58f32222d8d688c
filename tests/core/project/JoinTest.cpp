#include <algorithm>
#include <numeric>
#include <random>

#include "ProjectFixture.h"
#include "geometry/matma.h"
#include "project/FigureCollector.h"

namespace tresmont::test {
namespace {

std::string Poly(const Points& pts, int pen = 1) {
  std::string s =
      "SP" + std::to_string(pen) + ";PU" + std::to_string(pts[0].X) + "," + std::to_string(pts[0].Y) + ";PD";
  for (size_t i = 1; i < pts.size(); ++i)
    s += (i > 1 ? "," : "") + std::to_string(pts[i].X) + "," + std::to_string(pts[i].Y);
  return s + ";PU;\n";
}

class JoinTest : public ProjectFixture {};

// The four end rules, each with the old figure read first and the new one
// (0,0)-(100,0) second; the result keeps the documented order of points.
TEST_F(JoinTest, EachEndRuleBuildsTheDocumentedPointOrder) {
  struct Case {
    const char* rule;
    Points old;
    Points joined;
  };
  const Points nowa = {{0, 0}, {100, 0}};
  const Case cases[] = {
      {"new last = old first", {{100, 0}, {200, 5}, {300, 0}}, {{0, 0}, {100, 0}, {200, 5}, {300, 0}}},
      {"new last = old last", {{300, 0}, {200, 5}, {100, 0}}, {{0, 0}, {100, 0}, {200, 5}, {300, 0}}},
      {"new first = old first", {{0, 0}, {-100, 5}, {-200, 0}}, {{-200, 0}, {-100, 5}, {0, 0}, {100, 0}}},
      {"new first = old last", {{-200, 0}, {-100, 5}, {0, 0}}, {{-200, 0}, {-100, 5}, {0, 0}, {100, 0}}},
      // Both ends meet: the first rule wins and the result is closed.
      {"both ends", {{100, 0}, {50, 80}, {0, 0}}, {{0, 0}, {100, 0}, {50, 80}, {0, 0}}},
  };
  for (const Case& c : cases) {
    auto prj = LoadText(Poly(c.old) + Poly(nowa));
    ASSERT_EQ(outcome_, LoadOutcome::Loaded) << c.rule;
    ASSERT_EQ(prj->FigCount(), 1) << c.rule;
    EXPECT_EQ(prj->Fig(0).p, c.joined) << c.rule;
  }
  auto loop = LoadText(Poly(cases[4].old) + Poly(nowa));
  EXPECT_FALSE(loop->Fig(0).otwarta);
  EXPECT_EQ(loop->Fig(0).typ, 1);
}

TEST_F(JoinTest, EndsMeetOnlyWithinTheTolerance) {
  ProjectSettings s;
  s.reader.JoinTolerance = 10;
  auto near = LoadText(Poly({{0, 0}, {100, 0}}) + Poly({{109, -9}, {200, 0}}), s);
  EXPECT_EQ(near->FigCount(), 1);
  auto apart = LoadText(Poly({{0, 0}, {100, 0}}) + Poly({{110, 0}, {200, 0}}), s);
  EXPECT_EQ(apart->FigCount(), 2);
  auto diagonal = LoadText(Poly({{0, 0}, {100, 0}}) + Poly({{100, 10}, {200, 0}}), s);
  EXPECT_EQ(diagonal->FigCount(), 2);
}

// Pieces of one chain are absorbed whatever order the file gives them in;
// with the last piece the chain closes.
TEST_F(JoinTest, ChainsJoinInAnyOrderOfReading) {
  const std::vector<Points> pieces = {
      {{0, 0}, {100, 0}}, {{100, 0}, {100, 100}}, {{0, 100}, {100, 100}}, {{0, 100}, {0, 50}}};
  std::vector<int> order = {0, 1, 2, 3};
  do {
    std::string text;
    for (int i : order) text += Poly(pieces[size_t(i)]);
    auto open = LoadText(text);
    ASSERT_EQ(open->FigCount(), 1);
    EXPECT_EQ(open->Fig(0).p.size(), 5u);
    EXPECT_TRUE(open->Fig(0).otwarta);
    // The closing piece makes a closed square of five points.
    auto closed = LoadText(text + Poly({{0, 50}, {0, 0}}));
    ASSERT_EQ(closed->FigCount(), 1);
    EXPECT_FALSE(closed->Fig(0).otwarta);
    EXPECT_EQ(closed->Fig(0).p.size(), 6u);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(JoinTest, ClosedFiguresAndSinglePointsAreNotJoined) {
  // A closed square touching an open line at its corner stays apart.
  auto prj = LoadText(Poly({{0, 0}, {100, 0}, {100, 100}, {0, 0}}) + Poly({{0, 0}, {-100, 0}}) +
                      Poly({{500, 500}, {500, 500}}));
  ASSERT_EQ(prj->FigCount(), 3);
  EXPECT_FALSE(prj->Fig(0).otwarta);
  EXPECT_TRUE(prj->Fig(1).otwarta);
  // Two equal points: open, a closed figure needs three.
  EXPECT_TRUE(prj->Fig(2).otwarta);
  EXPECT_EQ(prj->Fig(2).typ, 0);
}

TEST_F(JoinTest, ToleranceZeroJoinsNothingAndClosesNothing) {
  ProjectSettings s;
  s.reader.JoinTolerance = 0;
  auto prj = LoadText(
      Poly({{0, 0}, {100, 0}}) + Poly({{100, 0}, {200, 0}}) + Poly({{0, 0}, {100, 0}, {100, 100}, {0, 0}}),
      s);
  ASSERT_EQ(prj->FigCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(prj->Fig(i).otwarta) << i;
}

TEST_F(JoinTest, ExactDuplicatesAreDroppedReversedOnesKept) {
  const Points square = {{0, 0}, {400, 0}, {400, 400}, {0, 400}, {0, 0}};
  Points reversed(square.rbegin(), square.rend());
  auto prj = LoadText(Poly(square) + Poly(square) + Poly(reversed) + Poly(square, 3));
  // The copy in another pen is the same figure too: only the points count.
  ASSERT_EQ(prj->FigCount(), 2);
  EXPECT_EQ(prj->Fig(0).p, square);
  EXPECT_EQ(prj->Fig(1).p, reversed);
  // Two pieces that together equal a listed closed contour are dropped once joined.
  auto joined =
      LoadText(Poly(square) + Poly({{400, 400}, {0, 400}, {0, 0}}) + Poly({{0, 0}, {400, 0}, {400, 400}}));
  ASSERT_EQ(joined->FigCount(), 1);
  EXPECT_EQ(joined->Fig(0).p, square);
}

// The documented rule as a plain rescanning of the list, to hold the indexed
// joining to the same figures and the same order of points.
std::vector<Points> ReferenceLoad(const std::vector<Points>& pieces, double tol) {
  std::vector<tfigura> list;
  for (const Points& pts : pieces) {
    tfigura n;
    n.p = pts;
    n.otwarta = !(pts.size() > 2 && pts.front() == pts.back());
    if (n.otwarta && n.p.size() > 1) {
      bool changed = true;
      while (changed) {
        changed = false;
        for (size_t i = 0; i < list.size();) {
          const tfigura& o = list[i];
          if (!o.otwarta || o.p.size() < 2) {
            ++i;
            continue;
          }
          const size_t m = o.p.size();
          Points& p = n.p;
          if (PunktyBliskie(p.back(), o.p.front(), tol)) {
            for (size_t k = 1; k < m; ++k) p.push_back(o.p[k]);
          } else if (PunktyBliskie(p.back(), o.p.back(), tol)) {
            for (size_t k = m - 1; k-- > 0;) p.push_back(o.p[k]);
          } else if (PunktyBliskie(p.front(), o.p.front(), tol)) {
            for (size_t k = 1; k < m; ++k) p.insert(p.begin(), o.p[k]);
          } else if (PunktyBliskie(p.front(), o.p.back(), tol)) {
            for (size_t k = m - 1; k-- > 0;) p.insert(p.begin(), o.p[k]);
          } else {
            ++i;
            continue;
          }
          list.erase(list.begin() + std::ptrdiff_t(i));
          changed = true;
        }
      }
    }
    bool dup = false;
    for (const tfigura& o : list) dup = dup || o.p == n.p;
    if (dup) continue;
    n.PrzeliczPoWczytaniu(tol);
    list.push_back(std::move(n));
  }
  std::vector<Points> out;
  for (const tfigura& f : list) out.push_back(f.p);
  return out;
}

TEST(FigureCollector, GivesTheSameFiguresAsRescanningTheList) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    // Few distinct end points, so that ends meet often and in many ways.
    const int grid = 2 + round % 5;
    const double tol = (round % 3 == 0) ? 25 : 10;
    std::uniform_int_distribution<int> coord(0, grid), len(2, 4), jitter(-8, 8), count(2, 25);
    std::vector<Points> pieces;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) {
      Points p;
      const int m = len(rng);
      for (int k = 0; k < m; ++k)
        p.push_back({coord(rng) * 100 + jitter(rng), coord(rng) * 100 + jitter(rng)});
      pieces.push_back(p);
    }
    FigureCollector collector(tol);
    for (const Points& p : pieces) {
      auto f = std::make_unique<tfigura>();
      f->p = p;
      f->otwarta = !(p.size() > 2 && p.front() == p.back());
      f->valid = true;
      collector.Add(std::move(f));
    }
    std::vector<Points> got;
    for (auto& f : collector.Take()) got.push_back(f->p);
    ASSERT_EQ(got, ReferenceLoad(pieces, tol)) << "round " << round;
  }
}

// Per-point process values (DXF files that carry them) stay with their
// points through a join; a piece without them leaves the joined figure none.
TEST(FigureCollector, ProcessValuesFollowTheirPoints) {
  auto piece = [](Points p, bool withValues) {
    auto f = std::make_unique<tfigura>();
    f->p = p;
    f->otwarta = true;
    f->valid = true;
    if (withValues)
      for (const TPoint& q : p) f->ListaPPS.push_back({double(q.X), 0, 0});
    return f;
  };
  FigureCollector both(10);
  both.Add(piece({{0, 0}, {-100, 0}, {-200, 0}}, true));
  both.Add(piece({{0, 0}, {100, 0}}, true));
  auto joined = both.Take();
  ASSERT_EQ(joined.size(), 1u);
  ASSERT_EQ(joined[0]->ListaPPS.size(), joined[0]->p.size());
  for (size_t i = 0; i < joined[0]->p.size(); ++i) EXPECT_EQ(joined[0]->ListaPPS[i].Pause, joined[0]->p[i].X);

  FigureCollector mixed(10);
  mixed.Add(piece({{0, 0}, {-100, 0}}, false));
  mixed.Add(piece({{0, 0}, {100, 0}}, true));
  auto m = mixed.Take();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_TRUE(m[0]->ListaPPS.empty());
}

}  // namespace
}  // namespace tresmont::test
