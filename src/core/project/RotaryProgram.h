#pragma once
// The programs of the rotary plans (RotaryPlan.h), written pass by pass in
// direct mode through ThpglWriter::write_figura:
//
//   work mode 1, spindle        kind 31   Save_ciecie_obrotowe
//   work mode 1, turntable      kind 311  Save_ciecie_obrotowe
//   work mode 3, spindle        kind 30   Save_toczenie_wrzeciono
//   work mode 3, turntable      kind 301  Save_toczenie_stolik
//   work mode 2, spindle        kind 31   save_ciecie_seryjne_wrzeciono
//
// WriteRotaryProgram is the cut start's part: the start position and its
// checks (RotaryStartFor), then the write. The job control then brings the
// wire to StartPosition and streams the file.
//
//   RotaryStartValues start = RotaryStartFor(prj, target.settings, headX);
//   if (!start.refusal.empty()) message Main_window/start.refusal;
//   RotaryProgramResult r = WriteRotaryProgram(prj, fname, target, start, {});
#include <filesystem>
#include <string>
#include <system_error>

#include "controller/PlotState.h"
#include "program/StreamWriter.h"

namespace tresmont {

class TMDIChild;
struct CutProgramTarget;

// Whether the project's work mode writes its program through the rotary
// writers (modes 1, 3 with a rotation device, 2 on the spindle).
bool IsRotaryProgram(int workMode, int StolikSwitch);

// The start of a rotary, turning or serial program (millimetres).
struct RotaryStartValues {
  int saveindex = kSaveRotarySpindle;
  RotaryStart start;  // what the writer presets: start height, table X, first entry
  double wireX = 0;   // where the wire stands when the program starts
  double wireY = 0;
  std::string refusal;  // "projektZaDuzaWysokosc" (Main_window) when out of range; empty: fine
};

// The position of the first entry into the material: the first point of
// the first figure that is not the axis, its x on the spindle and its y on
// the turntable, in mm scaled by skala (0 without a rotation device).
double DajPoz1szegoWjazduWmat(const TMDIChild& prj);

// The start values of the project's work mode; headX: the wire's X now,
// which the spindle's rotary start keeps (mm).
RotaryStartValues RotaryStartFor(const TMDIChild& prj, const WriterSettings& s, double headX);

// After writing, before travelling: the rotary start on the spindle refuses
// a wire on the wrong side of the axis (0.05 mm allowed), the serial start
// on the spindle a wire below it. A key of Main_window, or empty.
std::string RotaryHeadCheck(const TMDIChild& prj, const WriterSettings& s, double headY);

enum class RotaryProgramStatus {
  Written,
  NoProfile,  // nothing to cut (no plan, or the plan refused the drawing)
  Refused,    // see refusal: the start or the machine cannot take it
  FileError,  // see error; the file is removed
};

struct RotaryProgramResult {
  RotaryProgramStatus status = RotaryProgramStatus::Written;
  std::string refusal;  // a key of Main_window
  std::error_code error;
  tPlotPos end;  // the writer's last position (serial cutting on the spindle)
};

// The serial pass on the spindle: where the previous window's program ended
// (absol of its writer), the turn after it and the feed direction.
struct SerialSpindlePass {
  tPlotPos start;
  double kat = 0;  // turns
  int dir = 1;
};

// The serial pass of a lone window on the spindle (a program of one window,
// an estimate): from the start values' wire position (steps of machine),
// then a turn by the window's angle when it is given per run, else one
// whole turn.
SerialSpindlePass LoneSerialPass(const TMDIChild& prj, const RotaryStartValues& start, double scaleX,
                                 double scaleY);

// The whole program of a planned rotary project into fname.
RotaryProgramResult WriteRotaryProgram(TMDIChild& prj, const std::filesystem::path& fname,
                                       CutProgramTarget target, const RotaryStartValues& start,
                                       const SerialSpindlePass& serial = {});

}  // namespace tresmont
