// tresmont-cli calibrate: the axis calibration without a window. The
// factors (measured / commanded per axis) are stored in the controller's
// memory, as the calibration dialog does; a factor that is not a positive
// number is refused and nothing is stored.
//   tresmont-cli calibrate --x 1000 1002.5 --y 1000 998
//   tresmont-cli calibrate --reset
//   tresmont-cli calibrate            (prints the factors in force)
#include <cstdio>
#include <iostream>

#include "commands/MachineLink.h"
#include "config/dlgCalibrationCalc.h"
#include "controller/ParameterMemory.h"

namespace tresmont::cli {

namespace {

struct CalibrateOptions {
  LinkOptions machine;
  std::vector<double> x, y;
  bool reset = false;
};

void PrintFactors(Controller& ctl) {
  std::printf("calibration: X %.8f  Y %.8f  Z %.8f\n", double(ctl.CalibrationX), double(ctl.CalibrationY),
              double(ctl.CalibrationZ));
}

int Run(const CalibrateOptions& o) {
  int exitCode = 0;
  auto m = OpenedMachine::Open(o.machine, exitCode);
  if (!m) return exitCode;
  Controller& ctl = m->ctl();
  if (!ctl.FwAtLeast(5, 66)) {
    std::cerr << "this controller keeps no calibration factors (firmware " << ctl.Params.Firmware.Text()
              << "); set feKalibracjaX and feKalibracjaY in the configuration instead\n";
    return 2;
  }
  if (o.x.empty() && o.y.empty() && !o.reset) {
    PrintFactors(ctl);
    return 0;
  }
  std::array<float, 3> factors{ctl.CalibrationX, ctl.CalibrationY, ctl.CalibrationZ};
  if (o.reset) factors = {1.0f, 1.0f, 1.0f};
  const std::vector<double>* given[] = {&o.x, &o.y};
  for (int a = 0; a < 2; ++a) {
    if (given[a]->empty()) continue;
    const double f = TCalibration::Factor((*given[a])[0], (*given[a])[1]);
    if (!TCalibration::StorableFactor(f)) {
      std::cerr << "the " << (a == 0 ? "X" : "Y") << " factor " << f
                << " is not a positive number; nothing was stored\n";
      return 2;
    }
    factors[a] = float(f);
  }
  if (WriteCalibrationFactors(ctl, factors) != MemoryWriteResult::Written) {
    std::cerr << "the factors could not be written to the controller\n";
    return 1;
  }
  ctl.UpdateCalibration();
  PrintFactors(ctl);
  return 0;
}

}  // namespace

void AddCalibrateCommand(CLI::App& app, Context& context) {
  auto o = std::make_shared<CalibrateOptions>();
  auto* sub = app.add_subcommand("calibrate", "Show or store the controller's axis calibration factors");
  o->machine.Add(*sub);
  sub->add_option("--x", o->x, "X: commanded and measured distance")->expected(2);
  sub->add_option("--y", o->y, "Y: commanded and measured distance")->expected(2);
  sub->add_flag("--reset", o->reset, "store 1.0 on every axis (remove the calibration)");
  sub->callback([o, &context] { context.exitCode = Run(*o); });
}

}  // namespace tresmont::cli
