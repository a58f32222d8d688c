/*
 * Adapts JobControl to the main window. The constructor builds the transmission timer and the
 * JobControl, then wires the START, pause and continue commands, the manual panel's polling
 * callbacks and the form's close-query hooks to them. JobControl calls back through the
 * JobControlHost methods here to find project windows in the MDI area, show messages, questions
 * and generator dialogs, and drive the status panels and wait cursor. Two timers run for the
 * object's whole life: one re-arms itself with the interval that JobControl's Tick returns, and
 * one redraws the wire in the window whose transmission was started last.
 */
#include "gui/app/MainJobControl.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "config/konfig.h"
#include "geometry/Units.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/controller/ControllerLink.h"
#include "gui/controller/TransmitTimer.h"
#include "gui/generators/TfDlgSeryjneWindow.h"
#include "gui/generators/TfFigNaMatWindow.h"
#include "gui/generators/Tfo5StartWindow.h"
#include "gui/manual/ManualPanel.h"
#include "gui/project/TMDIChildWindow.h"

namespace tresmont {

namespace {
// The wire in the project window: often enough to follow it, seldom enough
// to leave the stream its time.
constexpr int kWireViewMs = 250;
}  // namespace

// The form is the QObject parent, so this object, its timers and the lambdas connected with it as
// context go when the form is destroyed.
JobControlWindow::JobControlWindow(TMainForm& form, ControllerLink& link, ManualPanel& panel,
                                   const TDlgkonfig& konfig)
    : QObject(&form), form_(form), link_(link), konfig_(konfig), panel_(panel) {
  setObjectName("JobControl");
  const ProgramContext& context = form.context();
  // transmit_ must exist before job_, whose constructor takes transmit_->arm().
  transmit_ = new TransmitTimer(link.controller(), link.clock(), link.pump(), link.messages(), form);
  job_ = std::make_unique<JobControl>(
      link.controller(), link.clock(), transmit_->arm(), konfig, context.cmd(), *this,
      [&context](std::string_view s, std::string_view k) { return context.texts().dajTxt(s, k); },
      context.dataDir());
  job_->SetPanel(&panel.ster());
  // Every end of a transmission is passed on to JobControl together with its reason.
  transmit_->OnEnd = [this](TransmitEnd why) { job_->TransmissionEnded(why); };

  // The menu items, big buttons and keys of the job.
  form.SetCommandHandler("Start1", [this] { job_->Start1Click(); });
  form.SetCommandHandler("Wstrzymaj1", [this] { job_->Wstrzymaj1Click(); });
  form.SetCommandHandler("Kontynuacja1", [this] { job_->Kontynuacja1Click(); });

  // What the panel's polling sees goes to the job control.
  MainWindowTsterHost& host = panel.host();
  host.stopMotionOnly = [this] { job_->WstrzymajTylkoRuch(); };
  // START is allowed only when the Start1 action exists, is enabled, and JobControl agrees. A
  // missing action counts as not allowed.
  host.startAllowed = [this] {
    QAction* start = form_.MenuAction("Start1");
    return start && start->isEnabled() && job_->StartAllowed();
  };
  host.jobEnded = [this] { jobEnded(); };

  // The close query: refused while a program streams or runs, unless paused.
  MainFormHooks& hooks = form.hooks();
  // These assignments replace any hooks set before. The form's close query then asks JobControl
  // whether a job is busy or paused.
  hooks.streaming = [this] { return job_->Busy(); };
  hooks.jobPaused = [this] { return job_->Paused(); };
  hooks.stopStreaming = [this] { transmit_->stop(); };
  hooks.jobTimeText = [this] { return QString::fromStdString(job_->JobTimeText()); };

  jobTimer_ = new QTimer(this);
  jobTimer_->setObjectName("JobTimeDisplay");
  // Each timeout restarts the timer with the interval Tick returns, so JobControl sets the pace.
  // Only the first start uses kTickInterval.
  connect(jobTimer_, &QTimer::timeout, this, [this] { jobTimer_->start(int(job_->Tick().count())); });
  jobTimer_->start(int(JobControl::kTickInterval.count()));

  wireTimer_ = new QTimer(this);
  wireTimer_->setObjectName("tmrWireView");
  connect(wireTimer_, &QTimer::timeout, this, [this] { showWire(); });
  wireTimer_->start(kWireViewMs);
}

JobControlWindow::~JobControlWindow() = default;

namespace {
// The project window the operator worked in last: without a window manager
// (or with the program in the background) no sub-window is active.
QMdiSubWindow* ActiveSubWindow(QMdiArea* area) {
  // Falls back to the current sub-window, then to the last entry of the activation history. It
  // returns null only when the area holds no sub-windows.
  if (QMdiSubWindow* sub = area->activeSubWindow() ? area->activeSubWindow() : area->currentSubWindow())
    return sub;
  const auto order = area->subWindowList(QMdiArea::ActivationHistoryOrder);
  return order.isEmpty() ? nullptr : order.back();
}
}  // namespace

TMDIChildWindow* JobControlWindow::activeWindow() const {
  QMdiSubWindow* sub = ActiveSubWindow(form_.mdiArea());
  // Gives null for a sub-window whose widget is not a TMDIChildWindow, such as a placeholder
  // label.
  return sub ? qobject_cast<TMDIChildWindow*>(sub->widget()) : nullptr;
}

TMDIChild* JobControlWindow::ActiveProject() {
  TMDIChildWindow* w = activeWindow();
  return w ? &w->project() : nullptr;
}

std::string JobControlWindow::ActiveCaption() {
  QMdiSubWindow* sub = ActiveSubWindow(form_.mdiArea());
  return sub ? sub->windowTitle().toStdString() : std::string();
}

// Counts every sub-window holding a TMDIChildWindow, hidden ones included, so the result can
// differ from MainFormCutFileHost::ProjectWindowCount.
int JobControlWindow::ProjectCount() {
  int n = 0;
  for (QMdiSubWindow* sub : form_.mdiArea()->subWindowList())
    n += qobject_cast<TMDIChildWindow*>(sub->widget()) != nullptr;
  return n;
}

// A failed start leaves the previous cutting window and its wire untouched. On success, the old
// window's wire is cleared, the active window becomes the cutting one, and its wire is cleared
// too.
bool JobControlWindow::StartTransmission(const std::filesystem::path& file) {
  if (!transmit_->start(file)) return false;
  if (cutting_) cutting_->ClearWire();
  cutting_ = activeWindow();
  if (cutting_) cutting_->ClearWire();
  return true;
}

void JobControlWindow::Message(PanelMessageKind kind, const std::string& header, const std::string& text) {
  const ProgramContext& c = form_.context();
  // Only PanelMessageKind::Information passes false as the fourth argument.
  PokazKomunikat(&c.texts(), c.programDir(), QString::fromStdString(text),
                 kind != PanelMessageKind::Information, QString::fromStdString(header));
}

JobAnswer JobControlWindow::Ask(JobQuestion question, const std::string& text) {
  const ProgramContext& c = form_.context();
  // Only the frame question offers Yes/No/Cancel; all others offer Ok/Cancel. Any result not
  // listed in the switch maps to Cancel.
  const bool frame = question == JobQuestion::CutFrame;
  const ModalResult r = PokazPytanie(&c.texts(), c.programDir(), QString::fromStdString(text),
                                     frame ? MessageButtonSet::YesNoCancel() : MessageButtonSet::OkCancel());
  switch (r) {
    case ModalResult::Yes:
      return JobAnswer::Yes;
    case ModalResult::No:
      return JobAnswer::No;
    case ModalResult::Ok:
      return JobAnswer::Ok;
    default:
      return JobAnswer::Cancel;
  }
}

bool JobControlWindow::FiguresOnMaterial(TMDIChild& prj) {
  // Repeat mode needs the REPEAT command-line switch and starts from the second run, when
  // RunCounter is above 1.
  const bool repeat = form_.context().cmd().CmdLineSwitch("REPEAT") && job_->RunCounter() > 1;
  TfFigNaMatWindow dialog(form_, prj, link_.controller(), link_.clock(), konfig_, material_,
                          ShownMessages(form_), repeat, &form_);
  return dialog.exec() == QDialog::Accepted;
}

bool JobControlWindow::CrossCutStartPoints(TMDIChild& prj) {
  // The side drawing is the other project window of the pair.
  TMDIChild* side = nullptr;
  // With several other project windows open, the last one in the area's list becomes the side.
  // With none, the side extents stay default-constructed.
  for (QMdiSubWindow* sub : form_.mdiArea()->subWindowList()) {
    auto* w = qobject_cast<TMDIChildWindow*>(sub->widget());
    if (w && &w->project() != &prj) side = &w->project();
  }
  const double skala = prj.settings().skala;
  const StartExtents front = StartExtentsOf(prj, skala);
  const StartExtents sideExtents = side ? StartExtentsOf(*side, side->settings().skala) : StartExtents{};
  Tfo5StartWindow dialog(form_, link_.controller(), konfig_, crossStart_, front, sideExtents,
                         ShownMessages(form_), &form_);
  return dialog.exec() == QDialog::Accepted;
}

std::vector<TMDIChild*> JobControlWindow::Projects() {
  std::vector<TMDIChild*> projects;
  for (QMdiSubWindow* sub : form_.mdiArea()->subWindowList())
    if (auto* w = qobject_cast<TMDIChildWindow*>(sub->widget())) projects.push_back(&w->project());
  return projects;
}

void JobControlWindow::ActivateProject(TMDIChild& prj) {
  for (QMdiSubWindow* sub : form_.mdiArea()->subWindowList()) {
    auto* w = qobject_cast<TMDIChildWindow*>(sub->widget());
    if (w && &w->project() == &prj) {
      form_.mdiArea()->setActiveSubWindow(sub);
      return;
    }
  }
}

bool JobControlWindow::SerialParameters(const std::vector<TMDIChild*>& series, SerialRuns& runs) {
  std::vector<std::string> captions;
  for (TMDIChild* prj : series) {
    std::string caption;
    // Captions follow the order of the series. A project with no matching sub-window gets an empty
    // caption, so both vectors keep the same length.
    for (QMdiSubWindow* sub : form_.mdiArea()->subWindowList()) {
      auto* w = qobject_cast<TMDIChildWindow*>(sub->widget());
      if (w && &w->project() == prj) caption = sub->windowTitle().toStdString();
    }
    captions.push_back(caption);
  }
  TfDlgSeryjneWindow dialog(form_, link_.controller(), konfig_, series, captions, ShownMessages(form_),
                            &form_);
  if (dialog.exec() != QDialog::Accepted) return false;
  // runs is written only when the dialog is accepted.
  runs = {dialog.model().Runs(), dialog.model().Offset()};
  return true;
}

// The 3D generator marks the last window of the series it made with the
// operator's "Odcinaj model po zakończeniu".
bool JobControlWindow::SerialReturn() {
  // Returns true as soon as any sub-window has the property set to true.
  for (QMdiSubWindow* sub : form_.mdiArea()->subWindowList())
    if (sub->property("OdcinajPoZakonczeniu").toBool()) return true;
  return false;
}

void JobControlWindow::ShowStatus(int panel, const std::string& text, uint32_t colour) {
  form_.wyswietlStatus(panel, QString::fromStdString(text), colour);
}

void JobControlWindow::SetBusy(bool busy) {
  if (busy) {
    // busy_ counts nested calls, so the wait cursor is set on the first true and restored when the
    // count returns to zero. For example, true, true, false keeps the cursor, and the next false
    // restores it. A false at zero is ignored.
    if (busy_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (busy_ > 0 && --busy_ == 0) {
    QApplication::restoreOverrideCursor();
  }
}

void JobControlWindow::CommandsChanged() {
  form_.UpdateMenuItems();
}

void JobControlWindow::FocusManualPanel() {
  QWidget* panel = form_.hooks().manualPanel ? form_.hooks().manualPanel() : nullptr;
  // Focus moves only when the hook exists and the panel has been created and is visible.
  if (panel && panel->isVisible()) panel->setFocus();
}

void JobControlWindow::Beep() {
  QApplication::beep();
}

void JobControlWindow::jobEnded() {
  // After JobControl handles the end, showWire draws once more if the job or controller still
  // reports running, and then the link writes its trace.
  job_->JobEnded();
  showWire();
  link_.WriteTrace();
}

void JobControlWindow::showWire() {
  // cutting_ is a QPointer, so closing that window stops the drawing.
  if (!cutting_) return;
  const Controller& ctl = link_.controller();
  // The wire is drawn only while JobControl is busy or the controller reports a running job.
  if (!job_->Busy() && !ctl.JobRunning) return;
  // The wire where the polling last read it, in the drawing's units: the
  // program's origin is the start figure's entry point.
  const TMDIChild& prj = cutting_->project();
  // An out-of-range start figure, or one with no points, skips the drawing.
  if (prj.fig_start < 0 || prj.fig_start >= prj.FigCount()) return;
  const tfigura& start = prj.Fig(prj.fig_start);
  if (start.p.empty()) return;
  // The entry index is clamped into the figure's points. For example, entry 7 on a 5-point figure
  // uses point 4, and a negative entry uses point 0.
  const TPoint entry = start.p[size_t(std::clamp<int32_t>(start.entry, 0, int32_t(start.p.size()) - 1))];
  // skala is divided by 100, so 200 gives a scale of 2.0. Zero or a negative value falls back to
  // 1.
  const double scale = prj.settings().skala > 0 ? prj.settings().skala / 100.0 : 1.0;
  // Positions are divided by 100 for mm relative to the job's start, then by the scale. For
  // example, abspos 15000, start 5000 and skala 200 give (10000 / 100) / 2 = 50 mm, which is then
  // converted to drawing units.
  const double dx = (ctl.PlotState.abspos[XF] - job_->StartX()) / 100.0 / scale;
  const double dy = (ctl.PlotState.abspos[YF] - job_->StartY()) / 100.0 / scale;
  cutting_->ShowWire(TPoint{entry.X + MmNaJednostki(dx), entry.Y + MmNaJednostki(dy)});
}

}  // namespace tresmont
