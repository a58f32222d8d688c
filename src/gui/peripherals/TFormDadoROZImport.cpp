/*
 * The question window asked before a DadoROZ import. Two radio buttons choose a complete drawing
 * or a partial one. The column and row fields are enabled only with the second, and FFileOfParts
 * follows that choice. OK turns both fields into whole numbers in FCols and FRows and accepts the
 * dialog. The caller reads the three public fields after exec.
 */
#include "gui/peripherals/TFormDadoROZImport.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/Interfejs.h"
#include "gui/app/FltEdit.h"

namespace tresmont {
namespace {

// The upper limit of both fields; WholePieces clamps to it as well, so text typed past the limit
// cannot exceed it.
constexpr double kMostPieces = 10000;

// A field from 0 to 10000 with no decimals, stepping by 10 and starting at 1.
TFltEdit* PiecesField(QWidget* parent, const char* name) {
  auto* f = new TFltEdit(parent);
  f->setObjectName(name);
  f->setMinValue(0);
  f->setMaxValue(kMostPieces);
  f->setIncrement(10);
  f->setDigit(0);
  f->BigNumPad = true;
  f->setValue(1);
  return f;
}

// Whole pieces as typed: 2.9 rows are 2.
int32_t WholePieces(TFltEdit* f) {
  // Text still being typed wins over the committed value. Zero, negatives and NaN give 0, because
  // !(v > 0) is true for NaN. For example, 12000 is clamped to 10000 before truncation.
  const double v = f->TypedValue().value_or(f->Value());
  if (!(v > 0)) return 0;
  return int32_t(std::trunc(std::min(v, kMostPieces)));
}

}  // namespace

TFormDadoROZImport::TFormDadoROZImport(const tInterfejs& texts, QWidget* parent) : QDialog(parent) {
  setObjectName("FormDadoROZImport");
  const auto t = [&texts](const char* key) {
    return QString::fromStdString(texts.dajTxt("Form_DadoROZImport", key));
  };
  setWindowTitle(t("FormDadoROZImport.Caption"));
  rbPrgWhitoutEntryNumPieces_ = new QRadioButton(t("rbPrgWhitoutEntryNumPieces.Caption"), this);
  rbPrgWhitoutEntryNumPieces_->setObjectName("rbPrgWhitoutEntryNumPieces");
  rbPrgWhitEntryNumPieces_ = new QRadioButton(t("rbPrgWhitEntryNumPieces.Caption"), this);
  rbPrgWhitEntryNumPieces_->setObjectName("rbPrgWhitEntryNumPieces");
  labCols_ = new QLabel(t("labCols.Caption"), this);
  labCols_->setObjectName("labCols");
  labRows_ = new QLabel(t("labRows.Caption"), this);
  labRows_->setObjectName("labRows");
  feCols_ = PiecesField(this, "feCols");
  feRows_ = PiecesField(this, "feRows");
  ApplyNumericFieldTexts(this, NumericFieldTextsFrom(texts));
  auto* btnOK = new QPushButton(t("btnOK.Caption"), this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  auto* btnCancel = new QPushButton(t("btnCancel.Caption"), this);
  btnCancel->setObjectName("btnCancel");

  auto* grid = new QGridLayout;
  grid->addWidget(labCols_, 0, 0);
  grid->addWidget(feCols_, 0, 1);
  grid->addWidget(labRows_, 1, 0);
  grid->addWidget(feRows_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rbPrgWhitoutEntryNumPieces_);
  layout->addWidget(rbPrgWhitEntryNumPieces_);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // Checked before the toggled signal is connected, so PartsChosen is called by hand to disable
  // the fields at the start.
  rbPrgWhitoutEntryNumPieces_->setChecked(true);
  PartsChosen(false);
  // Only the second button is connected. The two buttons share a parent and so are exclusive,
  // which means choosing either one toggles this one.
  connect(rbPrgWhitEntryNumPieces_, &QRadioButton::toggled, this, [this](bool on) { PartsChosen(on); });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormDadoROZImport::PartsChosen(bool parts) {
  FFileOfParts = parts;
  for (QWidget* w : {static_cast<QWidget*>(labCols_), static_cast<QWidget*>(labRows_),
                     static_cast<QWidget*>(feCols_), static_cast<QWidget*>(feRows_)})
    w->setEnabled(parts);
}

// Both numbers are taken even for a complete drawing; only FFileOfParts tells the caller whether
// they matter.
void TFormDadoROZImport::btnOKClick() {
  FCols = WholePieces(feCols_);
  FRows = WholePieces(feRows_);
  accept();
}

}  // namespace tresmont
