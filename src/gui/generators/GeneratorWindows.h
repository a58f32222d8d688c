#pragma once
// The generator dialogs that make a new project window from the active one:
// duplicate elements ("miDuplikujPlt", F4) and the profile bender
// ("miZaginaczProfili"). Each dialog is a thin view over its core
// (src/core/generators) and opens its result as a project window of the
// main window.
#include <QString>
#include <functional>

class QMdiSubWindow;

namespace tresmont {

class TMainForm;
class TMDIChildWindow;
struct ProjectWindowServices;

// How the dialogs speak to the operator; tests record instead of showing.
struct GeneratorMessages {
  std::function<void(const QString& text, const QString& header)> error;
  std::function<bool(const QString& text)> askYes;  // a Yes / Cancel question
};
GeneratorMessages ShownMessages(TMainForm& form);

// A new, empty project window in the main window, captioned caption; the
// generator fills its project. Returns its sub-window.
QMdiSubWindow* NewGeneratedProjectWindow(TMainForm& form, const ProjectWindowServices& services,
                                         const QString& caption, TMDIChildWindow*& window);

// Sets the main window's handlers of both commands. services must outlive
// the main window.
void InstallGeneratorWindows(TMainForm& form, const ProjectWindowServices& services);

}  // namespace tresmont
