/*
 * Asks for the material's width and its distance from the front, both limited to the controller's
 * frame spacing, and gives them to the placement model for the start. btnStartClick commits both
 * fields into the model, calls Start with the project and the machine data, and handles one of
 * four outcomes. Ok accepts the dialog. Refused shows a refusal text, and TooLarge shows the
 * figure's size. Outside asks whether to move the wire to the minimum position. With autoStart the
 * start runs by itself 500 ms after the dialog is shown, and Enter or Escape in either field
 * starts or cancels directly.
 */
#include "gui/generators/TfFigNaMatWindow.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "config/KonfigPages.h"
#include "config/konfig.h"
#include "controller/Controller.h"
#include "geometry/Units.h"
#include "gui/app/FltEdit.h"
#include "gui/app/MainForm.h"
#include "project/okno_plt.h"

namespace tresmont {
namespace {

constexpr const char* kMaterialSection = "Independent_start_dialog";
constexpr int kAutoStartMs = 500;

}  // namespace

TfFigNaMatWindow::TfFigNaMatWindow(TMainForm& form, TMDIChild& prj, Controller& ctl, Clock& clock,
                                   const TDlgkonfig& konfig, MaterialPlacement& remembered,
                                   GeneratorMessages messages, bool autoStart, QWidget* parent)
    : QDialog(parent),
      form_(form),
      prj_(prj),
      ctl_(ctl),
      clock_(clock),
      konfig_(konfig),
      model_(remembered),
      messages_(std::move(messages)),
      autoStart_(autoStart) {
  setObjectName("fFigNaMat");
  setWindowTitle(Txt("fFigNaMat.caption"));
  const int unit = konfig.DisplayUnit();
  // The frame spacing is both the upper limit of the two fields and the plotter width shown in the
  // first row.
  const double spacing = ctl.Memory.FrameSpacing;
  const QString unitText = QString("[%1]").arg(DisplayUnitName(unit));

  auto label = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    return l;
  };
  auto field = [this, unit, spacing](const char* name, double mm) {
    auto* f = new TFloatEditU(nullptr, this);
    f->setObjectName(name);
    f->changeunit(unit);
    f->setMinValue(0);
    // Each field accepts 0 up to the frame spacing and starts from the model's remembered value.
    f->setMaxValue(spacing);
    f->setValue(mm);
    // The filter lets Enter and Escape in the field be handled by eventFilter.
    f->installEventFilter(this);
    return f;
  };
  feuSzerMat_ = field("feuSzerMat", model_.feuSzerMat);
  feuOdlMatOdFrontu_ = field("feuOdlMatOdFrontu", model_.feuOdlMatOdFrontu);
  auto* grid = new QGridLayout;
  grid->addWidget(label("lSzerPlotera", Txt("lSzerPlotera.caption")), 0, 0);
  // The plotter width is converted by ZMm into the display unit and shown with 2 decimals for unit
  // 0 and 3 for any other unit.
  grid->addWidget(label("pSzerPlotera", QString::number(ZMm(spacing, unit), 'f', unit == 0 ? 2 : 3)), 0, 1);
  grid->addWidget(label("lJednostkaPlotera", unitText), 0, 2);
  grid->addWidget(label("lSzerMat", Txt("lSzerMat.caption")), 1, 0);
  grid->addWidget(feuSzerMat_, 1, 1);
  grid->addWidget(label("lJednostkaSzerMat", unitText), 1, 2);
  grid->addWidget(label("lOdlMatOdFrontu", Txt("lOdlMatOdFrontu.caption")), 2, 0);
  grid->addWidget(feuOdlMatOdFrontu_, 2, 1);
  grid->addWidget(label("lJednostkaOdl", unitText), 2, 2);

  // The button captions are read from the main window's and the base points' sections.
  auto* start = new QPushButton(form.Txt("Main_window", "Start1.Caption"), this);
  start->setObjectName("btnStart");
  start->setDefault(true);
  connect(start, &QPushButton::clicked, this, [this] { btnStartClick(); });
  auto* cancel = new QPushButton(form.Txt("Base_points", "anuluj.Caption"), this);
  cancel->setObjectName("btnAnuluj");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(start);
  buttons->addWidget(cancel);
  auto* top = new QVBoxLayout(this);
  top->addLayout(grid);
  top->addLayout(buttons);
  feuSzerMat_->setFocus();
}

QString TfFigNaMatWindow::Txt(const char* key) const {
  return form_.Txt(kMaterialSection, key);
}

void TfFigNaMatWindow::btnStartClick() {
  feuSzerMat_->commit();
  feuOdlMatOdFrontu_->commit();
  model_.feuSzerMat = feuSzerMat_->frvalue();
  model_.feuOdlMatOdFrontu = feuOdlMatOdFrontu_->frvalue();
  // Start judges the placement against machine data taken from the controller by
  // FigNaMatMachineFrom.
  const FigNaMatStart r = model_.Start(prj_, FigNaMatMachineFrom(ctl_));
  const int unit = konfig_.DisplayUnit();
  const auto error = [this](const QString& text) {
    // With no error callback set, every failure stays silent.
    if (messages_.error) messages_.error(text, {});
  };
  switch (r.outcome) {
    case FigNaMatOutcome::Ok:
      accept();
      return;
    case FigNaMatOutcome::Refused:
      // A refusal carries the key of its text in this dialog's section.
      error(Txt(r.messageKey.c_str()));
      return;
    case FigNaMatOutcome::TooLarge:
      // The lines are separated by "\r\n", and the last ones give the computed figure size W x H
      // in the display unit.
      error(Txt("ruchRamionPozaObszRob") + "\r\n" + Txt("WyliczonaSzerFig") + "\r\n" +
            QString::fromStdString(FigNaMatSizeLines(r.W, r.H, unit)));
      return;
    case FigNaMatOutcome::Outside: {
      const QString question = Txt("CiecieNiemozliweRamionaPozaObsz") + "\r\n" + Txt("MinLewaPozMat") +
                               "\r\n" + QString::fromStdString(FigNaMatSizeLines(r.mx, r.my, unit)) + "\r\n" +
                               Txt("CzyPrzesunacDrut");
      // If there is no askYes callback, or the answer is not yes, nothing is moved and the dialog
      // stays open.
      if (!messages_.askYes || !messages_.askYes(question)) return;
      WireMoveSettings s;
      // The wire move uses the configured corner pause, heat-up time and cutting speed.
      s.cornerPauseMs = konfig_.CornerPause();
      s.heatUpMs = konfig_.HeatUpTime();
      s.speedMmMin = konfig_.CuttingSpeed();
      // The status read and the wire move both run on this thread, so the wait cursor stays until
      // they return.
      QApplication::setOverrideCursor(Qt::WaitCursor);
      ctl_.ReadStatus();
      MoveWireTo(ctl_, clock_, r.mx, r.my, s);
      QApplication::restoreOverrideCursor();
      // Returns without accepting, so after the move the dialog stays open for another start.
      return;
    }
  }
}

bool TfFigNaMatWindow::eventFilter(QObject* watched, QEvent* e) {
  if ((watched == feuSzerMat_ || watched == feuOdlMatOdFrontu_) && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter in either field starts just as the Start button does, and the key is consumed.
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

void TfFigNaMatWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The timer uses this dialog as its context, so the start is dropped if the dialog is destroyed
  // before 500 ms pass. Every show event schedules another start.
  if (autoStart_) QTimer::singleShot(kAutoStartMs, this, [this] { btnStartClick(); });
}

}  // namespace tresmont
