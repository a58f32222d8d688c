#pragma once
// Draws a project's figures as polylines with the pens of ProjectView.h.
// Shared by the project window and the painting benchmark.
#include <QColor>

#include "project/ProjectView.h"

class QPainter;

namespace tresmont {

class TMDIChild;

QColor PenColour(FigurePen pen);
// The window's background: the selected figure is drawn white on it.
QColor ProjectBackground();

// Draws every figure; stops at once when the project's brek is set.
void PaintProject(QPainter& painter, const TMDIChild& prj, const ProjectView& view);

}  // namespace tresmont
