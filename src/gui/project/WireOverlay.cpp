/*
 * Keeps the wire's trail in drawing points and paints it through the view's screen mapping: a
 * thick orange polyline, then a red ring with a cross on the last point. LastMoveRect gives the
 * screen box of the last segment for a partial repaint.
 */
#include "gui/project/WireOverlay.h"

#include <QPainter>

namespace tresmont {

namespace {
constexpr int kRing = 7;  // pixels
}  // namespace

bool WireOverlay::Add(TPoint at) {
  // Only a repeat of the last point is dropped; an earlier point visited again is added again.
  if (!trail_.empty() && trail_.back() == at) return false;
  trail_.push_back(at);
  return true;
}

void WireOverlay::Paint(QPainter& painter, const ProjectView& view) const {
  if (trail_.empty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPolygon path;
  path.reserve(int(trail_.size()));
  for (const TPoint& p : trail_) path << QPoint(view.ScreenX(p.X), view.ScreenY(p.Y));
  painter.setPen(QPen(QColor(255, 140, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(path);
  const QPoint w = path.back();
  painter.setPen(QPen(QColor(220, 0, 0), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(w, kRing, kRing);
  painter.drawLine(w - QPoint(kRing + 4, 0), w + QPoint(kRing + 4, 0));
  painter.drawLine(w - QPoint(0, kRing + 4), w + QPoint(0, kRing + 4));
  painter.restore();
}

QRect WireOverlay::LastMoveRect(const ProjectView& view) const {
  if (trail_.empty()) return {};
  const TPoint& b = trail_.back();
  const TPoint& a = trail_.size() > 1 ? trail_[trail_.size() - 2] : b;
  const QRect r =
      QRect(QPoint(view.ScreenX(a.X), view.ScreenY(a.Y)), QPoint(view.ScreenX(b.X), view.ScreenY(b.Y)))
          .normalized();
  // The margin kRing + 8 = 15 px covers the cross arms at kRing + 4 plus the pens; with one point
  // the box is about 30 px square around it.
  return r.adjusted(-(kRing + 8), -(kRing + 8), kRing + 8, kRing + 8);
}

}  // namespace tresmont
