#pragma once
// TfPaneleAutomat: the roof panel generator ("Panele - generator") without
// its window. It keeps the window's fields, says which of them the chosen
// panel type shows, builds the two information lines, and on START checks
// the machine and the panel, writes the panel's program to "out.cn" in the
// data folder (tPlikWy) and hands it to the transmission like any program.
// STOP pauses a running program or stops a move.
//
// Who drives it: the window turns the operator's edits into field changes
// and calls the handlers; a 500 ms timer calls StatusLine(). The command
// line tool and the tests drive it the same way without a window.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/Clock.h"
#include "controller/Controller.h"
#include "generators/PanelPar.h"
#include "generators/PanelsIni.h"
#include "manual/TsterHost.h"

namespace tresmont {

// Configuration values the generator reads.
struct PanelSettings {
  double szybkoscObrobki = 1000;  // mm/min
  double work_power = 3000;
  double Pauza_w_kacie = 200;  // ms
};

// The window side.
class PanelHost {
 public:
  virtual ~PanelHost() = default;
  // A message box; texts already in the operator's language.
  virtual void Message(PanelMessageKind kind, const std::string& header, const std::string& text) = 0;
  // The field (by its control name) takes the focus.
  virtual void Focus(const std::string& control) {}
  // Starts streaming the written program; false when it could not start.
  virtual bool StartTransmission(const std::filesystem::path& program) = 0;
  // Pauses the running program (the manual panel's pause) and marks the
  // transmission stopped.
  virtual void PauseProgram() {}
};

// What the window shows for a panel type.
struct PanelView {
  bool layersShown = true;
  std::string layersCaption;     // key of the layers label
  bool separateCorners = false;  // A … D instead of AB and CD
  bool cornerCDEnabled = false, depthEnabled = false, wheelDistanceEnabled = false;
  bool trimShown = true;
  bool doubleSlopeFields = false;     // return height, blocks, return box, support, distance from X0
  bool unavailable = false;           // "Opcja niedostępna": the machine has no tiltable wire
  std::vector<std::string> pictures;  // schema files of the "Images" folder
};

class TfPaneleAutomat {
 public:
  TfPaneleAutomat(Controller& ctl, Clock& clock, PanelHost& host, TextLookup text,
                  std::filesystem::path dataDir);

  PanelFields fields;
  PanelSettings settings;
  std::vector<TMaterial> materials;  // "Panels.ini", read at creation

  // The type selector (rgTypPanelu).
  void SetType(PanelType typ);
  PanelView View() const;
  // Field changes that move others: a flat panel's AB is copied to CD; a
  // double slope's D follows C − B + A (0 when C < B).
  void FieldChanged();
  // The two information lines.
  std::pair<std::string, std::string> InfoLines() const;
  // A predefined block of cbPanelWymiary.
  void ChooseMaterial(std::size_t index);

  // START: true when the program was written and its transmission started.
  bool btnStartClick();
  // Only the checks and the program file, for a caller that streams it
  // itself: true when out.cn was written.
  bool WriteProgram();
  // STOP.
  void btnStopClick();
  // The status line of the 500 ms timer.
  StatusLine StatusLineText() const;

  // "out.cn" in the data folder unless the caller names another file.
  std::filesystem::path programFile;
  const std::filesystem::path& ProgramFile() const { return programFile; }
  std::filesystem::path PanelsIniFile() const { return dataDir_ / "Panels.ini"; }
  bool TiltableWire() const;

 private:
  bool MachineAllowsStart();
  std::string Txt(std::string_view key) const { return text_("PaneleAutomat", key); }

  Controller& ctl_;
  Clock& clock_;
  PanelHost& host_;
  TextLookup text_;
  std::filesystem::path dataDir_;
};

}  // namespace tresmont
