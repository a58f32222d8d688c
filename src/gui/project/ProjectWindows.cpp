#include "gui/project/ProjectWindows.h"

#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"

namespace tresmont {

namespace {
constexpr uint8_t kAllColours = 255;

TMDIChildWindow* Project(QWidget* w) {
  return qobject_cast<TMDIChildWindow*>(w);
}
}  // namespace

void InstallProjectWindows(TMainForm& form, const ProjectWindowServices& services) {
  MainFormHooks& hooks = form.hooks();

  // The window is created here and loaded once it shows in its sub-window.
  hooks.createProjectWindow = [&form, services](const ProjectWindowRequest& request,
                                                bool& hasFigures) -> QWidget* {
    auto* w = new TMDIChildWindow(form, services);
    w->project().ImportFileType = int(request.fileType);
    w->project().numer_serii = request.seriesNumber;
    hasFigures = false;
    return w;
  };
  hooks.loadProjectWindow = [](QWidget* content, const ProjectWindowRequest& request) {
    TMDIChildWindow* w = Project(content);
    if (!w) return false;
    const uint8_t colour = request.onlyColour ? uint8_t(*request.onlyColour) : kAllColours;
    return w->Load(request.file, colour) == LoadOutcome::Loaded;
  };
  hooks.rebuildProjectPlan = [](QWidget* content) {
    if (TMDIChildWindow* w = Project(content)) w->RebuildPlan();
  };

  hooks.projectHasFigures = [](QWidget* content) {
    TMDIChildWindow* w = Project(content);
    return w && w->project().FigCount() > 0;
  };
  hooks.projectSourceFile = [](QWidget* content) {
    TMDIChildWindow* w = Project(content);
    return w ? QString::fromStdString(w->project().plikZrodlowy) : QString();
  };
  hooks.saveHpgl = [&form](QWidget* content, const QString& file) {
    TMDIChildWindow* w = Project(content);
    if (!w) return;
    if (const std::error_code ec = w->project().ZapiszHpgl(file.toStdString())) {
      const auto& texts = form.context().texts();
      PokazKomunikat(&texts, form.context().programDir(),
                     QString::fromStdString(texts.dajTxt("Universal", "nieMoznaUtworzycPliku")) + "\n" +
                         file + "\n" + QString::fromStdString(ec.message()),
                     true);
    }
  };
}

}  // namespace tresmont
