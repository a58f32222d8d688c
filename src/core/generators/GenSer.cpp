/*
 * Holds the rules that the serial cut from 3-D applies around its outline computation: a size test
 * of the scaled model against the machine's range, the grid refusal's text key, a step's window
 * caption, the choice of a step's outlines and the filling of a project window with them.
 * WypelnijProjektSerii expects figures already passed through WindowFigures. It adds them, sets
 * the box, puts the first figure's start at the box corner and only then plans the cut.
 */
#include "generators/GenSer.h"

#include <charconv>

#include "project/okno_plt.h"

namespace tresmont {

SerialSizeRefusal SprawdzRozmiarModelu(const RawBounds& bounds, double skala,
                                       const std::optional<WorkingRange>& range, double Ystolika) {
  if (!range) return SerialSizeRefusal::None;
  // skala is a percentage: with skala 50 a model 400 wide gives a width of 50 · 400 / 100 = 200.
  const double width = skala * bounds.dx() / 100, height = skala * bounds.dy() / 100;
  if (width > range->x || height > range->y) return SerialSizeRefusal::ZaDuzy;
  // Reached only when the model fits the range. With range y 1000 and Ystolika 300, a height of
  // 800 passes the first test but is refused here, since only 700 is left above the table.
  if (height > range->y - Ystolika) return SerialSizeRefusal::ZaDuzaWysokosc;
  return SerialSizeRefusal::None;
}

TextKey GridTooLargeText() {
  return {"SerialCutFrom3D", "modelZaDuzyDlaSiatki"};
}

std::string SerialStepCaption(const std::string& meshStem, double angle) {
  // Always "." as the separator, whatever the locale.
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, angle, std::chars_format::fixed, 2);
  // If to_chars fails, the number part is empty and the caption reads "stem [ st]".
  return meshStem + " [" + std::string(buf, ec == std::errc() ? end : buf) + " st]";
}

std::vector<tfigura> WindowFigures(const std::vector<tfigura>& outlines, bool keepClosed) {
  std::vector<tfigura> kept;
  for (const tfigura& f : outlines)
    if (!f.zamknieta || keepClosed) kept.push_back(f);
  return kept;
}

void WypelnijProjektSerii(TMDIChild& prj, std::vector<tfigura> figures, int32_t step) {
  for (tfigura& f : figures) prj.AddFigure(std::move(f));
  // The first figure's start is read from pp right after this, so Ustaw_PPiPK has to run first.
  prj.Ustaw_PPiPK();
  if (prj.FigCount() > 0) {
    prj.Fig(0).xp = prj.pp.X;
    prj.Fig(0).yp = prj.pp.Y;
  }
  // The figure count is tested first, so an empty project gives false without reaching Fig(0).
  prj.jednakreskaikoniec = prj.FigCount() == 1 && !(prj.Fig(0).p.front() == prj.Fig(0).p.back());
  prj.numer_serii = step;
  prj.max_poziom = 0;
  prj.selected = -1;
  prj.ciecie();
}

}  // namespace tresmont
