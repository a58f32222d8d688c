// tresmont-cli usb: lists the HID devices, says which one the program would
// take as the controller and, with --identify, what the controller reports.
#include <iostream>

#include "app/Clock.h"
#include "app/CommandLine.h"
#include "commands/Commands.h"
#include "controller/Controller.h"
#include "hid/LinuxHidPort.h"

namespace tresmont::cli {

namespace {

class UsbMessages final : public ControllerMessages {
 public:
  // Prints "error Section/Key (Header)" to standard error and leaves out the parentheses when
  // header is empty, so the line is then just "error Section/Key".
  void Error(std::string_view section, std::string_view key, std::string_view header) override {
    std::cerr << "error " << section << "/" << key << (header.empty() ? "" : " (") << header
              << (header.empty() ? "" : ")") << "\n";
  }
  void Notice(std::string_view text) override { std::cerr << text << "\n"; }
};

}  // namespace

void AddUsbCommand(CLI::App& app, Context& context) {
  auto* sub = app.add_subcommand("usb", "List HID devices and find the cutter's controller");
  // The flag and the settings list live in shared pointers because CLI11 binds them by reference
  // and fills them at parse time, after AddUsbCommand has returned. The lambda's copies keep them
  // alive.
  auto identify = std::make_shared<bool>(false);
  auto args = std::make_shared<std::vector<std::string>>();
  sub->add_flag("--identify", *identify, "Read the controller's identification and firmware");
  sub->add_option("settings", *args, "Program settings such as OnlyMachine='KSP-1' or MachineName");
  sub->callback([&context, identify, args] {
    LinuxHidPort port;
    const CommandLine cmd(*args);
    SteadyClock clock;
    // A scripted pump with nothing queued, so no operator input can arrive while the controller is
    // identified.
    ScriptedEventPump pump;
    UsbMessages messages;
    TfUsb usb(port, cmd, clock);
    usb.Create();
    const auto devices = usb.DevList();
    if (devices.empty()) std::cout << "no HID devices\n";
    for (const HidDeviceInfo& d : devices) {
      // The device marked "*" is the one TfUsb chose, matched by path.
      const bool taken = usb.TheDev() && usb.TheDev()->path == d.path;
      std::cout << (taken ? "* " : "  ") << d.path << "  vendor \"" << d.vendor << "\"  product \""
                << d.product << "\"  serial \"" << d.serial << "\"\n";
    }
    // Exit code 1 means no controller was taken.
    if (!usb.Present) {
      std::cout << "controller: not found\n";
      context.exitCode = 1;
      return;
    }
    // Relies on TheDev being set whenever Present is true.
    std::cout << "controller: " << usb.TheDev()->product << "\n";
    if (!*identify) return;
    Controller controller(usb, cmd, clock, pump, messages);
    controller.ControllerInit();
    const MachineParams& p = controller.Params;
    std::cout << "firmware " << p.Firmware.Text() << "  K family " << p.KFamily << "  64-bit state "
              << p.State64 << "\ntravel " << p.LimitX << " x " << p.LimitY << " mm  scales " << p.ScaleX
              << " " << p.ScaleY << "\nturntable kind " << int{p.TurntableKind} << "  independent Y "
              << p.IndependentY << "\nread failures/write stalls " << usb.ReadFailures << "/"
              << usb.WriteStalls << "\n";
    // Present is checked again because identification can lose the controller; exit code 2 tells
    // that apart from not finding one.
    if (!usb.Present) context.exitCode = 2;
  });
}

}  // namespace tresmont::cli
