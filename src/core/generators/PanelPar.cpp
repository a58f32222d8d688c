/*
 * Computes the roof panel's parameters from the window's fields and the machine's stored state.
 * PanelMachineFrom copies the controller's geometry, travel and positions. FollowCorners fills the
 * dependent corners, and PanelParFrom or PanelParExtFrom derive the wire angle, the tower offsets
 * and, for the double slope, the start, end and return moves from the current wire position.
 * HalfWireCorrection and WheelDrop are the shared pieces of both derivations.
 */
#include "generators/PanelPar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tresmont {
namespace {

constexpr double kDeg = 180.0 / std::numbers::pi;
constexpr double kMaxCorrection = 3.0;

// The fall over a run as an angle, degrees.
double FallAngle(double fall, double run) {
  // The sign of the fall is dropped. atan2 also takes a zero run: a positive fall over a run of 0
  // gives 90°.
  return std::atan2(std::fabs(fall), run) * kDeg;
}

}  // namespace

PanelMachine PanelMachineFrom(const Controller& ctl) {
  PanelMachine m;
  m.FrameSpacing = ctl.Memory.FrameSpacing;
  m.ActuatorExtension = ctl.Memory.ActuatorExtension;
  m.WheelDiameter = ctl.Memory.WheelDiameter;
  m.OverTableY1 = ctl.Memory.OverTableY1;
  m.MaxWireInclination = ctl.Memory.MaxWireInclination;
  m.Xmax = ctl.Params.LimitX;
  m.Ymax = ctl.Params.LimitY;
  // Positions are divided by 100: 12345 becomes 123.45.
  m.x = ctl.PlotState.abspos[XF] / 100.0;
  m.yFront = ctl.PlotState.abspos[YF] / 100.0;
  m.yBack = ctl.PlotState.abspos[YB] / 100.0;
  return m;
}

void FollowCorners(PanelFields& f) {
  if (f.typ == PanelType::Flat) f.feuNaroznikCD = f.feuNaroznikAB;
  if (f.typ == PanelType::DoubleSlope)
    f.feuNaroznikD = f.feuNaroznikC >= f.feuNaroznikB ? f.feuNaroznikC - f.feuNaroznikB + f.feuNaroznikA : 0;
}

double HalfWireCorrection(double entered) {
  // Example: an entered 5 is held to 3 and gives 1.5; a negative entry gives 0.
  return std::clamp(entered, 0.0, kMaxCorrection) / 2;
}

double WheelDrop(double wheelDiameter, double katDegrees) {
  const double r = wheelDiameter / 2;
  // Example: a diameter of 400 at 7° gives 200 / cos 7° − 200 ≈ 1.50.
  return r / std::cos(katDegrees / kDeg) - r;
}

namespace {

void CommonPart(const PanelFields& f, TPanelPar& p) {
  p.dlugosc = f.feuPanelDlugosc;
  p.glebokosc = f.feuPanelGlebokosc;
  p.odlFrontuOdSrodkaKola = f.feuPanelOdlOdKolaLewego;
  p.naddatekLewa = f.feuNaddatekLewa;
  p.naddatekPrawa = f.feuNaddatekPrawa;
  p.korektaStruny = HalfWireCorrection(f.feuKorektaStruny);
}

}  // namespace

TPanelPar PanelParFrom(const PanelFields& f, const PanelMachine& m) {
  TPanelPar p;
  CommonPart(f, p);
  // The layer count is rounded to the nearest integer, halves away from zero: 2.5 gives 3.
  p.iloscWarstw = static_cast<int32_t>(std::lround(f.feIloscWarstw));
  p.wysokosc_A = p.wysokosc_B = f.feuNaroznikAB;
  p.wysokosc_C = p.wysokosc_D = f.typ == PanelType::Flat ? f.feuNaroznikAB : f.feuNaroznikCD;
  p.przytnijNaDlugosc = f.cbPrzydnijNaDlugosc;
  if (f.typ == PanelType::Slope && p.glebokosc > 0) {
    const double dH = p.wysokosc_C - p.wysokosc_A;
    // Example: A 100, C 200 and depth 1000 give atan(0.1) ≈ 5.71°.
    p.katStruny = FallAngle(dH, p.glebokosc);
    const double e = WheelDrop(m.WheelDiameter, p.katStruny);
    // The front rises and the back falls (dYf up, dYb down); both towers
    // stand e higher so that the wire under the wheels runs on the line.
    p.dYf = dH * p.odlFrontuOdSrodkaKola / p.glebokosc + e;
    p.dYb = (m.Span() - p.odlFrontuOdSrodkaKola) * dH / p.glebokosc - e;
  }
  return p;
}

TPanelParExt PanelParExtFrom(const PanelFields& f, const PanelMachine& m) {
  TPanelParExt p;
  CommonPart(f, p);
  p.iloscWarstw = 1;
  p.wysokosc_A = f.feuNaroznikA;
  p.wysokosc_B = f.feuNaroznikB;
  p.wysokosc_C = f.feuNaroznikC;
  p.wysokosc_D = f.feuNaroznikD;
  // The return height is held to the machine's Y travel.
  p.yPowrotu = std::min(f.feuPowrot_Y, m.Ymax);
  p.odlPaneluX0 = f.feuPanelOdX0;
  p.podkladka = f.feuPodkladka;
  p.powrotDoBazy = f.cbPowrotDoBazy;
  p.OverTableY1 = m.OverTableY1;
  // Without a positive depth and length, the angle, the offsets and all moves stay 0.
  if (p.glebokosc <= 0 || p.dlugosc <= 0) return p;

  const double A = p.wysokosc_A, B = p.wysokosc_B, C = p.wysokosc_C;
  const double a = p.odlFrontuOdSrodkaKola;
  p.katStruny = FallAngle(C - B, p.glebokosc);
  const double e = WheelDrop(m.WheelDiameter, p.katStruny);
  p.dYf = (C - B) * a / p.glebokosc - e;
  p.dYb = (C - B) * (m.Span() - a) / p.glebokosc + e;
  const double tanBeta = std::tan(FallAngle(B - A, p.dlugosc) / kDeg);

  p.x_Biezacy = m.x;
  p.yF_Biezacy = m.yFront;
  p.yB_Biezacy = m.yBack;
  p.dYBwyrownanie = p.yF_Biezacy - p.yB_Biezacy;

  const double s = p.odlPaneluX0 - p.naddatekLewa;
  // The cut starts at 0 when the wire stands nearer to 0 than to s. With s 400, a wire at 100
  // starts at 0, while a wire at 300 starts at 400.
  p.xStart = (p.x_Biezacy < s && s - p.x_Biezacy > p.x_Biezacy) ? 0 : s;
  if (p.xStart < 0) p.xStart = 0;
  // The rise is measured over the run from the start to the panel: X0 when starting at 0,
  // otherwise the left allowance.
  const double t = tanBeta * (p.xStart == 0 ? p.odlPaneluX0 : p.naddatekLewa);
  // The top falls from B on the left to A on the right, or rises; a level
  // top (A = B) is the line at B.
  p.yStart = A <= B ? B + t : B - t;
  p.dxStart = p.xStart - p.x_Biezacy;
  p.dyStart = p.yStart - p.yF_Biezacy;
  p.xKoniec = p.odlPaneluX0 + p.dlugosc + p.naddatekPrawa;
  p.yKoniec = A <= B ? A - tanBeta * p.naddatekPrawa : A + tanBeta * p.naddatekPrawa;
  p.dxKoniec = p.xKoniec - p.xStart;
  p.dyKoniec = p.yKoniec - p.yStart;
  p.dyPowrotu = p.yPowrotu - p.yKoniec;
  return p;
}

double VerticalRange(PanelType typ, const TPanelPar& p) {
  const double k = p.korektaStruny;
  // Example: two layers, k 1, A 100 and C 200 give 2 · (2 + 100 + 2 + 200) = 608.
  if (typ == PanelType::Slope) return p.iloscWarstw * (2 * k + p.wysokosc_A + 2 * k + p.wysokosc_C);
  return p.iloscWarstw * (2 * k + p.wysokosc_A);
}

}  // namespace tresmont
