/*
 * Test doubles for configuration tests. FakeControllerFacts answers every query from public fields
 * a test sets and counts RecomputeScales calls. ReadAll returns a file's raw bytes. KonfigFixture
 * builds a TDlgkonfig over a temporary data folder with no controller and recorded messages.
 */
#pragma once
// A controller whose facts a test sets, and a store in a fresh data folder.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../app/TempFolder.h"
#include "config/konfig.h"

namespace tresmont::testing {

class FakeControllerFacts final : public ConfigControllerFacts {
 public:
  bool present = true;
  double cuttingLimit = 2500;
  double rapidLimit = 8000;
  bool ramped = false;
  Acceleration acceleration{6, "KSX-2"};
  bool roofPanel = false;
  double actuator = 0;
  int scaleRecomputations = 0;

  bool Present() const override { return present; }
  double CuttingSpeedLimit() const override { return cuttingLimit; }
  double RapidSpeedLimit() const override { return rapidLimit; }
  bool RampedHeating() const override { return ramped; }
  // When present is false this returns a default-constructed Acceleration whatever the
  // acceleration field holds, so clearing present alone makes the fake behave as an absent
  // controller.
  Acceleration DefaultAcceleration() override { return present ? acceleration : Acceleration{}; }
  bool IsRoofPanelMachine() const override { return present && roofPanel; }
  double ReadActuatorExtension() override { return actuator; }
  void RecomputeScales() override { ++scaleRecomputations; }
};

inline std::string ReadAll(const std::filesystem::path& p) {
  // Binary mode keeps the bytes unchanged, so tests can compare encoded records byte for byte.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A store over a fresh data folder without a controller.
struct KonfigFixture {
  TempFolder folder;
  NoControllerFacts noController;
  RecordedKonfigMessages messages;
  // Declared last on purpose: members are built in declaration order, so the folder, facts and
  // messages already exist when konfig takes them.
  TDlgkonfig konfig{folder.path(), noController, messages};
};

}  // namespace tresmont::testing
