/*
 * Builds the manual control panel. It creates a Tster over the link's controller, clock and pump
 * with an SDL joystick, and docks its TsterWindow in the main window. It then connects the motion
 * and service windows to the window's buttons and fills in the main window's hooks.
 * MainWindowTsterHost answers Tster by triggering the main window's menu actions, unless the job
 * control has set its callbacks. The order of construction matters: the window is parented on the
 * dock, the dialog windows are parented on the window, and ReadSettings runs a second time once
 * motionWindows_ exists.
 */
#include "gui/manual/ManualPanel.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>

#include "app/Interfejs.h"
#include "config/konfig.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/controller/ControllerLink.h"
#include "gui/controller/ControllerServiceWindows.h"
#include "gui/manual/ManualMotionWindows.h"
#include "gui/manual/SdlJoystick.h"
#include "gui/manual/TsterWindow.h"
#include "manual/PanelMotion.h"

namespace tresmont {

namespace {
// The dock is fixed to this width in pixels.
constexpr int kDockedWidth = 385;

void Trigger(TMainForm& form, const char* item) {
  // A menu item that is not found makes the command do nothing.
  if (QAction* a = form.MenuAction(item)) a->trigger();
}
}  // namespace

// ---- the host ----

void MainWindowTsterHost::StopCommand() {
  Trigger(form_, "Wstrzymaj1");
}

void MainWindowTsterHost::StopMotionOnlyCommand() {
  // Without a motion-only callback, this falls back to the full stop menu item.
  if (stopMotionOnly)
    stopMotionOnly();
  else
    Trigger(form_, "Wstrzymaj1");
}

void MainWindowTsterHost::ContinueCommand() {
  Trigger(form_, "Kontynuacja1");
}

bool MainWindowTsterHost::StartAllowed() {
  // A set callback replaces the check of the START item entirely.
  if (startAllowed) return startAllowed();
  QAction* start = form_.MenuAction("Start1");
  return start && start->isEnabled();
}

void MainWindowTsterHost::StartCut() {
  Trigger(form_, "Start1");
}

void MainWindowTsterHost::JobEnded() {
  if (jobEnded) jobEnded();
  // The menu items are refreshed after the callback, so they show what the callback changed.
  form_.UpdateMenuItems();
}

void MainWindowTsterHost::ShowStatus(int panel, const std::string& text, uint32_t colour) {
  form_.wyswietlStatus(panel, QString::fromStdString(text), colour);
}

void MainWindowTsterHost::HideAdditionalFunctions() {
  form_.SpeedFunkcjeDodHide();
}

void MainWindowTsterHost::Message(PanelMessageKind kind, const std::string& header, const std::string& text) {
  const ProgramContext& c = form_.context();
  // Every kind except Information is shown with the error flag set.
  PokazKomunikat(&c.texts(), c.programDir(), QString::fromStdString(text),
                 kind != PanelMessageKind::Information, QString::fromStdString(header));
}

void MainWindowTsterHost::Beep() {
  QApplication::beep();
}

void MainWindowTsterHost::ShowSystemInformation(const std::string& versionText) {
  const ProgramContext& c = form_.context();
  PokazKomunikat(&c.texts(), c.programDir(), QString::fromStdString(versionText), false);
}

// ---- the panel ----

ManualPanel::ManualPanel(TMainForm& form, ControllerLink& link, TDlgkonfig* konfig)
    : QObject(&form), form_(form), link_(link), konfig_(konfig), host_(form) {
  setObjectName("ManualPanel");
  const tInterfejs& texts = form.context().texts();
  joystick_ = std::make_unique<SdlJoystick>();
  ster_ = std::make_unique<Tster>(
      link.controller(), link.clock(), host_,
      [&texts](std::string_view s, std::string_view k) { return texts.dajTxt(s, k); });
  // joystick_ is declared before ster_, so ster_ is destroyed first and never holds a dangling
  // joystick pointer.
  ster_->SetJoystick(joystick_.get());
  ster_->SetEventPump(&link.pump());
  // On this first read motionWindows_ is still null, so askBeforeTableTurn waits for the second
  // read below.
  ReadSettings();

  // Docked on the right of the main window.
  QWidget* dock = form.findChild<QWidget*>("sbSterDokowane");
  window_ = new TsterWindow(*ster_, texts, dock);
  // Without the dock widget, the window has no parent and is not laid out in the main window.
  if (dock) {
    dock->layout()->addWidget(window_);
    dock->setFixedWidth(kDockedWidth);
    dock->show();
  }

  // Homing, moves, base points, tilt and the table's buttons.
  motionWindows_ = std::make_unique<ManualMotionWindows>(
      link.controller(), link.clock(), link.pump(), texts, form.context().programDir(),
      form.context().dataDir(), motionSettings_, motionFlags_, window_);
  // PanelMotion ties Tster to the same ManualMoves that the dialogs use. Pull and Push copy the
  // panel's flags into an action and back out of it.
  panelMotion_ = std::make_unique<PanelMotion>(*ster_, motionWindows_->moves());
  ster_->SetMotion(panelMotion_.get());
  motionWindows_->beforeAction = [this] { panelMotion_->Pull(); };
  motionWindows_->afterAction = [this] { panelMotion_->Push(); };
  motionWindows_->onMoveEnded = [this] { window_->setFocus(); };
  motionWindows_->ConnectPanelButtons(window_);
  // The controller's memory, factory parameters and program.
  serviceWindows_ = std::make_unique<ControllerServiceWindows>(
      link.controller(), link.clock(), texts, form.context().programDir(), form.context().dataDir(), window_);
  // The unit is read at call time, so a later ReadSettings changes what the service windows
  // display.
  serviceWindows_->displayUnit = [this] { return motionSettings_.DisplayUnit; };
  serviceWindows_->ConnectPanelButtons(window_);
  // The second read fills in the fields that need motionWindows_.
  ReadSettings();

  // Input that arrives while the machine is waited for.
  link.pump().onKeyRelease = [this](QKeyEvent* e) { window_->ReleaseDuringWait(e); };
  link.pump().onMouseRelease = [this] { ster_->MouseUp(JogImage::Up); };

  MainFormHooks& hooks = form.hooks();
  hooks.manualPanel = [this]() -> QWidget* { return window_; };
  hooks.manualPanelKey = [this](QKeyEvent* e) { window_->ArrowKey(e); };
  hooks.toggleManualDebugPanel = [this] { ster_->ToggleDebugPanel(); };
  hooks.jogKeyHeld = [this] { return ster_->JogKeyHeld(); };
  hooks.adaptManualPanelToMachine = [this] {
    // The panel view is switched to the machine type on every connect and disconnect.
    const bool present = link_.usb().Present;
    ster_->UstawWidokSterWgTypuMaszyny(present);
    // A controller that arrives after the start: the panel starts polling.
    if (present && !ster_->TimerEnabled()) {
      ster_->Activate();
      // Activate may leave Tster's timer off. The window's 100 ms timer starts only when Tster
      // reports its timer on.
      if (ster_->TimerEnabled()) window_->timer()->start(100);
    }
  };
  // The job commands work on the panel until the job control takes them over.
  form.SetCommandHandler("Wstrzymaj1", [this] { ster_->wstrzymaj(); });
  form.SetCommandHandler("Kontynuacja1", [this] { ster_->kontynuuj(); });

  // Start runs only after every button is connected and every hook is set.
  window_->Start();
  form.Dostosuj_pPrzyciskiDuze();
}

// The main window's members and the link go before the panel (they are
// older children of the window), so nothing of theirs is touched here.
ManualPanel::~ManualPanel() = default;

// The command-line values are read on every call. With konfig_ null, the configuration part is
// skipped and those settings keep their earlier values.
void ManualPanel::ReadSettings() {
  TsterSettings& s = ster_->Settings();
  const ProgramContext& c = form_.context();
  s.polishInterface = c.texts().skrotJez == "PL";
  s.ttFreeRotation90 = c.cmd().CmdLineSwitch("ttFreeRotation90");
  s.eepromEdit = c.cmd().CmdLineSwitch("eepromEdit");
  s.onlyMachine = c.cmd().CmdLineValue("OnlyMachine").value_or("");
  s.workPowerMin = c.switches().workPowerMinimum;
  s.workPowerMax = c.switches().workPowerMaximum;
  // Homing is required unless the olejBazowanie switch is given.
  motionFlags_.HomingRequired = !c.cmd().CmdLineSwitch("olejBazowanie");
  if (!konfig_) return;
  motionSettings_.rgBazowanie = konfig_->rgBazowanie.ItemIndex();
  motionSettings_.Heavy = konfig_->Heavy.Checked();
  motionSettings_.DisplayUnit = konfig_->DisplayUnit();
  // motionWindows_ is null during the constructor's first call.
  if (motionWindows_)
    motionWindows_->askBeforeTableTurn = konfig_->chkPowiadomieniePrzedObrotemStolu.Checked();
  s.PowerOutput = konfig_->PowerOutput.ItemIndex();
  s.radiounit = konfig_->radiounit.ItemIndex();
  s.fePrzyspieszenie = konfig_->AccelerationFactor();
  s.work_power = konfig_->WorkPower();
  s.PauzaWKacie = konfig_->CornerPause();
  s.Heavy = konfig_->Heavy.Checked();
}

}  // namespace tresmont
