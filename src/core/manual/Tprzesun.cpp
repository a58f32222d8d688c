/*
 * Builds the move dialog's texts and turns its fields into a TRuch for ManualMoves. Open copies
 * the panel's tower boxes into Front and Bok for the caption. WykonajClick checks that a move may
 * start, converts the lengths to millimetres and fixes the angle when the operator could not
 * choose it. It then starts the sequence with the towers from the context flags.
 */
#include "manual/Tprzesun.h"

#include <cmath>

#include "manual/TableTurn.h"

namespace tresmont {

std::string_view UnitName(int32_t unit) {
  switch (unit) {
    case kUnitInch:
      return "in";
    case kUnitFoot:
      return "ft";
    // Any unit value other than inch or foot is named as millimetres.
    default:
      return "mm";
  }
}

void Tprzesun::Open() {
  Front = moves_.context().flags.KeyFront;
  Bok = moves_.context().flags.KeyBack;
}

std::string Tprzesun::Caption(std::string_view caption, std::string_view frontCaption,
                              std::string_view backCaption) const {
  std::string text(caption);
  // Only the independent-Y machine gets tower names. With neither box ticked it still gets the 38
  // spaces and an empty tower part.
  if (!moves_.context().ctl.Params.IndependentY) return text;
  std::string towers;
  if (Front && Bok)
    towers = std::string(frontCaption) + " & " + std::string(backCaption);
  else if (Front)
    towers = frontCaption;
  else if (Bok)
    towers = backCaption;
  return text + std::string(38, ' ') + towers;
}

std::string Tprzesun::UnitLabel() const {
  return "[" + std::string(UnitName(moves_.context().settings.DisplayUnit)) + "]";
}

bool Tprzesun::AngleRowVisible() const {
  const Controller& ctl = moves_.context().ctl;
  return ctl.HasTurntable() && ctl.Params.IndependentY;
}

MotionOutcome Tprzesun::WykonajClick(std::function<void()> onTerminate) {
  MotionContext& ctx = moves_.context();
  Controller& ctl = ctx.ctl;
  // A refusal from MayStart is passed back unchanged, before any field is checked.
  if (const MotionOutcome may = moves_.MayStart(); may != MotionOutcome::Done) return may;
  // A non-finite field refuses the move before anything is read from the controller.
  if (!std::isfinite(delta_x) || !std::isfinite(delta_y) || !std::isfinite(delta_z))
    return MotionOutcome::Refused;
  const double x = DoMm(delta_x, ctx.settings.DisplayUnit);
  const double y = DoMm(delta_y, ctx.settings.DisplayUnit);

  // Kind 3 is the two-position table, the same kind the panel shows two-position controls for.
  if (ctl.Params.TurntableKind == 3) {
    ctl.ReadPositions();
    // For a move to machine coordinates X changes when it differs from the current X, converted
    // from hundredths to mm. For a move by a value X changes when it is nonzero.
    const bool xChanges = Przesun == 1 ? x != 0 : x != ctl.PlotState.abspos[XF] / 100.0;
    if (xChanges && TableTilted(ctl.PlotState.KatAbsPos[S])) {
      ctx.host.Show(InformationMessage("Control", "msgRuchWosiXniemozliwyStolSkoszony"));
      return MotionOutcome::Refused;
    }
    // The table does not turn with a move of the towers.
    delta_z = Przesun == 0 ? ctl.PlotState.KatAbsPos[S] : 0;
  } else if (!AngleRowVisible()) {
    // Without the angle row the operator chose no angle: the table stays.
    ctl.ReadPositions();
    // The angle is not offered here. A move to coordinates keeps the current angle as its target,
    // and a move by a value adds zero.
    delta_z = Przesun == 0 ? ctl.PlotState.KatAbsPos[S] : 0;
  }

  TRuch ruch;
  // Przesun 0 is an absolute move; any other value is treated as a relative one.
  ruch.iTypPrzesuwu = Przesun == 0 ? 0 : 1;
  ruch.rX = x;
  ruch.rY = y;
  // delta_z may have been overwritten above, so the sent angle is the adjusted one, not the typed
  // one.
  ruch.rZ = delta_z;
  ruch.bFront = ctx.flags.KeyFront;
  ruch.bBack = ctx.flags.KeyBack;
  moves_.Start(ruch, std::move(onTerminate));
  return MotionOutcome::Done;
}

}  // namespace tresmont
