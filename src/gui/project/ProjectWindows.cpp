#include "gui/project/ProjectWindows.h"

#include "config/konfig.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/project/TMDIChildWindow.h"

namespace tresmont {

void InstallProjectWindows(TMainForm& form, const TDlgkonfig& konfig,
                           std::function<std::optional<WorkingRange>()> machineRange) {
  MainFormHooks& hooks = form.hooks();

  hooks.createProjectWindow = [&form, &konfig, machineRange](const ProjectWindowRequest& request,
                                                             bool& hasFigures) -> QWidget* {
    auto* w = new TMDIChildWindow(form, konfig);
    w->machineRange = machineRange;
    TMDIChild& prj = w->project();
    prj.ImportFileType = int(request.fileType);
    prj.numer_serii = request.seriesNumber;
    const uint8_t colour = request.onlyColour ? uint8_t(*request.onlyColour) : uint8_t(255);
    hasFigures = w->Load(request.file, colour) == LoadOutcome::Loaded;
    if (!hasFigures) {
      // The window has reported why and closes.
      delete w;
      return nullptr;
    }
    return w;
  };

  auto project = [](QWidget* w) { return qobject_cast<TMDIChildWindow*>(w); };
  hooks.projectHasFigures = [project](QWidget* w) {
    auto* p = project(w);
    return p && p->project().FigCount() > 0;
  };
  hooks.projectSourceFile = [project](QWidget* w) {
    auto* p = project(w);
    return p ? QString::fromStdString(p->project().plikZrodlowy) : QString();
  };
  hooks.saveHpgl = [&form, project](QWidget* w, const QString& file) {
    auto* p = project(w);
    if (!p) return;
    if (p->project().ZapiszHpgl(file.toStdString())) {
      const auto& texts = form.context().texts();
      PokazKomunikat(&texts, form.context().programDir(),
                     QString::fromStdString(texts.dajTxt("Universal", "nieMoznaUtworzycPliku")) + "\n" + file,
                     true);
    }
  };
}

}  // namespace tresmont
