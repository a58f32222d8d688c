#pragma once
// The program of a planned project: the cut path (CutPath.h) written
// through the command stream writer in list mode, speeds planned, the list
// written to the program file, the rotation after it and the trailer.
//
// From a cut file to "out.cn":
//
//   TMDIChild prj(konfig, host);
//   prj.ImportFileType = kFileDxf;
//   prj.Load(file, 255);                         // builds the cut plan
//   CutProgramTarget t = CutProgramTargetFrom(konfig, WriterMachineFrom(controller, keyFront),
//                                             sendCommand, keyFront, keyBack);
//   CutProgramResult r = WriteCutProgram(prj, dataFolder / "out.cn", t, {});
//   if (r.status != CutProgramStatus::Written) ...;   // r.error: the file error
//
// WriteCutProgram is the start's part (the kind of program by work mode,
// the frame question's answer); TMDIChild::save_ciecie is the write itself;
// SaveProgramAs serves the main window's "Zapisz jako". CutProgramWriter
// runs the phases one by one for callers that need them apart.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>

#include "program/StreamWriter.h"
#include "project/CutPath.h"

namespace tresmont {

class TMDIChild;
class TDlgkonfig;

// Everything a program write needs besides the project.
struct CutProgramTarget {
  WriterMachine machine;    // the identified machine
  WriterSettings settings;  // WriterSettingsFrom(konfig)
  ImmediateSender send;     // the controller link's SendCommand; empty: nothing is sent
  bool KeyFront = true;     // the manual panel's arm keys
  bool KeyBack = true;
  int saveindex = kSaveCut;                  // the kind of program: 32, 33 or 1
  int32_t Pauza_w_kacie = 200;               // corner pause, ms
  int StolikSwitch = 0;                      // 1: the rotation after the program turns the table
  std::optional<SerialReturn> serialReturn;  // last window of a serial series on the table
  RotaryStart rotaryStart;                   // the rotary programs' start (RotaryProgram.h)
  bool programEnd = true;                    // false: a serial series' window before its last
  // Told once when a speed of the program is slower than the machine runs.
  std::function<void(double asked, double runsAt)> speedTooSlow;
};

CutProgramTarget CutProgramTargetFrom(const TDlgkonfig& konfig, WriterMachine machine, ImmediateSender send,
                                      bool keyFront, bool keyBack);

// The phases of one write, in their order. Open and Close report file
// errors; a failed Open leaves nothing to do but Close.
class CutProgramWriter {
 public:
  CutProgramWriter(TMDIChild& prj, const CutProgramTarget& target);
  ~CutProgramWriter();
  // Cross-cutting output selection, the file and its header, the arms, the
  // absolute origin at the start figure's entry point.
  std::error_code Open(const std::filesystem::path& fname);
  // The walk into the writer's command list.
  CutPathOutcome Walk();
  // End-of-move limits of the list.
  void PlanSpeeds();
  // The list into the file.
  void WriteList();
  // The rotation by kat, the trailer; the file is then complete (or removed
  // on error).
  std::error_code Close(double kat);

  ThpglWriter& Writer() { return *writer_; }

 private:
  TMDIChild& prj_;
  const CutProgramTarget& target_;
  std::unique_ptr<ThpglWriter> writer_;
};

enum class CutProgramStatus {
  Written,
  NoPlan,       // the project has no figure to start from
  Unjoined,     // figures were left out of the plan; nothing written
  NotACutPlan,  // the work mode writes its programs elsewhere (rotary, turning)
  FileError,    // see error
};

struct CutProgramResult {
  CutProgramStatus status = CutProgramStatus::Written;
  std::error_code error;
  CutPathOutcome walk;
};

struct CutProgramRequest {
  bool cutFrame = true;  // the answer to "czyRysowacObrys" for an added frame
  double kat = 0;        // rotation after the program, turns (serial cutting on the table)
};

// The program of an ordinary cut (work modes 0, 2 on the table, 3 without a
// rotation device, 4, 5) of a planned project: target.saveindex follows the
// work mode (33 serial on the table, else 32); obrys follows the request.
CutProgramResult WriteCutProgram(TMDIChild& prj, const std::filesystem::path& fname, CutProgramTarget target,
                                 const CutProgramRequest& request);

// "Zapisz jako": the plan written under a chosen name as program kind
// saveindex (1 from the save-as dialog: moves, pauses and changes without
// header and trailer; 32: a whole program as START would write it). The
// frame is cut, nothing is rotated.
CutProgramResult SaveProgramAs(TMDIChild& prj, const std::filesystem::path& fname, CutProgramTarget target,
                               int saveindex);

}  // namespace tresmont
