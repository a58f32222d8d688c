#pragma once
// The project window: the content of one MDI sub-window of the main window,
// showing a TMDIChild. It draws the figures fitted to the window, selects a
// figure on a left click (status bar "wybranaFiguraNr"), lists its points
// with Ctrl+Shift+Alt held, and maps swipes to the documented gestures.
//
// Loading and the plan run on the one thread; the window's event pump
// handles pending events every few tens of milliseconds meanwhile, so the
// window repaints and shows the plan's progress, and a key press or left
// click stops the plan.
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "formats/ReaderSettings.h"
#include "gui/project/ProjectEventPump.h"
#include "gui/project/WireOverlay.h"
#include "program/StreamWriter.h"
#include "project/ProjectHost.h"
#include "project/ProjectView.h"
#include "project/Simulation.h"
#include "project/okno_plt.h"
#include "sim/ProgramEstimate.h"

class QGestureEvent;
class QLabel;
class QStatusBar;
class QTimer;

namespace tresmont {

class TDlgkonfig;
class TMainForm;
struct ReaderMemory;

// The machine a program is written for, as the controller link knows it.
struct ProgramMachine {
  WriterMachine machine;                 // default: a machine not identified
  ImmediateSender send;                  // the link's SendCommand; empty: nothing is sent
  bool keyFront = true, keyBack = true;  // the manual panel's arm keys
};

// What every project window shares with the program.
struct ProjectWindowServices {
  const TDlgkonfig* konfig = nullptr;
  ReaderMemory* readerMemory = nullptr;    // one record for the whole program
  bool SplineSwitch = false;               // the "spline" switch
  uint64_t MaxPoints = kDefaultMaxPoints;  // most points one file may give
  // The machine's working range for the size check; empty: not known.
  std::function<std::optional<WorkingRange>()> machineRange;
  // The machine for programs saved under a chosen name; empty: the defaults.
  std::function<ProgramMachine()> programMachine;
};

class TMDIChildWindow : public QWidget, private ProjectHost {
  Q_OBJECT
 public:
  TMDIChildWindow(TMainForm& form, const ProjectWindowServices& services, QWidget* parent = nullptr);
  ~TMDIChildWindow() override;

  TMDIChild& project() { return *prj_; }
  const TMDIChild& project() const { return *prj_; }
  QStatusBar* statusBar() const { return StatusBar_; }

  // Loads the file with the busy cursor showing; the reader's failures and
  // an empty file are reported here. The caller closes the window unless
  // the outcome is Loaded.
  LoadOutcome Load(const std::filesystem::path& fname, uint8_t LoadColor);
  // Builds the plan again after a change of the configuration (a complete
  // cut plan stays) and repaints.
  void RebuildPlan();

  // The view of the current size (for tests and the painting benchmark):
  // the project fitted into the window, then the operator's zoom and pan.
  ProjectView view() const;
  // The wheel zooms about the cursor, a drag with the middle button pans; a
  // double click with the middle button brings back the fitted view.
  bool zoomed() const { return zoom_ != 1.0 || panX_ != 0.0 || panY_ != 0.0; }
  void resetZoom();

  // While a program runs: the wire at (drawing units) and the path cut so far.
  void ShowWire(TPoint at);
  void ClearWire();
  const WireOverlay& wireOverlay() const { return wire_; }

  // The simulation ("Symulacja"): the program's walk drawn in red, step by
  // step at the configured simulation speed, driven by a timer; a click or
  // a key press into the window stops it and the drawing goes back to the
  // plain view. clock: the time it plays by (tests: a virtual clock).
  void startSimulation(const Clock* clock = nullptr);
  void stopSimulation();
  // One frame: what the timer calls.
  void simulationTick();
  const CutSimulation* simulation() const { return sim_.get(); }

  // The estimates in the status bar: the plan's cutting length and quick
  // time estimate ("lCuttingEstimate") and, beside it, the machine time of
  // the program as it would be written now ("lMachineTimeEstimate"). Taken
  // again after loading and after every new plan (the configuration's
  // changes rebuild the plan).
  void updateEstimates();
  const ProgramEstimate& programEstimate() const { return estimate_; }

  QSize sizeHint() const override { return {640, 480}; }

 signals:
  void estimatesChanged();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;

 private:
  // ProjectHost
  std::string Txt(const std::string& section, const std::string& key) const override;
  void ShowMainStatus(const std::string& text) override;
  void SetCaption(const std::string& caption) override;
  void SetBusy(bool busy) override;
  void ShowError(const ProjectMessage& message) override;
  void ProcessPending() override;
  std::optional<WorkingRange> MachineRange() const override;

  void showStatus();
  void showPointList();
  void showReaderNotes();
  void noteSelectedRect();
  bool gesture(QGestureEvent* e);

  TMainForm& form_;
  ProjectWindowServices services_;
  ProjectEventPump pump_;
  std::unique_ptr<TMDIChild> prj_;
  QStatusBar* StatusBar_;
  void openInfo();

  bool busy_ = false;
  SteadyClock steadyClock_;
  std::unique_ptr<CutSimulation> sim_;
  QTimer* simTimer_ = nullptr;
  QLabel* lCuttingEstimate_;
  QLabel* lMachineTimeEstimate_;
  ProgramEstimate estimate_;
  WireOverlay wire_;
  // Zoom and pan over the fitted view: screen = fitted × zoom_ + pan.
  double zoom_ = 1.0, panX_ = 0.0, panY_ = 0.0;
  QPointF dragFrom_;
  bool panning_ = false;
};

}  // namespace tresmont
