// The duplicate grid: copies where the spacings put them, one connector
// that touches each copy only at its entry point, a plan that joins every
// figure, and the HPGL that reads back as the project holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../project/ProjectFixture.h"
#include "generators/Dupl_Plt.h"
#include "generators/DuplicationParameters.h"
#include "project/okno_plt.h"

namespace tresmont {
namespace {

// A 40 x 30 mm frame with a triangle inside.
constexpr const char* kFrameAndTriangle =
    "IN;SP1;PU0,0;PD1600,0,1600,1200,0,1200,0,0;PU400,300;PD1200,300,800,900,400,300;PU;";
// A diamond whose lowest vertex is in the middle of its bottom, a ring of
// eight points to its right reaching lower, and an open zigzag above.
constexpr const char* kDiamondRingZigzag =
    "IN;SP1;PU0,600;PD600,100,1200,600,600,1100,0,600;"
    "PU1500,200;PD1700,0,1900,0,2100,200,2100,400,1900,600,1700,600,1500,400,1500,200;"
    "PU100,1300;PD400,1600,700,1300,1000,1600;PU;";
// One open line, its lowest point at its right end.
constexpr const char* kOpenLine = "IN;SP1;PU0,800;PD500,300,900,500,1200,0;PU;";

int Orientation(const TPoint& a, const TPoint& b, const TPoint& c) {
  const int64_t v = (int64_t(b.X) - a.X) * (int64_t(c.Y) - a.Y) - (int64_t(b.Y) - a.Y) * (int64_t(c.X) - a.X);
  return (v > 0) - (v < 0);
}

bool OnSegment(const TPoint& a, const TPoint& b, const TPoint& p) {
  return Orientation(a, b, p) == 0 && std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) &&
         std::min(a.Y, b.Y) <= p.Y && p.Y <= std::max(a.Y, b.Y);
}

// Whether connector segment a-b meets copy edge c-d anywhere but at the
// copy's entry point.
bool MeetsBesidesEntry(const TPoint& a, const TPoint& b, const TPoint& c, const TPoint& d,
                       const TPoint& entry) {
  const int o1 = Orientation(a, b, c), o2 = Orientation(a, b, d);
  const int o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
  if (o1 == 0 && o2 == 0) {
    // Collinear: they may share a stretch, or one point.
    const bool meet = OnSegment(a, b, c) || OnSegment(a, b, d) || OnSegment(c, d, a) || OnSegment(c, d, b);
    if (!meet) return false;
    const bool onlyEntry = (a == entry || b == entry) && (c == entry || d == entry) &&
                           !(OnSegment(a, b, c) && OnSegment(a, b, d) && c != d);
    return !onlyEntry;
  }
  const bool meet = (o1 != o2 && o3 != o4) || (o1 == 0 && OnSegment(a, b, c)) ||
                    (o2 == 0 && OnSegment(a, b, d)) || (o3 == 0 && OnSegment(c, d, a)) ||
                    (o4 == 0 && OnSegment(c, d, b));
  if (!meet) return false;
  // A single meeting point: allowed when it is the entry point.
  return !((a == entry && OnSegment(c, d, a)) || (b == entry && OnSegment(c, d, b)));
}

class Duplicate : public test::ProjectFixture {
 protected:
  // The pattern as loaded, and the duplicate built from it.
  void Build(const char* hpgl, int rows, int cols, double gapMm = 10) {
    auto prj = LoadText(hpgl);
    ASSERT_EQ(outcome_, LoadOutcome::Loaded);
    pattern_ = DuplicatePatternOf(*prj);
    DuplicationParameters p = DefaultDuplicationParameters(pattern_.WidthMm(), pattern_.HeightMm());
    p.iloscWierszy = rows;
    p.iloscElWwierszu = cols;
    p.przesMdzyEl = pattern_.WidthMm() + gapMm;
    p.przesMdzyWier = pattern_.HeightMm() + gapMm;
    p.odlElOdLaczPion = p.odlElOdLaczPoziom = gapMm / 3;
    ASSERT_EQ(CheckDuplicationParameters(p, pattern_.WidthMm(), pattern_.HeightMm(), false),
              DuplicationCheck::Ok);
    grid_ = DuplicateGridFrom(p);
    out_ = std::make_unique<TMDIChild>(*konfig_, host_);
    out_->SetSettings(ProjectSettings{});
    ASSERT_EQ(BuildDuplicate(pattern_, grid_, *out_), DuplicateOutcome::Built);
  }

  int PatternFigures() const { return int(pattern_.figures.size()); }
  const tfigura& Connector() const { return out_->Fig(grid_.rows * grid_.columns * PatternFigures()); }

  void ExpectCopiesInPlace() {
    const int F = PatternFigures();
    for (int r = 0; r < grid_.rows; ++r)
      for (int c = 0; c < grid_.columns; ++c)
        for (int k = 0; k < F; ++k) {
          const tfigura& f = out_->Fig((r * grid_.columns + c) * F + k);
          ASSERT_TRUE(f.orginal);
          ASSERT_EQ(f.p.size(), pattern_.figures[size_t(k)].p.size());
          for (size_t v = 0; v < f.p.size(); ++v) {
            const TPoint& q = pattern_.figures[size_t(k)].p[v];
            ASSERT_EQ(f.p[v], (TPoint{q.X + c * grid_.sx, q.Y + r * grid_.sy})) << r << " " << c << " " << k;
          }
        }
    const tfigura& con = Connector();
    EXPECT_FALSE(con.orginal);
    EXPECT_EQ(con.typ, 1);
  }

  void ExpectConnectorStaysInTheGaps() {
    const std::vector<TPoint>& q = Connector().p;
    const int F = PatternFigures();
    int touched = 0;
    for (size_t s = 0; s < q.size(); ++s) {
      const TPoint a = q[s], b = q[(s + 1) % q.size()];  // the cut goes round, back to its first point
      // The copies whose box the segment's box reaches.
      auto range = [](int64_t lo, int64_t hi, int64_t from, int64_t to, int64_t step, int n) {
        const int first = int(std::max<int64_t>(0, (lo - to) / step - 1));
        const int last = int(std::min<int64_t>(n - 1, (hi - from) / step + 1));
        return std::pair{first, last};
      };
      const auto [c0, c1] = range(std::min(a.X, b.X), std::max(a.X, b.X), pattern_.pp.X, pattern_.pk.X,
                                  grid_.sx, grid_.columns);
      const auto [r0, r1] =
          range(std::min(a.Y, b.Y), std::max(a.Y, b.Y), pattern_.pp.Y, pattern_.pk.Y, grid_.sy, grid_.rows);
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
          const TPoint entry{pattern_.entry.X + c * grid_.sx, pattern_.entry.Y + r * grid_.sy};
          touched += a == entry;
          for (int k = 0; k < F; ++k) {
            const tfigura& f = out_->Fig((r * grid_.columns + c) * F + k);
            const size_t edges = f.typ == 1 ? f.p.size() : f.p.size() - 1;
            for (size_t e = 0; e < edges; ++e)
              ASSERT_FALSE(MeetsBesidesEntry(a, b, f.p[e], f.p[(e + 1) % f.p.size()], entry))
                  << "connector " << a.X << "," << a.Y << " - " << b.X << "," << b.Y << " meets copy " << r
                  << "," << c << " figure " << k;
          }
        }
    }
    // It enters every copy.
    EXPECT_GE(touched, grid_.rows * grid_.columns);
  }

  void ExpectEveryFigureJoined() {
    EXPECT_EQ(out_->niepolaczone, 0);
    for (int i = 0; i < out_->FigCount(); ++i)
      ASSERT_EQ(out_->Fig(i).stat, 0) << "figure " << i << " unjoined";
  }

  DuplicatePattern pattern_;
  DuplicateGrid grid_;
  std::unique_ptr<TMDIChild> out_;
};

TEST_F(Duplicate, GridsJoinEveryCopyThroughTheConnectorAlone) {
  struct Case {
    const char* pattern;
    int rows, cols;
  };
  const Case cases[] = {
      {kFrameAndTriangle, 1, 1},    {kFrameAndTriangle, 1, 5},  {kFrameAndTriangle, 2, 1},
      {kFrameAndTriangle, 3, 3},    {kFrameAndTriangle, 4, 7},  {kFrameAndTriangle, 50, 50},
      {kDiamondRingZigzag, 1, 2},   {kDiamondRingZigzag, 3, 2}, {kDiamondRingZigzag, 6, 5},
      {kDiamondRingZigzag, 25, 30}, {kOpenLine, 1, 3},          {kOpenLine, 5, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols) + " of " + c.pattern);
    Build(c.pattern, c.rows, c.cols);
    ExpectCopiesInPlace();
    ExpectConnectorStaysInTheGaps();
    ExpectEveryFigureJoined();
  }
}

TEST_F(Duplicate, ConnectorStartsBelowTheGridOneMillimetreLowerForOddRows) {
  Build(kFrameAndTriangle, 2, 3, 12);
  const TPoint even = Connector().p.front();
  Build(kFrameAndTriangle, 3, 3, 12);
  const TPoint odd = Connector().p.front();
  EXPECT_EQ(even.Y - odd.Y, 40);
  EXPECT_EQ(even.X, odd.X);
  EXPECT_EQ(even.X, -grid_.dv - 40);  // left of the grid by the vertical run's distance and a millimetre
  EXPECT_EQ(even.Y, -grid_.dv);
  // The second point rises to the top row's height, the third is the top row's first entry.
  EXPECT_EQ(Connector().p[1], (TPoint{odd.X, odd.Y + 2 * grid_.sy}));
  EXPECT_EQ(Connector().p[2], (TPoint{0, 2 * grid_.sy}));
}

TEST_F(Duplicate, HpglReadsBackAsTheProjectHoldsIt) {
  for (const char* pattern : {kFrameAndTriangle, kDiamondRingZigzag}) {
    for (int rows : {2, 3}) {
      SCOPED_TRACE(std::to_string(rows) + " rows of " + pattern);
      auto prj = LoadText(pattern);
      const DuplicatePattern pat = DuplicatePatternOf(*prj);
      DuplicationParameters p = DefaultDuplicationParameters(pat.WidthMm(), pat.HeightMm());
      p.iloscWierszy = rows;
      p.iloscElWwierszu = 3;
      TMDIChild copies(*konfig_, host_);
      ASSERT_EQ(AddDuplicate(pat, DuplicateGridFrom(p), copies), DuplicateOutcome::Built);
      ASSERT_FALSE(copies.ZapiszHpgl(dir_ / "copies.plt"));
      TMDIChild back(*konfig_, host_);
      back.ImportFileType = kFileHpgl;
      ASSERT_EQ(back.Load(dir_ / "copies.plt", 255, Unplanned()), LoadOutcome::Loaded);
      EXPECT_EQ(PointLists(back), PointLists(copies));
      EXPECT_EQ(back.pp, copies.pp);
      EXPECT_EQ(back.pk, copies.pk);
    }
  }
}

TEST_F(Duplicate, PatternLeavesOutItsPlanAndRefusesWhatCannotBeBuilt) {
  plan_ = true;
  auto planned = LoadText(kFrameAndTriangle);  // with its own joins
  ASSERT_GT(planned->FigCount(), 2);
  const DuplicatePattern pat = DuplicatePatternOf(*planned);
  EXPECT_EQ(pat.figures.size(), 2u);
  EXPECT_EQ(pat.entry, (TPoint{0, 0}));
  EXPECT_DOUBLE_EQ(pat.WidthMm(), 40);
  EXPECT_DOUBLE_EQ(pat.HeightMm(), 30);

  TMDIChild out(*konfig_, host_);
  DuplicateGrid huge = DuplicateGridFrom(DefaultDuplicationParameters(40, 30));
  huge.sx = 2'000'000'000;
  huge.columns = 3;
  EXPECT_EQ(AddDuplicate(pat, huge, out), DuplicateOutcome::TooLarge);
  DuplicateGrid many = DuplicateGridFrom(DefaultDuplicationParameters(40, 30));
  many.rows = many.columns = 100'000;
  EXPECT_EQ(AddDuplicate(pat, many, out), DuplicateOutcome::TooLarge);
  EXPECT_EQ(out.FigCount(), 0);
  EXPECT_EQ(AddDuplicate(DuplicatePattern{}, many, out), DuplicateOutcome::NoFigures);
}

}  // namespace
}  // namespace tresmont
