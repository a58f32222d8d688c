// The configuration window's controller-memory buttons. Every value is
// checked against the parameter's range in the controller's memory before
// anything is sent; a refused value names its field and the range.
#include <QLabel>
#include <cmath>

#include "controller/KonfigMachineLink.h"
#include "geometry/Units.h"
#include "gui/config/TDlgkonfigWindow.h"

namespace tresmont {

namespace {
// The caption a message names a field by: its row's label.
const char* LabelOf(const QString& field) {
  if (field == "feuRozstawramion") return "lRozstawramion";
  if (field == "feuKorektaSzerokosciSilownik") return "lWysuniecieSilownikaStruny";
  if (field == "feuSrednicaKol") return "lSrednicaKol";
  if (field == "feuStolik_Yf") return "lStolik_Yf";
  return "lKorektaSzerokosci";
}
std::string RangeNumber(double v) {
  return FormatFieldNumber(v, {}, '.');
}
}  // namespace

bool TDlgkonfigWindow::writeMemoryField(const QString& fieldName, QWidget* focusOnRefusal) {
  auto* w = qobject_cast<TFltEdit*>(controls_.value(fieldName));
  if (!controller_ || !w) return false;
  // The value as typed: a value outside the range is refused, not bounded.
  const std::optional<double> typed = w->TypedValue();
  const MemoryFieldWrite r =
      WriteMemoryField(konfig_, *controller_, fieldName.toStdString(), typed.value_or(std::nan("")));
  switch (r.status) {
    case MemoryFieldWrite::Status::Written:
      loadControls();
      return true;
    case MemoryFieldWrite::Status::OutOfRange: {
      const QString caption = findChild<QLabel*>(LabelOf(fieldName))->text().section("\r\n", 0, 0);
      const std::string detail = "'" + caption.toStdString() + "'\n" +
                                 context_.texts().dajTxt("Configuration", "msgDopuszczalnyZakres") + " ( " +
                                 RangeNumber(r.min) + " ; " + RangeNumber(r.max) + " )";
      messages_.Show({KonfigMessage::Kind::Error, TextKey{"Configuration", "akcjaPrzerwana"},
                      TextKey{"Configuration", "msgNieprawidlowaWartoscWPolu"}, detail});
      if (focusOnRefusal) focusOnRefusal->setFocus();
      return false;
    }
    case MemoryFieldWrite::Status::LinkFailed:
    case MemoryFieldWrite::Status::NotAMemoryField:
      return false;
  }
  return false;
}

void TDlgkonfigWindow::btnUstawClick(const QString& fieldName) {
  writeMemoryField(fieldName, controls_.value(fieldName));
}

void TDlgkonfigWindow::btnOdswiezWartosciEepromClick() {
  if (!controller_) return;
  RefreshMemoryFields(konfig_, *controller_);
  loadControls();
}

void TDlgkonfigWindow::btnZapisWysuniecieSilownikaDoEepromClick() {
  if (!controller_ || controller_->RequireController()) return;
  const bool inRange = [&] {
    const auto typed = qobject_cast<TFltEdit*>(controls_["feuKorektaSzerokosci"])->TypedValue();
    return typed && *typed >= konfig_.feuKorektaSzerokosci.MinValue() &&
           *typed <= konfig_.feuKorektaSzerokosci.MaxValue();
  }();
  if (!writeMemoryField("feuKorektaSzerokosci", controls_["feuKorektaSzerokosci"]) && inRange)
    messages_.Show({KonfigMessage::Kind::Error, {}, TextKey{"Configuration", "bladZapisu"}, {}});
}

}  // namespace tresmont
