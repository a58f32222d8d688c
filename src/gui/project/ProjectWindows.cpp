/*
 * Connects TMDIChildWindow to the main form by filling MainFormHooks and command handlers with
 * lambdas. Most hooks get a sub-window's content widget and cast it with qobject_cast. When it is
 * not a project window they do nothing, or return false or an empty string. Opening a file takes
 * two steps: createProjectWindow sets the import settings on an empty window, and
 * loadProjectWindow later reads the file into it. The save hooks report a failure with the
 * localized "nieMoznaUtworzycPliku" text, the file name and the system's error message.
 */
#include "gui/project/ProjectWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/project/SpeedPlotWindow.h"
#include "project/CutProgram.h"
#include "project/Pomieszaj.h"

namespace tresmont {

namespace {
// The colour that Load receives when the request carries no onlyColour.
constexpr uint8_t kAllColours = 255;

// Gives null for any widget that is not a TMDIChildWindow, so every caller tests the result.
TMDIChildWindow* Project(QWidget* w) {
  return qobject_cast<TMDIChildWindow*>(w);
}

// Figures the plan could not reach: every one when there is no plan.
int UnjoinedFigures(const TMDIChild& prj) {
  // Example: with 12 figures and fig_start of -1 (or 12 or more), all 12 are reported.
  if (prj.fig_start < 0 || prj.fig_start >= prj.FigCount()) return prj.FigCount();
  // A count already held in niepolaczone wins. Otherwise the loop counts the figures other than
  // fig_start whose z is negative.
  if (prj.niepolaczone > 0) return prj.niepolaczone;
  int n = 0;
  for (int i = 0; i < prj.FigCount(); ++i) n += i != prj.fig_start && prj.Fig(i).z < 0;
  return n;
}

void ShowError(TMainForm& form, const QString& text) {
  PokazKomunikat(&form.context().texts(), form.context().programDir(), text, true);
}
}  // namespace

void InstallProjectWindows(TMainForm& form, const ProjectWindowServices& services) {
  MainFormHooks& hooks = form.hooks();

  form.SetCommandHandler("Symulacja", [&form] {
    // Falls back to currentSubWindow when no sub-window is active, so the command still reaches
    // the last project window used.
    QMdiSubWindow* sub = form.mdiArea()->activeSubWindow() ? form.mdiArea()->activeSubWindow()
                                                           : form.mdiArea()->currentSubWindow();
    if (TMDIChildWindow* w = sub ? Project(sub->widget()) : nullptr) w->startSimulation();
  });

  form.SetCommandHandler("miWykresPredkosci", [&form] {
    QMdiSubWindow* sub = form.mdiArea()->activeSubWindow() ? form.mdiArea()->activeSubWindow()
                                                           : form.mdiArea()->currentSubWindow();
    TMDIChildWindow* w = sub ? Project(sub->widget()) : nullptr;
    if (!w) return;
    // One plot window per main form is found by its object name, so repeated commands retarget the
    // same window instead of opening new ones.
    auto* plot = form.findChild<SpeedPlotWindow*>("SpeedPlotWindow");
    if (!plot) {
      plot = new SpeedPlotWindow(&form);
      plot->resize(plot->sizeHint());
    }
    const auto t = [&form](const char* key) { return form.Txt("SpeedPlot", key); };
    // The six texts are listed in the order SpeedPlotTexts declares its members: caption, the two
    // axes, pauses, time and the "none" text.
    plot->showFor(w, {t("caption"), t("osX"), t("osY"), t("pauzy"), t("czas"), t("brak")});
  });

  // The window is created here and loaded once it shows in its sub-window.
  hooks.createProjectWindow = [&form, services](const ProjectWindowRequest& request,
                                                bool& hasFigures) -> QWidget* {
    auto* w = new TMDIChildWindow(form, services);
    w->project().ImportFileType = int(request.fileType);
    w->project().numer_serii = request.seriesNumber;
    w->project().DadoRozDxfFormat = request.DadoRozDxfFormat;
    // The window is still empty until loadProjectWindow runs, so this hook always reports no
    // figures.
    hasFigures = false;
    return w;
  };
  hooks.loadProjectWindow = [](QWidget* content, const ProjectWindowRequest& request) {
    TMDIChildWindow* w = Project(content);
    if (!w) return false;
    // An unset onlyColour becomes kAllColours. Only a Loaded outcome counts as success.
    const uint8_t colour = request.onlyColour ? uint8_t(*request.onlyColour) : kAllColours;
    return w->Load(request.file, colour) == LoadOutcome::Loaded;
  };
  // Independent cutting: the Mix window from the FRONT and BACK windows
  // opened just before it, which close once they are merged.
  hooks.createMixWindow = [&form, services](const std::string&,
                                            const std::filesystem::path& sourceFile) -> QWidget* {
    auto* mix = new TMDIChildWindow(form, services);
    QList<QMdiSubWindow*> open;
    for (QMdiSubWindow* sub : form.mdiArea()->subWindowList(QMdiArea::CreationOrder))
      if (!sub->isHidden() && Project(sub->widget())) open.push_back(sub);
    // With fewer than two visible project windows, the Mix window is returned empty and nothing is
    // closed.
    if (open.size() < 2) return mix;
    QMdiSubWindow* frontSub = open[open.size() - 2];
    QMdiSubWindow* backSub = open.back();
    TMDIChild& front = Project(frontSub->widget())->project();
    TMDIChild& back = Project(backSub->widget())->project();
    // The Mix window takes its import type and source file from FRONT before the figures are
    // merged into it.
    mix->project().ImportFileType = front.ImportFileType;
    mix->project().plikZrodlowy = front.plikZrodlowy;
    // When the figure counts differ, the message names the source file and both source windows
    // stay open. Only a successful merge closes them.
    if (pomieszaj(front, back, mix->project()) == MixOutcome::FigureCountsDiffer) {
      PokazKomunikat(&form.context().texts(), form.context().programDir(),
                     form.Txt("Main_window", "oZiloscFigurJednakowa"), false,
                     QString::fromStdString(sourceFile.filename().string()));
      return mix;
    }
    frontSub->close();
    backSub->close();
    return mix;
  };
  hooks.rebuildProjectPlan = [](QWidget* content) {
    if (TMDIChildWindow* w = Project(content)) w->RebuildPlan();
  };
  hooks.setProjectFeedDirection = [](QWidget* content, int feed) {
    if (TMDIChildWindow* w = Project(content)) {
      // Simulation and cutting get the same feed direction.
      w->project().kierPosuwuX_Symul = int8_t(feed);
      w->project().kierPosuwuX_Ciecie = int8_t(feed);
    }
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
    // A non-zero error_code tests true, so the message appears only when ZapiszHpgl reports a
    // failure.
    if (const std::error_code ec = w->project().ZapiszHpgl(file.toStdString())) {
      const auto& texts = form.context().texts();
      PokazKomunikat(&texts, form.context().programDir(),
                     QString::fromStdString(texts.dajTxt("Universal", "nieMoznaUtworzycPliku")) + "\n" +
                         file + "\n" + QString::fromStdString(ec.message()),
                     true);
    }
  };
  hooks.saveDxf = [&form](QWidget* content, const QString& file) {
    TMDIChildWindow* w = Project(content);
    if (!w) return;
    if (const std::error_code ec = w->project().ZapiszDXF(file.toStdString()))
      ShowError(form, form.Txt("Universal", "nieMoznaUtworzycPliku") + "\n" + file + "\n" +
                          QString::fromStdString(ec.message()));
  };
  hooks.saveProgram = [&form, services](QWidget* content, const QString& file) {
    TMDIChildWindow* w = Project(content);
    // Without a konfig nothing is written and no message is shown.
    if (!w || !services.konfig) return;
    // With no programMachine callback, a default ProgramMachine is used for the target.
    const ProgramMachine m = services.programMachine ? services.programMachine() : ProgramMachine{};
    const CutProgramTarget target =
        CutProgramTargetFrom(*services.konfig, m.machine, m.send, m.keyFront, m.keyBack);
    const CutProgramResult r = SaveProgramAs(w->project(), file.toStdString(), target, form.saveindex);
    switch (r.status) {
      case CutProgramStatus::Written:
        break;
      case CutProgramStatus::NoPlan:
      case CutProgramStatus::Unjoined:
      case CutProgramStatus::NotACutPlan:
        // Nothing was written: a program of part of the drawing would cut less than it shows.
        ShowError(form, form.Txt("Project_window", "figuryNiepolaczone") +
                            QString::number(UnjoinedFigures(w->project())));
        break;
      case CutProgramStatus::FileError:
        ShowError(form, form.Txt("Universal", "nieMoznaUtworzycPliku") + "\n" + file + "\n" +
                            QString::fromStdString(r.error.message()));
        break;
    }
  };
}

}  // namespace tresmont
