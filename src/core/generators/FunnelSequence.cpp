// The program of one funnel roof panel, written from the loading position
// (X, both Y and the table at 0): the wire goes to the panel's start with
// the back end raised to the roof's inclination, cuts while the table
// turns, and leaves the block for unloading at the far end of the travel.
// The stage markers let the station follow the program as it runs.
#include <algorithm>
#include <cmath>

#include "generators/GenPlikWy.h"
#include "generators/skosnyY.h"
#include "geometry/Units.h"
#include "geometry/matma.h"
#include "program/SpeedPlanner.h"

namespace tresmont {

void tPlikWy::sekwencja_ruchow_PaneleDachoweLejkowe(const TFRPanel& panel, const FunnelSequence& f) {
  const TCuttingData& cd = panel.CuttingData;
  const int32_t typ = panel.PanelData.PanelType;
  const double g = f.span * std::tan(cd.WireAngle * kPi / 180);
  etap(2);
  predkosc(kPanelRapid);
  ruch(false, true, 0, g);
  ruch(true, true, 0, cd.StartPosition_y + f.korektaStruny + f.podkladka);
  ruch(true, true, cd.StartPosition_x, 0, cd.StartTableAngle);
  etap(3);
  predkosc(kPanelCutting);
  if (f.pauzaPrzedCieciem > 0) wstawPauze(f.pauzaPrzedCieciem);
  double sumY = 0;
  if (typ == kPanelTypePanel) {
    for (std::size_t k = 1; k < f.moves.size(); ++k) {
      const FunnelMove& m = f.moves[k];
      ruchZeSlowem(m.x, m.y, m.rot, m.word);
      if (m.word == kNoMoveParameter) wstawPauze(f.pauzaWKacie);
      sumY += m.y;
    }
  } else {
    ruch(true, true, cd.MoveDistance_x, 0, cd.RotationAngle);
    wstawPauze(f.pauzaWKacie);
  }
  etap(4);
  if (f.wylaczObroty) {
    Write(Bytes{'p', 1});
    Write(Bytes{'r', 0, 1});
  }
  predkosc(kPanelRapid);
  ruch(true, true, f.Xmax - (cd.StartPosition_x + cd.MoveDistance_x), 0,
       90 - (cd.StartTableAngle + cd.RotationAngle));
  ruch(true, true, 0, f.Ymax - (f.podkladka + f.korektaStruny + cd.StartPosition_y + g + sumY));
  aktywneRamiona(true, true);
  etap(5);
}

std::vector<FunnelMove> FunnelMoveList(const TCuttingData& cd, bool pauseAfterEveryMove,
                                       const MachineParams& p, std::string_view model) {
  std::vector<FunnelMove> list;
  const int n = std::clamp(cd.CutMovesCount, 0, static_cast<int>(cd.CutMoves.size()));
  for (int k = 0; k < n; ++k) {
    const TCutMove& m = cd.CutMoves[static_cast<std::size_t>(k)];
    const bool last = k == n - 1;
    list.push_back({m.x, m.y, m.rot_angle, last || pauseAfterEveryMove ? kNoMoveParameter : uint16_t{0}});
  }
  if (pauseAfterEveryMove || list.size() < 2) return list;
  // Backwards, as the speed planner does: a move may end only as fast as
  // the next one can still slow down to its own end over its length.
  const PlannerParams planner = PlannerParamsFor(p, model);
  const auto length = [&p](const FunnelMove& m) {
    const double dx = static_cast<double>(Round64(m.x * p.ScaleX * 100));
    const double dy = static_cast<double>(Round64(m.y * p.ScaleY * 100));
    return Round64(std::sqrt(dx * dx + dy * dy));
  };
  for (std::size_t k = list.size() - 1; k-- > 0;) {
    const FunnelMove& next = list[k + 1];
    const uint16_t b = DopuszczalnyOkres(length(next), next.word, planner);
    if (list[k].word < b) list[k].word = b;
  }
  return list;
}

}  // namespace tresmont
