// The checks of a roof panel against the machine, in their order.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Numbers.h"
#include "generators/PanelPar.h"

namespace tresmont {
namespace {

constexpr std::string_view kPanelSection = "PaneleAutomat";

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Builds refusals from message keys of section PaneleAutomat. Without a lookup function, the key
// itself serves as the text.
class Refuser {
 public:
  explicit Refuser(const PanelTexts& t) : t_(t) {}
  std::string Txt(std::string_view key) const { return t_.text ? t_.text(kPanelSection, key) : std::string(key); }
  // The key stays as it is, for the message's first text; the suffix, for example " (Xmax=…)",
  // goes only into the text.
  PanelRefusal operator()(std::string_view key, std::string focus, const std::string& suffix = {}) const {
    return {std::string(key), Txt(key) + suffix, std::move(focus)};
  }
  std::string Xmax(double xMax) const { return " (Xmax=" + FormatReal(xMax) + ")"; }
  // The inclination message: the angle and the largest allowed.
  PanelRefusal TooSteep(double kat, double max, std::string focus) const {
    PanelRefusal r{"msgZaDuzyKatNachyleniaStruny", {}, std::move(focus)};
    // The two angles are printed to one decimal, each on its own line: kat 8.26 and max 7 read
    // "8.3 °" and "7.0 °".
    r.text = Txt("msgZaDuzyKatNachyleniaStruny") + "\n\r" + Txt("msgSkorygujWysokoscNaroznikowGlebokosc") +
             "\n\r\n\r" + Txt("msgKatWyliczony") + " " + Fixed(kat, 1) + " °\n\r" + Txt("msgKatMax") + " " +
             Fixed(max, 1) + " °";
    return r;
  }
  const PanelTexts& t_;
};

// Length, and the depth of a slope, before anything is computed from them.
std::optional<PanelRefusal> CheckRuns(const PanelFields& f, const Refuser& no) {
  // !(x > 0) refuses 0 and NaN as well as negative values.
  if (!(f.feuPanelDlugosc > 0)) return no("msgParNieMozeBycUjemny", "feuPanelDlugosc");
  if (f.typ != PanelType::Flat && !(f.feuPanelGlebokosc > 0))
    return no("msgParNieMozeBycUjemny", "feuPanelGlebokosc");
  return std::nullopt;
}

std::optional<PanelRefusal> CheckFlatOrSlope(const PanelFields& f, const PanelMachine& m, const Refuser& no) {
  const bool slope = f.typ == PanelType::Slope;
  // Heights come from the computed parameters, so for a flat panel C equals A and the C tests
  // never refuse it.
  const TPanelPar p = PanelParFrom(f, m);
  const double A = p.wysokosc_A, C = p.wysokosc_C;
  if (p.iloscWarstw <= 0) return no("msgBlednaIloscWarstw", "feIloscWarstw");
  // The fields used only by a slope enter as 0.0 for a flat panel, so they cannot make it
  // negative.
  const bool negative = std::min({f.feuNaroznikAB, slope ? f.feuNaroznikCD : 0.0, f.feuPanelDlugosc,
                                  slope ? f.feuPanelGlebokosc : 0.0, slope ? f.feuPanelOdlOdKolaLewego : 0.0,
                                  f.feuNaddatekLewa, f.feuNaddatekPrawa, f.feuKorektaStruny}) < 0;
  // Missing heights are reported before negative values, so a zero A gives this message even when
  // another field is negative.
  if (A == 0 || (slope && C == 0)) return no("msgPodajWysokoscNaroznikow", "feuNaroznikAB");
  if (negative) return no("msgParNieMozeBycUjemny", "feuNaroznikAB");
  if (slope && A > C) return no("msgNaroznikiABmuszaBycMniejszeNizCD", "feuNaroznikAB");
  if (slope && A == C) return no("msgNaroznikiAB_CDmuszaBycRozne", "feuNaroznikAB");

  // Example: allowances 10 and 10 with length 1000 give L = 1020, which is what Xmax must hold.
  const double L = p.naddatekLewa + p.dlugosc + p.naddatekPrawa;
  if (p.dlugosc > m.Xmax) return no("msgDlugoscPaneluWiekszaNizObszar", "feuPanelDlugosc", no.Xmax(m.Xmax));
  if (L > m.Xmax)
    return no("msgDlugoscPaneluZnaddatkiemWiekszaNizObszar", "feuNaddatekLewa", no.Xmax(m.Xmax));

  if (slope) {
    const double w = m.WheelDiameter;
    if (p.glebokosc > m.FrameSpacing + w) return no("msgGlebokoscPaneluZaDuza", "feuPanelGlebokosc");
    if (p.katStruny > m.MaxWireInclination)
      return no.TooSteep(p.katStruny, m.MaxWireInclination, "feuNaroznikAB");
    if (p.odlFrontuOdSrodkaKola <= w / 2)
      return no("msgZaMalaOdlPaneluOdSrodkaLewegoKola", "feuPanelOdlOdKolaLewego");
    // Example: with FrameSpacing 2413 and wheel 400, the front distance plus the depth must stay
    // within 2213. A distance of 300 and a depth of 2000 are refused.
    if (m.FrameSpacing - w / 2 < p.glebokosc + p.odlFrontuOdSrodkaKola)
      return no("msgZaDuzaOdlPaneluOdSrodkaLewegoKolaLubGlebokosc", "feuPanelOdlOdKolaLewego");
  }
  const double k = p.korektaStruny;
  if (k > p.naddatekLewa || k > p.naddatekPrawa)
    return no("msgKorektaStrunyWiekszaOdNaddatku", "feuKorektaStruny");
  // The front and back towers must stand at exactly the same height before a cut is planned.
  if (m.yFront != m.yBack) return no("msgWyrownajStrune", "");
  if (m.x + L > m.Xmax) return no("msgBlednyPunktStartowyPrzesunWlewo", "feuPanelDlugosc", no.Xmax(m.Xmax));
  const double range = VerticalRange(f.typ, p);
  // Example: two layers, k 1 and A 100 on a flat panel give 2 · (2 + 100) = 204. A yFront of 200
  // is refused, with " 204.000" added.
  if (m.yFront < range)
    return no("msgBlednyPunktStartowyPrzesunWyzej", "feIloscWarstw", " " + Fixed(range, 3));
  return std::nullopt;
}

std::optional<PanelRefusal> CheckDoubleSlope(const PanelFields& f, const PanelMachine& m, const Refuser& no) {
  const TPanelParExt p = PanelParExtFrom(f, m);
  const double A = p.wysokosc_A, B = p.wysokosc_B, C = p.wysokosc_C, D = p.wysokosc_D;
  if (A == 0 || B == 0 || C == 0 || D == 0) return no("msgPodajWysokoscNaroznikow", "feuNaroznikC");
  if (std::min({A, B, C, D, f.feuPanelDlugosc, f.feuPanelGlebokosc, f.feuPanelOdlOdKolaLewego,
                f.feuNaddatekLewa, f.feuNaddatekPrawa, f.feuPowrot_Y, f.feuKorektaStruny}) < 0)
    return no("msgParNieMozeBycUjemny", "feuNaroznikC");
  if (A > D) return no("msgNaroznikAmusiBycMniejszyNizD", "feuNaroznikA");
  if (B > C) return no("msgNaroznikBmusiBycMniejszyNizC", "feuNaroznikC");

  if (p.dlugosc > m.Xmax) return no("msgDlugoscPaneluWiekszaNizObszar", "feuPanelDlugosc", no.Xmax(m.Xmax));
  if (p.naddatekLewa + p.dlugosc + p.naddatekPrawa > m.Xmax)
    return no("msgDlugoscPaneluZnaddatkiemWiekszaNizObszar", "feuNaddatekLewa", no.Xmax(m.Xmax));
  // Example: X0 500, length 1000, right allowance 10 and Xmax 1400 end at 1510, so the message
  // shows an excess of 110.0 followed by the unit name.
  if (const double end = p.odlPaneluX0 + p.dlugosc + p.naddatekPrawa; end > m.Xmax) {
    PanelRefusal r{"msgPrzesunPanelBlizejX0", {}, "feuPanelOdX0"};
    r.text = no.Txt("msgPrzesunPanelBlizejX0") + "\r\n\r\n" + no.Txt("msgPrzekroczenieObszaruXoWartosc") +
             " " + Fixed(end - m.Xmax, 1) + " " + no.t_.unit;
    return r;
  }

  const double w = m.WheelDiameter;
  if (p.glebokosc > m.Span() + w) return no("msgGlebokoscPaneluZaDuza", "feuPanelGlebokosc");
  if (p.katStruny > m.MaxWireInclination)
    return no.TooSteep(p.katStruny, m.MaxWireInclination, "feuNaroznikC");

  // table is the support's top in machine Y. The lowest point is the wire's front at the start or
  // the end, less dYf; below 0, a support of that size is needed.
  const double table = p.Y_stolWirtualny();
  const double lowest = std::min(table + p.yKoniec - p.dYf, table + p.yStart - p.dYf);
  if (lowest < 0) return no("msgPotrzebnaPodkladka", "feuPodkladka", " " + Fixed(std::fabs(lowest), 1));
  const double highest = std::max(table + p.yKoniec + p.dYb, table + p.yStart + p.dYb);
  // The highest point is the back of the wire at the start or the end, plus dYb.
  if (highest > m.Ymax) {
    PanelRefusal r{"msgSprawdzPodkladkeIwysokoscNaroznikow", {}, "feuPodkladka"};
    r.text = no.Txt("msgSprawdzPodkladkeIwysokoscNaroznikow") + "\r\n\r\n" +
             no.Txt("msgPrzekroczenieObszaruYoWartosc") + " " + Fixed(highest - m.Ymax, 1);
    return r;
  }

  if (p.odlFrontuOdSrodkaKola <= w / 2)
    return no("msgZaMalaOdlPaneluOdSrodkaLewegoKola", "feuPanelOdlOdKolaLewego");
  if (p.odlFrontuOdSrodkaKola + p.glebokosc > m.Span() - w / 2)
    return no("msgZaDuzaOdlPaneluOdSrodkaLewegoKolaLubGlebokosc", "feuPanelOdlOdKolaLewego");
  const double k = p.korektaStruny;
  if (k > p.naddatekLewa || k > p.naddatekPrawa)
    return no("msgKorektaStrunyWiekszaOdNaddatku", "feuKorektaStruny");

  if (p.powrotDoBazy) {
    // The return height must clear the taller back corner standing on the support.
    if (const double top = table + std::max(D, C); top > p.yPowrotu) {
      PanelRefusal r{"msgYpowrotuZaNiski", {}, "feuPowrot_Y"};
      r.text = no.Txt("msgYpowrotuZaNiski") + "\r\n\r\n" + no.Txt("msgZwiekszYpowrotu") + " " + Fixed(top, 1);
      return r;
    }
  }
  // The wire must stand at or before the panel's distance from X0.
  if (p.x_Biezacy > p.odlPaneluX0) {
    PanelRefusal r{"msgPrzesunStrunePrzedPanel", {}, "feuPanelOdX0"};
    r.text = no.Txt("msgPrzesunStrunePrzedPanel") + "\r\n\r\n" + no.Txt("lPanelOdX0.Caption") + " = " +
             Fixed(p.odlPaneluX0, 1);
    return r;
  }
  return std::nullopt;
}

}  // namespace

// CheckRuns applies to every type, before any parameter is computed. Only then do the checks split
// by panel type.
std::optional<PanelRefusal> CheckPanel(const PanelFields& f, const PanelMachine& m, const PanelTexts& t) {
  const Refuser no(t);
  if (auto r = CheckRuns(f, no)) return r;
  if (f.typ == PanelType::DoubleSlope) return CheckDoubleSlope(f, m, no);
  return CheckFlatOrSlope(f, m, no);
}

}  // namespace tresmont
