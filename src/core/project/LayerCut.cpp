/*
 * Builds the multi-layer project from the dialog's grid. btnOkClick must succeed first, because it
 * sets the offsets, the layer count and FAllValuesGood, which Fill and Build check. Fill copies
 * the pattern's drawing once per layer, raised by that layer's offset, and then adds the comb.
 * Build makes the window, fills it and plans it.
 */
#include "project/LayerCut.h"

#include <cmath>
#include <cstdio>

#include "app/Numbers.h"
#include "geometry/Units.h"
#include "project/okno_plt.h"

namespace tresmont {

namespace {

// Millimetres to plotter units at 40 per millimetre: a 50 mm offset raises a layer by 2000 units.
int32_t OffsetUnits(float mm) {
  return Round(double(mm) * 40);
}

// The drawing's own figures: the pattern's joins and an added frame belong
// to its plan, and the new project builds a plan of its own.
bool IsDrawingFigure(const TMDIChild& pattern, int i) {
  const tfigura& f = pattern.Fig(i);
  const bool addedFrame = pattern.obrys_dodany_aut && i == pattern.fig_start;
  return f.orginal && !addedFrame && !f.p.empty();
}

}  // namespace

TFormLayerCutStartPoints::TFormLayerCutStartPoints(const TMDIChild& pattern) : PatternWindow(pattern) {
  grdStartPoints.fill("0.00");
}

int TFormLayerCutStartPoints::btnOkClick() {
  // Cleared first, so a refused OK makes Fill and Build refuse too.
  FAllValuesGood = false;
  FNumberLayersToCut = 0;
  for (int r = 0; r < kRows; ++r) {
    const std::optional<double> v = ParseReal(grdStartPoints[size_t(r)]);
    // A layer farther than the plotter coordinates reach is no offset.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > 1e6) return r + 1;
    FOffsetValues[size_t(r)] = float(*v);
    // Zero rows below the last non-zero one still count as layers: offsets 0, 50 give two layers,
    // the first at the pattern's own place.
    if (FOffsetValues[size_t(r)] != 0) FNumberLayersToCut = r + 1;
  }
  const int n = FNumberLayersToCut;
  if (n == 0) return 1;
  const float height = float(JednostkiNaMm(PatternWindow.size_y));
  for (int i = 2; i <= n; ++i)
    if (FOffsetValues[size_t(i - 1)] - FOffsetValues[size_t(i - 2)] < height) return i;
  FAllValuesGood = true;
  return 0;
}

std::vector<TPoint> LayerComb(TPoint pp, const float* offsets, int n) {
  const int32_t x0 = pp.X - TFormLayerCutStartPoints::cs_x1 - TFormLayerCutStartPoints::cs_x2;
  const int32_t x1 = pp.X - TFormLayerCutStartPoints::cs_x2;
  const auto Y = [&](int k) { return pp.Y + OffsetUnits(offsets[k - 1]); };
  const int32_t up = TFormLayerCutStartPoints::cs_y1;
  // n must be at least 1, as a good OK ensures; two layers give 9 points.
  std::vector<TPoint> comb{{x0, Y(1)}, {x0, Y(n) + up}};
  for (int k = n; k >= 1; --k) {
    comb.push_back({x1, Y(k) + up});
    comb.push_back({pp.X, Y(k)});
    comb.push_back({x1, Y(k)});
  }
  comb.push_back({x0, Y(1)});
  return comb;
}

bool TFormLayerCutStartPoints::Fill(TMDIChild& out) const {
  if (!FAllValuesGood) return false;
  const TMDIChild& pattern = PatternWindow;
  out.SetSettings(pattern.settings());
  out.ImportFileType = pattern.ImportFileType;
  out.DadoRozDxfFormat = pattern.DadoRozDxfFormat;
  out.plikZrodlowy = pattern.plikZrodlowy;
  out.fig.clear();
  const int n = FNumberLayersToCut;
  for (int layer = 0; layer < n; ++layer) {
    const int32_t dy = OffsetUnits(FOffsetValues[size_t(layer)]);
    for (int i = 0; i < pattern.FigCount(); ++i) {
      if (!IsDrawingFigure(pattern, i)) continue;
      const tfigura& f = pattern.Fig(i);
      tfigura copy;
      copy.p.reserve(f.p.size());
      for (const TPoint& q : f.p) copy.p.push_back({q.X, q.Y + dy});
      copy.ListaPPS = f.ListaPPS;
      copy.org_color = f.org_color;
      copy.org_speed = f.org_speed;
      copy.pen = f.pen;
      out.AddFigure(std::move(copy));
    }
  }
  tfigura comb;
  comb.p = LayerComb(pattern.pp, FOffsetValues.data(), n);
  out.AddLacznik(std::move(comb), 1);
  // The box is set only once every copy and the comb are in.
  out.Ustaw_PPiPK();
  out.max_poziom = 0;
  out.selected = -1;
  out.polaczony = false;
  return true;
}

std::unique_ptr<TMDIChild> TFormLayerCutStartPoints::Build(ProjectHost& host) const {
  if (!FAllValuesGood) return nullptr;
  auto out = std::make_unique<TMDIChild>(PatternWindow.konfig(), host);
  host.SetCaption(host.Txt("FormLayerCutStartPoints", "NewProjectWindow.Caption"));
  Fill(*out);
  out->ciecie();
  return out;
}

std::unique_ptr<TMDIChild> BuildLayers(const TMDIChild& pattern, const std::vector<double>& offsets,
                                       ProjectHost& host, int* badRow) {
  TFormLayerCutStartPoints form(pattern);
  if (offsets.size() > size_t(TFormLayerCutStartPoints::kRows)) {
    if (badRow) *badRow = TFormLayerCutStartPoints::kRows + 1;
    return nullptr;
  }
  // Rows that are not given stay "0.00"; the given ones pass btnOkClick's checks as typed ones do.
  for (size_t i = 0; i < offsets.size(); ++i) form.grdStartPoints[i] = FormatReal(offsets[i]);
  const int row = form.btnOkClick();
  if (badRow) *badRow = row;
  return row == 0 ? form.Build(host) : nullptr;
}

}  // namespace tresmont
