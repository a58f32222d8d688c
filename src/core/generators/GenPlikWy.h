#pragma once
// tPlikWy: a machine program built straight from wire moves, for the roof
// panel generators. Every command is a queued controller command written
// back to back; the file is collected whole and renamed into place when it
// is closed, so the transmission never streams half a program.
//
//   tPlikWy out(machine);
//   out.create(dataDir / "out.cn");
//   out.naglowek_PaneleDachoweLejkowe(cutSpeed, machine.params.MaxRapidSpeed, workPower);
//   out.sekwencja_ruchow_PanelePlaskie(par, cornerPause);
//   if (auto ec = out.zakonczenie(true)) ...;   // end of program, file in place
//   wyslijDoMaszyny(ctl, clock, start);
//
// Moves are relative, in millimetres, of the front wire end, the back one or
// both (the towers chosen with "s" 0x0E before each move on a machine with a
// tiltable wire).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

#include "app/Clock.h"
#include "controller/Commands.h"
#include "controller/MachineParams.h"
#include "generators/PanelPar.h"
#include "generators/funnel_roofs.h"
#include "program/ProgramFile.h"

namespace tresmont {

class Controller;

// The machine a panel program is written for.
struct PanelWriterMachine {
  MachineParams params;
  bool tiltableWire = false;  // "KSU", "KSX", "KTU"
  bool rotationAxis = false;  // the move's third field turns an axis
};
PanelWriterMachine PanelWriterMachineFrom(const Controller& ctl);

// One cutting move of a funnel roof panel and the end-of-move word it is
// written with (0xFFFF: stop at its end).
struct FunnelMove {
  double x = 0, y = 0, rot = 0;
  uint16_t word = 0;
};

// What the funnel roof sequence needs beside the panel's cutting data.
struct FunnelSequence {
  double podkladka = 0;                            // s: support thickness
  double korektaStruny = 0;                        // k: wire correction
  double span = 0;                                 // between the wheels
  double Xmax = 0, Ymax = 0;                       // travel
  int32_t pauzaPrzedCieciem = 0, pauzaWKacie = 0;  // ms
  bool wylaczObroty = true;                        // wire drive off at the end of the cut
  std::vector<FunnelMove> moves;                   // type 1: the cutting moves, the first the start
};

// Speed selectors of predkosc.
inline constexpr uint8_t kPanelRapid = 0;
inline constexpr uint8_t kPanelCutting = 1;

class tPlikWy {
 public:
  explicit tPlikWy(PanelWriterMachine machine) : machine_(std::move(machine)) {}

  std::error_code create(const std::filesystem::path& wePlikWy);
  // Speeds in mm/min; obrotyRobocze the work power (wire drive speed).
  void naglowek_PaneleDachoweLejkowe(double vRobocza, double vPrzestawcza, double obrotyRobocze);
  // pauza: the corner pause, ms.
  void sekwencja_ruchow_PanelePlaskie(const TPanelPar& dane, int32_t pauza);
  void sekwencja_ruchow_PanelePojedynczySpad(const TPanelPar& dane, int32_t pauza);
  void sekwencja_ruchow_PanelePodwojnySpad(const TPanelParExt& dane, int32_t pauza);
  // A funnel roof panel from the loading position: to the start, the cut
  // (stages 2 and 3), away to unloading (4, 5).
  void sekwencja_ruchow_PaneleDachoweLejkowe(const TFRPanel& panel, const FunnelSequence& f);
  // End of program; the file is closed: the first write failure, if any
  // (nothing is then left in its place).
  std::error_code zakonczenie(bool wylaczObroty);

  void predkosc(uint8_t selector);
  void ruch(bool front, bool back, double x, double y, double rotation = 0);
  // A move of both wires as they are, ending with the given word.
  void ruchZeSlowem(double x, double y, double rotation, uint16_t word);
  void aktywneRamiona(bool front, bool back);
  void etap(int32_t n);
  void wstawPauze(int32_t n);

 private:
  void Write(const Bytes& command);
  Bytes Padded(Bytes command) const;
  // Heating off and both wires active: the close of every panel sequence.
  void CloseSequence();
  // Trimming both ends to length, the wire starting on the right or the left.
  void TrimFromRight(const TPanelPar& d, double H, int32_t pauza);
  void TrimFromLeft(const TPanelPar& d, double H, int32_t pauza);

  PanelWriterMachine machine_;
  ProgramFile file_;
};

// Sends the program to the machine: "Q", 10 ms, standstill, "C", 10 ms,
// then startTransmission. False when the machine could not be prepared or
// the transmission did not start.
bool wyslijDoMaszyny(Controller& ctl, Clock& clock, const std::function<bool()>& startTransmission);

}  // namespace tresmont
