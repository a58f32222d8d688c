/*
 * Connects barcode jobs to the main window. InstallBarCodeJobs sets the form's barcodeLookup hook,
 * so each scanned code builds a MainFormRecallHost and hands it to RecallJob. RecallJob then calls
 * back through the host to close projects, load the configuration, open cut files, tile them and
 * report status or errors. The two "KodyKreskowe" commands store the current configuration with
 * the open projects under a new code, or open the management window with no code preselected. The
 * form and the configuration window are captured by reference in these handlers, so both must
 * outlive the main window's commands.
 */
#include "gui/peripherals/BarCodeJobs.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "controller/KonfigMachineLink.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/app/QtText.h"
#include "gui/config/TDlgkonfigWindow.h"
#include "gui/peripherals/TfBarCodDlgWindow.h"
#include "peripherals/JobRecall.h"
#include "peripherals/JobStore.h"

namespace tresmont {

namespace {

// The main window as a recalled job sees it.
class MainFormRecallHost final : public JobRecallHost {
 public:
  // Built fresh for each scanned code and living only for that one RecallJob call; it keeps
  // references, not copies, of the form and configuration window.
  MainFormRecallHost(TMainForm& form, TDlgkonfigWindow& konfigWindow, Controller* controller)
      : form_(form), konfigWindow_(konfigWindow), controller_(controller) {}

  std::string Txt(std::string_view section, std::string_view key) const override {
    return form_.context().texts().dajTxt(section, key);
  }
  void ShowError(const std::string& text) override {
    PokazKomunikat(&form_.context().texts(), form_.context().programDir(), Q(text), true);
  }
  void CloseAllProjects() override { form_.CloseAllClick(); }
  void ShowJobStatus(const std::string& text) override { form_.wyswietlStatus(1, Q(text), kJobStatusColour); }
  // Loads into the configuration window's own konfig. On failure it shows the "cannot open" text
  // with the path and returns false, and neither the window nor the controller is told. On success
  // the window is told first, then the changes go to the controller only when one is linked.
  bool LoadKonfig(const std::filesystem::path& file) override {
    TDlgkonfig& konfig = konfigWindow_.konfig();
    if (!LoadJobKonfig(konfig, file)) {
      ShowError(Txt("Universal", "zbioruNieMoznaOtworzyc") + "\n" + file.string());
      return false;
    }
    konfigWindow_.KonfigLoadedElsewhere();
    if (controller_) SendKonfigChanges(konfig, *controller_, false);
    return true;
  }
  // The open call reports nothing here, so success is judged by the number of MDI subwindows. For
  // example, 2 before and 3 after gives true; an unchanged count gives false.
  bool OpenCutFile(const std::filesystem::path& file) override {
    const int before = int(form_.mdiArea()->subWindowList().size());
    form_.OtworzPlikPLT(QString::fromStdString(form_.context().dataDir().string()), Q(file.string()), true);
    return int(form_.mdiArea()->subWindowList().size()) > before;
  }
  void TileProjects() override { form_.mdiArea()->tileSubWindows(); }

 private:
  TMainForm& form_;
  TDlgkonfigWindow& konfigWindow_;
  Controller* controller_;
};

// Source files are gathered only when the projectSourceFile hook is set, in window creation order;
// without the hook only the configuration is stored. Every status except Written ends with an
// error box and returns.
void ZapisBiezacejKonfiguracji(TMainForm& form, TDlgkonfigWindow& konfigWindow) {
  const ProgramContext& ctx = form.context();
  std::vector<std::filesystem::path> files;
  if (form.hooks().projectSourceFile)
    for (QMdiSubWindow* w : form.mdiArea()->subWindowList(QMdiArea::CreationOrder))
      files.emplace_back(form.hooks().projectSourceFile(w->widget()).toStdString());
  const JobStoreResult r = StoreJob(ctx.dataDir(), konfigWindow.konfig().KonfigPath(), files);
  auto error = [&](const QString& text) { PokazKomunikat(&ctx.texts(), ctx.programDir(), text, true); };
  switch (r.status) {
    case JobStoreResult::Status::Exists:
      error("Taki kod kreskowy już istnieje");
      return;
    case JobStoreResult::Status::NoFreeCode:
      // Serial 999999999 is the last a code can carry.
      error("Brak wolnego kodu kreskowego");
      return;
    case JobStoreResult::Status::Failed:
      error(Q(ctx.texts().dajTxt("Universal", "nieMoznaUtworzycPliku")) + "\n" + Q(r.path.string()) + "\n" +
            Q(r.ec.message()));
      return;
    case JobStoreResult::Status::Written:
      break;
  }
  // Only after a successful write; answering Ok opens the management window with the new code
  // r.code to be looked up.
  const QString question = "Obecne ustawienia zapisano do pliku :\r\n" + Q(r.path.string()) + "\r\n\r\n" +
                           "Czy chcesz uzupełnić etykietę kodu kreskowego?";
  if (PokazPytanie(&ctx.texts(), ctx.programDir(), question, MessageButtonSet::OkCancel()) == ModalResult::Ok)
    ZarzadzajKodami(ctx, &form, r.code, form.lastOpenDir);
}

}  // namespace

void InstallBarCodeJobs(TMainForm& form, TDlgkonfigWindow& konfigWindow, Controller* controller) {
  // controller is captured by value as a pointer, so a nullptr stays nullptr for every lookup.
  form.hooks().barcodeLookup = [&form, &konfigWindow, controller](const std::string& code) {
    MainFormRecallHost host(form, konfigWindow, controller);
    RecallJob(form.context().dataDir(), code, host);
  };
  form.SetCommandHandler("KodyKreskoweZapis",
                         [&form, &konfigWindow] { ZapisBiezacejKonfiguracji(form, konfigWindow); });
  // An empty code means no code is searched for when the window opens.
  form.SetCommandHandler("KodyKreskowePrzeglad",
                         [&form] { ZarzadzajKodami(form.context(), &form, {}, form.lastOpenDir); });
}

}  // namespace tresmont
