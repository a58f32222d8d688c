#pragma once
// How a project is drawn in its window, without the window: the scale and
// placement of the figures, the pen of each figure, which figure a click
// selects and the text of the point list.
//
// The drawing area is the client width minus 20 pixels by the client height
// minus twice the status bar height minus 10 pixels; the project's box is
// fitted into it, lower-left corner 7 pixels from the left and from the top
// of the status bar, y growing upward.
#include <cstdint>
#include <string>

#include "geometry/Points.h"

namespace tresmont {

class TMDIChild;
class tfigura;

struct ViewArea {
  int clientWidth = 0;
  int clientHeight = 0;
  int statusBarHeight = 0;
};

struct ProjectView {
  bool drawable = false;  // false when the project is flat in x or y
  double scale = 0;       // pixels per plotter unit
  TPoint origin;          // the project's lower-left corner, pp
  int left = 7;           // screen x of origin
  int bottom = 0;         // screen y of origin

  int ScreenX(int32_t x) const;
  int ScreenY(int32_t y) const;
};

ProjectView MakeProjectView(const TMDIChild& prj, const ViewArea& area);

enum class FigurePen { Black, Blue, Red, Green, Yellow, White };

// The pen of figure i by the work mode (see ProjectSettings): the selected
// figure is white; independent cutting shows the colour codes; rotary and
// turning with a rotary device mark the axis figure green; otherwise closed
// figures are black and open ones blue, and in cutting, serial and cross
// cutting a figure not yet joined into the plan is red.
FigurePen PenOf(const TMDIChild& prj, int i);

// The figure a click at (x, y) selects: the last in list order with a
// segment closer than 3 pixels, or -1.
int FigureAt(const TMDIChild& prj, const ProjectView& view, int x, int y);

// "[mm]\r\n", then per point "\r\np<i>:(<x> ; <y>)" in millimetres.
std::string PointListText(const tfigura& f);
// A millimetre value as the point list shows it: rounded to 7 significant
// digits, two decimals; beyond 7 integer digits in exponent form.
std::string FormatMm(double mm);

}  // namespace tresmont
