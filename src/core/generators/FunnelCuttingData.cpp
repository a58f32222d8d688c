// The cutting data of a funnel roof's panels and the check of the corners
// the cut produces against the listed ones.
#include <cmath>

#include "generators/funnel_roofs.h"
#include "geometry/matma.h"

namespace tresmont {
namespace {

double DegreesOf(double radians) {
  return radians * 180 / kPi;
}

// Type 1: a panel with four different corners, cut with the inclined wire
// while the table turns the block.
void CalculateFunnelPanel(const TPanelData& p, const THardwareInfo& hw, TCuttingData& c) {
  const double D = p.Dimension;
  const double i = p.Position_x, j = p.Position_y;
  const double alpha = std::atan(p.RoofSlope / 100);
  const double T = std::tan(alpha);
  const double w = hw.FDistTabRotPointToWire;
  const double q = kPi / 4;
  const double sqrt2 = std::sqrt(2.0);

  // Corner distances from the funnel centre, for a panel in column i, row j of D-sized squares
  // with its first corner at ((i-1)D, (j-1)D). Example: i = j = 1, D = 1000 gives rho1 = 0, rho2 =
  // 1000, rho3 = 1414.2, rho4 = 1000.
  const double rho1 = std::hypot((i - 1) * D, (j - 1) * D);
  const double rho2 = std::hypot((i - 1) * D, j * D);
  const double rho3 = std::hypot(i * D, j * D);
  const double rho4 = std::hypot(i * D, (j - 1) * D);
  // The corners lie on a cone, so each height is T times its distance; d2 to d4 are the rises over
  // corner 1. Example: slope 10 gives T = 0.1 and heights 0, 100, 141.4, 100.
  const double h1 = T * rho1, h2 = T * rho2, h3 = T * rho3, h4 = T * rho4;
  const double d2 = h2 - h1, d3 = h3 - h1, d4 = h4 - h1;

  // At i = j = 1, rho1 is 0 and the asin would divide by zero, so q (45°) is used instead.
  const double phi0 = (i != 1 || j != 1) ? std::asin((i - 1) * D / rho1) : q;
  const double phi2 = std::asin((i - 1) * D / rho2);
  const double phi3 = std::asin(i * D / rho3);
  const double phi4 = std::asin(i * D / rho4);
  const double chi = std::asin(j * D / rho2);
  const double psi = std::asin((j - 1) * D / rho4);

  const double B = i != 1 ? D * std::cos(phi2) : D;
  const double F = i == j ? D * sqrt2 : D * sqrt2 * std::cos(i > j ? phi3 - q : q - phi3);
  const double K = j != 1 ? D * std::sin(phi4) : D;
  const double a1 = T * B, a2 = T * F, a3 = T * K;

  double P = phi4 - phi3, Q = phi3 - phi2, R = 0, U = 0, V = 0, W = 0;
  const double S = w - D * std::sin(phi2);
  // The three branches split the panels by the diagonal: i == j, i > j and i < j. Each sets the
  // segment lengths R, U, V and the angle sweeps P, Q, W of its own cut.
  if (i == j) {
    R = D * std::sin(phi2);
    V = D * std::cos(phi4);
    W = Q;
  } else if (i > j) {
    R = D * sqrt2 * std::sin(phi3 - q);
    U = D * std::sin(phi2) - R;
    V = D * std::cos(phi4);
    P = phi4 - phi0;
    W = phi0 - phi3;
  } else {
    R = D * std::sin(phi2);
    U = D * sqrt2 * std::sin(q - phi3);
    V = D * std::cos(phi4) - U;
    Q = phi3 - phi0;
    W = phi0 - phi2;
  }

  // Example: i = j = 1 gives chi = asin(1000 / 1000) = 90°, so the table starts at 0° and
  // StartPosition_x equals w.
  c.StartTableAngle = 90 - DegreesOf(chi);
  c.StartPosition_x = w - D * std::cos(chi);
  c.RotationAngle = DegreesOf(kPi / 2 - psi) - c.StartTableAngle;
  c.MoveDistance_x = D * std::cos(chi) + D * (j - 1) * D / rho4;
  c.WireAngle = DegreesOf(alpha);

  // The funnel's base lies below the panel's lowest corner by a whole
  // number of 100 mm steps the list leaves out.
  double z = p.Corners.A - h1;
  // At most 300 is removed. Example: A = 350 and h1 = 0 give z = 350, then 150, then 50, so every
  // corner height is raised by 50.
  if (z > 200) z -= 200;
  if (z > 100) z -= 100;
  c.Corners = {h1 + z, h2 + z, h3 + z, h4 + z};

  const double b0 = a1 - d2;
  c.StartPosition_y = h1 - hw.FTableToWireY1 - T * hw.FDistTabRotPointToWeelCenter + z - b0;

  // At most four moves are written, including the first; the i == j branch writes three.
  int n = 0;
  auto add = [&](double x, double y, double rot) { c.CutMoves[static_cast<std::size_t>(n++)] = {x, y, rot}; };
  // The first move places the wire at the start. FunnelSequence's loop begins at index 1, so this
  // entry is not cut as a move there.
  add(S, c.StartPosition_y, DegreesOf(phi2));
  if (i == j) {
    add(R, b0, DegreesOf(W));
    add(V, -(a3 - d4), DegreesOf(P));
  } else if (i > j) {
    const double e = a2 - d3;
    add(U, b0 - e, DegreesOf(Q));
    add(R, e, DegreesOf(W));
    if (j != 1) add(V, -(a3 - d4), DegreesOf(P));
  } else {
    const double e = a2 - d3;
    double y0 = b0;
    if (i != 1) {
      add(R, b0, DegreesOf(W));
      y0 = 0;
    }
    add(U, y0 - e, DegreesOf(Q));
    add(V, e - (a3 - d4), DegreesOf(P));
  }
  c.CutMovesCount = n;
}

// Types 2 (wedge) and 3 (slab, no slope): one straight cut along X.
void CalculateStraightPanel(const TPanelData& p, const THardwareInfo& hw, double slope, TCuttingData& c) {
  const double alpha = std::atan(slope / 100);
  const double T = std::tan(alpha);
  const double A = p.Corners.A;
  c.StartTableAngle = 0;
  c.StartPosition_x = hw.FDistTabRotPointToWire;
  c.RotationAngle = 0;
  c.MoveDistance_x = p.Dimension;
  c.WireAngle = DegreesOf(alpha);
  c.StartPosition_y = A - hw.FTableToWireY1 - T * hw.FDistTabRotPointToWeelCenter;
  // Example: A = 100, Dimension = 1000 and slope 10 give T = 0.1 and high = 200, so the corners
  // are {100, 200, 200, 100}. A slab has slope 0, which leaves all four at A.
  const double high = A + p.Dimension * T;
  c.Corners = {A, high, high, A};
  c.CutMovesCount = 0;
}

bool AllFinite(const TCornersHeight& c) {
  return std::isfinite(c.A) && std::isfinite(c.B) && std::isfinite(c.C) && std::isfinite(c.D);
}

// Only the first CutMovesCount moves are checked; entries beyond the count are not looked at.
bool AllFinite(const TCuttingData& c) {
  bool ok = std::isfinite(c.StartTableAngle) && std::isfinite(c.StartPosition_x) &&
            std::isfinite(c.RotationAngle) && std::isfinite(c.MoveDistance_x) && std::isfinite(c.WireAngle) &&
            std::isfinite(c.StartPosition_y) && AllFinite(c.Corners);
  for (int k = 0; k < c.CutMovesCount; ++k) {
    const TCutMove& m = c.CutMoves[static_cast<std::size_t>(k)];
    ok = ok && std::isfinite(m.x) && std::isfinite(m.y) && std::isfinite(m.rot_angle);
  }
  return ok;
}

}  // namespace

// Any value not listed in the switch yields an empty text.
std::string PPErrorText(TPPError e) {
  switch (e) {
    case PP_NO_ERROR:
      return "Brak błędu";
    case PP_FILE_NOT_EXIST:
      return "Brak pliku";
    case PP_CVS_NOT_ENOUGH_FIELDS_IN_RECORD:
      return "Błędna ilość danych w rekordzie CVS";
    case PP_CVS_RECORD_CONVERSION_ERROR:
      return "Błąd konwersji rekordu CVS";
    case PP_CVS_INVALID_ROOF_SECTOR:
      return "Błędny nr sektora w rekordzie CVS";
    case PP_CVS_INVALID_PANEL_POSITION:
      return "Błędna pozycja panelu w rekordzie CVS";
    case PP_CHK_INVALID_MIN_CORNERS_HEIGHT:
      return "Błędna minimalna wysokość panelu w rekordzie CVS";
    case PP_CHK_TOO_LOW_CORNERS:
      return "Zbyt niski wierzchołek panelu";
    case PP_CHK_TOO_HIGH_CORNERS:
      return "Zbyt wysoki wierzchołek panelu";
    case PP_CHK_INVALID_CORNERS_CALCULATION:
      return "Błąd wyliczania panelu";
  }
  return "";
}

std::string PanelTypeName(int32_t type) {
  switch (type) {
    case kPanelTypePanel:
      return "Panel";
    case kPanelTypeWedge:
      return "Klin";
    case kPanelTypeSlab:
      return "Płyta";
    default:
      return "Nieznany";
  }
}

// Sectors 1 to 26 map to 'A' to 'Z' because ASCII 'A' is 65. Example: 11 gives 'K'.
std::string SectorLetter(int32_t sector) {
  if (sector < 1 || sector > 26) return "?";
  return std::string(1, static_cast<char>(sector + 64));
}

// The cutting data is cleared first, so an unknown type keeps all zeros. CheckPanel then compares
// its listed corners against cut corners of 0.
void TFRPanelsProcessor::CalculatePanel(TFRPanel& panel) const {
  panel.CuttingData = TCuttingData{};
  const TPanelData& p = panel.PanelData;
  switch (p.PanelType) {
    case kPanelTypePanel:
      CalculateFunnelPanel(p, FHardwareInfo, panel.CuttingData);
      break;
    case kPanelTypeWedge:
      CalculateStraightPanel(p, FHardwareInfo, p.RoofSlope, panel.CuttingData);
      break;
    case kPanelTypeSlab:
      CalculateStraightPanel(p, FHardwareInfo, 0, panel.CuttingData);
      break;
    default:
      break;
  }
}

// The run stops at the first panel that fails. FErrorRecord holds that panel's 1-based index, or 0
// when every panel passes, and panels already calculated keep their data.
TPPError TFRPanelsProcessor::CalculateAllPanels() {
  FErrorRecord = 0;
  for (int k = 0; k < GetCount(); ++k) {
    TFRPanel& panel = GetPanel(k);
    CalculatePanel(panel);
    if (const TPPError e = CheckPanel(panel); e != PP_NO_ERROR) {
      FErrorRecord = k + 1;
      return e;
    }
  }
  return PP_NO_ERROR;
}

TPPError TFRPanelsProcessor::CheckPanel(const TFRPanel& panel) const {
  const TCornersHeight& listed = panel.PanelData.Corners;
  const TCornersHeight& cut = panel.CuttingData.Corners;
  // A value that is not a number would pass every comparison below and
  // reach the machine as a move: it is a failed calculation.
  if (!AllFinite(listed) || !AllFinite(panel.CuttingData)) return PP_CHK_INVALID_CORNERS_CALCULATION;
  // The order of the checks decides the error reported: not finite, then too low, then too high,
  // then a mismatch beyond FCalculationAccuracy.
  const double corners[] = {listed.A, listed.B, listed.C, listed.D};
  for (const double h : corners)
    if (h < FMinCornerHeight) return PP_CHK_TOO_LOW_CORNERS;
  for (const double h : corners)
    if (h > FMaxCornerHeight) return PP_CHK_TOO_HIGH_CORNERS;
  // The list names the back corners the other way round.
  const double pairs[][2] = {{listed.A, cut.A}, {listed.B, cut.B}, {listed.D, cut.C}, {listed.C, cut.D}};
  for (const auto& [l, c] : pairs)
    if (std::fabs(l - c) > FCalculationAccuracy) return PP_CHK_INVALID_CORNERS_CALCULATION;
  return PP_NO_ERROR;
}

}  // namespace tresmont
