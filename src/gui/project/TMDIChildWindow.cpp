#include "gui/project/TMDIChildWindow.h"

#include <QApplication>
#include <QGestureEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QSwipeGesture>

#include "config/konfig.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/project/ProjectPainter.h"

namespace tresmont {

namespace {
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
}  // namespace

TMDIChildWindow::TMDIChildWindow(TMainForm& form, const TDlgkonfig& konfig, QWidget* parent)
    : QWidget(parent),
      form_(form),
      prj_(std::make_unique<TMDIChild>(konfig, static_cast<ProjectHost&>(*this))) {
  setObjectName("TMDIChildWindow");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
  StatusBar_ = new QStatusBar(this);
  StatusBar_->setObjectName("StatusBar");
  StatusBar_->setSizeGripEnabled(false);
  if (form_.context().texts().arabski) setLayoutDirection(Qt::RightToLeft);
  grabGesture(Qt::SwipeGesture);
}

TMDIChildWindow::~TMDIChildWindow() {
  if (busy_) QApplication::restoreOverrideCursor();
}

LoadOutcome TMDIChildWindow::Load(const std::filesystem::path& fname, uint8_t LoadColor) {
  const LoadOutcome outcome = prj_->Load(fname, LoadColor);
  showStatus();
  update();
  return outcome;
}

ProjectView TMDIChildWindow::view() const {
  return MakeProjectView(*prj_, {width(), height(), StatusBar_->height()});
}

void TMDIChildWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ProjectBackground());
  prj_->brek = false;
  PaintProject(painter, *prj_, view());
}

void TMDIChildWindow::resizeEvent(QResizeEvent* e) {
  const int h = StatusBar_->sizeHint().height();
  StatusBar_->setGeometry(0, height() - h, width(), h);
  QWidget::resizeEvent(e);
  update();
}

void TMDIChildWindow::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    // The right button opens the project information window, once there is one.
    QWidget::mousePressEvent(e);
    return;
  }
  const QPoint at = e->position().toPoint();
  prj_->Zaznacz(FigureAt(*prj_, view(), at.x(), at.y()));
  update();
  showStatus();
  const auto all = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
  if ((e->modifiers() & all) == all && prj_->selected >= 0) showPointList();
}

void TMDIChildWindow::mouseMoveEvent(QMouseEvent* e) {
  if ((e->buttons() & Qt::LeftButton) && prj_->selected >= 0) {
    const TRect& r = prj_->selected_trect;
    if (r.Right > r.Left && r.Bottom > r.Top)
      update(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)));
    else
      update();
  }
  QWidget::mouseMoveEvent(e);
}

void TMDIChildWindow::mouseReleaseEvent(QMouseEvent* e) {
  prj_->StatusBarText.clear();
  showStatus();
  QWidget::mouseReleaseEvent(e);
}

void TMDIChildWindow::showStatus() {
  StatusBar_->showMessage(Q(prj_->StatusBarText));
}

void TMDIChildWindow::showPointList() {
  const tfigura& f = prj_->Fig(prj_->selected);
  PokazKomunikat(&form_.context().texts(), form_.context().programDir(), Q(PointListText(f)), false,
                 Q(prj_->StatusBarText));
}

bool TMDIChildWindow::event(QEvent* e) {
  if (e->type() == QEvent::Gesture) return gesture(static_cast<QGestureEvent*>(e));
  return QWidget::event(e);
}

bool TMDIChildWindow::gesture(QGestureEvent* e) {
  auto* swipe = static_cast<QSwipeGesture*>(e->gesture(Qt::SwipeGesture));
  if (!swipe || swipe->state() != Qt::GestureFinished) return true;
  QMdiArea* area = form_.mdiArea();
  const bool several = area->subWindowList().size() > 1;
  if (swipe->horizontalDirection() == QSwipeGesture::Left) {
    if (several) area->activatePreviousSubWindow();
  } else if (swipe->horizontalDirection() == QSwipeGesture::Right) {
    if (several) area->activateNextSubWindow();
  } else if (swipe->verticalDirection() == QSwipeGesture::Up) {
    if (form_.touchMode()) form_.Dostosuj_OknoPrj(qobject_cast<QMdiSubWindow*>(parentWidget()));
  } else if (swipe->verticalDirection() == QSwipeGesture::Down) {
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
  // An error message may come while the busy cursor shows.
  const bool wasBusy = busy_;
  SetBusy(false);
  PokazKomunikat(&form_.context().texts(), form_.context().programDir(), text, true, title);
  SetBusy(wasBusy);
}

void TMDIChildWindow::ProcessPending() {
  // Paint and timer events only: input could close or reopen windows while
  // the file is still being read.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::optional<WorkingRange> TMDIChildWindow::MachineRange() const {
  return machineRange ? machineRange() : std::nullopt;
}

}  // namespace tresmont
