// The cutting length and the quick time estimate the window shows and the
// job records keep. Both start from total_lenwork, the length of the
// contours the plan cuts, not from the written program (joins travelled
// out and back and the corner pauses are left out: see ProgramTime.h for
// the machine's own time).
#include <cmath>

#include "config/konfig.h"
#include "geometry/Units.h"
#include "project/okno_plt.h"

namespace tresmont {
namespace {

constexpr int kCrossCutting = 5;
constexpr double kMinutesPerFigure = 0.03;

// The scaled length in millimetres; rotary and turning plans cut their
// profile once per pass.
double ScaledLengthMm(const TMDIChild& prj) {
  double units = prj.total_lenwork;
  const int mode = prj.settings().WorkMode;
  if (mode == 1 || mode == 3) units *= prj.konfig().ilosckrokow.Value();
  return JednostkiNaMm(static_cast<double>(Round64(units * prj.settings().skala / 100.0)));
}

}  // namespace

double TMDIChild::GetCuttingLength() const {
  if (settings_.WorkMode == kCrossCutting) return 0;
  const double mm = ScaledLengthMm(*this);
  switch (konfig_.DisplayUnit()) {
    case 0:
      return mm / 1000.0;
    case 1:
      return mm / 25.4;
    case 2:
      return mm / 304.8;
    default:
      return 0;
  }
}

double TMDIChild::GetEstimatedCuttingTime() const {
  if (settings_.WorkMode == kCrossCutting) return 0;
  const double speed = konfig_.CuttingSpeed();
  // A speed of 0 cannot be cut at; no estimate rather than an infinite one.
  if (!(speed > 0)) return 0;
  return ScaledLengthMm(*this) / speed + kMinutesPerFigure * FigCount();
}

}  // namespace tresmont
