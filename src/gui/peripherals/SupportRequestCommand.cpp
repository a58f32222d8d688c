/*
 * Installs the "miZgloszenieBledu" command. It collects the configuration path, the open projects'
 * source files, the program version with its file date, the system name, the display unit and,
 * when a controller is present, machine data. It writes these as a page in the data folder and
 * hands the page's path to open. A write failure shows the path and error text and opens nothing.
 */
#include "gui/peripherals/SupportRequestCommand.h"

#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSysInfo>
#include <QUrl>

#include "app/Version.h"
#include "config/konfig.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/controller/ControllerLink.h"
#include "peripherals/SupportRequest.h"

namespace tresmont {

namespace {

// No link, or a link whose USB device is absent, gives no machine section. FrameSpacing is filled
// only when the controller memory read succeeds; otherwise it keeps SupportMachine's default.
std::optional<SupportMachine> MachineOf(ControllerLink* link) {
  if (!link || !link->usb().Present) return std::nullopt;
  Controller& c = link->controller();
  SupportMachine m;
  m.info0 = c.PlotState.info0;
  m.info1 = c.PlotState.info1;
  m.info2 = c.PlotState.info2;
  m.info_time = c.PlotState.info_time;
  m.info_ilpl = c.PlotState.info_ilpl;
  m.LimitX = c.Params.LimitX;
  m.LimitY = c.Params.LimitY;
  if (c.ReadMachineMemory()) m.FrameSpacing = c.Memory.FrameSpacing;
  return m;
}

}  // namespace

void InstallSupportRequest(TMainForm& form, TDlgkonfig& konfig, ControllerLink* link,
                           std::function<bool(const QString& page)> open) {
  // The default opener passes the page as a local file URL, so the desktop picks the program for
  // it.
  if (!open) open = [](const QString& page) { return QDesktopServices::openUrl(QUrl::fromLocalFile(page)); };
  form.SetCommandHandler("miZgloszenieBledu", [&form, &konfig, link, open] {
    // The configuration file always comes first, then each project's source in window creation
    // order when the hook is set.
    std::vector<std::string> files = {konfig.KonfigPath().string()};
    if (form.hooks().projectSourceFile)
      for (QMdiSubWindow* w : form.mdiArea()->subWindowList(QMdiArea::CreationOrder))
        files.push_back(form.hooks().projectSourceFile(w->widget()).toStdString());
    const SupportRequestData data = MakeSupportRequestData(
        std::string(kProgramVersion) + " [" + konfig.ProgramFileDate() + "]",
        QSysInfo::prettyProductName().toStdString(), MachineOf(link), konfig.DisplayUnit(), std::move(files));
    std::filesystem::path page;
    if (const std::error_code ec = WriteSupportRequestPage(form.context().dataDir(), data, page)) {
      PokazKomunikat(
          &form.context().texts(), form.context().programDir(),
          QString::fromStdString(form.context().texts().dajTxt("Universal", "nieMoznaUtworzycPliku") + "\n" +
                                 page.string() + "\n" + ec.message()),
          true);
      return;
    }
    // The opener's bool result is not checked; the page stays written either way.
    open(QString::fromStdString(page.string()));
  });
}

}  // namespace tresmont
