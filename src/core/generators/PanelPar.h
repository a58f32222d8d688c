#pragma once
// The roof panels: their parameters as the generator computes them from the
// window's fields and the machine, and the checks against the machine.
//
// Geometry, millimetres and degrees. The wire runs between a front and a
// back wheel (radius r) whose tops stand at the towers' heights; a wire
// tilted by θ passes under both wheels, e = r / cos θ − r below where a
// level wire at the same tower heights would run, so a tilted cut raises
// both towers by e. Across the machine z runs from the front wheel's centre
// (0) over the panel's front face (z = wheel distance) and back face (z =
// wheel distance + depth) to the back wheel's centre (the span S).
//
// Corners: A and B on the front edge, C and D on the back edge; B and C at
// the panel's left end (smaller X), A and D at its right end. A flat panel
// is A thick; a single-slope panel A at one face and C at the other; the
// double-slope panel's top is the plane through all four (D = C − B + A).
//
// A wire inclination is the angle of the fall over the run: atan(|C − A| /
// depth) across the machine and atan(|B − A| / length) along X, as the
// manual panel and the wire tilt show it.
#include <cstdint>
#include <optional>
#include <string>

#include "controller/Controller.h"

namespace tresmont {

enum class PanelType { Flat = 0, Slope = 1, DoubleSlope = 2 };

// Flat and single-slope panels.
struct TPanelPar {
  double wysokosc_A = 0, wysokosc_B = 0, wysokosc_C = 0, wysokosc_D = 0;
  double dlugosc = 0;                // along X
  double glebokosc = 0;              // across the machine
  double odlFrontuOdSrodkaKola = 0;  // panel front from the front wheel's centre
  double naddatekLewa = 0, naddatekPrawa = 0;
  int32_t iloscWarstw = 1;
  double dYf = 0, dYb = 0;   // tower offsets of the tilted wire
  double katStruny = 0;      // wire inclination, degrees
  double korektaStruny = 0;  // half the wire correction
  bool przytnijNaDlugosc = false;
};

// The double-slope panel.
struct TPanelParExt : TPanelPar {
  double odlPaneluX0 = 0;
  double podkladka = 0;
  bool powrotDoBazy = false;
  double x_Biezacy = 0, yF_Biezacy = 0, yB_Biezacy = 0;
  double dYBwyrownanie = 0;
  double dojazdX = 0;
  double xStart = 0, yStart = 0, dxStart = 0, dyStart = 0;
  double xKoniec = 0, yKoniec = 0, dxKoniec = 0, dyKoniec = 0;
  double yPowrotu = 0, dyPowrotu = 0;
  double OverTableY1 = 0;  // the table top's level, from the machine
  // Height of the support's top in machine Y.
  double Y_stolWirtualny() const { return podkladka - OverTableY1; }
};

// The generator window's fields, millimetres.
struct PanelFields {
  PanelType typ = PanelType::Flat;
  double feIloscWarstw = 1;
  double feuNaroznikAB = 0, feuNaroznikCD = 0;
  double feuNaroznikA = 0, feuNaroznikB = 0, feuNaroznikC = 0, feuNaroznikD = 0;
  double feuPanelDlugosc = 1000, feuPanelGlebokosc = 1000;
  double feuPanelOdlOdKolaLewego = 0;
  double feuKorektaStruny = 0;
  double feuNaddatekLewa = 10, feuNaddatekPrawa = 10;
  double feuPodkladka = 0, feuPanelOdX0 = 0, feuPowrot_Y = 0;
  bool cbPrzydnijNaDlugosc = false, cbPowrotDoBazy = false;
};

// The machine as the generator reads it.
struct PanelMachine {
  double FrameSpacing = 2413, ActuatorExtension = 0, WheelDiameter = 400;
  double OverTableY1 = 0, MaxWireInclination = 7;
  double Xmax = 0, Ymax = 0;            // travel
  double x = 0, yFront = 0, yBack = 0;  // where the wire stands
  double Span() const { return FrameSpacing + ActuatorExtension; }
};

// The fields that follow others: a flat panel's CD is its AB; a double
// slope's D lies in the plane of A, B and C (C − B + A), or is 0 when C < B.
void FollowCorners(PanelFields& f);

// From the controller's stored geometry, travel and last read positions.
PanelMachine PanelMachineFrom(const Controller& ctl);

// Half the entered correction, the entered value held to 0 … 3.
double HalfWireCorrection(double entered);
// e: how far a wire tilted by kat degrees runs below the level wire.
double WheelDrop(double wheelDiameter, double katDegrees);

// The flat and single-slope parameters. Depth must be positive for a slope.
TPanelPar PanelParFrom(const PanelFields& f, const PanelMachine& m);
// The double-slope parameters; depth and length must be positive.
TPanelParExt PanelParExtFrom(const PanelFields& f, const PanelMachine& m);

// The cut's vertical range: n × (2k + A), single slope n × (4k + A + C).
double VerticalRange(PanelType typ, const TPanelPar& p);

// A refused panel: the message (texts of section "PaneleAutomat") and the
// field that takes the focus (empty: none).
struct PanelRefusal {
  std::string key;   // the message's first text
  std::string text;  // the whole message
  std::string focus;
};

// Texts of section "PaneleAutomat" (and the unit name) for the messages.
struct PanelTexts {
  TextLookup text;
  std::string unit = "mm";
};

// The checks of a panel in their order; the first failure, or nothing.
// Length, and the depth of a slope, must be positive before anything is
// computed: a value not above 0 is refused like a negative one.
std::optional<PanelRefusal> CheckPanel(const PanelFields& f, const PanelMachine& m, const PanelTexts& t);

}  // namespace tresmont
