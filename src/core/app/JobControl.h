#pragma once
// JobControl: START, stop and continue of a cut, without a window.
//
// START (Start1Click) checks that a cut can be made (MoznaCiac: machine
// present and homed, project inside the working area from where the wire
// stands, wire intact, safety circuit closed), writes the active project's
// program to "out.cn" in the data folder (tnij), prepares the machine (pause,
// clear, the origin where the wire stands, heating) and hands the file to the
// transmission. Stop and continue go through the manual control panel,
// whose polling also reports the end of the program and the machine's own
// buttons back here (TsterHost). Every refusal is one message and leaves the
// controller untouched: nothing sent, nothing heated.
//
// Who drives it: the main window calls the commands and Tick() every second
// (the job time, the automatic repeat, the wire watch); the tests do the
// same on the virtual cutter in virtual time. The window side (messages,
// questions, the active project, starting the transmission's timer) is
// JobControlHost.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Clock.h"
#include "app/CommandLine.h"
#include "app/JobLog.h"
#include "app/StopWatch.h"
#include "controller/Controller.h"
#include "controller/TransmitArm.h"
#include "manual/Tster.h"
#include "manual/TsterHost.h"

namespace tresmont {

class TDlgkonfig;
class TMDIChild;
struct SerialStartPoints;

enum class JobAnswer { Ok, Cancel, Retry, Yes, No };
// WireBroken: OK (test again) or Cancel; CutFrame: Yes, No or Cancel.
enum class JobQuestion { WireBroken, CutFrame };

// The runs of a serial series after the first one, each starting offsetMm
// lower, as the serial cutting parameters dialog set them.
struct SerialRuns {
  int runs = 0;
  double offsetMm = 0;
};

class JobControlHost {
 public:
  virtual ~JobControlHost() = default;
  // The active project window's project, and its caption; nullptr without one.
  virtual TMDIChild* ActiveProject() { return nullptr; }
  virtual std::string ActiveCaption() { return {}; }
  virtual int ProjectCount() { return 0; }
  // Starts streaming file (the controller prepared); false when it cannot be opened.
  virtual bool StartTransmission(const std::filesystem::path& file) = 0;
  virtual void Message(PanelMessageKind kind, const std::string& header, const std::string& text) {}
  virtual JobAnswer Ask(JobQuestion question, const std::string& text) { return JobAnswer::Cancel; }
  // Independent cutting: the figures-on-material dialog on prj, which
  // projects its two contours onto the towers (TfFigNaMat). False when the
  // operator cancelled: the start then stops before anything is written.
  virtual bool FiguresOnMaterial(TMDIChild& prj) { return false; }
  // Cross cutting with the front key: the start points dialog; false when
  // cancelled. Without one the towers start where they stand.
  virtual bool CrossCutStartPoints(TMDIChild& prj) { return true; }
  // Serial cutting: every open project window (the series is those with
  // a series number), bringing one to the front while its program is
  // written, the serial cutting parameters dialog over the series (false:
  // cancelled; on OK the repeated runs it asked for) and whether the
  // series' last window on the turntable ends beside the material (the 3D
  // generator's "Odcinaj model po zakończeniu").
  virtual std::vector<TMDIChild*> Projects() { return {}; }
  virtual void ActivateProject(TMDIChild& prj) {}
  virtual bool SerialParameters(const std::vector<TMDIChild*>& series, SerialRuns& runs) { return false; }
  virtual bool SerialReturn() { return false; }
  virtual void ShowStatus(int panel, const std::string& text, uint32_t colour) {}
  virtual void SetBusy(bool busy) {}
  // The commands' enabled state changed (UpdateMenuItems).
  virtual void CommandsChanged() {}
  virtual void FocusManualPanel() {}
  virtual void Beep() {}
};

class JobControl final : public TsterHost {
 public:
  // The automatic repeat (REPEAT) starts the next run this long after an end.
  static constexpr Clock::Ms kRepeatDelay{20'000};
  static constexpr Clock::Ms kTickInterval{1000};
  static constexpr Clock::Ms kWireTestPulse{300};

  JobControl(Controller& ctl, Clock& clock, TTransArm& arm, const TDlgkonfig& konfig, const CommandLine& cmd,
             JobControlHost& host, TextLookup text, std::filesystem::path dataDir);

  // The manual panel, once it exists (without it nothing may move).
  void SetPanel(Tster* panel) { panel_ = panel; }
  void SetLog(JobLog* log) { log_ = log ? log : &noLog_; }

  // ---- the commands ----
  void Start1Click();
  void StartCiecia();
  // false when nothing was started.
  bool tnij(int dir);
  bool MoznaCiac();
  void Wstrzymaj1Click();
  void WstrzymajTylkoRuch();
  void Kontynuacja1Click();
  // The transmission has ended. One that failed (the controller lost, a
  // command not sent, a bad or unreadable program, the drive not at speed)
  // interrupts the cut: the journals record it as stopped.
  void TransmissionEnded(TransmitEnd why);
  // The job time, the automatic repeat and the wire watch; answers the
  // interval to the next tick.
  Clock::Ms Tick();

  // ---- state ----
  int RunCounter() const { return runCounter_; }
  bool Paused() const { return paused_; }
  // A program streams or runs on the machine.
  bool Busy() const { return arm_.Enabled() || ctl_.JobRunning; }
  // The close query: closing is allowed while nothing runs or the job is paused.
  bool MayClose() const { return !Busy() || paused_; }
  // "h:mm:ss" of the job stopwatch (status panel 4).
  std::string JobTimeText() const;
  const TStopWatch& Stopwatch() const { return stopwatch_; }
  bool RepeatPending() const { return repeatAt_.has_value(); }
  std::filesystem::path ProgramFile() const { return dataDir_ / "out.cn"; }
  // Where the wire stood when the program started (hundredths of a mm).
  int32_t StartX() const { return startX_; }
  int32_t StartY() const { return startY_; }

  // ---- TsterHost: the panel's polling reports here ----
  void StopCommand() override { Wstrzymaj1Click(); }
  void StopMotionOnlyCommand() override { WstrzymajTylkoRuch(); }
  void ContinueCommand() override { Kontynuacja1Click(); }
  bool StartAllowed() override;
  void StartCut() override { Start1Click(); }
  void JobEnded() override;
  bool ProgramBeingSent() override { return arm_.Enabled(); }
  bool RepeatProgram() override;
  void ShowStatus(int panel, const std::string& text, uint32_t colour) override {
    host_.ShowStatus(panel, text, colour);
  }
  void Message(PanelMessageKind kind, const std::string& header, const std::string& text) override {
    host_.Message(kind, header, text);
  }
  void Beep() override { host_.Beep(); }

 private:
  bool SingleLineEntry(TMDIChild& prj, std::string& directionText);
  bool WireTest(bool pulse);
  bool Launch(TMDIChild& prj);
  // Rotary cutting and turning: the start checked, the program written, the
  // wire brought to where the program starts.
  bool LaunchRotary(TMDIChild& prj);
  bool TravelTo(double x, double y, uint8_t speedSet = 0);
  // prepared: the controller was prepared and the wire heated by the start already.
  bool PrepareAndStart(TMDIChild& prj, bool prepared = false);
  // Serial cutting (JobControlSerial.cpp): the series checked and written
  // into one program, the wire brought to its start, the program started.
  bool StartSerial();
  bool SerialTravel(const SerialStartPoints& at);
  bool FitsMachine(const TMDIChild& prj);
  void SendSpeed(uint8_t set, double mmPerMin);
  void Error(const std::string& header, const std::string& text) {
    host_.Message(PanelMessageKind::Error, header, text);
  }
  std::string Txt(std::string_view section, std::string_view key) const { return text_(section, key); }
  double ScaleFactor(const TMDIChild& prj) const;

  Controller& ctl_;
  Clock& clock_;
  TTransArm& arm_;
  const TDlgkonfig& konfig_;
  const CommandLine& cmd_;
  JobControlHost& host_;
  TextLookup text_;
  std::filesystem::path dataDir_;
  Tster* panel_ = nullptr;
  JobLog noLog_;
  JobLog* log_ = &noLog_;
  TStopWatch stopwatch_;

  int runCounter_ = 0;
  bool paused_ = false;
  bool wireBreakReported_ = false;
  int ticks_ = 0;
  std::optional<Clock::Ms> repeatAt_;
  int32_t startX_ = 0, startY_ = 0;
};

}  // namespace tresmont
