#pragma once
// Where the wire is while a program runs, drawn over the project: the path
// cut so far as a thick line and the wire as a ring with a cross. Points
// are in the drawing's units (40 per mm), as the figures are.
#include <QRect>
#include <optional>
#include <vector>

#include "geometry/Points.h"
#include "project/ProjectView.h"

class QPainter;

namespace tresmont {

class WireOverlay {
 public:
  // The wire moved to at; a point equal to the last one adds nothing.
  // Answers whether anything changed.
  bool Add(TPoint at);
  void Clear() { trail_.clear(); }
  bool Empty() const { return trail_.empty(); }
  std::optional<TPoint> Wire() const {
    return trail_.empty() ? std::nullopt : std::optional<TPoint>(trail_.back());
  }
  const std::vector<TPoint>& Trail() const { return trail_; }

  void Paint(QPainter& painter, const ProjectView& view) const;
  // The screen area the last move touched (for a partial repaint).
  QRect LastMoveRect(const ProjectView& view) const;

 private:
  std::vector<TPoint> trail_;
};

}  // namespace tresmont
