#pragma once
// The speed plot of a project window's program ("miWykresPredkosci"): the
// machine's speed against the length cut, pauses marked (plot/SpeedPlot.h).
// It follows its project window: a new plan or new settings redraw it.
#include <QPointer>
#include <QWidget>

#include "plot/SpeedPlot.h"

namespace tresmont {

class TMDIChildWindow;

class SpeedPlotWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SpeedPlotWindow(QWidget* parent = nullptr);

  // Shows the plot of project's program, raised above the other windows.
  void showFor(TMDIChildWindow* project, const SpeedPlotTexts& texts);
  TMDIChildWindow* project() const { return project_; }

  QSize sizeHint() const override { return {900, 420}; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QPointer<TMDIChildWindow> project_;
  SpeedPlotTexts texts_;
};

}  // namespace tresmont
