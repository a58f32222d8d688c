/*
 * Turns a project's figures into screen drawing. PaintProject walks the figures in order, asks
 * PenOf for each one's pen, maps its points through the ProjectView's ScreenX and ScreenY, and
 * draws a polyline, or a single dot when every point falls on one pixel. PenColour gives each
 * FigurePen its RGB value, and ProjectBackground gives the fill that the window lays down before
 * painting.
 */
#include "gui/project/ProjectPainter.h"

#include <QPainter>
#include <QPoint>
#include <vector>

#include "project/okno_plt.h"

namespace tresmont {

QColor PenColour(FigurePen pen) {
  switch (pen) {
    case FigurePen::Black:
      return QColor(0, 0, 0);
    case FigurePen::Blue:
      return QColor(0, 0, 255);
    case FigurePen::Red:
      return QColor(255, 0, 0);
    case FigurePen::Green:
      return QColor(0, 128, 0);
    case FigurePen::Yellow:
      return QColor(255, 255, 0);
    case FigurePen::White:
      return QColor(255, 255, 255);
  }
  // Reached only when pen holds a value outside the listed enumerators; black is the fallback.
  return QColor(0, 0, 0);
}

QColor ProjectBackground() {
  return QColor(212, 208, 200);
}

void PaintProject(QPainter& painter, const TMDIChild& prj, const ProjectView& view) {
  if (!view.drawable) return;
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  std::vector<QPoint> screen;
  QPen pen(Qt::black, 0);
  FigurePen current = FigurePen::Black;
  painter.setPen(pen);
  for (int i = 0; i < prj.FigCount(); ++i) {
    // brek is tested before every figure, so setting it during a paint leaves the remaining
    // figures undrawn.
    if (prj.brek) return;
    const auto& p = prj.Fig(i).p;
    if (p.empty()) continue;
    const FigurePen want = PenOf(prj, i);
    // setPen is called only when the colour changes, so a run of figures with the same pen costs
    // one call.
    if (want != current) {
      current = want;
      pen.setColor(PenColour(want));
      painter.setPen(pen);
    }
    // Points that land on the same pixel as the one before add nothing.
    screen.clear();
    screen.reserve(p.size());
    for (const TPoint& q : p) {
      const QPoint s(view.ScreenX(q.X), view.ScreenY(q.Y));
      if (screen.empty() || screen.back() != s) screen.push_back(s);
    }
    // Example: if every point of a figure maps to pixel (5,7), screen holds one point and the
    // figure shows as a dot.
    if (screen.size() == 1)
      painter.drawPoint(screen.front());
    else
      painter.drawPolyline(screen.data(), int(screen.size()));
  }
}

}  // namespace tresmont
