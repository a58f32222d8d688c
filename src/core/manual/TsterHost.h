#pragma once
// What the manual control panel asks of the rest of the program. The
// panel's polling is the watchdog of a running job: it notices the machine's
// buttons, the safety circuit, driver errors and the end of the program,
// and hands each event to the main window's job control through TsterHost.
// Homing, moves and the two-position table are built beside the panel and
// plug in through TsterMotion. Every call has a harmless default, so the
// panel runs (and is tested) without either.
#include <cstdint>
#include <string>

#include "controller/Controller.h"
#include "controller/PlotState.h"

namespace tresmont {

enum class PanelMessageKind { Error, Information, Warning };

class TsterHost {
 public:
  virtual ~TsterHost() = default;

  // ---- the main window's job commands ----
  // "S&top" (Wstrzymaj1Click): pause the job, log the stop.
  virtual void StopCommand() {}
  // Stop motion only (WstrzymajTylkoRuch), when the controller asks for it.
  virtual void StopMotionOnlyCommand() {}
  // "Kontynuacja" (Kontynuacja1Click).
  virtual void ContinueCommand() {}
  // The machine's start button: whether a cut may start now (the checks
  // pass and START is enabled) ...
  virtual bool StartAllowed() { return false; }
  // ... and the start itself (Start1Click).
  virtual void StartCut() {}
  // The controller reported the program finished. The panel has already
  // cleared JobRunning and sent "F" 2; the job control does the rest: the
  // roof-panel window, the wire alignment when requested, the automatic
  // repeat, the counters and menus, the stopwatch and the journals.
  virtual void JobEnded() {}
  // The transmission still feeds a program to the controller (it may not
  // have started it yet).
  virtual bool ProgramBeingSent() { return false; }
  // The serial repeat: the program just cut, sent and started once more
  // from where the wire stands now; false when it could not be started.
  virtual bool RepeatProgram() { return false; }

  // ---- the main window ----
  // A text in one of the main window's status panels (colour 0x00BBGGRR).
  virtual void ShowStatus(int panel, const std::string& text, uint32_t colour) {}
  // Escape: hide the panel of additional functions.
  virtual void HideAdditionalFunctions() {}
  // A message box; texts are already in the operator's language.
  virtual void Message(PanelMessageKind kind, const std::string& header, const std::string& text) {}
  virtual void Beep() {}
  // The hidden double-click on the version label (with Ctrl held).
  virtual void ShowSystemInformation(const std::string& versionText) {}
};

// Motion sequences of the machine functions built beside the panel.
class TsterMotion {
 public:
  virtual ~TsterMotion() = default;
  // Homing (the Home key and the "Home" button).
  virtual void Home() {}
  // The two-position table's quarter turn (its button, and the
  // programmable event on that table).
  virtual void TurnTwoPositionTable() {}
  // Back to where the stopped job paused, at the work speed, waiting for
  // the end: front and back X and Y, S and W of position (abspos units).
  // Nothing is moved by default; the continue then refuses.
  virtual WaitResult ReturnTo(const tPlotPos& position) { return WaitResult::Lost; }
  virtual bool CanReturn() const { return false; }
};

}  // namespace tresmont
