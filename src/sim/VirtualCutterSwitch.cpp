/*
 * Turns the VirtualCutter command-line switch into a request holding the model code asked for and
 * the preset found for it, and joins the preset codes into one list for messages.
 */
#include "sim/VirtualCutterSwitch.h"

namespace tresmont {

std::optional<VirtualCutterRequest> VirtualCutterFromCommandLine(const CommandLine& cmd) {
  std::optional<std::string> value = cmd.CmdLineValue("VirtualCutter");
  // A value or the bare switch is enough; with neither there is no request at all.
  if (!value && !cmd.CmdLineSwitch("VirtualCutter")) return std::nullopt;
  VirtualCutterRequest r;
  // An empty value falls back to the default model, as the bare switch does.
  r.asked = value && !value->empty() ? *value : std::string(kDefaultCutterModel);
  r.model = FindCutterModel(r.asked);
  return r;
}

std::string CutterModelCodes() {
  std::string out;
  for (const CutterModel& m : CutterModels()) {
    if (!out.empty()) out += ", ";
    out += m.code;
  }
  return out;
}

}  // namespace tresmont
