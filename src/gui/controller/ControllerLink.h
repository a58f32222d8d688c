#pragma once
// The program's link to the cutter: the real USB port or, with the
// VirtualCutter switch, the virtual cutter in its place, with the clock and
// the TfUsb object everything above uses. While the virtual cutter is in use
// the main window's status bar carries a mark saying so, so nobody takes it
// for the machine.
#include <QObject>
#include <memory>

#include "app/Clock.h"
#include "app/Startup.h"
#include "controller/Controller.h"
#include "controller/usb.h"
#include "gui/controller/MachineEventPump.h"

class QLabel;
class QTimer;

namespace tresmont {

class TMainForm;
class VirtualCutter;

class ControllerLink : public QObject {
  Q_OBJECT
 public:
  // Creates the port the command line asks for and the link over it, and
  // ties the link to the main window (its connection status and look).
  ControllerLink(const ProgramContext& context, TMainForm& form);
  ~ControllerLink() override;

  TfUsb& usb() { return *usb_; }
  Clock& clock() { return clock_; }
  // The program's controller over the link, identified whenever the
  // controller is found; its waits take the operator's stop through pump().
  Controller& controller() { return *controller_; }
  MachineEventPump& pump() { return pump_; }
  ControllerMessages& messages() { return *messages_; }
  // With the setting VirtualCutterTrace='file.csv', writes the virtual
  // cutter's wire trace to that file (also when the program ends); false
  // when it could not be written (the reason is shown).
  bool WriteTrace();
  // The virtual cutter when it stands in for the machine, else nullptr.
  VirtualCutter* virtualCutter() { return virtual_; }
  // The status bar mark (objectName "lVirtualCutter"); nullptr with a real port.
  QLabel* mark() const { return mark_; }
  // The timer that runs the virtual cutter; nullptr with a real port.
  QTimer* virtualClockTimer() const { return tick_; }

 signals:
  // The controller was found again and identified (its calibration refreshed).
  void controllerFound();

 private:
  void identify();

  SteadyClock clock_;
  std::unique_ptr<HidPort> port_;
  VirtualCutter* virtual_ = nullptr;
  std::unique_ptr<TfUsb> usb_;
  MachineEventPump pump_;
  std::unique_ptr<ControllerMessages> messages_;
  std::unique_ptr<Controller> controller_;
  QTimer* poll_ = nullptr;
  QTimer* tick_ = nullptr;  // runs the virtual cutter in real time
  QLabel* mark_ = nullptr;
  std::string traceFile_;
  const ProgramContext& context_;
};

}  // namespace tresmont
