#include "project/Pomieszaj.h"

#include <algorithm>
#include <set>

#include "CutPathFixture.h"
#include "project/Simulation.h"

namespace tresmont::test {
namespace {

class MixTest : public ProjectFixture {
 protected:
  MixTest() {
    plan_ = true;
    konfig_->AddFrame.SetChecked(false);
  }
  // FRONT and BACK of one drawing, as independent cutting opens it.
  void Open(const std::string& hpgl) {
    ProjectSettings s;
    s.WorkMode = 4;
    front_ = LoadText(hpgl, s, 4);
    back_ = LoadText(hpgl, s, 3);
    mix_ = std::make_unique<TMDIChild>(*konfig_, host_);
  }
  static Points Recorded(TMDIChild& prj) {
    RecordCuttingOrder(prj);
    Points out;
    for (const KolejnoscEntry& e : prj.kolejnosc) out.push_back({e.x, e.y});
    return out;
  }
  static bool Holds(const Points& pts, TPoint q) { return std::find(pts.begin(), pts.end(), q) != pts.end(); }

  std::unique_ptr<TMDIChild> front_, back_, mix_;
};

TEST_F(MixTest, EqualContoursGiveTheRecordingsPointForPoint) {
  Open(Poly(Square(400, 400, 2000), 4) + Poly(Square(400, 400, 2000), 3));
  const Points recorded = Recorded(*front_);
  ASSERT_EQ(pomieszaj(*front_, *back_, *mix_), MixOutcome::Mixed);
  ASSERT_EQ(mix_->FigCount(), 2);
  const tfigura& T = mix_->Fig(0);
  const tfigura& U = mix_->Fig(1);
  EXPECT_EQ(T.org_color, 4);
  EXPECT_EQ(U.org_color, 3);
  EXPECT_TRUE(mix_->Independed);
  EXPECT_TRUE(mix_->polaczony);
  EXPECT_EQ(T.p, U.p);
  // No insertions: the recording (without its closing point, which the
  // closed figure's last move returns to), moved to the mix's corner.
  Points expected(recorded.begin(), recorded.end() - 1);
  for (TPoint& q : expected) q = {q.X - 400, q.Y - 400};
  EXPECT_EQ(T.p, expected);
  EXPECT_EQ(mix_->pp, (TPoint{0, 0}));
  EXPECT_EQ(mix_->fig_start, 0);
  EXPECT_EQ(T.typ, 1);
  EXPECT_EQ(T.par.size(), T.p.size());
}

TEST_F(MixTest, ASquareAndACircleEachGetPointsAtTheOthersFractions) {
  // Front: a 50 mm square; back: a circle inside it. The circle's plan
  // reaches it through a lead-in the square's does not need, so each whole
  // walk is resampled against the other.
  Points circle = Circle(1400, 1400, 1000, 24);
  Open(Poly(Square(400, 400, 2000), 4) + Poly(circle, 3));
  ASSERT_EQ(pomieszaj(*front_, *back_, *mix_), MixOutcome::Mixed);
  const tfigura& T = mix_->Fig(0);
  const tfigura& U = mix_->Fig(1);
  ASSERT_EQ(T.p.size(), U.p.size());
  // The square's corners are on T, every circle vertex (but the aligned
  // start) on U; each side also carries the other's fractions.
  for (const TPoint& c : Square(0, 0, 2000)) EXPECT_TRUE(Holds(T.p, c)) << c.X << "," << c.Y;
  int onU = 0;
  for (const TPoint& c : circle) onU += Holds(U.p, {c.X - 400, c.Y - 400});
  EXPECT_GE(onU, 23);
  EXPECT_GT(T.p.size(), 24u);
  // Both walk their own length in step: the share of its length that T has
  // covered at a point is the share U has covered there.
  auto shares = [](const Points& p) {
    std::vector<double> s{0};
    for (size_t i = 1; i < p.size(); ++i)
      s.push_back(s.back() + std::hypot(double(p[i].X - p[i - 1].X), double(p[i].Y - p[i - 1].Y)));
    for (double& v : s) v /= s.back();
    return s;
  };
  const auto st = shares(T.p), su = shares(U.p);
  for (size_t i = 1; i + 1 < st.size(); ++i) EXPECT_NEAR(st[i], su[i], 0.02) << i;
}

TEST_F(MixTest, PointsCloserThanHalfAMillimetreOnBothFacesAreMerged) {
  // A 0.25 mm step on both contours at the same place.
  const Points bumpy{{400, 400}, {2400, 400}, {2400, 2400}, {2410, 2400}, {400, 2400}, {400, 400}};
  Open(Poly(bumpy, 4) + Poly(bumpy, 3));
  ASSERT_EQ(pomieszaj(*front_, *back_, *mix_), MixOutcome::Mixed);
  const Points& T = mix_->Fig(0).p;
  for (size_t i = 1; i < T.size(); ++i)
    EXPECT_GE(std::hypot(double(T[i].X - T[i - 1].X), double(T[i].Y - T[i - 1].Y)), 20) << i;
  EXPECT_EQ(T.size(), 4u);
}

TEST_F(MixTest, AYellowPartSynchronisesTheStretchesOnEachSideOfIt) {
  // A yellow triangle common to both faces, inside the front square and
  // the back pentagon: its vertices are not recorded and split each walk
  // into the stretch before it, the join to it, and the stretch after.
  const Points triangle{{800, 800}, {1400, 800}, {1100, 1200}, {800, 800}};
  const Points pentagon{{400, 400}, {2000, 400}, {2000, 1600}, {1200, 2000}, {400, 1600}, {400, 400}};
  Open(Poly(Square(400, 400, 2000), 4) + Poly(pentagon, 3) + Poly(triangle, 6));
  RecordCuttingOrder(*front_);
  std::set<int32_t> keys;
  for (const KolejnoscEntry& e : front_->kolejnosc) keys.insert(e.key);
  ASSERT_GT(keys.size(), 2u);
  ASSERT_EQ(pomieszaj(*front_, *back_, *mix_), MixOutcome::Mixed);
  const Points& T = mix_->Fig(0).p;
  const Points& U = mix_->Fig(1).p;
  ASSERT_EQ(T.size(), U.size());
  // Both faces' joins reach the triangle at the same index.
  const auto onTriangle = [&](TPoint q) { return Holds(triangle, {q.X + 400, q.Y + 400}); };
  bool together = false;
  for (size_t k = 0; k < T.size(); ++k) together |= onTriangle(T[k]) && onTriangle(U[k]);
  EXPECT_TRUE(together);
}

TEST_F(MixTest, DifferentFigureCountsLeaveTheMixEmpty) {
  Open(Poly(Square(400, 400, 2000), 4) + Poly(Square(800, 800, 400), 4) + Poly(Square(400, 400, 2000), 3));
  EXPECT_EQ(pomieszaj(*front_, *back_, *mix_), MixOutcome::FigureCountsDiffer);
  EXPECT_EQ(mix_->FigCount(), 0);
  EXPECT_FALSE(mix_->Independed);
}

}  // namespace
}  // namespace tresmont::test
