#pragma once
// The link between the machine configuration and the controller: the
// configuration asks the controller what it needs (ControllerFacts), and the
// controller takes its settings from the configuration (ApplyKonfig, called
// after every load and after OK).
#include "config/ConfigControllerFacts.h"
#include "config/konfig.h"
#include "controller/Controller.h"

namespace tresmont {

class ControllerFacts final : public ConfigControllerFacts {
 public:
  explicit ControllerFacts(Controller& controller) : controller_(controller) {}

  bool Present() const override;
  double CuttingSpeedLimit() const override;
  double RapidSpeedLimit() const override;
  bool RampedHeating() const override;
  Acceleration DefaultAcceleration() override;
  bool IsRoofPanelMachine() const override;
  double ReadActuatorExtension() override;
  void RecomputeScales() override;

 private:
  Controller& controller_;
};

// Copies the configuration values the controller layer reads.
void ApplyKonfig(const TDlgkonfig& konfig, Controller& controller);

}  // namespace tresmont
