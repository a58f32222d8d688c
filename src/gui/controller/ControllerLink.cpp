/*
 * Builds the program's link to the cutter. The port is either the virtual cutter named on the
 * command line or the Linux HID port, with TfUsb over that port and the Controller over TfUsb, all
 * sharing one steady clock and one event pump. The found handler identifies the controller and
 * then emits controllerFound. The connection handler re-identifies it and tells the main window to
 * match its look to the machine. One timer polls the port for device changes, and a second one,
 * used only with the virtual cutter, advances it in real time.
 */
#include "gui/controller/ControllerLink.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/app/StatusBarPanels.h"
#include "hid/LinuxHidPort.h"
#include "sim/VirtualCutter.h"
#include "sim/VirtualCutterSwitch.h"

namespace tresmont {

namespace {
// Device changes of the real port and the virtual cutter's restarts are
// picked up this often.
constexpr int kDevicePollMs = 500;
// The virtual cutter's machine time follows the real clock; it runs its
// program this often even while nobody asks it anything.
constexpr int kVirtualTickMs = 20;

// The controller layer's messages as the program's message window.
class ControllerMessageBox final : public ControllerMessages {
 public:
  // This variant holds the program context by reference, so the context must outlive the box.
  explicit ControllerMessageBox(const ProgramContext& context) : context_(context) {}
  // The text is looked up by section and key in the language file, the header becomes the caption,
  // and the message is always shown as an error.
  void Error(std::string_view section, std::string_view key, std::string_view header) override {
    PokazKomunikat(&context_.texts(), context_.programDir(),
                   QString::fromStdString(context_.texts().dajTxt(section, key)), true,
                   QString::fromUtf8(header.data(), qsizetype(header.size())));
  }
  void Notice(std::string_view) override {}

 private:
  const ProgramContext& context_;
};
}  // namespace

ControllerLink::ControllerLink(const ProgramContext& context, TMainForm& form)
    : QObject(&form), context_(context) {
  setObjectName("UsbLink");
  // An empty result means the VirtualCutter switch is absent, so the real HID port is used.
  const auto request = VirtualCutterFromCommandLine(context.cmd());
  if (request) {
    // An unknown model name falls back to kDefaultCutterModel. Its lookup is dereferenced
    // directly, so that code must be among the known models.
    CutterModel model = request->model ? *request->model : *FindCutterModel(kDefaultCutterModel);
    // The operator is told the name that was asked for and the list of known codes, and start-up
    // then goes on with the default model.
    if (!request->model)
      PokazKomunikat(&context.texts(), context.programDir(),
                     form.Txt("Control", "virtualCutterUnknownModel") + " \"" +
                         QString::fromStdString(request->asked) +
                         "\": " + QString::fromStdString(CutterModelCodes()),
                     true, QString());
    // port_ owns the cutter. virtual_ is only a typed view of the same object and is valid as long
    // as port_ is.
    auto cutter = std::make_unique<VirtualCutter>(clock_, model);
    virtual_ = cutter.get();
    port_ = std::move(cutter);
    mark_ = new QLabel(form.Txt("Control", "virtualCutter") + " " + QString::fromStdString(model.product));
    mark_->setObjectName("lVirtualCutter");
    mark_->setStyleSheet("QLabel { color: white; background: #b00000; font-weight: bold; padding: 0 6px; }");
    form.statusPanels()->addPermanentWidget(mark_);
  } else {
    port_ = std::make_unique<LinuxHidPort>();
  }
  // TfUsb works on *port_. port_ is declared before usb_, so usb_ is destroyed first and never
  // outlives its port.
  usb_ = std::make_unique<TfUsb>(*port_, context.cmd(), clock_);
  // A controller found (at start-up or plugged in later) is identified
  // before anything adapts to it.
  usb_->SetConnectionHandler([this, &form](bool connected) {
    // controller_ is still null while Create runs, so a connection reported that early only
    // changes the window's look.
    if (connected && controller_) controller_->ControllerInit();
    form.UstawWygladWgTypuMaszyny(connected);
  });
  form.hooks().controllerPresent = [this] { return usb_->ControllerPresent(); };
  // Create runs before the Controller exists and before the found handler is set, which is why the
  // present case is handled by hand below.
  usb_->Create();
  messages_ = std::make_unique<ControllerMessageBox>(context);
  controller_ = std::make_unique<Controller>(*usb_, context.cmd(), clock_, pump_, *messages_);
  usb_->SetFoundHandler([this] {
    identify();
    emit controllerFound();
  });
  // A controller already found during Create never reached the found handler, so it is identified
  // here once.
  if (usb_->Present) {
    identify();
    form.UstawWygladWgTypuMaszyny(true);
  }
  // The trace file is only used with the virtual cutter. An empty name means no trace is written.
  if (virtual_) traceFile_ = context.cmd().CmdLineValue("VirtualCutterTrace").value_or("");

  poll_ = new QTimer(this);
  poll_->setObjectName("tmrDeviceChanges");
  connect(poll_, &QTimer::timeout, this, [this] { port_->PollDeviceChanges(); });
  poll_->start(kDevicePollMs);

  if (virtual_) {
    tick_ = new QTimer(this);
    tick_->setObjectName("tmrVirtualCutter");
    connect(tick_, &QTimer::timeout, this, [this] { virtual_->Update(); });
    tick_->start(kVirtualTickMs);
  }
}

ControllerLink::~ControllerLink() {
  // The handler captures this. Clearing it keeps the link from being called back while its members
  // are destroyed.
  usb_->SetFoundHandler({});
  // The trace is written once more at exit, and a failure here is ignored without a message.
  if (!traceFile_.empty() && virtual_) (void)virtual_->Trace().WriteCsv(traceFile_);
}

void ControllerLink::identify() {
  // Identification reinitialises the controller first and then refreshes its calibration, in that
  // order.
  controller_->ControllerInit();
  controller_->UpdateCalibration();
}

bool ControllerLink::WriteTrace() {
  // With no trace requested there is nothing to write, and that counts as success.
  if (traceFile_.empty() || !virtual_) return true;
  // A non-zero error_code means the write failed. The message names the file and the system's
  // reason.
  if (const std::error_code ec = virtual_->Trace().WriteCsv(traceFile_)) {
    PokazKomunikat(&context_.texts(), context_.programDir(),
                   QString::fromStdString(context_.texts().dajTxt("Universal", "nieMoznaUtworzycPliku")) +
                       "\n" + QString::fromStdString(traceFile_) + "\n" +
                       QString::fromStdString(ec.message()),
                   true);
    return false;
  }
  return true;
}

}  // namespace tresmont
