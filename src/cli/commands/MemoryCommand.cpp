// tresmont-cli memory: the controller's parameter memory (machine geometry).
//   tresmont-cli memory                       prints what the controller reports
//   tresmont-cli memory set FrameSpacing 2500 writes one parameter, checked
//                                              against its width, and reads back
//   tresmont-cli memory restore eprom.bin      writes the factory parameters,
//                                              the whole file checked first
#include <iostream>
#include <iterator>
#include <vector>

#include "commands/MachineLink.h"
#include "controller/FactoryRestore.h"
#include "controller/ParameterMemory.h"

namespace tresmont::cli {

namespace {

// One instance is shared by memory, set and restore. The link options are registered on the memory
// command itself.
struct MemoryOptions {
  LinkOptions machine;
  std::string name;
  double value = 0;
  std::string file;
};

// Prints the values held in ctl.Memory at the time of the call, so every caller reads the memory
// first.
void Print(Controller& ctl) {
  for (const MemoryParameter& p : GeometryParameters())
    std::cout << p.name << " " << MemoryParameterValue(ctl.Memory, p) << "\n";
}

// Returns the exit code from Open, 1 when the memory was not reported, and 0 after printing.
int Show(const MemoryOptions& o) {
  int exitCode = 0;
  auto m = OpenedMachine::Open(o.machine, exitCode);
  if (!m) return exitCode;
  if (!m->ctl().ReadMachineMemory()) {
    std::cerr << "the controller did not report its parameter memory\n";
    return 1;
  }
  Print(m->ctl());
  return 0;
}

int Set(const MemoryOptions& o) {
  // Float32 parameters are refused along with unknown names, and the message points to calibrate
  // for them. This refusal exits 2 without opening the controller.
  const MemoryParameter* p = FindMemoryParameter(o.name);
  if (!p || p->width == MemoryWidth::Float32) {
    std::cerr << "no settable parameter is named \"" << o.name << "\"; choose one of";
    for (const MemoryParameter& q : GeometryParameters()) std::cerr << " " << q.name;
    std::cerr << " (calibration factors: tresmont-cli calibrate)\n";
    return 2;
  }
  // The value is checked against its width's range before any link is opened, so a refused value
  // writes nothing.
  if (CheckMemoryValue(*p, o.value).check != MemoryValueCheck::Ok) {
    const MemoryRange r = RangeOf(p->width);
    std::cerr << o.name << ": " << o.value << " is outside ( " << r.min << " ; " << r.max
              << " ); nothing was written\n";
    return 2;
  }
  int exitCode = 0;
  auto m = OpenedMachine::Open(o.machine, exitCode);
  if (!m) return exitCode;
  // Any result other than Written exits 1. The memory is then read back and printed so the stored
  // value is seen.
  if (WriteMemoryParameter(m->ctl(), *p, o.value) != MemoryWriteResult::Written) return 1;
  if (!m->ctl().ReadMachineMemory()) return 1;
  Print(m->ctl());
  return 0;
}

// Gives the text for each refusal of a loaded file, and an empty text for any other status.
const char* RestoreRefusal(const FactoryRestoreResult& r) {
  switch (r.status) {
    case FactoryRestoreStatus::Missing:
      return "cannot open the file";
    case FactoryRestoreStatus::Empty:
      return "the file holds nothing";
    case FactoryRestoreStatus::TooLarge:
      return "the file holds more than the 256 bytes of the parameter memory";
    case FactoryRestoreStatus::OddSize:
      return "the file is not made of whole 16-bit words (odd size)";
    case FactoryRestoreStatus::WordTooWide:
      return "a word does not fit its parameter byte";
    default:
      return "";
  }
}

int Restore(const MemoryOptions& o) {
  // The file is checked before the controller is even opened.
  std::vector<uint8_t> bytes;
  {
    // The file is fully loaded and checked in its own scope. A bad file exits 2 before the
    // controller is touched.
    const FactoryRestoreResult r = LoadFactoryFile(o.file, bytes);
    if (!r.ok()) {
      std::cerr << o.file << ": " << RestoreRefusal(r);
      if (r.status == FactoryRestoreStatus::WordTooWide)
        std::cerr << " (word " << r.word << " is " << r.value << ")";
      std::cerr << "; nothing was sent\n";
      return 2;
    }
  }
  int exitCode = 0;
  auto m = OpenedMachine::Open(o.machine, exitCode);
  if (!m) return exitCode;
  // The virtual cutter stores at once; a real controller needs its time.
  const Clock::Ms settle = m->isVirtual() ? Clock::Ms{0} : kFactoryRestoreSettle;
  std::size_t shown = 0;
  const FactoryRestoreResult r = RestoreFactoryParameters(
      m->ctl(), m->clock(), bytes,
      [&](std::size_t sent, std::size_t total) {
        // A line is printed when the tenth changes and again on the last byte. With 256 bytes,
        // byte 25 is 9% and not printed, byte 26 prints "restore 10%", and byte 256 prints 100%.
        const std::size_t percent = sent * 100 / total;
        if (percent / 10 != shown / 10 || sent == total) std::cerr << "restore " << percent << "%\n";
        shown = percent;
      },
      settle);
  // A link failure exits 1 and reports the byte it reached. Other statuses go on to the restored
  // message.
  if (r.status == FactoryRestoreStatus::LinkFailed) {
    std::cerr << "the link failed at byte " << r.word
              << ": the controller's parameters are incomplete; restore them again\n";
    return 1;
  }
  std::cerr << "factory parameters restored (" << r.sent
            << " bytes); switch the controller off and on again\n";
  // The read-back is shown only when the controller reports its memory. The exit code is 0 either
  // way.
  if (m->ctl().ReadMachineMemory()) Print(m->ctl());
  return 0;
}

}  // namespace

void AddMemoryCommand(CLI::App& app, Context& context) {
  auto o = std::make_shared<MemoryOptions>();
  auto* sub =
      app.add_subcommand("memory", "Read or set the controller's parameter memory (machine geometry)");
  o->machine.Add(*sub);
  auto* set = sub->add_subcommand("set", "Write one parameter and read the memory back");
  set->add_option("NAME", o->name,
                  "MaxWireInclination, OverTableY1, OverTableY2, TableSafeHeight, FrameSpacing, "
                  "ActuatorExtension, WheelDiameter, WheelToTableAxis, TableAxisX")
      ->required();
  set->add_option("VALUE", o->value, "value in mm or degrees (rounded to whole units)")->required();
  set->callback([o, &context] { context.exitCode = Set(*o); });
  auto* restore = sub->add_subcommand("restore", "Write the factory parameters of a file such as eprom.bin");
  restore->add_option("FILE", o->file, "16-bit little-endian words, word n the byte at address n")
      ->required();
  restore->callback([o, &context] { context.exitCode = Restore(*o); });
  sub->callback([o, sub, set, restore, &context] {
    // Show runs only for a bare "memory", not when one of its verbs was given.
    if (set->parsed() || restore->parsed()) return;
    context.exitCode = Show(*o);
  });
}

}  // namespace tresmont::cli
