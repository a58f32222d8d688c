/*
 * Shows the four start-point fields of a cross cut and, on Start, checks them and moves the
 * towers. The model is seeded from the remembered points and the machine read from the controller.
 * Each field starts with the model's value and gets its own upper limit, shown beside it as "max".
 * btnStartClick commits the fields into the model and asks model_.Start whether both drawings fit.
 * Only then does it move the towers with MoveTowersToStart at the configured rapid speed, and it
 * accepts the dialog only when that move succeeds. Enter and Escape in any field act as Start and
 * Cancel.
 */
#include "gui/generators/Tfo5StartWindow.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/KonfigPages.h"
#include "config/konfig.h"
#include "controller/Controller.h"
#include "geometry/Units.h"
#include "gui/app/FltEdit.h"
#include "gui/app/MainForm.h"

namespace tresmont {
namespace {

constexpr const char* kStartPointsSection = "Perpendicular_start_dialog";
// Wide enough for the largest travel with its decimals.
constexpr int kStartFieldWidth = 100;

}  // namespace

Tfo5StartWindow::Tfo5StartWindow(TMainForm& form, Controller& ctl, const TDlgkonfig& konfig,
                                 CrossStartPoints& remembered, StartExtents front, StartExtents side,
                                 GeneratorMessages messages, QWidget* parent)
    : QDialog(parent),
      form_(form),
      ctl_(ctl),
      konfig_(konfig),
      remembered_(remembered),
      model_(remembered, Fo5StartMachineFrom(ctl)),
      front_(front),
      side_(side),
      messages_(std::move(messages)) {
  setObjectName("fo5StartDlg");
  setWindowTitle(form.Txt(kStartPointsSection, "fo5StartDlg.Caption"));
  const int unit = konfig.DisplayUnit();
  const QString unitName = DisplayUnitName(unit);
  // Unit 0 shows two decimals in the max labels; any other unit shows three.
  const int decimals = unit == 0 ? 2 : 3;
  const MachineParams& p = ctl.Params;

  // Each field has a minimum of 0 and a maximum of maxMm, starts at the model's value, and is
  // filtered for Enter and Escape.
  auto field = [this, unit](const char* name, double mm, double maxMm) {
    auto* f = new TFloatEditU(nullptr, this);
    f->setObjectName(name);
    f->changeunit(unit);
    f->setMinValue(0);
    f->setMaxValue(maxMm);
    f->setValue(mm);
    f->setMinimumWidth(kStartFieldWidth);
    f->installEventFilter(this);
    return f;
  };
  // Places a field in each of the X and Y rows and writes its limit after it. ZMm converts that
  // limit to the display unit, and it is printed with the chosen decimals.
  auto group = [&](const char* name, const char* keyCaption, const char* xName, TFloatEditU* x, double xMax,
                   const char* yName, TFloatEditU* y, double yMax) {
    auto* box = new QGroupBox(form.Txt("Control", keyCaption) + " [" + unitName + "] ", this);
    box->setObjectName(name);
    auto* grid = new QGridLayout(box);
    const auto row = [&](int r, const char* axis, const char* maxName, TFloatEditU* f, double maxMm) {
      grid->addWidget(new QLabel(axis, box), r, 0);
      grid->addWidget(f, r, 1);
      auto* max = new QLabel("max " + QString::number(ZMm(maxMm, unit), 'f', decimals), box);
      max->setObjectName(maxName);
      grid->addWidget(max, r, 2);
    };
    row(0, "X", xName, x, xMax);
    row(1, "Y", yName, y, yMax);
    return box;
  };
  feuFx_ = field("feuFx", model_.feuFx, p.LimitX);
  feuFy_ = field("feuFy", model_.feuFy, p.LimitY);
  // The back tower's fields are limited by the machine's area (AreaX, AreaY), while the front
  // tower's fields use LimitX and LimitY.
  feuBx_ = field("feuBx", model_.feuBx, p.AreaX);
  feuBy_ = field("feuBy", model_.feuBy, p.AreaY);
  auto* fronts = group("gbFront", "KeyFront.Caption", "lMaxFx", feuFx_, p.LimitX, "lMaxFy", feuFy_, p.LimitY);
  // The label beside the back Y field shows AreaY reduced by kWireClearanceMm.
  auto* backs = group("gbBack", "KeyBack.Caption", "lMaxBx", feuBx_, p.AreaX, "lMaxBy", feuBy_,
                      p.AreaY - kWireClearanceMm);

  auto* start = new QPushButton(form.Txt("Main_window", "Start1.Caption"), this);
  start->setObjectName("btnStart");
  start->setDefault(true);
  connect(start, &QPushButton::clicked, this, [this] { btnStartClick(); });
  auto* cancel = new QPushButton(form.Txt("Base_points", "anuluj.Caption"), this);
  cancel->setObjectName("btnAnuluj");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* groups = new QHBoxLayout;
  groups->addWidget(fronts);
  groups->addWidget(backs);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(start);
  buttons->addWidget(cancel);
  auto* top = new QVBoxLayout(this);
  top->addLayout(groups);
  top->addLayout(buttons);
  feuFx_->setFocus();
}

void Tfo5StartWindow::btnStartClick() {
  // All four fields are committed before any is read, so each value is the typed one.
  for (TFloatEditU* f : {feuFx_, feuFy_, feuBx_, feuBy_}) f->commit();
  model_.feuFx = feuFx_->frvalue();
  model_.feuFy = feuFy_->frvalue();
  model_.feuBx = feuBx_->frvalue();
  model_.feuBy = feuBy_->frvalue();
  // Start is given both drawings' extents. Any result other than Ok returns below, leaving the
  // towers where they stand.
  const Fo5StartCheck r = model_.Start(front_, side_);
  if (r != Fo5StartCheck::Ok) {
    // The message is the main window's "outside the area" line followed by the line
    // Fo5StartMessageKey picks for this result.
    if (messages_.error)
      messages_.error(form_.Txt("Main_window", "projektPozaObszaremMaszyny") + "\r\n" +
                          form_.Txt(kStartPointsSection, Fo5StartMessageKey(r).c_str()),
                      {});
    (r == Fo5StartCheck::FrontOutside ? feuFx_ : feuBx_)->setFocus();
    return;
  }
  // The wait cursor covers the tower move and is restored before the result is checked.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The move uses the remembered points just updated by Start, the front drawing's below extent
  // and the configured rapid speed.
  const bool moved = MoveTowersToStart(ctl_, remembered_, front_.below, konfig_.RapidSpeed());
  QApplication::restoreOverrideCursor();
  // Towers that did not reach their points must not start the cut.
  if (moved) accept();
}

bool Tfo5StartWindow::eventFilter(QObject* watched, QEvent* e) {
  // Only the four start fields are handled here; any other watched object goes straight to
  // QDialog.
  const bool field = watched == feuFx_ || watched == feuFy_ || watched == feuBx_ || watched == feuBy_;
  if (field && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter moves focus to btnStart first, then runs the same Start as a click.
      if (auto* start = findChild<QPushButton*>("btnStart")) start->setFocus();
      btnStartClick();
      return true;
    }
    if (key == Qt::Key_Escape) {
      reject();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace tresmont
