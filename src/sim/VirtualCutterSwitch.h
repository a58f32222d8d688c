#pragma once
// The command-line switch that puts the virtual cutter in place of the
// machine: "VirtualCutter" for the default model, "VirtualCutter='KSX'" to
// choose one.
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "sim/CutterModel.h"

namespace tresmont {

struct VirtualCutterRequest {
  std::string asked;                 // the model code given, or the default
  std::optional<CutterModel> model;  // empty when no preset has that code
};

// nullopt when the switch is absent.
std::optional<VirtualCutterRequest> VirtualCutterFromCommandLine(const CommandLine& cmd);

// "KSP, KSX, oZ": the codes an operator may choose from.
std::string CutterModelCodes();

}  // namespace tresmont
