/*
 * Builds the KSX parameter dialog as a grid with one row per entry of KsxFields(): a label, a
 * number field, a unit label and a set button whose click passes the row index to SetClick.
 * fields_ is filled in the same order, so one index i addresses the same parameter in fields_,
 * KsxFields() and model_.values. Every set and every refresh ends with Refresh, which copies the
 * model's values back into all fields. The fields therefore show what the model holds, not what
 * was typed.
 */
#include "gui/controller/TfKSX_parWindow.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/NumericField.h"
#include "gui/app/Komunikat.h"
#include "gui/app/QtText.h"
#include "gui/manual/TprzesunWindow.h"

namespace tresmont {

namespace {
// Gives the label an object name so each part of a row can be found by objectName.
QLabel* Label(const char* name, const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}
}  // namespace

TfKSX_parWindow::TfKSX_parWindow(TfKSX_par& model, const tInterfejs& texts, QWidget* parent)
    : QDialog(parent), model_(model), texts_(texts) {
  setObjectName("TfKSX_par");
  setWindowTitle(QString::fromUtf8(TfKSX_par::kCaption));

  auto* pParametry = new QFrame(this);
  pParametry->setObjectName("pParametry");
  auto* grid = new QGridLayout(pParametry);
  // The order of this list fixes the index each set button captures; Refresh and SetClick both
  // depend on it.
  const auto fields = KsxFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const KsxField& f = fields[i];
    const int row = static_cast<int>(i);
    grid->addWidget(Label(f.label, QString::fromUtf8(f.caption), pParametry), row, 0);
    // The field takes any number: the range is checked on setting, so that a
    // wrong value is refused with a message instead of being bounded.
    auto* field = MakeNumberField(f.field, f.inDisplayUnit ? 2 : 0, -1e12, 1e12, pParametry);
    // The field is appended inside the loop, so fields_[i] is always the field of KsxFields()[i].
    fields_.push_back(field);
    grid->addWidget(field, row, 1);
    grid->addWidget(Label(f.unitLabel, QString::fromUtf8(model_.UnitLabel(f).c_str()), pParametry), row, 2);
    auto* set = new QPushButton(Q(texts.dajTxt("Configuration", "btnUstaw.caption")), pParametry);
    set->setObjectName(f.button);
    // i is captured by value, so each button sets only its own row.
    connect(set, &QPushButton::clicked, this, [this, i] { SetClick(i); });
    grid->addWidget(set, row, 3);
  }

  auto* pPrzyciski = new QFrame(this);
  pPrzyciski->setObjectName("pPrzyciski");
  auto* buttons = new QHBoxLayout(pPrzyciski);
  auto* odswiez = new QPushButton(Q(texts.dajTxt("Configuration", "btnOdswiez.caption")), pPrzyciski);
  odswiez->setObjectName("btnOdswiez");
  auto* cancel = new QPushButton(Q(texts.dajTxt("Configuration", "cancel.caption")), pPrzyciski);
  cancel->setObjectName("cancel");
  buttons->addWidget(odswiez);
  buttons->addStretch();
  buttons->addWidget(cancel);
  connect(odswiez, &QPushButton::clicked, this, &TfKSX_parWindow::btnOdswiezClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* main = new QVBoxLayout(this);
  main->addWidget(pParametry);
  main->addWidget(pPrzyciski);
  Refresh();
}

void TfKSX_parWindow::Refresh() {
  // Relies on model_.values having an entry for every field; the int index is converted for the
  // model's vector.
  for (int i = 0; i < fields_.size(); ++i) fields_[i]->setValue(model_.values[static_cast<std::size_t>(i)]);
}

void TfKSX_parWindow::SetClick(std::size_t i) {
  const double value = fields_[static_cast<int>(i)]->value();
  // Only a Refused result is reported; any other result just leads to the refresh below.
  const MemoryWriteResult r = model_.Set(i, value);
  if (r == MemoryWriteResult::Refused) {
    const KsxField& f = KsxFields()[i];
    // The message ends with the allowed range: a range of 0 to 1500 appears after the
    // msgDopuszczalnyZakres text as "( 0 ; 1500 )".
    const MemoryRange range = model_.FieldRange(i);
    const QString header = Q(texts_.dajTxt("Configuration", "akcjaPrzerwana"));
    const QString text = Q(texts_.dajTxt("Configuration", "msgNieprawidlowaWartoscWPolu")) + "\n'" +
                         QString::fromUtf8(f.caption) + "'\n" +
                         Q(texts_.dajTxt("Configuration", "msgDopuszczalnyZakres")) + " ( " +
                         Q(FormatFieldNumber(range.min, {}, '.')) + " ; " +
                         Q(FormatFieldNumber(range.max, {}, '.')) + " )";
    // When onRefused is set it replaces the modal message box.
    if (onRefused)
      onRefused(header, text);
    else
      PokazKomunikat(&texts_, {}, text, true, header);
  }
  // Refresh runs on every outcome, so a refused value in the field is replaced by the value the
  // model still holds.
  Refresh();
}

void TfKSX_parWindow::btnOdswiezClick() {
  // Rereading the memory is left to the model; the window only shows the values it ends up with.
  model_.btnOdswiezClick();
  Refresh();
}

}  // namespace tresmont
