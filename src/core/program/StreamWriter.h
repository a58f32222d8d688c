#pragma once
// ThpglWriter: the write side of Thpgl. One object writes one program file
// of queued controller commands (or, in mode 1, an HPGL drawing).
//
// Ordinary cutting:
//   ThpglWriter w(machine, settings, sendImmediate);
//   w.saveindex = kSaveCut;
//   if (auto ec = w.save(path)) ...;                 // header written
//   w.front = ...; w.back = ...;
//   w.setabsol(x, y, 0);
//   w.SaveToList = true;
//   ... w.lineto / w.pause / w.ustawSpeedToList / w.ustawPowerekToList ...
//   w.ObliczSzybkosci();
//   w.SaveToList = false;
//   w.saveListToFile();
//   w.obroc(...);
//   if (auto ec = w.closewrite()) ...;               // trailer, file renamed into place
//
// Direct mode (SaveToList false) appends each command at once. In list mode
// the K-model machines record their moves for the speed planner; the other
// machines, which take composite moves without end-of-move limits, write
// each move at once after whatever the list holds before it, so the program
// order is kept either way.
//
// Every "s" command written for a K-model machine is padded to the 16 bytes
// the controller reads for "s" in a stream.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <system_error>

#include "controller/Commands.h"
#include "controller/Moves.h"
#include "controller/PlotState.h"
#include "geometry/figury.h"
#include "program/ProgramFile.h"
#include "program/SpeedPlanner.h"
#include "program/TKomenda.h"
#include "program/WriterSettings.h"

namespace tresmont {

// Kinds of program (the main window's saveindex).
inline constexpr int kSaveHpgl = 1;
inline constexpr int kSaveTurningSpindle = 30;
inline constexpr int kSaveTurningTable = 301;
inline constexpr int kSaveRotarySpindle = 31;
inline constexpr int kSaveRotaryTable = 311;
inline constexpr int kSaveCut = 32;
inline constexpr int kSaveSerialTable = 33;

// Sends one immediate command to the controller (the controller layer's
// SendCommand); false when the send failed.
using ImmediateSender = std::function<bool(std::span<const uint8_t>)>;

// Start values of the rotary and turning programs, millimetres (set before save).
struct RotaryStart {
  double firstEntryX = 0;  // mode 30: X of the first entry into the material
  double firstEntryY = 0;  // mode 301: the same in Y
  double startHeight = 0;  // modes 30, 31, 311: the spindle start height
  double tableStartX = 0;  // modes 311, 301: the table start position
  double wireX = 0;        // mode 31: the X the wire stands at when the program starts
};

// The return move at the end of the last program of a serial series on the
// turntable (mode 33).
struct SerialReturn {
  double halfWidthMm = 0;  // half the project's width, scaled by skala
  int seriesNumber = 0;    // odd numbers return to the negative side
};

class ThpglWriter {
 public:
  ThpglWriter(WriterMachine machine, WriterSettings settings, ImmediateSender sendImmediate = {});
  ThpglWriter(const ThpglWriter&) = delete;
  ThpglWriter& operator=(const ThpglWriter&) = delete;

  // ---- set by the caller ----
  int saveindex = kSaveCut;
  RotaryStart rotaryStart;
  std::optional<SerialReturn> serialReturn;  // mode 33, last window of the series only
  bool front = true, back = true;            // wire arms the cut uses
  bool SaveToList = false;                   // list mode
  // false: the K family's end of program is left out of the trailer, for
  // a program that the next one in the same file continues (a serial series).
  bool programEnd = true;

  // ---- state ----
  tPlotPos absol;              // position of the last target written, steps
  uint8_t selected_power = 1;  // power set of the program: 1 or 3
  TKomendaList ListaKomend;    // the command list of list mode
  int last_pen = 0;            // HPGL export: pen of the last "SP" line
  bool HeatUpPending = false;  // the next rotary figure waits for the heat-up
  // Told once per program when a speed is slower than the machine can run
  // (the older controllers take a 16-bit period): the speed asked and the
  // speed it will run at, both in mm/min.
  std::function<void(double asked, double runsAt)> OnSpeedTooSlow;

  double LastCutSpeed() const { return FLastCutSpeed; }
  double LastCutPower() const { return FLastCutPower; }
  // The cut path stores the per-vertex values it has issued.
  void SetLastCutSpeed(double v) { FLastCutSpeed = v; }
  void SetLastCutPower(double v) { FLastCutPower = v; }

  // ---- program file ----
  // Creates the file, sends the wire output setting and writes the header.
  std::error_code save(const std::filesystem::path& name);
  // Trailer; the file is renamed into place; the list is freed. The first
  // write failure of the whole program, if any (the file is then removed).
  std::error_code closewrite();
  std::error_code Error() const { return file_.Error(); }

  // ---- moves ----
  // The move from absol to the target (millimetres; s, w, g are turns to
  // turn by). Records it in list mode on K-model machines; writes nothing.
  MoveCommand gotoxyz(double xf, double xb, double yf, double yb, double s, double w, double z, double g,
                      uint16_t ograniczenie);
  // Move of the selected arms to a project point in plotter units.
  void lineto(int32_t px, int32_t py, bool front, bool back, uint16_t ograniczenie);
  // Front and back arms to different points (independent cutting).
  void linetoIndepended(int32_t pxf, int32_t pxb, int32_t pyf, int32_t pyb);
  void setabsol(int32_t x, int32_t y, int32_t z);
  // absol at a project point (plotter units relative to the corner) exactly
  // as lineto reaches it, both arms, rotary axes at 0: a program that
  // returns to that point then ends on the step it started from.
  void setabsolAt(int32_t px, int32_t py);
  // Turns the rotary axes by s and w turns.
  void obroc(double s, double w);

  // ---- pauses, holds, speed and power ----
  void pause(int32_t tx);
  void pauseToList(int32_t tx);
  void wstrzymaj();
  double calcPwr(double wePwr) const;
  void ustawPowerek(uint8_t typMocy, int32_t mocZadana);
  void ustawPowerekToList(uint8_t typMocy, int32_t mocZadana);
  void ustawSpeed(uint8_t ASpeedType, double ASpeedValue);
  void ustawSpeedToList(uint8_t ASpeedType, double ASpeedValue);
  void aktywneRamie(bool AFront, bool ABack);

  // ---- the command list ----
  void ObliczSzybkosci();
  // Room for this many list entries: a walk that knows its vertex count
  // spares the list the copies of repeated growth, which would cost more
  // than planning and writing together on a cut of a million moves.
  void ReserveList(std::size_t entries) { ListaKomend.reserve(entries); }
  void saveListToFile();
  void UsunListeKomend();

  // One whole figure (RotaryFigureWriter.cpp). Mode 1 (HPGL export): its
  // points as "SP", "PA", "PD", "PU" lines. Modes 30, 301, 31, 311 and 33:
  // the profile, its points moved so that the rotation axis is the origin,
  // cut with the holder (W on the spindle, S on the turntable) brought to
  // kat turns first and turning with the travel in the sense dir; endkat
  // receives the holder's angle after it (kat when nothing is written).
  // Other modes, and a figure under two points, write nothing.
  void write_figura(const tfigura& fig, bool dokladnosc, double kat, double& endkat, int dir);
  // Why the rotary modes cannot write fig on this machine with these
  // settings, a key of the section Main_window: "wrzecionoNiedostepne" (the
  // K-family moves carry no spindle axis), "parametryObrotuBledne" (steps
  // per turn, scales, speed limit or the turns along a missing axis that
  // are zero, negative or not a number). Empty when it can be written.
  std::string RotaryRefusal(const tfigura& fig) const;

  const WriterMachine& Machine() const { return machine_; }
  const WriterSettings& Settings() const { return settings_; }
  PlannerParams Planner() const;

  // Appends raw command bytes (for the rotary and generator writers).
  void WriteCommand(std::span<const uint8_t> bytes);

 private:
  bool speedTooSlowTold_ = false;
  // A move in steps and turn steps, relative to absol.
  struct Steps {
    int64_t xf = 0, xb = 0, yf = 0, yb = 0, z = 0, s = 0, w = 0, g = 0;
  };
  Steps StepsTo(double xf, double xb, double yf, double yb, double s, double w, double z, double g) const;
  void Advance(const Steps& d);
  void Record(const Steps& d, uint16_t ograniczenie);
  bool KFamily() const { return machine_.params.KFamily; }
  void WriteHeader();
  void WriteMove(const MoveCommand& move);
  MoveCommand IndependentMove(int64_t dxf, int64_t dxb, int64_t dyf, int64_t dyb) const;
  void WritePauseNow(int32_t tx);
  void WriteSetting(uint8_t code, int64_t value);
  void WriteEntry(const TKomenda& k);
  void FlushListBeforeMove();
  int32_t Scaled(int32_t p) const;
  int32_t StepsX(double mm) const;
  int32_t StepsY(double mm) const;
  int32_t HolderStepsPerTurn() const;
  int32_t HolderPosition() const;
  double AxisLengthMm(const tfigura& fig) const;
  double TravelPerTurn(const tfigura& fig) const;
  void MoveHolder(double xUnits, double yUnits, double turnSteps);
  void WriteRotaryFigure(const tfigura& fig, double kat, double& endkat, int dir);
  void WriteHpglFigure(const tfigura& fig);

  WriterMachine machine_;
  WriterSettings settings_;
  ImmediateSender send_;
  ProgramFile file_;
  double FLastCutSpeed = 0;
  double FLastCutPower = 0;
  int listSpeedSelection_ = 0;
  bool turntableOnW_ = false;  // the QQ45/J45 turntable runs on the W slot  // speed set chosen by
                               // saveListToFile's "f" commands
};

}  // namespace tresmont
