#pragma once
// The motion functions of Tster (homing from the Home key, the
// programmable event's table turn, the return to the pause point when a
// job continues) carried out by the sequences of this folder. The panel's
// tower boxes, its heating-while-moving box and its flags are copied into
// the sequences' flags before each call (Pull) and back after it (Push).
#include "manual/ManualMoves.h"
#include "manual/Tster.h"
#include "manual/TsterHost.h"

namespace tresmont {

class PanelMotion final : public TsterMotion {
 public:
  PanelMotion(Tster& ster, ManualMoves& moves) : ster_(ster), moves_(moves) {}

  void Home() override;
  // The programmable event turns the table without asking.
  void TurnTwoPositionTable() override;
  // Front and back X and Y, S and W in abspos units, at the work speed,
  // waiting for the end.
  WaitResult ReturnTo(const tPlotPos& position) override;
  bool CanReturn() const override { return true; }

  void Pull();
  void Push();

 private:
  Tster& ster_;
  ManualMoves& moves_;
};

}  // namespace tresmont
