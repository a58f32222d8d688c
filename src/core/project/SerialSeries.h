#pragma once
// Serial cutting: the numbered project windows of a series (numer_serii 0
// to 9999) cut one after the other, the material turned after each, from
// one program file.
//
// On the turntable every window is an ordinary cut plan written as kind 33,
// the table turning after it; on the spindle every window is the serial
// spindle pass (RotaryProgram.h), each continuing from where the previous
// window's program left the wire. The windows' programs are written one by
// one to the program file and gathered in "<program>tmp" beside it, which
// then replaces the program file: a failure leaves neither behind.
//
//   std::vector<TMDIChild*> series = SeriesOrder(allWindows);
//   SerialStartPoints at = SerialStartFor(*series.front(), target.settings);
//   SerialSeriesOptions o; o.catDir = ...; o.spindleStart = at.start in steps;
//   SerialProgramResult r = WriteSerialProgram(series, dataDir / "out.cn", target, o);
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "controller/PlotState.h"
#include "program/WriterSettings.h"

namespace tresmont {

class TMDIChild;
struct CutProgramTarget;

inline constexpr int kLastSeriesNumber = 9999;

// The windows of the series in cutting order: series numbers 0 to 9999
// ascending, windows of one number in the order given; windows without a
// series number (-1) or beyond the last are not part of it.
std::vector<TMDIChild*> SeriesOrder(std::span<TMDIChild* const> windows);

// Where the wire goes before a series starts (mm). On the turntable it
// first stands beside the material at the table side (approach), heats up
// there and cuts into the material to the first window's entry point
// (start), the drawing's middle standing on the table's axis and its
// bottom on the table. On the spindle approach and start are the one
// point above the axis by the material's radius, at the spindle's X.
struct SerialStartPoints {
  double approachX = 0, approachY = 0;
  double startX = 0, startY = 0;
  bool table = false;
  std::string refusal;  // a key of Main_window; empty: fine
};
SerialStartPoints SerialStartFor(const TMDIChild& first, const WriterSettings& s);

struct SerialSeriesOptions {
  int catDir = 0;             // 0 forward, 1 backward, 2 alternating from window to window
  bool anglePerRun = false;   // each window's katObrotuSeryjnego; else an even share of a turn
  bool serialReturn = false;  // the table's last window ends beside the material
  tPlotPos spindleStart;      // spindle: the wire's position at the start, steps
};

enum class SerialProgramStatus {
  Written,
  Empty,      // no window carries a series number
  NoProfile,  // a window has nothing to cut or was planned for another work mode
  Unjoined,   // a window's plan leaves figures out
  Refused,    // see refusal
  FileError,  // see error
};

struct SerialProgramResult {
  SerialProgramStatus status = SerialProgramStatus::Written;
  int window = -1;      // the series' window that failed
  int unjoined = 0;     // Unjoined: the figures it leaves out
  std::string refusal;  // a key of Main_window
  std::error_code error;
};

// The feed direction of each window of n: +1 forward, -1 backward.
std::vector<int> SeriesDirections(int catDir, std::size_t n);

// Writes the whole series into fname. Each window's figures are first
// directed by its feed direction (UstawKierunek).
SerialProgramResult WriteSerialProgram(const std::vector<TMDIChild*>& series,
                                       const std::filesystem::path& fname, const CutProgramTarget& target,
                                       const SerialSeriesOptions& o);

}  // namespace tresmont
