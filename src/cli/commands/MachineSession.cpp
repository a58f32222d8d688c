/*
 * Opens the link for the machine verbs and prints what the controller says. PrintedMessages turns
 * a section/key pair into the operator's text from the language file, or into a "[section/key]"
 * tag when there is no usable text. It counts each error and motion message it shows.
 * MachineSession::Open chooses either a VirtualClock with a VirtualCutter, or a SteadyClock with
 * the HID port. It then builds TfUsb, checks that a controller is present, builds and initialises
 * the Controller, and finally applies any --fault. Mm and PrintPositions format the positions read
 * back from the controller.
 */
#include "commands/MachineSession.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/Version.h"
#include "commands/CliTexts.h"
#include "hid/LinuxHidPort.h"
#include "sim/VirtualCutter.h"
#include "sim/VirtualCutterSwitch.h"
#include "sim/VirtualFault.h"

namespace tresmont::cli {

// Falls back to the bare tag when there are no texts, the language did not load, or the lookup
// gives "error" or nothing. With tagged set, a found text comes out as "text [section/key]".
std::string PrintedMessages::Text(std::string_view section, std::string_view key, bool tagged) const {
  const std::string tag = "[" + std::string(section) + "/" + std::string(key) + "]";
  if (!texts_ || !texts_->langOk) return tag;
  const std::string text = texts_->dajTxt(section, key);
  if (text == "error" || text.empty()) return tag;
  return tagged ? text + " " + tag : text;
}

void PrintedMessages::Error(std::string_view section, std::string_view key, std::string_view header) {
  // Errors and Show messages increase shown; Notice does not.
  ++shown;
  std::cerr << "error: " << Text(section, key) << (header.empty() ? "" : " (") << header
            << (header.empty() ? "" : ")") << "\n";
}

void PrintedMessages::Notice(std::string_view text) {
  std::cerr << text << "\n";
}

void PrintedMessages::Show(const MotionMessage& m) {
  ++shown;
  std::cerr << (m.kind == MotionMessage::Kind::Error ? "error: " : "information: ") << Text(m.section, m.key)
            << m.suffix;
  // The second key and the header key are looked up untagged, so a found text adds no extra tag.
  if (!m.secondKey.empty()) std::cerr << " " << Text(m.section, m.secondKey, false);
  // A headerKey takes precedence over the raw header string.
  if (!m.headerKey.empty())
    std::cerr << " (" << Text(m.section, m.headerKey, false) << ")";
  else if (!m.header.empty())
    std::cerr << " (" << m.header << ")";
  std::cerr << "\n";
}

// Members are built in declaration order. texts_ is built from cmd_, and messages_ is given the
// texts texts_ loaded, so both depend on the members before them.
MachineSession::MachineSession(const MachineOptions& options)
    : cmd_(options.settings), texts_(cmd_), messages_(texts_.Loaded()) {}

MachineSession::~MachineSession() = default;

// Bad options (unknown model, --fault without --virtual, unknown fault) give exit code 2; no
// controller gives 1. An unknown fault is caught only after the controller has been opened and
// initialised.
std::unique_ptr<MachineSession> MachineSession::Open(const MachineOptions& options, Context& context) {
  std::unique_ptr<MachineSession> s(new MachineSession(options));
  if (options.isVirtual) {
    const auto found = FindCutterModel(options.model);
    if (!found) {
      std::cerr << "unknown virtual cutter model \"" << options.model << "\"; choose one of "
                << CutterModelCodes() << "\n";
      context.exitCode = 2;
      return nullptr;
    }
    s->clock_ = std::make_unique<VirtualClock>();
    auto cutter = std::make_unique<VirtualCutter>(*s->clock_, *found);
    // The raw pointer is taken before ownership moves to port_. It is used only to inject faults
    // and to answer isVirtual.
    s->virtual_ = cutter.get();
    s->port_ = std::move(cutter);
  } else if (!options.fault.empty()) {
    std::cerr << "--fault needs --virtual\n";
    context.exitCode = 2;
    return nullptr;
  } else {
    s->clock_ = std::make_unique<SteadyClock>();
    s->port_ = std::make_unique<LinuxHidPort>();
  }
  s->usb_ = std::make_unique<TfUsb>(*s->port_, s->cmd_, *s->clock_);
  s->usb_->Create();
  if (!s->usb_->Present) {
    // Unlike the other failures here, this one is printed on stdout.
    std::cout << "controller: not found\n";
    context.exitCode = 1;
    return nullptr;
  }
  s->ctl_ = std::make_unique<Controller>(*s->usb_, s->cmd_, *s->clock_, s->pump_, s->messages_);
  s->ctl_->ControllerInit();
  // Faults are injected after ControllerInit, so initialisation sees a cutter without the fault.
  if (s->virtual_) {
    if (options.fault == "safety-open") {
      s->virtual_->OpenSafetyCircuit();
    } else if (options.fault == "stop-button") {
      s->virtual_->PressStop();
    } else if (const auto f = ParseVirtualFault(options.fault); f && ProgramMemoryFaultOf(*f)) {
      s->virtual_->FailProgramMemory(*ProgramMemoryFaultOf(*f));
    } else if (!options.fault.empty()) {
      std::cerr << "unknown fault \"" << options.fault
                << "\"; choose safety-open, stop-button or one of the controller program upgrade: erase, "
                   "lost@W, write@W, reads@W, unplug@W (W: start|middle|end|N|P%)\n";
      context.exitCode = 2;
      return nullptr;
    }
  }
  return s;
}

// The sign is written apart from the digits and both parts are taken as absolute values. So -5
// gives "-0.05" and 12345 gives "123.45".
std::string Mm(int32_t hundredths) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%d.%02d", hundredths < 0 ? "-" : "", std::abs(hundredths / 100),
                std::abs(hundredths % 100));
  return buf;
}

void PrintPositions(Controller& ctl) {
  // When the controller does not answer, only this line is printed.
  if (!ctl.ReadPositions()) {
    std::cout << "position: unknown (no answer from the controller)\n";
    return;
  }
  const tplotstate& ps = ctl.PlotState;
  // abspos holds hundredths of a millimetre. The turntable angle in KatAbsPos[S] is printed with
  // two decimals, and only when the machine has a turntable.
  std::cout << "position: XF " << Mm(ps.abspos[XF]) << " YF " << Mm(ps.abspos[YF]) << " XB "
            << Mm(ps.abspos[XB]) << " YB " << Mm(ps.abspos[YB]) << " mm";
  if (ctl.HasTurntable()) {
    char deg[32];
    std::snprintf(deg, sizeof deg, "%.2f", ps.KatAbsPos[S]);
    std::cout << ", S " << deg << " deg";
  }
  std::cout << "\n";
}

}  // namespace tresmont::cli
