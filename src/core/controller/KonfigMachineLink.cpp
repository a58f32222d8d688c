/*
 * Connects the configuration window to the controller. The kMemoryFields table maps window field
 * names to memory parameters, and both the lookup and WriteMemoryField consult it.
 * RefreshMemoryFields copies the memory that was read into the machine page. WriteMemoryField
 * checks the value, writes one or two parameters and updates the field. SendKonfigChanges applies
 * the window's settings and then sends commands that are each guarded by a change flag. It clears
 * some of those flags only when the send worked, so those changes are tried again after the next
 * close.
 */
#include "controller/KonfigMachineLink.h"

#include "controller/ControllerFacts.h"

namespace tresmont {

namespace {

// The memory fields and where each lies; feuStolik_Yf sets both tower levels.
struct MemoryField {
  std::string_view field;
  const MemoryParameter* first;
  // Non-null only for feuStolik_Yf; that second place gets the same value as the first.
  const MemoryParameter* second;
};
// Two rows share kActuatorExtension: one for a machine-page field and one for the roof-panel
// field.
constexpr MemoryField kMemoryFields[] = {
    {"feuRozstawramion", &memory::kFrameSpacing, nullptr},
    {"feuKorektaSzerokosciSilownik", &memory::kActuatorExtension, nullptr},
    {"feuSrednicaKol", &memory::kWheelDiameter, nullptr},
    {"feuStolik_Yf", &memory::kOverTableY1, &memory::kOverTableY2},
    {"feuKorektaSzerokosci", &memory::kActuatorExtension, nullptr},
};

}  // namespace

const MemoryParameter* MemoryParameterOfField(std::string_view fieldName) {
  for (const MemoryField& f : kMemoryFields)
    if (f.field == fieldName) return f.first;
  return nullptr;
}

KonfigMachine MachineOf(Controller& controller) {
  KonfigMachine m;
  m.present = controller.Usb().Present;
  // Without a controller, every member other than present keeps its default.
  if (!m.present) return m;
  m.model = controller.PlotState.info1;
  m.firmware = controller.Params.Firmware;
  m.independentY = controller.Params.IndependentY;
  m.turntableKind = controller.Params.TurntableKind;
  m.rampedHeating = controller.Params.RampedHeating;
  return m;
}

bool RefreshMemoryFields(TDlgkonfig& konfig, Controller& controller) {
  // The fields are filled whether or not the read worked, from whatever Memory then holds. Only
  // OverTableY1 is shown, because WriteMemoryField writes both levels with one value.
  const bool ok = controller.ReadMachineMemory();
  const MachineMemory& m = controller.Memory;
  konfig.feuRozstawramion.SetValue(m.FrameSpacing);
  konfig.feuKorektaSzerokosciSilownik.SetValue(m.ActuatorExtension);
  konfig.feuSrednicaKol.SetValue(m.WheelDiameter);
  konfig.feuStolik_Yf.SetValue(m.OverTableY1);
  return ok;
}

MemoryFieldWrite WriteMemoryField(TDlgkonfig& konfig, Controller& controller, std::string_view fieldName,
                                  double value) {
  MemoryFieldWrite r;
  const MemoryField* target = nullptr;
  for (const MemoryField& f : kMemoryFields)
    if (f.field == fieldName) target = &f;
  auto* field = dynamic_cast<KonfigNumber*>(konfig.Field(fieldName));
  // A name missing from the table, or a field that is not a KonfigNumber, returns the default
  // NotAMemoryField.
  if (!target || !field) return r;

  // The roof-panel field is recognised by pointer identity. It must pass both the memory width
  // check and its own MinValue .. MaxValue range, whereas other fields report the width range
  // alone.
  const bool roofPanelField = field == &konfig.feuKorektaSzerokosci;
  const MemoryRange width = RangeOf(target->first->width);
  r.min = roofPanelField ? field->MinValue() : width.min;
  r.max = roofPanelField ? field->MaxValue() : width.max;
  const bool fits = CheckMemoryValue(*target->first, value).check == MemoryValueCheck::Ok &&
                    (!roofPanelField || (value >= r.min && value <= r.max));
  if (!fits) {
    r.status = MemoryFieldWrite::Status::OutOfRange;
    return r;
  }
  // Preset, so that every early return below reports LinkFailed. If the second write fails, the
  // first one stays written.
  r.status = MemoryFieldWrite::Status::LinkFailed;
  if (WriteMemoryParameter(controller, *target->first, value) != MemoryWriteResult::Written) return r;
  if (target->second &&
      WriteMemoryParameter(controller, *target->second, value) != MemoryWriteResult::Written)
    return r;
  // The field shows the value as CheckMemoryValue stores it, not as the operator typed it.
  field->SetValue(CheckMemoryValue(*target->first, value).stored);
  if (roofPanelField) {
    // A failed read-back reports LinkFailed even though the write succeeded, and the field keeps
    // the stored value.
    if (!controller.ReadMachineMemory()) return r;
    field->SetValue(controller.Memory.ActuatorExtension);
  }
  r.status = MemoryFieldWrite::Status::Written;
  return r;
}

KonfigCommandsSent SendKonfigChanges(TDlgkonfig& konfig, Controller& controller, bool projectsOpen) {
  KonfigCommandsSent sent;
  // The controller takes the window's settings before any of the commands below are built.
  ApplyKonfig(konfig, controller);
  const bool present = controller.Usb().Present;
  if (konfig.zmieniano_kalibracje && present) {
    controller.RecomputeScales();
    controller.UpdateCalibration();
    sent.scales = true;
  }
  // Short-circuit order: the status is read only when a controller is present and no job runs, and
  // IsBusy then reads it again.
  if (konfig.ZmienioneWyjscie && present && !controller.JobRunning && controller.ReadStatus() &&
      !controller.IsBusy()) {
    sent.wireOutput =
        controller.SendCommand(BuildSetting(setting::kWireOutput, konfig.PowerOutput.ItemIndex()));
    if (sent.wireOutput) konfig.ZmienioneWyjscie = false;
  }
  // wazna_zmiana is not cleared here.
  if (konfig.wazna_zmiana && projectsOpen && present) sent.units = controller.SetUnits(konfig.DisplayUnit());
  // A factor of 0 or below is not sent; SetAcceleration clamps the rest to 1 .. 14.
  if (konfig.PrzyspieszenieZmienione && present && konfig.AccelerationFactor() > 0) {
    sent.acceleration = controller.SetAcceleration(konfig.AccelerationFactor());
    if (sent.acceleration) konfig.PrzyspieszenieZmienione = false;
  }
  return sent;
}

}  // namespace tresmont
