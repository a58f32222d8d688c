// The wire moves of the three panel types. L is the whole run along X (left
// travel, length, right travel), k half the wire correction: consecutive
// cuts lie 2k apart more than the panel between them is thick.
#include "generators/GenPlikWy.h"

namespace tresmont {
namespace {

double Run(const TPanelPar& d) {
  return d.naddatekLewa + d.dlugosc + d.naddatekPrawa;
}

}  // namespace

// Both ends trimmed, the wire starting at the right end of the run; it
// finishes at the left end.
void tPlikWy::TrimFromRight(const TPanelPar& d, double H, int32_t pauza) {
  const double k = d.korektaStruny;
  const double steps[][2] = {{-(d.naddatekPrawa - k), 0},
                             {0, -H},
                             {d.naddatekPrawa - k, 0},
                             {0, H},
                             {-(d.naddatekPrawa + d.dlugosc + k), 0},
                             {0, -H},
                             {-(d.naddatekLewa - k), 0},
                             {0, H}};
  for (const auto& s : steps) {
    ruch(true, true, s[0], s[1]);
    wstawPauze(pauza);
  }
}

// The same from the left end; the wire is taken back to the left end.
void tPlikWy::TrimFromLeft(const TPanelPar& d, double H, int32_t pauza) {
  const double k = d.korektaStruny;
  const double steps[][2] = {{d.naddatekLewa - k, 0},
                             {0, -H},
                             {-(d.naddatekLewa - k), 0},
                             {0, H},
                             {d.naddatekLewa + d.dlugosc + k, 0},
                             {0, -H},
                             {d.naddatekPrawa - k, 0},
                             {0, H},
                             {-Run(d), 0}};
  for (const auto& s : steps) {
    ruch(true, true, s[0], s[1]);
    wstawPauze(pauza);
  }
}

void tPlikWy::sekwencja_ruchow_PanelePlaskie(const TPanelPar& d, int32_t pauza) {
  const double L = Run(d), k = d.korektaStruny, A = d.wysokosc_A;
  const int n = d.iloscWarstw;
  predkosc(kPanelCutting);
  ruch(true, true, L, 0);
  wstawPauze(pauza);
  int dir = 1;
  for (int layer = 0; layer < n; ++layer) {
    dir = -dir;
    ruch(true, true, 0, -(2 * k + A));
    wstawPauze(pauza);
    ruch(true, true, dir * L, 0);
    wstawPauze(pauza);
  }
  const double H = n * (2 * k + A);
  ruch(true, true, 0, H);
  wstawPauze(pauza);
  const bool onRight = dir == 1;
  if (!d.przytnijNaDlugosc) {
    if (onRight) ruch(true, true, -L, 0);
  } else if (onRight) {
    TrimFromRight(d, H, pauza);
  } else {
    TrimFromLeft(d, H, pauza);
  }
  CloseSequence();
}

void tPlikWy::sekwencja_ruchow_PanelePojedynczySpad(const TPanelPar& d, int32_t pauza) {
  const double L = Run(d), k = d.korektaStruny, A = d.wysokosc_A, C = d.wysokosc_C;
  const int n = d.iloscWarstw;
  predkosc(kPanelCutting);
  ruch(true, true, L, 0);
  wstawPauze(pauza);
  for (int layer = 0; layer < n; ++layer) {
    ruch(true, false, 0, d.dYf);
    ruch(false, true, 0, -d.dYb);
    wstawPauze(pauza);
    ruch(true, true, 0, -(2 * k + A));
    wstawPauze(pauza);
    ruch(true, true, -L, 0);
    wstawPauze(pauza);
    ruch(true, false, 0, -d.dYf);
    ruch(false, true, 0, d.dYb);
    ruch(true, true, 0, -(2 * k + C));
    ruch(true, true, L, 0);
    wstawPauze(pauza);
  }
  const double H = n * (2 * k + A + 2 * k + C);
  ruch(true, true, 0, H);
  wstawPauze(pauza);
  if (!d.przytnijNaDlugosc)
    ruch(true, true, -L, 0);
  else
    TrimFromRight(d, H, pauza);
  CloseSequence();
}

void tPlikWy::sekwencja_ruchow_PanelePodwojnySpad(const TPanelParExt& d, int32_t pauza) {
  const double k = d.korektaStruny;
  predkosc(kPanelRapid);
  if (d.dYBwyrownanie != 0) {
    ruch(false, true, 0, d.dYBwyrownanie);
    wstawPauze(pauza);
  }
  ruch(true, true, d.dxStart, d.dyStart + 2 * k + d.Y_stolWirtualny());
  wstawPauze(pauza);
  ruch(true, false, 0, -d.dYf);
  ruch(false, true, 0, d.dYb);
  wstawPauze(pauza);
  predkosc(kPanelCutting);
  ruch(true, true, d.dxKoniec, d.dyKoniec);  // the cut
  wstawPauze(pauza);
  if (d.powrotDoBazy) {
    predkosc(kPanelRapid);
    ruch(true, true, 0, d.dyPowrotu);
    wstawPauze(pauza);
    ruch(true, true, -d.dxKoniec, 0);
    wstawPauze(pauza);
  }
  CloseSequence();
}

}  // namespace tresmont
