/*
 * Opens the cutter link for commands that share the --virtual and --model options. LinkOptions
 * registers those two options. OpenedMachine::Open then picks a port: either a virtual cutter of
 * the chosen model on the object's own clock, or the Linux HID port. It wraps the port in TfUsb
 * and builds the Controller only when TfUsb reports a controller present. The port, TfUsb and
 * Controller hold references to the object's cmd_, clock_ and pump_, which are declared before
 * them and so outlive them.
 */
#include "commands/MachineLink.h"

#include "hid/LinuxHidPort.h"
#include "sim/VirtualCutter.h"
#include "sim/VirtualCutterSwitch.h"

namespace tresmont::cli {

namespace {
// Sends each error to stderr as "error section/key" and drops the header. Notices are printed as
// given.
class StderrMessages final : public ControllerMessages {
 public:
  void Error(std::string_view section, std::string_view key, std::string_view) override {
    std::cerr << "error " << section << "/" << key << "\n";
  }
  void Notice(std::string_view text) override { std::cerr << text << "\n"; }
};
}  // namespace

void LinkOptions::Add(CLI::App& sub) {
  // The default is set before the option is registered, so a run without --model keeps the default
  // model.
  model = kDefaultCutterModel;
  sub.add_flag("--virtual", isVirtual, "Use the virtual cutter instead of a real controller");
  sub.add_option("--model", model, "Model of the virtual cutter: " + CutterModelCodes());
}

// Exit code 2 means the model is unknown and nothing was opened. Exit code 1 means no controller
// answered.
std::unique_ptr<OpenedMachine> OpenedMachine::Open(const LinkOptions& o, int& exitCode) {
  std::unique_ptr<OpenedMachine> m(new OpenedMachine);
  m->isVirtual_ = o.isVirtual;
  if (o.isVirtual) {
    const auto found = FindCutterModel(o.model);
    if (!found) {
      std::cerr << "unknown virtual cutter model \"" << o.model << "\"; choose one of " << CutterModelCodes()
                << "\n";
      exitCode = 2;
      return nullptr;
    }
    m->port_ = std::make_unique<VirtualCutter>(m->clock_, *found);
  } else {
    m->port_ = std::make_unique<LinuxHidPort>();
  }
  m->messages_ = std::make_unique<StderrMessages>();
  m->usb_ = std::make_unique<TfUsb>(*m->port_, m->cmd_, m->clock_);
  // Create has to run before Present is read, because Present is the result of that probe.
  m->usb_->Create();
  if (!m->usb_->Present) {
    std::cerr << "controller: not found\n";
    exitCode = 1;
    return nullptr;
  }
  // The Controller is built only after presence is confirmed. It is initialised first, then its
  // calibration is updated.
  m->ctl_ = std::make_unique<Controller>(*m->usb_, m->cmd_, m->clock_, m->pump_, *m->messages_);
  m->ctl_->ControllerInit();
  m->ctl_->UpdateCalibration();
  return m;
}

}  // namespace tresmont::cli
