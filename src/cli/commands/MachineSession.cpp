#include "commands/MachineSession.h"

#include <cstdio>
#include <cstdlib>

#include "hid/LinuxHidPort.h"
#include "sim/VirtualCutter.h"
#include "sim/VirtualCutterSwitch.h"

namespace tresmont::cli {

std::unique_ptr<MachineSession> MachineSession::Open(const MachineOptions& options, Context& context) {
  std::unique_ptr<MachineSession> s(new MachineSession);
  s->cmd_ = CommandLine(options.settings);
  s->isVirtual_ = options.isVirtual;
  if (options.isVirtual) {
    const auto found = FindCutterModel(options.model);
    if (!found) {
      std::cerr << "unknown virtual cutter model \"" << options.model << "\"; choose one of "
                << CutterModelCodes() << "\n";
      context.exitCode = 2;
      return nullptr;
    }
    s->port_ = std::make_unique<VirtualCutter>(s->clock_, *found);
  } else {
    s->port_ = std::make_unique<LinuxHidPort>();
  }
  s->usb_ = std::make_unique<TfUsb>(*s->port_, s->cmd_, s->clock_);
  s->usb_->Create();
  if (!s->usb_->Present) {
    std::cout << "controller: not found\n";
    context.exitCode = 1;
    return nullptr;
  }
  s->ctl_ = std::make_unique<Controller>(*s->usb_, s->cmd_, s->clock_, s->pump_, s->messages_);
  s->ctl_->ControllerInit();
  return s;
}

std::string Mm(int32_t hundredths) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%d.%02d", hundredths < 0 ? "-" : "", std::abs(hundredths / 100),
                std::abs(hundredths % 100));
  return buf;
}

}  // namespace tresmont::cli
