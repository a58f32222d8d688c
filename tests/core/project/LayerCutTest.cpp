#include "project/LayerCut.h"

#include "CutPathFixture.h"

namespace tresmont::test {
namespace {

class LayerCutTest : public ProjectFixture {
 protected:
  LayerCutTest() { plan_ = true; }
  // A 40 mm square with a triangle inside, 10 mm from the origin.
  std::unique_ptr<TMDIChild> Pattern() {
    return LoadText(Poly(Square(400, 400, 1600)) + Poly({{800, 800}, {1600, 800}, {1200, 1400}, {800, 800}}));
  }
};

TEST_F(LayerCutTest, OffsetsAreCheckedAgainstThePatternHeight) {
  auto pattern = Pattern();
  ASSERT_EQ(pattern->size_y, 1600);
  struct Case {
    std::vector<std::string> offsets;
    int badRow, layers;
  };
  for (const Case& c : std::vector<Case>{
           {{"0", "50", "100"}, 0, 3},
           {{"0", "40"}, 0, 2},            // exactly the height is enough
           {{"10"}, 0, 1},                 // one layer, raised
           {{"0", "30"}, 2, 0},            // closer than the pattern's height
           {{"0", "0", "60"}, 2, 0},       // two layers at height 0
           {{"0", "50", "abc"}, 3, 0},     // not a number: its row
           {{"0", "45,5", "95,5"}, 0, 3},  // a decimal comma reads too
           {{"0", "0"}, 1, 0},             // no layer at all
           {{"100", "50"}, 2, 0},          // downwards
       }) {
    SCOPED_TRACE(c.offsets.size() > 1 ? c.offsets[1] : c.offsets[0]);
    TFormLayerCutStartPoints form(*pattern);
    EXPECT_EQ(form.grdStartPoints[19], "0.00");
    for (size_t i = 0; i < c.offsets.size(); ++i) form.grdStartPoints[i] = c.offsets[i];
    EXPECT_EQ(form.btnOkClick(), c.badRow);
    if (c.badRow == 0) EXPECT_EQ(form.NumberLayersToCut(), c.layers);
    EXPECT_EQ(form.Build(host_) != nullptr, c.badRow == 0);
  }
}

TEST_F(LayerCutTest, EachLayerIsACopyRaisedByItsOffsetAndTheCombTouchesEach) {
  auto pattern = Pattern();
  int bad = -1;
  auto layers = BuildLayers(*pattern, {0, 50, 100}, host_, &bad);
  ASSERT_EQ(bad, 0);
  ASSERT_NE(layers, nullptr);
  EXPECT_EQ(host_.caption, "FormLayerCutStartPoints/NewProjectWindow.Caption");

  // The drawing: two figures per layer, in layer order; the comb after them.
  std::vector<const tfigura*> drawing;
  const tfigura* comb = nullptr;
  for (int i = 0; i < layers->FigCount(); ++i) {
    const tfigura& f = layers->Fig(i);
    if (f.orginal) drawing.push_back(&f);
    if (!f.orginal && f.typ == 1 && !comb) comb = &f;
  }
  ASSERT_EQ(drawing.size(), 6u);
  int copy = 0;
  for (const int dy : {0, 2000, 4000}) {
    for (int k = 0; k < 2; ++k) {
      Points expected = pattern->Fig(k).p;
      for (TPoint& q : expected) q.Y += dy;
      EXPECT_EQ(drawing[size_t(copy++)]->p, expected);
    }
  }
  ASSERT_NE(comb, nullptr);
  const Points teeth{{240, 400},  {240, 4480}, {320, 4480}, {400, 4400}, {320, 4400}, {320, 2480},
                     {400, 2400}, {320, 2400}, {320, 480},  {400, 400},  {320, 400},  {240, 400}};
  EXPECT_EQ(comb->p, teeth);
  // One plan reaches every figure.
  EXPECT_EQ(layers->niepolaczone, 0);
  EXPECT_EQ(layers->pp.X, 240);
  for (int i = 0; i < layers->FigCount(); ++i)
    if (i != layers->fig_start) EXPECT_GE(layers->Fig(i).z, 0) << i;
}

}  // namespace
}  // namespace tresmont::test
