/*
 * A project window that holds a TMDIChild and acts as its ProjectHost, answering its calls for
 * texts, status, captions, the busy cursor, errors, pending events and the machine range. Loads
 * and plan rebuilds run between pump_.Begin and End, so input is held back while the window keeps
 * repainting; afterwards the cursor, status and estimates are refreshed. Painting maps the figures
 * through view(), which scales the project's own view by zoom_ and shifts it by panX_ and panY_.
 * The wheel zooms, a middle-button drag pans, a left click selects, and a timer-driven
 * CutSimulation draws the cut path in red.
 */
#include "gui/project/TMDIChildWindow.h"

#include <QAction>
#include <QApplication>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStatusBar>
#include <QSwipeGesture>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "config/konfig.h"
#include "controller/MachineParams.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/app/QtText.h"
#include "gui/project/ProjectPainter.h"
#include "project/CutProgram.h"

namespace tresmont {

TMDIChildWindow::TMDIChildWindow(TMainForm& form, const ProjectWindowServices& services, QWidget* parent)
    : QWidget(parent),
      form_(form),
      services_(services),
      pump_([this] { showStatus(); }),
      prj_(std::make_unique<TMDIChild>(*services.konfig, static_cast<ProjectHost&>(*this))) {
  setObjectName("TMDIChildWindow");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
  StatusBar_ = new QStatusBar(this);
  StatusBar_->setObjectName("StatusBar");
  StatusBar_->setSizeGripEnabled(false);
  lCuttingEstimate_ = new QLabel(StatusBar_);
  lCuttingEstimate_->setObjectName("lCuttingEstimate");
  lMachineTimeEstimate_ = new QLabel(StatusBar_);
  lMachineTimeEstimate_->setObjectName("lMachineTimeEstimate");
  StatusBar_->addPermanentWidget(lCuttingEstimate_);
  StatusBar_->addPermanentWidget(lMachineTimeEstimate_);
  if (form_.context().texts().arabski) setLayoutDirection(Qt::RightToLeft);
  grabGesture(Qt::SwipeGesture);
  prj_->pump = &pump_;
  prj_->readerMemory = services_.readerMemory;
  prj_->SplineSwitch = services_.SplineSwitch;
  prj_->MaxPoints = services_.MaxPoints;
}

TMDIChildWindow::~TMDIChildWindow() {
  // Restores the cursor only if a wait cursor is still set, so none is left behind when the window
  // closes mid-task.
  if (busy_) QApplication::restoreOverrideCursor();
}

LoadOutcome TMDIChildWindow::Load(const std::filesystem::path& fname, uint8_t LoadColor) {
  pump_.Begin();
  // The pump's ProcessPending runs during the load, repainting and showing progress while keys and
  // clicks are only counted.
  const LoadOutcome outcome = prj_->Load(fname, LoadColor);
  pump_.End();
  // Runs after End, so a busy cursor the project set is cleared whatever the outcome.
  SetBusy(false);
  showStatus();
  // Only a successful load gets estimates. Reader notes are shown after the window has been
  // repainted.
  if (outcome == LoadOutcome::Loaded) updateEstimates();
  update();
  showReaderNotes();
  return outcome;
}

void TMDIChildWindow::RebuildPlan() {
  // An empty project has no plan to build, and its estimates stay as they are.
  if (prj_->FigCount() == 0) return;
  pump_.Begin();
  prj_->ZbudujPlan();
  pump_.End();
  SetBusy(false);
  showStatus();
  updateEstimates();
  update();
}

void TMDIChildWindow::updateEstimates() {
  const TDlgkonfig& konfig = *services_.konfig;
  static const char* const kUnits[] = {"m", "in", "ft"};
  // The clamp keeps kUnits indexed in range. Example: a DisplayUnit of 5 shows "ft".
  const int unit = std::clamp(konfig.DisplayUnit(), 0, 2);
  // The arguments fill the text in order: length to 3 decimals, then the unit, then the time to 1
  // decimal.
  lCuttingEstimate_->setText(Q(Txt("Project_window", "szacunekCiecia"))
                                 .arg(prj_->GetCuttingLength(), 0, 'f', 3)
                                 .arg(QString::fromLatin1(kUnits[unit]))
                                 .arg(prj_->GetEstimatedCuttingTime(), 0, 'f', 1));
  // The program as START would write it, for the machine the link knows,
  // with the acceleration the cut runs with.
  ProgramMachine m = services_.programMachine ? services_.programMachine() : ProgramMachine{};
  // When CutAcceleration gives no value, the machine's own AccelerationFactor stays.
  if (const auto a = CutAcceleration(konfig.AccelerationFactor(), m.machine.model, m.machine.params.Firmware))
    m.machine.params.AccelerationFactor = *a;
  const CutProgramTarget target = CutProgramTargetFrom(konfig, m.machine, {}, m.keyFront, m.keyBack);
  // The estimate is reset first, so an empty project or an invalid temporary directory ends in the
  // szacunekMaszynyBrak text.
  estimate_ = {};
  if (prj_->FigCount() > 0) {
    // The estimate writes a real program file into a temporary directory, which is removed when
    // scratch goes out of scope.
    QTemporaryDir scratch;
    if (scratch.isValid())
      estimate_ = EstimateProgram(*prj_, target, scratch.filePath("estimate.cn").toStdString());
  }
  if (estimate_.written) {
    lMachineTimeEstimate_->setText(Q(Txt("Project_window", "szacunekMaszyny"))
                                       .arg(QString::number(estimate_.runSeconds, 'f', 1) + " s"));
  } else {
    lMachineTimeEstimate_->setText(Q(Txt("Project_window", "szacunekMaszynyBrak")));
  }
  // An open SpeedPlotWindow repaints on this signal.
  emit estimatesChanged();
}

ProjectView TMDIChildWindow::view() const {
  ProjectView v = MakeProjectView(*prj_, {width(), height(), StatusBar_->height()});
  if (zoomed()) {
    // Example: with zoom_ 2 and panX_ 10, a fitted left of 100 becomes 210, and the scale doubles.
    v.scale *= zoom_;
    v.left = int(std::lround(v.left * zoom_ + panX_));
    v.bottom = int(std::lround(v.bottom * zoom_ + panY_));
  }
  return v;
}

void TMDIChildWindow::resetZoom() {
  zoom_ = 1.0;
  panX_ = panY_ = 0.0;
  prj_->selected_trect = {};
  update();
}

void TMDIChildWindow::wheelEvent(QWheelEvent* e) {
  const int steps = e->angleDelta().y() / 120;
  if (steps == 0 || !view().drawable) return;
  // Zooming about the cursor keeps the point under it in place.
  const double f = std::clamp(std::pow(1.25, steps), 1.0 / 64 / zoom_, 4096.0 / zoom_);
  const QPointF c = e->position();
  zoom_ *= f;
  // A screen position is base*zoom + pan, so this pan keeps point c fixed. Example: with c.x 100,
  // pan 0 and f 2, pan becomes -100, and a base of 100 lands at 200 - 100 = 100.
  panX_ = c.x() * (1 - f) + panX_ * f;
  panY_ = c.y() * (1 - f) + panY_ * f;
  // The selection rectangle is held in screen pixels, so any zoom or pan clears it.
  prj_->selected_trect = {};
  update();
  e->accept();
}

void TMDIChildWindow::mouseDoubleClickEvent(QMouseEvent* e) {
  // A middle double click restores the fitted view. Any other double click opens the project
  // information.
  if (e->button() == Qt::MiddleButton)
    resetZoom();
  else
    openInfo();
}

void TMDIChildWindow::openInfo() {
  // The project information window is the main window's "Info" command.
  if (QAction* info = form_.MenuAction("info"); info && info->isEnabled()) info->trigger();
}

void TMDIChildWindow::paintEvent(QPaintEvent* e) {
  QPainter painter(this);
  // The exposed area is filled before the early return, so a repaint of the status area alone
  // still clears it.
  painter.fillRect(e->rect(), ProjectBackground());
  // The status bar covers the bottom; a new status text (the plan's
  // progress, say) needs no walk over the figures.
  if (!e->region().intersects(QRect(0, 0, width(), height() - StatusBar_->height()))) return;
  // Clears brek, which would otherwise stop PaintProject before its first figure.
  prj_->brek = false;
  const ProjectView v = view();
  PaintProject(painter, *prj_, v);
  wire_.Paint(painter, v);
  if (sim_ && v.drawable) {
    // Drawn gives the path simulated so far, drawn as a 1-pixel red line over the figures and
    // wire.
    const std::vector<TPoint> drawn = sim_->Drawn();
    QPolygon line;
    line.reserve(int(drawn.size()));
    for (const TPoint& p : drawn) line << QPoint(v.ScreenX(p.X), v.ScreenY(p.Y));
    painter.setPen(QPen(Qt::red, 1));
    painter.drawPolyline(line);
  }
}

void TMDIChildWindow::startSimulation(const Clock* clock) {
  // A new start always stops the running simulation first. An empty project then ends with none
  // running.
  stopSimulation();
  if (prj_->FigCount() == 0) return;
  const TDlgkonfig& konfig = *services_.konfig;
  SimulationPath path = RecordSimulation(*prj_, konfig.CornerPause());
  // Without a clock the window's steadyClock_ drives it. The speed comes from the sbWspSymulacji
  // position.
  sim_ = std::make_unique<CutSimulation>(std::move(path), clock ? *clock : steadyClock_, view().scale,
                                         konfig.sbWspSymulacji.Position());
  // The timer is created on the first start and reused afterwards.
  if (!simTimer_) {
    simTimer_ = new QTimer(this);
    simTimer_->setObjectName("SimulationTimer");
    connect(simTimer_, &QTimer::timeout, this, &TMDIChildWindow::simulationTick);
  }
  simTimer_->start(int(CutSimulation::kFrame.count()));
  update();
}

void TMDIChildWindow::stopSimulation() {
  if (simTimer_) simTimer_->stop();
  if (!sim_) return;
  sim_.reset();
  update();
}

void TMDIChildWindow::simulationTick() {
  if (!sim_) return;
  // tick returns the delay until the next frame, and the timer is restarted with that interval.
  const Clock::Ms next = sim_->tick();
  update();
  // The whole path stays on screen until the next click.
  if (sim_->Finished()) {
    // sim_ is kept after it finishes, and paintEvent draws it until stopSimulation clears it.
    simTimer_->stop();
  } else {
    simTimer_->start(int(next.count()));
  }
}

void TMDIChildWindow::keyPressEvent(QKeyEvent* e) {
  // While the simulation runs, a key press only stops it. Once it has finished, keys go to QWidget
  // as usual.
  if (sim_ && !sim_->Finished()) {
    stopSimulation();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TMDIChildWindow::ShowWire(TPoint at) {
  const ProjectView v = view();
  // Taken before Add, so the area of the previous last move is repainted too.
  const QRect before = wire_.LastMoveRect(v);
  // When Add returns false, nothing changed and nothing is repainted.
  if (!wire_.Add(at)) return;
  // Only around the wire's last move: the figures are not walked again.
  update(before.united(wire_.LastMoveRect(v)));
}

void TMDIChildWindow::ClearWire() {
  if (wire_.Empty()) return;
  wire_.Clear();
  update();
}

void TMDIChildWindow::resizeEvent(QResizeEvent* e) {
  // The window has no layout, so the status bar is placed at the bottom by hand at its hinted
  // height.
  const int h = StatusBar_->sizeHint().height();
  StatusBar_->setGeometry(0, height() - h, width(), h);
  QWidget::resizeEvent(e);
  update();
}

void TMDIChildWindow::mousePressEvent(QMouseEvent* e) {
  if (sim_ && e->button() == Qt::LeftButton) {
    // A click ends the simulation (or clears a finished one) and selects nothing.
    stopSimulation();
    return;
  }
  if (e->button() == Qt::MiddleButton) {
    panning_ = true;
    dragFrom_ = e->position();
    return;
  }
  if (e->button() == Qt::RightButton) {
    openInfo();
    return;
  }
  if (e->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(e);
    return;
  }
  const QPoint at = e->position().toPoint();
  // The figure that FigureAt finds under the click goes to Zaznacz. Its screen rectangle is noted
  // so that left-button drags repaint only that area.
  prj_->Zaznacz(FigureAt(*prj_, view(), at.x(), at.y()));
  noteSelectedRect();
  update();
  showStatus();
  // The point list needs Ctrl, Shift and Alt all held and a selected figure.
  const auto all = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
  if ((e->modifiers() & all) == all && prj_->selected >= 0) showPointList();
}

void TMDIChildWindow::noteSelectedRect() {
  TRect& r = prj_->selected_trect;
  r = {};
  if (prj_->selected < 0) return;
  const ProjectView v = view();
  if (!v.drawable) return;
  const tfigura& f = prj_->Fig(prj_->selected);
  if (f.p.empty()) return;
  // The extreme values are replaced by the first point, since f.p is known to be non-empty here.
  int left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
  for (const TPoint& q : f.p) {
    const int x = v.ScreenX(q.X), y = v.ScreenY(q.Y);
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  // Margins of 2 on the left and top and 3 on the right and bottom. Example: x from 10 to 50 gives
  // Left 8 and Right 53.
  r = {left - 2, top - 2, right + 3, bottom + 3};
}

void TMDIChildWindow::mouseMoveEvent(QMouseEvent* e) {
  if (panning_ && (e->buttons() & Qt::MiddleButton)) {
    // Measured from the previous move, so the pan grows step by step during the drag.
    const QPointF d = e->position() - dragFrom_;
    dragFrom_ = e->position();
    panX_ += d.x();
    panY_ += d.y();
    prj_->selected_trect = {};
    update();
    return;
  }
  const TRect& r = prj_->selected_trect;
  // A left drag repaints only the selected figure's rectangle. A rectangle with no area is
  // skipped.
  if ((e->buttons() & Qt::LeftButton) && prj_->selected >= 0 && r.Right > r.Left && r.Bottom > r.Top)
    update(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)));
  QWidget::mouseMoveEvent(e);
}

void TMDIChildWindow::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::MiddleButton) panning_ = false;
  // Any button release clears the project's status text.
  prj_->StatusBarText.clear();
  showStatus();
  QWidget::mouseReleaseEvent(e);
}

void TMDIChildWindow::showStatus() {
  const QString text = Q(prj_->StatusBarText);
  // The message is shown only when it changed, so the pump's calls every interval cause no status
  // bar repaints for the same text.
  if (StatusBar_->currentMessage() != text) StatusBar_->showMessage(text);
}

// What the reader left out (refused block references, skipped commands):
// the operator sees it before cutting a drawing that may lack parts.
void TMDIChildWindow::showReaderNotes() {
  if (prj_->readerNotes.empty()) return;
  QString text = Q(Txt("Project_window", "uwagiOdczytu"));
  for (const std::string& note : prj_->readerNotes) text += "\n" + Q(note);
  PokazKomunikat(&form_.context().texts(), form_.context().programDir(), text, false);
}

void TMDIChildWindow::showPointList() {
  const tfigura& f = prj_->Fig(prj_->selected);
  PokazKomunikat(&form_.context().texts(), form_.context().programDir(), Q(PointListText(f)), false,
                 Q(prj_->StatusBarText));
}

bool TMDIChildWindow::event(QEvent* e) {
  // Gestures go to gesture(); every other event goes to the base class.
  if (e->type() == QEvent::Gesture) return gesture(static_cast<QGestureEvent*>(e));
  return QWidget::event(e);
}

bool TMDIChildWindow::gesture(QGestureEvent* e) {
  auto* swipe = static_cast<QSwipeGesture*>(e->gesture(Qt::SwipeGesture));
  // Swipes still in progress are consumed but act only once they finish.
  if (!swipe || swipe->state() != Qt::GestureFinished) return true;
  QMdiArea* area = form_.mdiArea();
  // Left and right swipes switch sub-windows only when more than one is open. An up swipe adjusts
  // the window only in touch mode.
  const bool several = area->subWindowList().size() > 1;
  if (swipe->horizontalDirection() == QSwipeGesture::Left) {
    if (several) area->activatePreviousSubWindow();
  } else if (swipe->horizontalDirection() == QSwipeGesture::Right) {
    if (several) area->activateNextSubWindow();
  } else if (swipe->verticalDirection() == QSwipeGesture::Up) {
    if (form_.touchMode()) form_.Dostosuj_OknoPrj(qobject_cast<QMdiSubWindow*>(parentWidget()));
  } else if (swipe->verticalDirection() == QSwipeGesture::Down) {
    // A down swipe closes this window's sub-window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
  }
  e->accept(swipe);
  return true;
}

std::string TMDIChildWindow::Txt(const std::string& section, const std::string& key) const {
  return form_.context().texts().dajTxt(section, key);
}

void TMDIChildWindow::ShowMainStatus(const std::string& text) {
  form_.wyswietlStatus(0, Q(text));
}

void TMDIChildWindow::SetCaption(const std::string& caption) {
  setWindowTitle(Q(caption));
}

void TMDIChildWindow::SetBusy(bool busy) {
  // Setting the same state twice does nothing, so each busy period pushes exactly one override
  // cursor and pops it once.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void TMDIChildWindow::ShowError(const ProjectMessage& m) {
  QString text = Q(Txt(m.text.section, m.text.key));
  if (!m.detail.empty()) text += "\n" + Q(m.detail);
  const QString title = m.title.empty() ? QString() : Q(Txt(m.title.section, m.title.key));
  // The message needs the operator's click and the normal cursor.
  const bool wasBusy = busy_;
  SetBusy(false);
  // Suspend lifts the pump's input filter so the message window gets the operator's keys and
  // clicks. Resume puts the filter back only while a Begin is still open.
  pump_.Suspend();
  PokazKomunikat(&form_.context().texts(), form_.context().programDir(), text, true, title);
  pump_.Resume();
  SetBusy(wasBusy);
}

void TMDIChildWindow::ProcessPending() {
  pump_.ProcessPending();
}

std::optional<WorkingRange> TMDIChildWindow::MachineRange() const {
  // Without a machineRange callback there is no range.
  return services_.machineRange ? services_.machineRange() : std::nullopt;
}

}  // namespace tresmont
