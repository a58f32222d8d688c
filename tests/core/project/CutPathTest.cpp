// The walk of the cut plan, as a trace of pauses and moves.
#include "CutPathFixture.h"

namespace tresmont::test {
namespace {

class CutPathTest : public ProjectFixture {
 protected:
  CutPathTest() { plan_ = true; }

  std::string Walk(TMDIChild& prj) {
    TraceSink sink;
    WalkCutPath(prj, sink);
    return sink.trace;
  }

  static int FirstOfType(const TMDIChild& prj, uint8_t typ) {
    for (int i = 0; i < prj.FigCount(); ++i)
      if (prj.Fig(i).typ == typ && prj.Fig(i).orginal) return i;
    return -1;
  }

  static std::string Sub(std::string s, const std::string& from, int to) {
    for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, from.size(), std::to_string(to));
    return s;
  }
};

TEST_F(CutPathTest, RectangleWhoseNextVertexLiesLowerIsCutBackwardRoundToItsEntry) {
  auto prj = LoadText(Poly({{1000, 0}, {1000, 500}, {0, 500}, {0, 0}, {1000, 0}}));
  ASSERT_EQ(prj->Fig(0).entry, 3);
  prj->obrys = true;
  // From (0,0) the next vertex (1000,0) lies lower than the previous one
  // (0,500): up the left side first, every corner a stop and a pause.
  EXPECT_EQ(Walk(*prj), "p m0.2! p m0.1! p m0.0! p m0.4! p m0.3! p p");
}

TEST_F(CutPathTest, OpenLeadInEnteredAtItsFarEndIsReversedOnceAndTravelledBack) {
  auto prj = LoadText(Poly(Square(0, 0, 1000)) + Poly({{0, 0}, {-200, -100}, {-400, -400}}));
  const int L = FirstOfType(*prj, 0), S = FirstOfType(*prj, 1);
  ASSERT_EQ(prj->fig_start, L);
  ASSERT_EQ(prj->Fig(L).entry, 2);  // the free end
  ASSERT_EQ(prj->Fig(S).from, 0);
  prj->obrys = true;
  const std::string expected = Sub(Sub(
                                       // out along the lead-in (its middle turn is gentle)
                                       "p mL.1 mL.2! p "
                                       // the square, entered at its last vertex, runs backward
                                       "p mS.3! p mS.2! p mS.1! p mS.0! p mS.4! p p "
                                       // back along the lead-in, then the closing move onto vertex 0
                                       "mL.2! p mL.1~ mL.0! p mL.0! p p",
                                       "L", L),
                                   "S", S);
  EXPECT_EQ(Walk(*prj), expected);
  EXPECT_EQ(prj->Fig(L).p.front(), (TPoint{-400, -400}));
  EXPECT_EQ(prj->Fig(L).entry, 0);
  EXPECT_EQ(prj->Fig(S).from, 2);
  // A second write starts at vertex 0 and reverses nothing.
  EXPECT_EQ(Walk(*prj), expected);
  EXPECT_EQ(prj->Fig(L).p.front(), (TPoint{-400, -400}));
}

TEST_F(CutPathTest, ChildAtTheEntryVertexIsCutBeforeTheParentsFirstMove) {
  auto prj =
      LoadText(Poly({{4000, 0}, {4000, 4000}, {0, 4000}, {0, 0}, {4000, 0}}) + Poly(Square(100, 100, 200)));
  const tfigura& outline = prj->Fig(prj->fig_start);
  int join = -1;
  for (int i = 0; i < prj->FigCount(); ++i)
    if (!prj->Fig(i).orginal && prj->Fig(i).z == prj->fig_start) join = i;
  ASSERT_GE(join, 0);
  ASSERT_EQ(prj->Fig(join).from, outline.entry);
  prj->obrys = true;
  TraceSink sink;
  WalkCutPath(*prj, sink);
  ASSERT_FALSE(sink.moves.empty());
  EXPECT_EQ(sink.moves.front().f, join);
  EXPECT_EQ(sink.trace.rfind("p p m" + std::to_string(join) + ".1", 0), 0u) << sink.trace;
  // The outline's own moves come after the join is back at the entry.
  size_t lastJoinMove = 0, firstOutlineMove = sink.moves.size();
  for (size_t k = 0; k < sink.moves.size(); ++k) {
    if (sink.moves[k].f == join) lastJoinMove = k;
    if (sink.moves[k].f == prj->fig_start && firstOutlineMove == sink.moves.size()) firstOutlineMove = k;
  }
  EXPECT_LT(lastJoinMove, firstOutlineMove);
}

TEST_F(CutPathTest, OpenFigureEnteredAtAMiddleVertexIsCutBothWaysAndLeftWhereItWasEntered) {
  // The stroke touches the square's side in the middle: a join enters it at
  // its vertex 1.
  auto prj = LoadText(Poly(Square(0, 0, 2000)) + Poly({{2000, 1000}, {2317, 1203}, {2613, 1333}}));
  const int P = FirstOfType(*prj, 0);
  ASSERT_EQ(prj->Fig(P).entry, 1);
  const Points before = prj->Fig(P).p;
  prj->obrys = true;
  TraceSink sink;
  WalkCutPath(*prj, sink);
  // Out to the far end, back to vertex 0, forward again to vertex 1.
  EXPECT_NE(sink.trace.find(Sub("p mP.2! p mP.2! p mP.1~ mP.0! p mP.1 p", "P", P)), std::string::npos)
      << sink.trace;
  EXPECT_EQ(prj->Fig(P).p, before);
  // The join then goes back from where it arrived.
  const int join = prj->Fig(P).z;
  const auto last =
      std::find_if(sink.moves.rbegin(), sink.moves.rend(), [&](const auto& m) { return m.f == P; });
  ASSERT_NE(last, sink.moves.rend());
  EXPECT_EQ(last->at, prj->Fig(join).p[1]);
}

TEST_F(CutPathTest, SerialCuttingLeavesOutTheClosingMoveAndTheWayBack) {
  ProjectSettings serial;
  serial.WorkMode = 2;
  serial.StolikSwitch = 1;
  auto square = LoadText(Poly(Square(0, 0, 1000)), serial);
  square->obrys = true;
  TraceSink one;
  WalkCutPath(*square, one);
  EXPECT_EQ(one.moves.size(), 4u);

  auto ordinary = LoadText(Poly(Square(0, 0, 1000)));
  ordinary->obrys = true;
  TraceSink five;
  WalkCutPath(*ordinary, five);
  EXPECT_EQ(five.moves.size(), 5u);

  // A lead-in is cut once; the square at its last vertex is still cut.
  auto lead = LoadText(Poly(Square(0, 0, 1000)) + Poly({{0, 0}, {-200, -100}, {-400, -400}}), serial);
  lead->obrys = true;
  const int L = FirstOfType(*lead, 0), S = FirstOfType(*lead, 1);
  TraceSink t;
  WalkCutPath(*lead, t);
  int leadMoves = 0, squareMoves = 0;
  for (const auto& m : t.moves) {
    leadMoves += m.f == L;
    squareMoves += m.f == S;
  }
  EXPECT_EQ(leadMoves, 2) << t.trace;
  EXPECT_EQ(squareMoves, 4) << t.trace;
  EXPECT_EQ(t.trace.find('~'), std::string::npos) << t.trace;
}

TEST_F(CutPathTest, WithoutObrysTheFramesOwnMovesAreLeftOutAndItsChildrenKeepTheirOrder) {
  konfig_->AddFrame.SetChecked(true);
  auto prj = LoadText(Poly(Square(0, 0, 1000)) + Poly(Circle(3000, 500, 400)));
  ASSERT_TRUE(prj->obrys_dodany_aut);
  const int frame = prj->fig_start;
  auto movesOf = [&](bool obrys, bool withFrame) {
    prj->obrys = obrys;
    TraceSink sink;
    WalkCutPath(*prj, sink);
    std::vector<std::pair<int, int>> out;
    for (const auto& m : sink.moves)
      if (withFrame || m.f != frame) out.emplace_back(m.f, m.v);
    return out;
  };
  const auto all = movesOf(true, true);
  const auto without = movesOf(false, true);
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [&](auto m) { return m.first == frame; }), 5);
  EXPECT_EQ(without, movesOf(true, false));
  EXPECT_EQ(without.size(), all.size() - 5);
}

TEST_F(CutPathTest, SingleLineIsCutOnceFromEitherEnd) {
  auto line = LoadText(Poly({{0, 0}, {1000, 300}, {2000, 0}}));
  ASSERT_TRUE(line->jednakreskaikoniec);
  line->obrys = true;
  EXPECT_EQ(Walk(*line), "p m0.1 m0.2! p p");

  // A two-point line entered at its right-hand end (feed to the left).
  auto two = LoadText(Poly({{0, 0}, {2000, 0}}));
  ASSERT_TRUE(two->jednakreskaikoniec);
  two->obrys = true;
  two->Fig(0).entry = 1;
  TraceSink sink;
  WalkCutPath(*two, sink);
  ASSERT_EQ(sink.moves.size(), 1u);
  EXPECT_EQ(sink.moves[0].at, (TPoint{0, 0}));
}

TEST_F(CutPathTest, IndependentCutMovesBothArmsAlongTheProjectedLists) {
  RecordedProjectHost host;
  TMDIChild prj(*konfig_, host);
  for (const Points& pts : {Square(0, 0, 1000), Square(100, 100, 600)}) {
    tfigura f;
    f.p = pts;
    prj.AddFigure(f);
  }
  for (int i = 0; i < 2; ++i) {
    tfigura& f = prj.Fig(i);
    f.pRzut = f.p;
    f.z = f.from = -1;
    f.entry = 0;
    f.par.assign(5, tpar{std::numbers::pi / 2, 0, false});
  }
  prj.Fig(0).par[2].katy = 0.1;  // gentle on the front only: still a corner
  prj.Fig(0).par[3].katy = prj.Fig(1).par[3].katy = 0.1;
  prj.Independed = true;
  prj.fig_start = 0;
  prj.obrys = true;
  TraceSink sink;
  WalkCutPath(prj, sink);
  EXPECT_EQ(sink.trace, "p i1 p i2 p i3 i4 p i0 p p");
}

TEST_F(CutPathTest, StopRequestEndsTheWalkAtOnce) {
  auto prj = LoadText(Poly(Square(0, 0, 1000)) + Poly(Circle(3000, 500, 400)));
  prj->obrys = true;
  struct StoppingSink final : CutPathSink {
    TMDIChild* prj = nullptr;
    int moves = 0;
    void CornerPause() override {}
    void Move(int, int, TPoint, uint16_t) override {
      if (++moves == 3) prj->brek = true;
    }
    void MoveIndependent(int, TPoint, TPoint) override {}
    void VertexValues(const TParamPPS&) override {}
  } sink;
  sink.prj = prj.get();
  EXPECT_TRUE(WalkCutPath(*prj, sink).stopped);
  EXPECT_EQ(sink.moves, 3);
}

}  // namespace
}  // namespace tresmont::test
