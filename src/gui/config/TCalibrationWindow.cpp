/*
 * Builds the calibration dialog as a grid with one row per axis: a given distance, a measured
 * distance and a read-only factor, all backed by the TCalibration in calc_. When the operator
 * commits an edit, all six distances are copied into calc_ and the factors are redrawn. A
 * non-spontaneous show loads the controller's factors and travel limits into calc_ and then writes
 * the distances into the edits. While that happens, showing_ makes fieldChanged do nothing. Set
 * checks calc_ before writing the factors to the controller's memory.
 */
#include "gui/config/TCalibrationWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "config/KonfigPages.h"
#include "controller/Controller.h"
#include "controller/ParameterMemory.h"
#include "gui/app/FltEdit.h"

namespace tresmont {

namespace {
QLabel* Label(const char* name, const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}
}  // namespace

TCalibrationWindow::TCalibrationWindow(TDlgkonfig& konfig, const ProgramContext& context,
                                       Controller* controller, KonfigMessages& messages, QWidget* parent)
    : QDialog(parent), konfig_(konfig), context_(context), controller_(controller), messages_(messages) {
  setObjectName("Calibration");
  // Every caption comes from the "Form_Calibration" section of the program texts.
  auto t = [&](const char* key) {
    return QString::fromStdString(context_.texts().dajTxt("Form_Calibration", key));
  };
  setWindowTitle(QString::fromStdString(context_.texts().dajTxt("Form_Calibration", "form.caption")));
  auto* g = new QGridLayout(this);
  g->addWidget(Label("labGivenDistance", t("labGivenDistance.Caption"), this), 0, 1);
  g->addWidget(Label("labRealizedDistance", t("labRealizedDistance.Caption"), this), 0, 2);
  g->addWidget(Label("labCalibration", t("labCalibration.Caption"), this), 0, 3);
  g->addWidget(Label("labGivenDistanceUnits", QString(), this), 1, 1);
  g->addWidget(Label("labRealizedDistanceUnits", QString(), this), 1, 2);
  const char* axisLabels[] = {"labAxisX", "labAxisY", "labAxisZ"};
  // The Z caption is a literal because its row is hidden.
  const QString axisText[] = {t("labAxisX.Caption"), t("labAxisY.Caption"), "Z"};
  const char* givenNames[] = {"feGivenDisatansX", "feGivenDisatansY", "feGivenDisatansZ"};
  const char* measuredNames[] = {"feRealizedDistanceX", "feRealizedDistanceY", "feRealizedDistanceZ"};
  const char* factorNames[] = {"txtCalibrationX", "txtCalibrationY", "txtCalibrationZ"};
  for (int a = 0; a < 3; ++a) {
    // Row 0 holds the captions, row 1 the units, rows 2 to 4 the axes X, Y and Z, and row 5 the
    // buttons.
    const int r = 2 + a;
    auto* axis = Label(axisLabels[a], axisText[a], this);
    given_[a] = distance(givenNames[a], 0);
    // Measured distances for X and Y show two decimals. Given distances, and the measured Z
    // distance, show none.
    measured_[a] = distance(measuredNames[a], a < 2 ? 2 : 0);
    factors_[a] = new QLineEdit(this);
    factors_[a]->setObjectName(factorNames[a]);
    factors_[a]->setReadOnly(true);
    g->addWidget(axis, r, 0);
    g->addWidget(given_[a], r, 1);
    g->addWidget(measured_[a], r, 2);
    g->addWidget(factors_[a], r, 3);
    // Z takes part in every computation but is not shown.
    for (QWidget* w : {static_cast<QWidget*>(axis), static_cast<QWidget*>(given_[a]),
                       static_cast<QWidget*>(measured_[a]), static_cast<QWidget*>(factors_[a])})
      w->setVisible(a < 2);
  }
  auto button = [&](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Without auto-default, pressing Enter in a distance field does not click one of these
    // buttons.
    b->setAutoDefault(false);
    return b;
  };
  auto* set = button("btnSet", t("btnSet.Caption"));
  auto* remove = button("cmdRemoveCalib", t("cmdRemoveCalib.Caption"));
  auto* cancel = button("btnCancel", t("btnCancel.Caption"));
  g->addWidget(remove, 5, 0, 1, 2);
  g->addWidget(set, 5, 2);
  g->addWidget(cancel, 5, 3);
  connect(set, &QPushButton::clicked, this, &TCalibrationWindow::btnSetClick);
  connect(remove, &QPushButton::clicked, this, &TCalibrationWindow::cmdRemoveCalibClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  ApplyNumericFieldTexts(this, NumericFieldTextsFrom(context_.texts()));
}

TFloatEdit* TCalibrationWindow::distance(const char* name, int digits) {
  auto* f = new TFloatEdit(this);
  f->setObjectName(name);
  // Fixed notation, 15 wide, with the digits chosen by the caller.
  f->setFormat({FloatFormat::Fixed, 15, digits});
  connect(f, &TFltEdit::valueCommitted, this, &TCalibrationWindow::fieldChanged);
  return f;
}

void TCalibrationWindow::fieldChanged() {
  // This is skipped while showDistances is writing values into the edits, so calc_ is not
  // rewritten from half-updated fields.
  if (showing_) return;
  for (int a = 0; a < 3; ++a) {
    // All three axes are copied, including the hidden Z, so the factors always use every axis.
    calc_.SetGiven(CalibrationAxis(a), given_[a]->TypedValue());
    calc_.SetMeasured(CalibrationAxis(a), measured_[a]->TypedValue());
  }
  showFactors();
}

void TCalibrationWindow::showDistances() {
  showing_ = true;
  for (int a = 0; a < 3; ++a) {
    // An axis with no value in calc_ shows 0.
    given_[a]->setValue(calc_.Given(CalibrationAxis(a)).value_or(0));
    measured_[a]->setValue(calc_.Measured(CalibrationAxis(a)).value_or(0));
  }
  // showing_ is cleared before the factors are drawn; the factors are read from calc_, not from
  // the edits.
  showing_ = false;
  showFactors();
}

void TCalibrationWindow::showFactors() {
  // Factors are shown with eight decimals and the locale's separator. A factor that is not finite
  // (NaN or infinity) is shown as "?".
  const char sep = LocaleDecimalSeparator();
  for (int a = 0; a < 3; ++a) {
    const float f = calc_.Factors()[a];
    factors_[a]->setText(std::isfinite(f)
                             ? QString::fromStdString(FormatFieldNumber(f, {FloatFormat::Fixed, 15, 8}, sep))
                             : QString("?"));
  }
}

void TCalibrationWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A spontaneous show, coming from the window system, does not reload anything, so values already
  // typed are kept.
  if (e->spontaneous()) return;
  const int unit = konfig_.DisplayUnit();
  const QString unitText = QString("[") + DisplayUnitName(unit) + "]";
  findChild<QLabel*>("labGivenDistanceUnits")->setText(unitText);
  findChild<QLabel*>("labRealizedDistanceUnits")->setText(unitText);
  // Without a controller, calc_ starts from factors of 1 and zero travel.
  std::array<float, 3> factors{1, 1, 1};
  std::array<double, 3> travel{0, 0, 0};
  if (controller_) {
    factors = {controller_->CalibrationX, controller_->CalibrationY, controller_->CalibrationZ};
    // The Z travel is taken from LimitS.
    travel = {double(controller_->Params.LimitX), double(controller_->Params.LimitY),
              double(controller_->Params.LimitS)};
  }
  // calc_ must be activated before showDistances, which reads the edits' values from calc_.
  calc_.Activate(factors, travel, unit);
  showDistances();
}

bool TCalibrationWindow::store() {
  if (!controller_) return false;
  // Returns false when there is no controller or when the memory write does not report Written.
  // UpdateCalibration runs only after a successful write.
  if (WriteCalibrationFactors(*controller_, calc_.Factors()) != MemoryWriteResult::Written) return false;
  controller_->UpdateCalibration();
  return true;
}

void TCalibrationWindow::btnSetClick() {
  // The latest edits are taken into calc_ first, so the check sees what is on screen.
  fieldChanged();
  const TCalibration::StoreCheck check = calc_.CheckStore();
  if (check.empty) {
    messages_.Show({KonfigMessage::Kind::Error, {}, TextKey{"Form_Calibration", "msgInvalidValue"}, {}});
    // An index from 0 to 2 names a measured field and 3 to 5 a given field at i - 3. For example,
    // 4 focuses given_[1], the Y axis.
    const int i = int(*check.empty);
    (i < 3 ? measured_[i] : given_[i - 3])->setFocus();
    return;
  }
  if (check.invalid) {
    // A factor the controller cannot keep: nothing is stored.
    const char* axis[] = {"X", "Y", "Z"};
    messages_.Show({KonfigMessage::Kind::Error,
                    {},
                    TextKey{"Form_Calibration", "msgNieprawidlowyWspolczynnik"},
                    axis[*check.invalid]});
    // The invalid index is an axis number from 0 to 2, used both for the letter in the message and
    // for the field to focus.
    measured_[*check.invalid]->setFocus();
    return;
  }
  showFactors();
  // The dialog closes only when the store succeeds; a failed store leaves it open without a
  // message.
  if (store()) accept();
}

void TCalibrationWindow::cmdRemoveCalibClick() {
  // After the reset, showDistances redraws both the distances and the factors. The result of store
  // is ignored and the dialog stays open.
  calc_.Reset();
  showDistances();
  store();
}

}  // namespace tresmont
