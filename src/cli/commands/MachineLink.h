#pragma once
// The controller (or the virtual cutter) opened for one command, with the
// options every such verb shares: --virtual and --model.
#include <iostream>
#include <memory>
#include <string>

#include "app/Clock.h"
#include "app/CommandLine.h"
#include "commands/Commands.h"
#include "controller/Controller.h"

namespace tresmont::cli {

struct LinkOptions {
  bool isVirtual = false;
  std::string model;
  void Add(CLI::App& sub);
};

class OpenedMachine {
 public:
  // nullptr (after saying why on stderr, exit code in exitCode) when no
  // controller answers.
  static std::unique_ptr<OpenedMachine> Open(const LinkOptions& o, int& exitCode);
  Controller& ctl() { return *ctl_; }
  Clock& clock() { return clock_; }
  bool isVirtual() const { return isVirtual_; }

 private:
  OpenedMachine() = default;
  CommandLine cmd_;
  SteadyClock clock_;
  bool isVirtual_ = false;
  ScriptedEventPump pump_;
  std::unique_ptr<ControllerMessages> messages_;
  std::unique_ptr<HidPort> port_;
  std::unique_ptr<TfUsb> usb_;
  std::unique_ptr<Controller> ctl_;
};

}  // namespace tresmont::cli
