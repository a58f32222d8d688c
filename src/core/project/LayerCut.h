#pragma once
// Multi-layer cutting: the pattern window's drawing repeated once per layer
// of material, each copy raised by its layer's offset, and a comb-shaped
// join on the left that carries the wire from layer to layer. The new
// project then gets its ordinary cut plan.
//
//   TFormLayerCutStartPoints form(pattern);          // the dialog's model
//   form.grdStartPoints[1] = "50";                   // offsets, mm, one per row
//   if (int row = form.btnOkClick(); row != 0) ...;  // refused: "MsgInvalidValue" + row
//   std::unique_ptr<TMDIChild> layers = form.Build(host);
//
// The comb: with the pattern's lower-left corner pp, x0 = pp.x - cs_x1 -
// cs_x2, x1 = pp.x - cs_x2 and Y(k) = pp.y + offset k, it runs from
// (x0, Y(1)) up to (x0, Y(n) + cs_y1), then for each layer from the top
// down a tooth (x1, Y(k) + cs_y1), (pp.x, Y(k)), (x1, Y(k)), and back to
// (x0, Y(1)). Each tooth touches its layer at the copy's lower-left corner.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry/Points.h"

namespace tresmont {

class TMDIChild;
class ProjectHost;

class TFormLayerCutStartPoints {
 public:
  static constexpr int kRows = 20;
  // Comb dimensions, plotter units (2 mm each).
  static constexpr int32_t cs_x1 = 80, cs_x2 = 80, cs_y1 = 80;

  explicit TFormLayerCutStartPoints(const TMDIChild& PatternWindow);

  // Column 1 of the grid's data rows: the layers' offsets in millimetres as
  // typed ("." or "," as the decimal separator); every row starts at "0.00".
  std::array<std::string, kRows> grdStartPoints;

  // OK: 0 when every offset reads and each layer lies at least the
  // pattern's height above the one below it (FOffsetValues and
  // FNumberLayersToCut are then set); otherwise the 1-based row that
  // failed. No layer at all (every offset 0) is refused at row 1.
  int btnOkClick();
  // The number of the last row whose offset is not 0 (after a good OK).
  int NumberLayersToCut() const { return FNumberLayersToCut; }
  const std::array<float, kRows>& OffsetValues() const { return FOffsetValues; }

  // Fills the new project (NewProjectWindow, empty): the pattern's
  // settings and file type, its drawing once per layer, the comb and the
  // box; no plan yet. Needs a good OK first; false otherwise.
  bool Fill(TMDIChild& NewProjectWindow) const;
  // A new project filled and planned (ciecie); nullptr without a good OK.
  std::unique_ptr<TMDIChild> Build(ProjectHost& host) const;

 private:
  const TMDIChild& PatternWindow;
  std::array<float, kRows> FOffsetValues{};
  int FNumberLayersToCut = 0;
  bool FAllValuesGood = false;
};

// The comb's points for the layers' offsets (millimetres, n of them).
std::vector<TPoint> LayerComb(TPoint pp, const float* offsets, int n);

// The whole dialog in one call (tools and tests): offsets in millimetres.
// nullptr, with the failing row in *badRow, when they are refused.
std::unique_ptr<TMDIChild> BuildLayers(const TMDIChild& pattern, const std::vector<double>& offsets,
                                       ProjectHost& host, int* badRow = nullptr);

}  // namespace tresmont
