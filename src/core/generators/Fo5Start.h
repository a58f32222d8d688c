#pragma once
// The start points of a cross cut (Tfo5StartDlg), without its window. The
// front drawing is cut by the front tower, the side drawing by the back
// tower; the operator says where each drawing's start point lies, the
// checks make sure each drawing stays inside its tower's travel from
// there, and the towers are taken to those points before the program is
// written, so that the program (which starts where the wire stands) begins
// at them.
//
//   Tfo5Start dlg(remembered, machine);        // inputs start where the towers stand
//   dlg.feuFx = 100; ...
//   Fo5StartCheck r = dlg.Start(frontExtents, sideExtents);
//   if (r == Fo5StartCheck::Ok) MoveTowersToStart(ctl, remembered, frontExtents.below, speed);
#include <string>

namespace tresmont {

class Controller;
class TMDIChild;

// Where the cross cut starts, mm; remembered for the whole program run.
struct CrossStartPoints {
  double Fx = 0, Fy = 0;  // front tower
  double Bx = 0, By = 0;  // back tower
};

// What the checks need of the machine, mm.
struct Fo5StartMachine {
  double LimitX = 0, LimitY = 0;  // the front tower's travel
  double AreaX = 0, AreaY = 0;    // the back tower's working area
  double XF = 0, YF = 0, XB = 0, YB = 0;
};

// How far a drawing reaches around its start point, mm, with the project
// scale applied.
struct StartExtents {
  double left = 0, right = 0, above = 0, below = 0;
};

// The back tower keeps this far below the front wire, and below the top
// of its area, mm.
constexpr double kWireClearanceMm = 10;

enum class Fo5StartCheck {
  Ok,
  FrontOutside,  // "ZmienPktStartFrontu": the front drawing leaves the travel
  BackOutside,   // "ZmienPktStartBocznego": the side drawing leaves the area
};

// The extents of a planned project window around its start point.
StartExtents StartExtentsOf(const TMDIChild& prj, double skala);

class Tfo5Start {
 public:
  Tfo5Start(CrossStartPoints& remembered, const Fo5StartMachine& m);

  // The four inputs, mm; they start where the towers stand.
  double feuFx = 0, feuFy = 0, feuBx = 0, feuBy = 0;

  // The checks; on Ok the inputs are remembered as the start points.
  Fo5StartCheck Start(const StartExtents& front, const StartExtents& side);

 private:
  CrossStartPoints& remembered_;
  Fo5StartMachine machine_;
};

// The message key of a refusal (section "Perpendicular_start_dialog").
std::string Fo5StartMessageKey(Fo5StartCheck r);

Fo5StartMachine Fo5StartMachineFrom(Controller& ctl);

// Takes the towers to the start points at travel speed and waits for them:
// when the front start is not more than 10 mm above the back one, the back
// tower goes first to Bx and low enough to pass under the front drawing
// (frontBelowMm below Fy, and 10 mm more); then the front tower goes to
// (Fx, Fy). False when the controller did not take a command.
bool MoveTowersToStart(Controller& ctl, const CrossStartPoints& p, double frontBelowMm, double speedMmMin);

}  // namespace tresmont
