#pragma once
// The link to the cutter for one "tresmont-cli machine" verb: the real
// controller, or with --virtual the virtual cutter on a clock that runs as
// fast as the machine is asked (so homing and moves take no real time).
// Messages are printed with the operator's text from the language file.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Clock.h"
#include "app/CommandLine.h"
#include "app/Interfejs.h"
#include "commands/CliTexts.h"
#include "commands/Commands.h"
#include "controller/Controller.h"
#include "manual/MotionContext.h"

namespace tresmont {
class VirtualCutter;
}

namespace tresmont::cli {

// Options of the machine command shared by its verbs.
struct MachineOptions {
  bool isVirtual = false;
  std::string model;
  std::vector<std::string> settings;  // program settings such as OnlyMachine='KSP-1', olejBazowanie
  // Virtual cutter only: "safety-open", "stop-button", or a fault of the
  // program memory protocol ("erase", "lost@middle", ...; see VirtualFault.h).
  std::string fault;
};

// Prints messages as "error: <text> [section/key]" on the error output.
class PrintedMessages final : public ControllerMessages, public MotionHost {
 public:
  explicit PrintedMessages(const tInterfejs* texts) : texts_(texts) {}
  void Error(std::string_view section, std::string_view key, std::string_view header) override;
  void Notice(std::string_view text) override;
  void Show(const MotionMessage& message) override;
  int shown = 0;

 private:
  std::string Text(std::string_view section, std::string_view key, bool tagged = true) const;
  const tInterfejs* texts_;
};

class MachineSession {
 public:
  // Opens the link; nullptr after printing why (exit code set in context).
  static std::unique_ptr<MachineSession> Open(const MachineOptions& options, Context& context);
  ~MachineSession();

  Controller& ctl() { return *ctl_; }
  Clock& clock() { return *clock_; }
  EventPump& pump() { return pump_; }
  const CommandLine& cmd() const { return cmd_; }
  PrintedMessages& messages() { return messages_; }
  const CliTexts& texts() const { return texts_; }
  bool isVirtual() const { return virtual_ != nullptr; }

 private:
  explicit MachineSession(const MachineOptions& options);

  CommandLine cmd_;
  CliTexts texts_;
  std::unique_ptr<Clock> clock_;
  ScriptedEventPump pump_;
  PrintedMessages messages_;
  std::unique_ptr<HidPort> port_;
  VirtualCutter* virtual_ = nullptr;
  std::unique_ptr<TfUsb> usb_;
  std::unique_ptr<Controller> ctl_;
};

// "12.34" for hundredths of a millimetre.
std::string Mm(int32_t hundredths);
// One line with the positions read from the controller, in mm (and the
// turntable in degrees when there is one).
void PrintPositions(Controller& ctl);

}  // namespace tresmont::cli

namespace tresmont::cli {

// The verbs of "machine" besides status, one file each.
void AddMachineJogCommand(CLI::App& machine, std::shared_ptr<MachineOptions> options, Context& context);
void AddMachineHomeVerb(CLI::App& machine, Context& context, std::shared_ptr<MachineOptions> options);
void AddMachineGotoVerb(CLI::App& machine, Context& context, std::shared_ptr<MachineOptions> options);
void AddMachineUpgradeVerbs(CLI::App& machine, Context& context, std::shared_ptr<MachineOptions> options);

// The motion settings and flags of a verb: homing required unless the
// setting olejBazowanie is given.
struct VerbMotion {
  explicit VerbMotion(MachineSession& s) : ctx{s.ctl(), s.clock(), s.pump(), s.messages(), settings, flags} {
    flags.HomingRequired = !s.cmd().CmdLineSwitch("olejBazowanie");
  }
  MotionSettings settings;
  MotionFlags flags;
  MotionContext ctx;
};

}  // namespace tresmont::cli
