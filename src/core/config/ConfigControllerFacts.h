#pragma once
// What the configuration store needs to know about the attached controller.
// The controller link implements it; until a controller is found (and in
// tools that work on files only) NoControllerFacts answers "no controller".
#include <string>

namespace tresmont {

class ConfigControllerFacts {
 public:
  virtual ~ConfigControllerFacts() = default;

  // A controller is attached and identified.
  virtual bool Present() const = 0;
  // Speed limits of the attached controller in mm/min; asked only when Present().
  virtual double CuttingSpeedLimit() const = 0;
  virtual double RapidSpeedLimit() const = 0;
  // The ramped-heating machine family: shaped-wire power is a percentage.
  virtual bool RampedHeating() const = 0;

  struct Acceleration {
    double factor = 0;  // 0: no controller, or the model has no default
    std::string model;  // the controller's product name without spaces
  };
  // The model's default acceleration factor and the model name.
  virtual Acceleration DefaultAcceleration() = 0;

  // The roof-panel machine keeps the wire-tension actuator's extension in
  // its memory; the configuration takes it from there after every load.
  virtual bool IsRoofPanelMachine() const = 0;
  // Reads the controller memory block; 0 when the read fails.
  virtual double ReadActuatorExtension() = 0;

  // Recomputes the controller's step scales after a calibration correction
  // was edited in the configuration.
  virtual void RecomputeScales() = 0;
};

class NoControllerFacts final : public ConfigControllerFacts {
 public:
  bool Present() const override { return false; }
  double CuttingSpeedLimit() const override { return 0; }
  double RapidSpeedLimit() const override { return 0; }
  bool RampedHeating() const override { return false; }
  Acceleration DefaultAcceleration() override { return {}; }
  bool IsRoofPanelMachine() const override { return false; }
  double ReadActuatorExtension() override { return 0; }
  void RecomputeScales() override {}
};

}  // namespace tresmont
