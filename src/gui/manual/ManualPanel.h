#pragma once
// The manual control panel in the program: Tster over the program's
// controller, its window docked on the right of the main window, the
// joystick, and the main window's hooks (F5, the arrow keys, Shift+F12,
// the look after every connect and disconnect).
#include <QObject>
#include <functional>
#include <memory>

#include "manual/MotionContext.h"
#include "manual/Tster.h"

namespace tresmont {

class ControllerLink;
class ControllerServiceWindows;
class TDlgkonfig;
class TMainForm;
class TsterWindow;
class ManualMotionWindows;
class PanelMotion;
class SdlJoystick;

// What the panel asks of the main window, with the job control's calls
// settable: until the job control sets them, stop, continue and start run
// the main window's menu items ("Wstrzymaj1", "Kontynuacja1", "Start1").
class MainWindowTsterHost final : public TsterHost {
 public:
  explicit MainWindowTsterHost(TMainForm& form) : form_(form) {}
  void StopCommand() override;
  void StopMotionOnlyCommand() override;
  void ContinueCommand() override;
  bool StartAllowed() override;
  void StartCut() override;
  void JobEnded() override;
  void ShowStatus(int panel, const std::string& text, uint32_t colour) override;
  void HideAdditionalFunctions() override;
  void Message(PanelMessageKind kind, const std::string& header, const std::string& text) override;
  void Beep() override;
  void ShowSystemInformation(const std::string& versionText) override;

  std::function<void()> stopMotionOnly;  // WstrzymajTylkoRuch
  std::function<bool()> startAllowed;    // the cut checks; default: START is enabled
  std::function<void()> jobEnded;        // counters, journals, repeat

 private:
  TMainForm& form_;
};

class ManualPanel final : public QObject {
  Q_OBJECT
 public:
  // Creates the panel over link's controller and docks it in form; konfig
  // (may be null) gives the settings the panel reads.
  ManualPanel(TMainForm& form, ControllerLink& link, TDlgkonfig* konfig);
  ~ManualPanel() override;

  Tster& ster() { return *ster_; }
  TsterWindow& window() { return *window_; }
  // Homing, the move, base points and tilt dialogs, the table's buttons.
  ManualMotionWindows& motion() { return *motionWindows_; }
  // The controller memory, factory restore and upgrade windows.
  ControllerServiceWindows& service() { return *serviceWindows_; }
  MainWindowTsterHost& host() { return host_; }
  // The settings from the configuration, after every load of it.
  void ReadSettings();

 private:
  TMainForm& form_;
  ControllerLink& link_;
  TDlgkonfig* konfig_;
  MainWindowTsterHost host_;
  std::unique_ptr<SdlJoystick> joystick_;
  std::unique_ptr<Tster> ster_;
  TsterWindow* window_ = nullptr;
  MotionSettings motionSettings_;
  MotionFlags motionFlags_;
  std::unique_ptr<ManualMotionWindows> motionWindows_;
  std::unique_ptr<PanelMotion> panelMotion_;
  std::unique_ptr<ControllerServiceWindows> serviceWindows_;
};

}  // namespace tresmont
