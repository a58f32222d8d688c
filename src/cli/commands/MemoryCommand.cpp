// tresmont-cli memory: the controller's parameter memory (machine geometry).
//   tresmont-cli memory                       prints what the controller reports
//   tresmont-cli memory set FrameSpacing 2500 writes one parameter, checked
//                                              against its width, and reads back
#include <iostream>

#include "commands/MachineLink.h"
#include "controller/ParameterMemory.h"

namespace tresmont::cli {

namespace {

struct Options {
  MachineOptions machine;
  std::string name;
  double value = 0;
};

void Print(Controller& ctl) {
  const MachineMemory& m = ctl.Memory;
  std::cout << "FrameSpacing " << m.FrameSpacing << "\nActuatorExtension " << m.ActuatorExtension
            << "\nWheelDiameter " << m.WheelDiameter << "\nOverTableY1 " << m.OverTableY1 << "\nOverTableY2 "
            << m.OverTableY2 << "\nWheelToTableAxis " << m.WheelToTableAxis << "\nTableAxisX " << m.TableAxisX
            << "\nTableSafeHeight " << m.TableSafeHeight << "\nMaxWireInclination " << m.MaxWireInclination
            << "\n";
}

int Show(const Options& o) {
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

int Set(const Options& o) {
  const MemoryParameter* p = nullptr;
  for (const MemoryParameter& q : MemoryParameters())
    if (q.name == o.name && q.width != MemoryWidth::Float32) p = &q;
  if (!p) {
    std::cerr << "no settable parameter is named \"" << o.name << "\"; choose one of";
    for (const MemoryParameter& q : MemoryParameters())
      if (q.width != MemoryWidth::Float32) std::cerr << " " << q.name;
    std::cerr << " (calibration factors: tresmont-cli calibrate)\n";
    return 2;
  }
  if (CheckMemoryValue(*p, o.value).check != MemoryValueCheck::Ok) {
    const MemoryRange r = RangeOf(p->width);
    std::cerr << o.name << ": " << o.value << " is outside ( " << r.min << " ; " << r.max
              << " ); nothing was written\n";
    return 2;
  }
  int exitCode = 0;
  auto m = OpenedMachine::Open(o.machine, exitCode);
  if (!m) return exitCode;
  if (WriteMemoryParameter(m->ctl(), *p, o.value) != MemoryWriteResult::Written) return 1;
  if (!m->ctl().ReadMachineMemory()) return 1;
  Print(m->ctl());
  return 0;
}

}  // namespace

void AddMemoryCommand(CLI::App& app, Context& context) {
  auto o = std::make_shared<Options>();
  auto* sub =
      app.add_subcommand("memory", "Read or set the controller's parameter memory (machine geometry)");
  o->machine.Add(*sub);
  auto* set = sub->add_subcommand("set", "Write one parameter and read the memory back");
  set->add_option("NAME", o->name, "FrameSpacing, ActuatorExtension, WheelDiameter, OverTableY1, OverTableY2")
      ->required();
  set->add_option("VALUE", o->value, "value in mm (rounded to whole millimetres)")->required();
  set->callback([o, &context] { context.exitCode = Set(*o); });
  sub->callback([o, sub, set, &context] {
    if (set->parsed()) return;
    context.exitCode = Show(*o);
  });
}

}  // namespace tresmont::cli
