/*
 * Writes the panel machine program to the ProgramFile opened by create; writes come after create.
 * Each command is a letter followed by its bytes, built by Command and appended through Write.
 * Setting ("s") commands and the end of program are padded to 16 bytes. Moves turn millimetres
 * into steps with the machine's scales and are written as the parts BuildMove returns. zakonczenie
 * writes the end of program and returns the close's error.
 */
#include "generators/GenPlikWy.h"

#include "controller/Controller.h"
#include "controller/Moves.h"
#include "controller/SpeedPeriod.h"
#include "controller/TransmitArm.h"
#include "geometry/Units.h"

namespace tresmont {
namespace {

// Commands of "s" and the end of program are read as 16 bytes in a stream.
constexpr std::size_t kPaddedCommand = 16;
// Pause lengths larger than this are split by wstawPauze into several commands.
constexpr int32_t kLongestPause = 250;

Bytes Command(char letter, std::initializer_list<uint8_t> bytes) {
  Bytes b;
  b.reserve(1 + bytes.size());
  b.push_back(static_cast<uint8_t>(letter));
  for (const uint8_t x : bytes) b.push_back(x);
  return b;
}

}  // namespace

PanelWriterMachine PanelWriterMachineFrom(const Controller& ctl) {
  PanelWriterMachine m;
  m.params = ctl.Params;
  m.tiltableWire = IsTiltableWireModel(ctl.PlotState.info1);
  m.rotationAxis = ctl.HasTurntable();
  return m;
}

std::error_code tPlikWy::create(const std::filesystem::path& wePlikWy) {
  return file_.Open(wePlikWy);
}

void tPlikWy::Write(const Bytes& command) {
  file_.Write(command);
}

Bytes tPlikWy::Padded(Bytes command) const {
  // Shorter commands are zero-filled to 16 bytes; longer ones pass unchanged.
  if (command.size() < kPaddedCommand) command.resize(kPaddedCommand, 0);
  return command;
}

void tPlikWy::naglowek_PaneleDachoweLejkowe(double vRobocza, double vPrzestawcza, double obrotyRobocze) {
  const auto speedCode = [this](double v) {
    return SpeedToPeriod(machine_.params, Round64(machine_.params.StepMultiplier * v));
  };
  Bytes rapid = Command('v', {0});
  AppendLittleEndian(rapid, speedCode(vPrzestawcza), 4);
  Write(rapid);
  Bytes cutting = Command('v', {1});
  AppendLittleEndian(cutting, speedCode(vRobocza), 4);
  Write(cutting);
  Bytes power = Command('t', {1});
  // Example: a power of 2540 is written as 25.
  AppendLittleEndian(power, Round64(obrotyRobocze / 100), 4);
  Write(power);
  Write(Command('r', {1, 1}));
  for (int i = 0; i < 10; ++i) Write(Command('p', {1}));
}

std::error_code tPlikWy::zakonczenie(bool wylaczObroty) {
  if (wylaczObroty) {
    Write(Command('p', {1}));
    Write(Command('r', {0, 2}));
  }
  Write(Padded(BuildEndOfProgram()));
  return file_.Close();
}

void tPlikWy::predkosc(uint8_t selector) {
  Write(Command('p', {1}));
  Write(Command('f', {selector}));
}

void tPlikWy::ruch(bool front, bool back, double x, double y, double rotation) {
  if (machine_.tiltableWire) aktywneRamiona(front, back);
  ruchZeSlowem(x, y, rotation, kNoMoveParameter);
}

void tPlikWy::ruchZeSlowem(double x, double y, double rotation, uint16_t word) {
  const MachineParams& p = machine_.params;
  const int64_t dX = Round64(p.ScaleX * x * 100);
  const int64_t dY = Round64(p.ScaleY * y * 100);
  // Degrees into steps. Example: 3600 steps per revolution and 90° give 900 steps.
  int64_t dR = machine_.rotationAxis ? Round64(p.StepsPerRevS * rotation / 360) : 0;
  // Without a tiltable wire, the third field repeats dY for the second Y motor and replaces any
  // rotation.
  if (!machine_.tiltableWire) dR = dY;  // the second Y motor
  const MoveCommand move =
      BuildMove('a', p.StepMultiplier, dX, dY, dR, word, {machine_.rotationAxis, p.Firmware});
  for (const Bytes& part : move.parts) Write(part);
}

void tPlikWy::aktywneRamiona(bool front, bool back) {
  Write(Command('p', {1}));
  Bytes s = Command('s', {setting::kFrontBack});
  // Front is 1 and back is 2, so both give 3.
  AppendLittleEndian(s, (front ? 1 : 0) + (back ? 2 : 0), 4);
  Write(Padded(std::move(s)));
}

void tPlikWy::etap(int32_t n) {
  Write(Command('p', {1}));
  Bytes s = Command('s', {setting::kPanelStatus});
  AppendLittleEndian(s, n, 4);
  Write(Padded(std::move(s)));
}

void tPlikWy::wstawPauze(int32_t n) {
  // Example: 600 is written as pauses of 250, 250 and 100; a negative remainder is written as 0.
  while (n > kLongestPause) {
    Write(Command('p', {static_cast<uint8_t>(kLongestPause)}));
    n -= kLongestPause;
  }
  Write(Command('p', {static_cast<uint8_t>(n < 0 ? 0 : n)}));
}

void tPlikWy::CloseSequence() {
  Write(Command('p', {1}));
  Write(Command('r', {0, 1}));
  aktywneRamiona(true, true);
}

// startTransmission is called only when PrepareForProgram succeeds.
bool wyslijDoMaszyny(Controller& ctl, Clock& clock, const std::function<bool()>& startTransmission) {
  return PrepareForProgram(ctl, clock) && startTransmission();
}

}  // namespace tresmont
