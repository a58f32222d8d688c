/*
 * Backs the geometry service window. A fixed table pairs each memory parameter with its widget
 * names and caption, and marks whether the value is a frame length shown in the display unit. Fill
 * turns the controller's held copies into field values, and FieldRange turns the parameter width's
 * range into the field's unit the same way. Set converts a value back to millimetres and writes
 * it. It then re-reads the memory, so the fields show what the controller holds after the write.
 */
#include "controller/TfKSX_par.h"

#include <iterator>

#include "controller/Controller.h"
#include "geometry/Units.h"
#include "manual/Tprzesun.h"

namespace tresmont {

namespace {
using namespace memory;
// The order here is the window's order, and the index that values, FieldRange and Set all use.
constexpr KsxField kFields[] = {
    {&kFrameSpacing, "lRozstawramion", "feuRozstawramion", "lRozstawramionJM", "btnUstawRozstawRamion",
     "Rozstaw ramion (odl. między środkami kół, siłownik 0)", true},
    {&kActuatorExtension, "lKorektaSzerokosci", "feuKorektaSzerokosci", "lKorektaSzerokosciJM",
     "btnUstawWysuniecieSilownika", "Wysunięcie siłownika naciągu struny", true},
    {&kWheelDiameter, "lSrednicaKol", "feuSrednicaKol", "lSrednicaKolJM", "btnUstawSrednicaKol",
     "Średnica kół struny", true},
    {&kTableAxisX, "lStolik_X", "feuStolik_X", "lStolik_XJM", "btnUstawStolik_X", "Oś stolika od X 0", true},
    {&kWheelToTableAxis, "lStolik_odFrontu", "feuStolik_odFrontu", "lStolik_odFrontuJM",
     "btnUstawStolik_odFrontu", "Oś stolika od środka koła frontowego (siłownik 0)", true},
    {&kTableSafeHeight, "lStolik_banda_y", "feuStolik_banda_y", "lStolik_banda_yJM", "btnUstawStolik_banda_y",
     "Wysokość bandy stolika", false},
    {&kOverTableY1, "lStolik_Yf", "feuStolik_Yf", "lStolik_YfJM", "btnUstawStolik_Yf",
     "Poziom blatu ponad bazę OverTableY1 (wart ujemna KSX)", false},
    {&kOverTableY2, "lStolik_Yb", "feuStolik_Yb", "lStolik_YbJM", "btnUstawStolik_Yb",
     "Poziom blatu ponad bazę OverTableY2 (wart ujemna KSX)", false},
    {&kMaxWireInclination, "lMax_kat_rozjazdu_y", "feuMax_kat_rozjazdu_y", "lMax_kat_rozjazdu_yJM",
     "btnUstawfeuMax_kat_rozjazdu_y", "Maksymalny kąt pochylenia struny", false},
};
}  // namespace

std::span<const KsxField> KsxFields() {
  return kFields;
}

TfKSX_par::TfKSX_par(Controller& ctl, int32_t displayUnit) : ctl_(ctl), unit_(displayUnit) {
  Fill();
}

std::string TfKSX_par::UnitLabel(const KsxField& f) const {
  if (f.inDisplayUnit) return "[" + std::string(UnitName(unit_)) + "]";
  // Fields not in the display unit are millimetres, except the wire inclination, which is degrees.
  return f.parameter == &kMaxWireInclination ? "[°]" : "[mm]";
}

void TfKSX_par::Fill() {
  // values is rebuilt from empty, so its indices stay aligned with kFields.
  values.clear();
  for (const KsxField& f : kFields) {
    const double mm = MemoryParameterValue(ctl_.Memory, *f.parameter);
    values.push_back(f.inDisplayUnit ? ZMm(mm, unit_) : mm);
  }
}

// i must be below the size of KsxFields().
MemoryRange TfKSX_par::FieldRange(std::size_t i) const {
  const KsxField& f = kFields[i];
  MemoryRange r = RangeOf(f.parameter->width);
  if (f.inDisplayUnit) r = {ZMm(r.min, unit_), ZMm(r.max, unit_)};
  return r;
}

MemoryWriteResult TfKSX_par::Set(std::size_t i, double value) {
  if (i >= std::size(kFields)) return MemoryWriteResult::Refused;
  const KsxField& f = kFields[i];
  // Display-unit fields are converted back to millimetres; e.g. in inches, 2 becomes 50.8 mm
  // before the write's rounding and width check.
  const double mm = f.inDisplayUnit ? DoMm(value, unit_) : value;
  const MemoryWriteResult r = WriteMemoryParameter(ctl_, *f.parameter, mm);
  // Only a write that was not refused re-reads the memory and refills the fields; the re-read's
  // success does not change the returned result.
  if (r != MemoryWriteResult::Refused) btnOdswiezClick();
  return r;
}

bool TfKSX_par::btnOdswiezClick() {
  const bool ok = ctl_.ReadMachineMemory();
  Fill();
  return ok;
}

}  // namespace tresmont
