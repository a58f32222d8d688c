// Program entry: texts, data folder and settings first, then the main window.
#include <QApplication>

#include "app/Country.h"
#include "app/Startup.h"
#include "app/Version.h"
#include "config/konfig.h"
#include "controller/ControllerFacts.h"
#include "gui/app/Icons.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/app/MainJobControl.h"
#include "gui/app/SingleInstance.h"
#include "gui/config/KonfigMessageBox.h"
#include "gui/config/TDlgkonfigWindow.h"
#include "gui/controller/ControllerLink.h"
#include "gui/generators/GeneratorWindows.h"
#include "gui/generators/TfGenSer.h"
#include "gui/generators/TfPaneleAutomatWindow.h"
#include "gui/generators/TfSkosnyYWindow.h"
#include "gui/logs/JournalsWindow.h"
#include "gui/manual/ManualMotionWindows.h"
#include "gui/manual/ManualPanel.h"
#include "gui/peripherals/BarCodeJobs.h"
#include "gui/peripherals/DadoRozImportWindows.h"
#include "gui/peripherals/SupportRequestCommand.h"
#include "gui/project/ProjectWindows.h"
#include "gui/project/TFormLayerCutStartPointsWindow.h"
#include "gui/project/TMDIChildWindow.h"
#include "program/WriterSettings.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(tresmont::kApplicationTitle);
  QApplication::setApplicationVersion(tresmont::kProgramVersion);
  QApplication::setWindowIcon(tresmont::GlyphIcon(tresmont::Glyph::Application));
  // The desktop entry's name, so the desktop matches windows to the entry.
  QGuiApplication::setDesktopFileName(QStringLiteral("tresmont"));

  const auto env = tresmont::ProcessEnvironment();
  tresmont::ProgramContext context(
      tresmont::CommandLine::FromArgv(argc, argv),
      tresmont::ProgramFolder(tresmont::ExecutableFolder(argv[0]), tresmont::kInstalledDataFolder),
      tresmont::ShellFoldersFromEnvironment(env), tresmont::SystemCountry(env));
  if (auto failure = context.Start()) {
    const auto* texts = context.hasTexts() && context.texts().langOk ? &context.texts() : nullptr;
    tresmont::PokazKomunikat(texts, context.programDir(), QString::fromStdString(failure->text), true,
                             QString::fromStdString(failure->header));
    return 1;
  }
  if (context.texts().arabski) QApplication::setLayoutDirection(Qt::RightToLeft);

  // One program per user controls the cutter; the second one stops at once.
  tresmont::SingleInstance instance;
  if (!tresmont::EnforceSingleInstance(context, instance)) return 1;

  tresmont::TMainForm mainForm(context);
  // The journals: the start is recorded before the link looks for the cutter.
  tresmont::SteadyClock journalClock;
  tresmont::SystemWallClock wallClock;
  auto* journals = new tresmont::JournalsWindow(mainForm, journalClock, wallClock);
  // The link to the cutter (or the virtual cutter); the main window owns it.
  auto* link = new tresmont::ControllerLink(context, mainForm);
  // The main window's last start-up step: this run's "Session.log".
  journals->StartSessionLog();

  // The configuration store; the controller link answers for the machine.
  tresmont::ControllerFacts machineFacts(link->controller());
  tresmont::KonfigMessageBox konfigMessages(context.texts(), context.programDir());
  tresmont::TDlgkonfig konfig(context.dataDir(), machineFacts, konfigMessages);
  konfig.SetStraightWirePowerLimits(
      {context.switches().workPowerMinimum, context.switches().workPowerMaximum});
  konfig.Create(context.cmd(), QCoreApplication::applicationFilePath().toStdString());
  mainForm.AttachKonfig(&konfig);
  tresmont::ApplyKonfig(konfig, link->controller());
  // The configuration window (F6).
  tresmont::TDlgkonfigWindow konfigWindow(konfig, context, &link->controller(), konfigMessages, &mainForm);
  tresmont::InstallKonfigWindow(mainForm, konfigWindow, &link->controller());
  QObject::connect(link, &tresmont::ControllerLink::controllerFound, &konfigWindow,
                   &tresmont::TDlgkonfigWindow::ControllerChanged);
  // What the readers keep from one file to the next, for the whole run.
  tresmont::ReaderMemory readerMemory;
  tresmont::ProjectWindowServices projects;
  projects.konfig = &konfig;
  projects.readerMemory = &readerMemory;
  projects.SplineSwitch = context.switches().spline;
  projects.MaxPoints = context.AppCfg().MaxPoints;
  // The identified machine: its travel for the size check, its format for
  // programs saved under a chosen name.
  tresmont::ManualPanel* panel = nullptr;
  projects.machineRange = [link]() -> std::optional<tresmont::WorkingRange> {
    if (!link->usb().Present) return std::nullopt;
    const auto& p = link->controller().Params;
    return tresmont::WorkingRange{double(p.LimitX), double(p.LimitY)};
  };
  projects.programMachine = [link, &panel] {
    tresmont::ProgramMachine m;
    m.keyFront = panel ? panel->ster().Front() : true;
    m.keyBack = panel ? panel->ster().Back() : true;
    tresmont::Controller& ctl = link->controller();
    m.machine = tresmont::WriterMachineFrom(ctl, m.keyFront);
    m.send = [&ctl](std::span<const uint8_t> b) { return ctl.SendCommand(b); };
    return m;
  };
  tresmont::InstallProjectWindows(mainForm, projects);
  // Duplicate elements (F4) and the profile bender.
  tresmont::InstallGeneratorWindows(mainForm, projects);
  tresmont::InstallSerialFrom3DWindow(mainForm, projects);
  // The import of DadoROZ part programs as DXF projects.
  tresmont::InstallDadoRozImport(mainForm, konfig);
  // Multi-layer cutting of the active project.
  tresmont::InstallLayerCutWindow(mainForm, projects);
  // The manual control panel, docked on the right; it polls the controller.
  panel = new tresmont::ManualPanel(mainForm, *link, &konfig);
  // START, stop and continue of a cut, and the close query while one runs.
  auto* jobControl = new tresmont::JobControlWindow(mainForm, *link, *panel, konfig);
  journals->AttachJobControl(jobControl->job());
  // The roof panel generator (F10), streaming through the same transmission.
  tresmont::InstallPanelGenerator(mainForm, *link, *jobControl, konfig);
  // The funnel roof cutting station, its labels and its journal events.
  tresmont::InstallFunnelStation(
      mainForm, *link, *panel, *jobControl, konfig,
      [journals](tresmont::TEventType type, const std::vector<std::pair<std::string, std::string>>& data) {
        std::vector<tresmont::Journals::DataLine> lines;
        for (const auto& [key, value] : data) lines.push_back({key.c_str(), value});
        journals->journals().Report(type, lines);
      });
  panel->motion().host().onHomingStarted = [journals] { journals->journals().LogHoming(); };
  // Barcode jobs: the scanner, storing the current job, the management window.
  tresmont::InstallBarCodeJobs(mainForm, konfigWindow, &link->controller());
  // "Error notification": the support request page in the browser.
  tresmont::InstallSupportRequest(mainForm, konfig, link);

  mainForm.show();
  const int result = QApplication::exec();
  mainForm.AttachKonfig(nullptr);
  konfig.Destroy();
  return result;
}
