#pragma once
// The controller a "machine" verb talks to: the real one through the USB
// link, or with --virtual the virtual cutter, identified as the program
// does it. Each verb opens its own session.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Clock.h"
#include "app/CommandLine.h"
#include "commands/Commands.h"
#include "controller/Controller.h"
#include "controller/HidPort.h"

namespace tresmont::cli {

struct MachineOptions {
  bool isVirtual = false;
  std::string model;
  std::vector<std::string> settings;  // program settings such as OnlyMachine='KSP-1'
};

// The controller layer's messages on the error output.
class PrintedMessages final : public ControllerMessages {
 public:
  void Error(std::string_view section, std::string_view key, std::string_view header) override {
    std::cerr << "error " << section << "/" << key << (header.empty() ? "" : " (") << header
              << (header.empty() ? "" : ")") << "\n";
  }
  void Notice(std::string_view text) override { std::cerr << text << "\n"; }
};

class MachineSession {
 public:
  // Opens and identifies the controller; nullptr (exit code set, reason
  // printed) when the model is unknown or no controller answers.
  static std::unique_ptr<MachineSession> Open(const MachineOptions& options, Context& context);

  Controller& ctl() { return *ctl_; }
  Clock& clock() { return clock_; }
  bool isVirtual() const { return isVirtual_; }

 private:
  MachineSession() = default;
  CommandLine cmd_;
  SteadyClock clock_;
  ScriptedEventPump pump_;
  PrintedMessages messages_;
  std::unique_ptr<HidPort> port_;
  std::unique_ptr<TfUsb> usb_;
  std::unique_ptr<Controller> ctl_;
  bool isVirtual_ = false;
};

// "12.34": hundredths of a millimetre as millimetres.
std::string Mm(int32_t hundredths);

// Subcommands of "machine" that live in their own files.
void AddMachineJogCommand(CLI::App& machine, std::shared_ptr<MachineOptions> options, Context& context);

}  // namespace tresmont::cli
