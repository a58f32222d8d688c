#pragma once
// The figures-on-material dialog of independent cutting (TfFigNaMat), without
// its window. The block lies between the two towers: width millimetres
// thick, its front face distance millimetres from the front tower. The
// front contour (figure 0) lies on the block's front face, the back contour
// (figure 1) on its back face; the wire through two corresponding points
// meets the front tower's plane (z = 0) and the back tower's plane
// (z = FrameSpacing) where the towers must go: those points are the
// figures' projected lists pRzut, which the program of the independent cut
// follows.
//
//   TfFigNaMat dlg(remembered);              // remembered: the last width and distance
//   dlg.feuSzerMat = 600; dlg.feuOdlMatOdFrontu = 100;
//   FigNaMatStart r = dlg.Start(project, machine);
//   switch (r.outcome) { Ok: start the cut; Refused: r.messageKey; Outside: ask, MoveWire(...) }
//
// The check uses the towers' positions read from the controller: the
// projected path, placed where the wire stands, must stay inside the
// travel on both towers.
#include <cstdint>
#include <string>
#include <vector>

#include "app/Clock.h"

namespace tresmont {

class TMDIChild;
class Controller;

// Remembered between openings of the dialog (0 until first set), mm.
struct MaterialPlacement {
  double width = 0;
  double distance = 0;
};

// What the checks need of the machine, mm.
struct FigNaMatMachine {
  double FrameSpacing = 2413;
  double LimitX = 0, LimitY = 0;
  double XF = 0, YF = 0, XB = 0, YB = 0;  // where the towers stand
};

// The projected box, mm, rounded to 0.01 mm.
struct ProjectedBox {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  double Width() const { return maxX - minX; }
  double Height() const { return maxY - minY; }
};

// Fills pRzut of figures 0 and 1 (index by index of figure 0's points; a
// back contour with fewer points lends its last point) and answers the
// box of both projected paths. Without two figures nothing is projected.
ProjectedBox ProjectOntoTowers(TMDIChild& prj, double width, double distance, double frameSpacing);

enum class FigNaMatOutcome {
  Ok,        // projected and inside the travel: the cut may start
  Refused,   // messageKey says why (section "Independent_start_dialog")
  TooLarge,  // the projected box is larger than the travel (W, H)
  Outside,   // fits, but not from where the towers stand: offer (mx, my)
};

struct FigNaMatStart {
  FigNaMatOutcome outcome = FigNaMatOutcome::Refused;
  std::string messageKey;
  double W = 0, H = 0;    // TooLarge: the projected box, mm
  double mx = 0, my = 0;  // Outside: where the wire should stand, mm
};

class TfFigNaMat {
 public:
  static constexpr double kDefaultWidth = 500;

  explicit TfFigNaMat(MaterialPlacement& remembered);

  // The two inputs, millimetres (the remembered values when above 0).
  double feuSzerMat = kDefaultWidth;
  double feuOdlMatOdFrontu = 0;

  // Start: the checks of the inputs, the projection and the box check.
  FigNaMatStart Start(TMDIChild& prj, const FigNaMatMachine& m);

 private:
  MaterialPlacement& remembered_;
};

// The message of a TooLarge or Outside answer: the lines the dialog shows,
// values in the display unit (0 mm, 1 inch, 2 foot) with their unit text.
std::string FigNaMatSizeLines(double xMm, double yMm, int displayUnit);

// Moves both towers to (mx, my) mm, heating the wire first ("R" 1 2, the
// corner pause, the heat-up time) and switching it off again once the
// towers stand. Nothing is sent when they stand there already. False when
// the controller did not take a command.
struct WireMoveSettings {
  double cornerPauseMs = 200;
  double heatUpMs = 2000;
  double speedMmMin = 300;
};
bool MoveWireTo(Controller& ctl, Clock& clock, double mx, double my, const WireMoveSettings& s);

// The machine's values for the checks: the towers' spacing, the travel and
// where the towers stand (read from the controller now).
FigNaMatMachine FigNaMatMachineFrom(Controller& ctl);

// The dialog without a window (tools, tests): Start with the placement;
// when the towers stand where the path does not fit, the wire is moved to
// the suggested place, as the operator's Yes does, and Start runs again.
FigNaMatStart FiguresOnMaterialHeadless(TMDIChild& prj, Controller& ctl, Clock& clock,
                                        MaterialPlacement& placement, const WireMoveSettings& s);

}  // namespace tresmont
