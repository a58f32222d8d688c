#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>
#include <random>

#include "CutPathFixture.h"
#include "ProjectFixture.h"
#include "geometry/matma.h"
#include "project/FigureCollector.h"

namespace tresmont::test {
namespace {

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

TEST_F(JoinTest, ClosedFiguresAreNotJoinedAndDotsAreLeftOut) {
  // A closed square touching an open line at its corner stays apart.
  auto prj =
      LoadText(Poly({{0, 0}, {100, 0}, {100, 100}, {0, 0}}) + Poly({{0, 0}, {-100, 0}}) +
               Poly({{500, 500}, {500, 500}}) + "PU600,600;PD;PU;\n" +
               Poly({{700, 700}, {700, 700}, {700, 700}, {700, 700}}) + Poly({{800, 800}, {801, 800}}));
  ASSERT_EQ(prj->FigCount(), 3);
  EXPECT_FALSE(prj->Fig(0).otwarta);
  EXPECT_TRUE(prj->Fig(1).otwarta);
  // Two points one unit apart are two distinct points: an open figure.
  EXPECT_EQ(prj->Fig(2).p, (Points{{800, 800}, {801, 800}}));
  EXPECT_TRUE(prj->Fig(2).otwarta);
  // A two-point dot, a one-point dot and a closed one-vertex path: nothing
  // to cut, left out and counted.
  EXPECT_EQ(prj->droppedDegenerate, 3);
  EXPECT_EQ(prj->StatusBarText, "Project_window/iloscFigur3; Project_window/figuryPominiete3");
  // A file of dots only holds nothing to cut.
  auto dots = LoadText(Poly({{500, 500}, {500, 500}}));
  EXPECT_EQ(outcome_, LoadOutcome::Empty);
  EXPECT_EQ(dots->droppedDegenerate, 1);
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

// Outlines split into segments no longer than step units, as plotter
// drivers and some CAD exports write them.
Points Subdivided(const Points& corners, double step) {
  Points out{corners.front()};
  for (size_t i = 1; i < corners.size(); ++i) {
    const TPoint a = corners[i - 1], b = corners[i];
    const int n = std::max(1, int(std::ceil(Odleglosc(a, b) / step)));
    for (int k = 1; k <= n; ++k)
      out.push_back({int32_t(std::lround(a.X + double(b.X - a.X) * k / n)),
                     int32_t(std::lround(a.Y + double(b.Y - a.Y) * k / n))});
  }
  return out;
}

Points Ring(int cx, int cy, int r, int n) {
  Points p;
  for (int i = 0; i <= n; ++i) {
    const double a = 2 * std::numbers::pi * (i % n) / n;
    p.push_back({int32_t(std::lround(cx + r * std::cos(a))), int32_t(std::lround(cy + r * std::sin(a)))});
  }
  return p;
}

// A gear of 12 teeth around (0, 0), outer radius 2000 units.
Points Gear() {
  Points c;
  for (int t = 0; t < 12; ++t)
    for (const auto& [r, da] : {std::pair{1700, 0.0}, {2000, 0.08}, {2000, 0.22}, {1700, 0.30}}) {
      const double a = 2 * std::numbers::pi * t / 12 + da;
      c.push_back({int32_t(std::lround(r * std::cos(a))), int32_t(std::lround(r * std::sin(a)))});
    }
  c.push_back(c.front());
  return c;
}

// A wing rib 4000 units long whose trailing edge (x = 4000) is 6 units
// thick, drawn from a point on the upper side 150 units before the trailing
// edge: the two ends of the drawing come within the tolerance long before
// the outline is complete.
Points Rib() {
  auto half = [](double x) {
    const double s = std::sin(std::numbers::pi * x / 4000);
    return 3 + 0.01 * (4000 - x) + 250 * s * s * s * s;
  };
  Points upperBack, lower, upperFront;
  for (int x = 3850; x <= 4000; x += 50) upperBack.push_back({x, int32_t(std::lround(half(x)))});
  for (int x = 4000; x >= 0; x -= 50) lower.push_back({x, -int32_t(std::lround(half(x)))});
  for (int x = 0; x <= 3850; x += 50) upperFront.push_back({x, int32_t(std::lround(half(x)))});
  Points c = upperBack;
  c.insert(c.end(), lower.begin(), lower.end());
  c.insert(c.end(), upperFront.begin(), upperFront.end());
  return c;
}

// Every segment of the outlines as its own pen-up, pen-down stroke, in the
// drawing's order or shuffled with every other stroke reversed.
std::string Strokes(const std::vector<Points>& outlines, bool shuffled) {
  std::vector<std::pair<TPoint, TPoint>> segs;
  for (const Points& o : outlines)
    for (size_t i = 1; i < o.size(); ++i) segs.push_back({o[i - 1], o[i]});
  if (shuffled) {
    std::mt19937 rng(5);
    std::shuffle(segs.begin(), segs.end(), rng);
    for (size_t i = 0; i < segs.size(); i += 2) std::swap(segs[i].first, segs[i].second);
  }
  std::string s = "SP1;";
  for (const auto& [a, b] : segs)
    s += "PU" + std::to_string(a.X) + "," + std::to_string(a.Y) + ";PD" + std::to_string(b.X) + "," +
         std::to_string(b.Y) + ";\n";
  return s + "PU;\n";
}

// Drawings of many segments shorter than the join tolerance (10 units) come
// out as the contours their author drew, whatever the order of the strokes.
TEST_F(JoinTest, SegmentsShorterThanTheToleranceKeepTheirContours) {
  const double step = 7;
  const std::vector<Points> gear = {Subdivided(Gear(), step),
                                    Subdivided(Ring(0, 0, 400, 24), step),
                                    Subdivided(Ring(1100, 0, 150, 12), step),
                                    Subdivided(Ring(-1100, 0, 150, 12), step),
                                    Subdivided(Ring(0, 1100, 150, 12), step),
                                    Subdivided(Ring(0, -1100, 150, 12), step)};
  const std::vector<Points> rib = {Subdivided(Rib(), step), Subdivided(Ring(1000, 0, 120, 16), step),
                                   Subdivided(Ring(1800, 0, 100, 16), step),
                                   Subdivided(Ring(2500, 0, 60, 12), step)};
  struct Case {
    const char* name;
    const std::vector<Points>* outlines;
    bool shuffled;
  };
  for (const Case& c : {Case{"gear", &gear, false}, Case{"gear shuffled", &gear, true},
                        Case{"rib", &rib, false}, Case{"rib shuffled", &rib, true}}) {
    SCOPED_TRACE(c.name);
    auto prj = LoadText(Strokes(*c.outlines, c.shuffled));
    ASSERT_EQ(prj->FigCount(), int(c.outlines->size()));
    for (int i = 0; i < prj->FigCount(); ++i) {
      const tfigura& f = prj->Fig(i);
      EXPECT_FALSE(f.otwarta) << i;
      // Each outline whole: as many points as the drawing has vertices.
      const auto same = std::find_if(c.outlines->begin(), c.outlines->end(),
                                     [&](const Points& o) { return o.size() == f.p.size(); });
      EXPECT_NE(same, c.outlines->end()) << i << ": " << f.p.size() << " points";
    }
  }
}

// Closing by the tolerance: a gap up to the tolerance closes a contour; a
// few segments whose ends happen to lie within the tolerance do not.
TEST_F(JoinTest, OnlyFiguresLargerThanTheToleranceCloseAcrossAGap) {
  struct Case {
    const char* name;
    Points p;
    bool closed;
  };
  const Case cases[] = {
      {"square with a gap of 8", {{0, 0}, {400, 0}, {400, 400}, {0, 400}, {0, 8}}, true},
      {"square with a gap of 10", {{0, 0}, {400, 0}, {400, 400}, {0, 400}, {0, 10}}, false},
      {"ends one unit apart", {{0, 0}, {6, 0}, {3, 6}, {1, 1}}, true},
      {"three short segments", {{0, 0}, {7, 0}, {9, 6}, {3, 8}}, false},
      {"a spike shorter than twice the tolerance", {{0, 0}, {20, 2}, {0, 5}}, false},
      {"a spike longer than twice the tolerance", {{0, 0}, {21, 2}, {0, 5}}, true},
  };
  for (const Case& c : cases) {
    auto prj = LoadText(Poly(c.p));
    ASSERT_EQ(prj->FigCount(), 1) << c.name;
    EXPECT_EQ(!prj->Fig(0).otwarta, c.closed) << c.name;
  }
}

// Where one end coincides and another only meets within the tolerance, the
// coinciding one is joined, even when the near one was read first.
TEST_F(JoinTest, CoincidingEndsArePreferredToNearOnes) {
  auto prj = LoadText(Poly({{0, 0}, {100, 0}}) + Poly({{200, 0}, {105, 0}}) + Poly({{100, 0}, {100, -100}}));
  ASSERT_EQ(prj->FigCount(), 2);
  EXPECT_EQ(prj->Fig(0).p, (Points{{200, 0}, {105, 0}}));
  EXPECT_EQ(prj->Fig(1).p, (Points{{0, 0}, {100, 0}, {100, -100}}));
  // With nothing coinciding, the near end is joined once the file is read.
  auto gap = LoadText(Poly({{0, 0}, {100, 0}}) + Poly({{105, 0}, {105, 100}}));
  ASSERT_EQ(gap->FigCount(), 1);
  EXPECT_EQ(gap->Fig(0).p, (Points{{0, 0}, {100, 0}, {105, 100}}));
}

// The documented rule as a plain rescanning of the list, to hold the indexed
// joining to the same figures and the same order of points. Figures joined
// away leave an empty place, so that the list keeps its order.
struct Plain {
  double tol;
  std::vector<std::optional<tfigura>> list;

  bool TakesPart(const tfigura& o) const { return o.p.size() > 1 && (o.otwarta || o.ClosedWithGap(tol)); }

  // Joins o into p by the first rule that holds; false when none holds.
  template <class Near>
  static bool Rule(Points& p, const Points& o, Near near) {
    const size_t m = o.size();
    if (near(p.back(), o.front())) {
      for (size_t k = 1; k < m; ++k) p.push_back(o[k]);
    } else if (near(p.back(), o.back())) {
      for (size_t k = m - 1; k-- > 0;) p.push_back(o[k]);
    } else if (near(p.front(), o.front())) {
      for (size_t k = 1; k < m; ++k) p.insert(p.begin(), o[k]);
    } else if (near(p.front(), o.back())) {
      for (size_t k = m - 1; k-- > 0;) p.insert(p.begin(), o[k]);
    } else {
      return false;
    }
    return true;
  }

  // withTolerance: the second round.
  void Join(tfigura& n, bool withTolerance) {
    auto coincide = [&](const TPoint& a, const TPoint& b) { return EndsCoincide(a, b, tol); };
    auto meet = [&](const TPoint& a, const TPoint& b) { return PunktyBliskie(a, b, tol); };
    for (;;) {
      for (bool changed = true; changed;) {
        changed = false;
        for (auto& o : list) {
          if (o && TakesPart(*o) && Rule(n.p, o->p, coincide)) {
            o.reset();
            changed = true;
          }
        }
      }
      if (!withTolerance) return;
      auto it = std::find_if(list.begin(), list.end(), [&](const std::optional<tfigura>& o) {
        return o && o->otwarta && o->p.size() > 1 && Rule(n.p, o->p, meet);
      });
      if (it == list.end()) return;
      it->reset();
    }
  }

  bool Listed(const Points& p) const {
    return std::any_of(list.begin(), list.end(), [&](const auto& o) { return o && o->p == p; });
  }

  std::vector<Points> Load(const std::vector<Points>& pieces) {
    for (const Points& pts : pieces) {
      tfigura n;
      n.p = pts;
      n.otwarta = !(pts.size() > 2 && pts.front() == pts.back());
      if (n.otwarta && n.p.size() > 1 && tol > 0) Join(n, false);
      if (Listed(n.p)) continue;
      n.PrzeliczPoWczytaniu(tol);
      list.emplace_back(std::move(n));
    }
    for (size_t s = 0; s < list.size() && tol > 0; ++s) {
      if (!list[s] || !list[s]->otwarta || list[s]->p.size() < 2) continue;
      tfigura n = std::move(*list[s]);
      list[s].reset();
      const size_t before = n.p.size();
      Join(n, true);
      if (n.p.size() != before) {
        if (Listed(n.p)) continue;
        n.PrzeliczPoWczytaniu(tol);
      }
      list[s] = std::move(n);
    }
    std::vector<Points> out;
    for (const auto& f : list)
      if (f) out.push_back(f->p);
    return out;
  }
};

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
        p.push_back({coord(rng) * 100 + jitter(rng) * (k % 2), coord(rng) * 100 + jitter(rng) * (k % 2)});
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
    ASSERT_EQ(got, Plain{tol}.Load(pieces)) << "round " << round;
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
