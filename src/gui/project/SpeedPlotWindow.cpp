/*
 * Shows the speed plot of one project window in a tool window. It repaints whenever that window
 * emits estimatesChanged. When there is no project, or its program estimate was not written, it
 * shows the "none" text.
 */
#include "gui/project/SpeedPlotWindow.h"

#include <QPainter>

#include "gui/project/TMDIChildWindow.h"

namespace tresmont {

SpeedPlotWindow::SpeedPlotWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName("SpeedPlotWindow");
  // paintEvent fills the whole rectangle white itself, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void SpeedPlotWindow::showFor(TMDIChildWindow* project, const SpeedPlotTexts& texts) {
  if (project_ != project) {
    // Drops every connection from the previous project to this plot, so only the current project
    // triggers repaints.
    if (project_) project_->disconnect(this);
    project_ = project;
    if (project_) connect(project_, &TMDIChildWindow::estimatesChanged, this, qOverload<>(&QWidget::update));
  }
  texts_ = texts;
  setWindowTitle(texts.caption + (project ? " - " + project->windowTitle() : QString()));
  QWidget::show();
  raise();
  update();
}

void SpeedPlotWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (!project_ || !project_->programEstimate().written) {
    painter.drawText(rect(), Qt::AlignCenter, texts_.none);
    return;
  }
  PaintSpeedPlot(painter, rect(), project_->programEstimate().profile, texts_);
}

}  // namespace tresmont
