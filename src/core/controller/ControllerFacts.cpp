/*
 * Answers the configuration's questions about the controller by forwarding each one to the
 * Controller's link, parameters, machine memory or model helpers. ApplyKonfig goes the other way
 * and copies configuration values into the controller's Settings and Params.HeatUpTime.
 */
#include "controller/ControllerFacts.h"

namespace tresmont {

bool ControllerFacts::Present() const {
  return controller_.Usb().Present;
}

double ControllerFacts::CuttingSpeedLimit() const {
  return controller_.Params.MaxCutSpeed;
}

double ControllerFacts::RapidSpeedLimit() const {
  return controller_.Params.MaxRapidSpeed;
}

bool ControllerFacts::RampedHeating() const {
  return controller_.Params.RampedHeating;
}

ConfigControllerFacts::Acceleration ControllerFacts::DefaultAcceleration() {
  const DefaultAccelerationResult r = controller_.DefaultAcceleration();
  return {static_cast<double>(r.factor), r.model};
}

bool ControllerFacts::IsRoofPanelMachine() const {
  return IsTiltableWireModel(controller_.PlotState.info1);
}

double ControllerFacts::ReadActuatorExtension() {
  // The memory is read first. On a failed read the memory is reset, and ActuatorExtension comes
  // back as 0.
  controller_.ReadMachineMemory();
  return controller_.Memory.ActuatorExtension;
}

void ControllerFacts::RecomputeScales() {
  controller_.RecomputeScales();
}

void ApplyKonfig(const TDlgkonfig& konfig, Controller& controller) {
  ControllerSettings& s = controller.Settings;
  // LimitY picks up this extension only at the next ControllerInit. The Kalibracja values are used
  // only for firmware below 5.66.
  s.YRangeExtension = konfig.YRangeExtension();
  s.KalibracjaX = konfig.feKalibracjaX.Value();
  s.KalibracjaY = konfig.feKalibracjaY.Value();
  s.PauzaWKacie = konfig.CornerPause();
  // Only RotaryDevice 1 counts as a configured turntable.
  s.hasTurntable = konfig.RotaryDevice() == 1;
  controller.Params.HeatUpTime = konfig.HeatUpTime();
}

}  // namespace tresmont
