/*
 * Shows TfDlgSeryjne's rows in a two-column table with two number fields, and gives the edited
 * values back to the model only when Wykonaj is pressed. btnWykonajClick copies the angle cells
 * and both fields into the model, reads the controller status, and lets model_.Wykonaj judge the
 * values. The dialog is accepted only when no row and no run count is rejected. btnDomyslne resets
 * the model and rebuilds the table from it. Enter inside the table moves down a row and does not
 * trigger the default Wykonaj button.
 */
#include "gui/generators/TfDlgSeryjneWindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "config/KonfigPages.h"
#include "config/konfig.h"
#include "controller/Controller.h"
#include "gui/app/FltEdit.h"
#include "gui/app/MainForm.h"

namespace tresmont {
namespace {

// Labels and table headers read their texts from this section.
constexpr const char* kSerialCutSection = "Serial_cut";
// Button captions read from this section, with the key ending in ".Caption" (capital C), unlike
// the labels' ".caption".
constexpr const char* kSerialButtonsSection = "Duplication_parameters";

}  // namespace

TfDlgSeryjneWindow::TfDlgSeryjneWindow(TMainForm& form, Controller& ctl, const TDlgkonfig& konfig,
                                       std::vector<TMDIChild*> series,
                                       const std::vector<std::string>& captions, GeneratorMessages messages,
                                       QWidget* parent)
    : QDialog(parent),
      form_(form),
      ctl_(ctl),
      konfig_(konfig),
      model_(std::move(series), captions),
      messages_(std::move(messages)) {
  setObjectName("fDlgSeryjne");
  setWindowTitle(form.Txt(kSerialCutSection, "fDlgSeryjne.caption"));

  // One table row per model row; column 0 is the file, column 1 the angle.
  grid_ = new QTableWidget(int(model_.rows.size()), 2, this);
  grid_->setObjectName("sgKatObrotu");
  grid_->setHorizontalHeaderLabels({form.Txt(kSerialCutSection, "plik"), form.Txt(kSerialCutSection, "kat")});
  grid_->horizontalHeader()->setStretchLastSection(true);
  // The filter sees key presses before the table does, so Enter can be taken over in eventFilter.
  grid_->installEventFilter(this);
  showRows();

  felloscPowtorzenSer_ = new TFloatEdit(this);
  felloscPowtorzenSer_->setObjectName("felloscPowtorzenSer");
  felloscPowtorzenSer_->setDigit(0);
  // The repeat count accepts 0 ... 999999 and starts at 0.
  felloscPowtorzenSer_->setMinValue(0);
  felloscPowtorzenSer_->setMaxValue(999999);
  felloscPowtorzenSer_->setValue(0);
  feuY_Przesuniecie_ = new TFloatEditU(nullptr, this);
  feuY_Przesuniecie_->setObjectName("feuY_Przesuniecie");
  // The shift is shown in the configured display unit, and its value is read back with frvalue().
  feuY_Przesuniecie_->changeunit(konfig.DisplayUnit());
  feuY_Przesuniecie_->setMinValue(0);
  feuY_Przesuniecie_->setMaxValue(9999999);
  feuY_Przesuniecie_->setValue(0);

  auto* fields = new QGridLayout;
  auto label = [this, &form](const char* name) {
    auto* l = new QLabel(form.Txt(kSerialCutSection, (std::string(name) + ".caption").c_str()), this);
    l->setObjectName(name);
    return l;
  };
  fields->addWidget(label("lIloscPowtorzenSer"), 0, 0);
  fields->addWidget(felloscPowtorzenSer_, 0, 1);
  fields->addWidget(label("lIloscPowtorzenSerRazy"), 0, 2);
  fields->addWidget(label("lPrzesuniecie"), 1, 0);
  fields->addWidget(feuY_Przesuniecie_, 1, 1);
  // Shows the display unit's name in brackets next to the shift field.
  fields->addWidget(new QLabel(QString("[") + DisplayUnitName(konfig.DisplayUnit()) + "]", this), 1, 2);

  auto button = [this, &form](const char* name, auto onClick) {
    auto* b =
        new QPushButton(form.Txt(kSerialButtonsSection, (std::string(name) + ".Caption").c_str()), this);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, onClick);
    return b;
  };
  auto* domyslne = button("btnDomyslne", [this] { btnDomyslneClick(); });
  auto* wykonaj = button("btnWykonaj", [this] { btnWykonajClick(); });
  auto* anuluj = button("btnAnuluj", [this] { reject(); });
  // Being the default, Wykonaj answers Enter anywhere in the dialog except the table, where the
  // event filter consumes Enter first.
  wykonaj->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(domyslne);
  buttons->addStretch();
  buttons->addWidget(wykonaj);
  buttons->addWidget(anuluj);

  auto* top = new QVBoxLayout(this);
  top->addWidget(grid_);
  top->addLayout(fields);
  top->addLayout(buttons);
}

void TfDlgSeryjneWindow::showRows() {
  for (int r = 0; r < int(model_.rows.size()); ++r) {
    auto* file = new QTableWidgetItem(QString::fromStdString(model_.rows[std::size_t(r)].file));
    // The file column is read-only, so only angles can be edited.
    file->setFlags(file->flags() & ~Qt::ItemIsEditable);
    grid_->setItem(r, 0, file);
    grid_->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(model_.rows[std::size_t(r)].angle)));
  }
}

void TfDlgSeryjneWindow::btnDomyslneClick() {
  model_.DefaultParameters();
  showRows();
}

void TfDlgSeryjneWindow::btnWykonajClick() {
  // A row whose angle cell has no item keeps the angle already in the model.
  for (int r = 0; r < int(model_.rows.size()); ++r)
    if (QTableWidgetItem* item = grid_->item(r, 1))
      model_.rows[std::size_t(r)].angle = item->text().toStdString();
  felloscPowtorzenSer_->commit();
  feuY_Przesuniecie_->commit();
  model_.felloscPowtorzenSer = felloscPowtorzenSer_->Value();
  model_.feuY_Przesuniecie = feuY_Przesuniecie_->frvalue();
  // The table's height is judged against the machine attached now.
  ctl_.ReadStatus();
  // The check uses the configured table height and the controller's info1. Its result names a bad
  // row (negative when none) and whether the run count is bad.
  const SerialParametersCheck r = model_.Wykonaj(konfig_.Ystolika.Value(), ctl_.PlotState.info1);
  if (r.badRow >= 0) {
    // The rejected angle cell is selected so the operator lands on it.
    grid_->setCurrentCell(r.badRow, 1);
    if (messages_.error)
      messages_.error(form_.Txt(kSerialCutSection, "poprawKat") + QString::number(r.badRow + 1), {});
    return;
  }
  // The run count is reported only when every angle passed.
  if (r.badRuns) {
    if (messages_.error) messages_.error(form_.Txt(kSerialCutSection, "poprawIloscPowtorzen"), {});
    felloscPowtorzenSer_->setFocus();
    return;
  }
  // Accepted only when both checks pass; the caller then reads the result from model().
  accept();
}

bool TfDlgSeryjneWindow::eventFilter(QObject* watched, QEvent* e) {
  // Enter in the grid moves on to the next row.
  if (watched == grid_ && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // min keeps Enter on the last row. For example, with 4 rows, Enter on row 3 stays on row 3.
      // With no current row (-1), Enter goes to row 0. Column 1 is selected so the angle can be
      // edited at once.
      const int next = std::min(grid_->currentRow() + 1, grid_->rowCount() - 1);
      grid_->setCurrentCell(next, 1);
      // Returning true consumes the key, so neither the table nor the default button gets it.
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace tresmont
