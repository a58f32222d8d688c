#pragma once
// What the main window asks of windows and services that later parts build.
// (The work mode, the remembered folders and the second application come
// from the configuration store, see TMainForm::AttachKonfig.)
// Every hook may stay empty: the main window then does the documented
// minimum (see each entry) and runs without that part.
#include <QString>
#include <functional>
#include <string>

#include "app/OpenCutFile.h"

class QFileDialog;
class QKeyEvent;
class QMdiArea;
class QWidget;

namespace tresmont {

struct MainFormHooks {
  // Creates the project window for one file inside area, loads it (figures of
  // request.onlyColour, yellow always along) and says whether it holds
  // figures. Returns the window's widget, which the main window puts into a
  // sub-window captioned request.caption; nullptr when the window could not
  // be created (it reported why). Empty: a placeholder window that shows the
  // file's name and counts as holding figures.
  std::function<QWidget*(const ProjectWindowRequest& request, bool& hasFigures)> createProjectWindow;
  // When set, createProjectWindow only creates the window, and this loads it
  // once it shows in its sub-window (so the operator sees the loading and
  // the plan's progress on it). False when it holds no figures: it has said
  // why, and the main window closes it.
  std::function<bool(QWidget* project, const ProjectWindowRequest& request)> loadProjectWindow;
  // Builds a project window's plan again after the configuration changed.
  std::function<void(QWidget* project)> rebuildProjectPlan;
  // Gives a project window the X feed direction of the configuration (+1 or -1).
  std::function<void(QWidget* project, int feed)> setProjectFeedDirection;
  // Builds the independent-cutting mix window from the FRONT and BACK windows
  // (pomieszaj). Empty: an empty placeholder window captioned caption.
  std::function<QWidget*(const std::string& caption, const std::filesystem::path& sourceFile)>
      createMixWindow;

  // A complete 13-digit code typed by a barcode scanner. The main window has
  // already shown "BarCod : " and the code in status panel 1.
  std::function<void(const std::string& code)> barcodeLookup;

  // Manual control panel.
  std::function<void(QKeyEvent* arrowKey)> manualPanelKey;  // jogging by arrow keys
  std::function<void()> toggleManualDebugPanel;             // Shift+F12
  std::function<bool()> jogKeyHeld;                         // a jog key is held down
  std::function<QWidget*()> manualPanel;                    // the panel's window, when created
  std::function<void()> adaptManualPanelToMachine;          // Tster.UstawWidokSterWgTypuMaszyny
  std::function<void()> readControllerState;                // touch mode, before adapting the look
  std::function<bool()> controllerPresent;

  // Job control: streaming refuses closing unless the job is paused.
  std::function<bool()> streaming;
  std::function<bool()> jobPaused;
  std::function<void()> stopStreaming;
  std::function<QString()> jobTimeText;  // status panel 4, refreshed every second

  // Saving the active project window's figures (its widget is passed).
  std::function<bool(QWidget* project)> projectHasFigures;
  std::function<void(QWidget* project, const QString& file)> saveHpgl;  // TMDIChild.ZapiszHpgl
  std::function<void(QWidget* project, const QString& file)> saveDxf;   // TMDIChild.ZapiszDXF
  // The project's program under a chosen name (TMDIChild.save_ciecie), of
  // the kind the main window's saveindex names while it runs; reports its
  // own failures.
  std::function<void(QWidget* project, const QString& file)> saveProgram;
  std::function<QString(QWidget* project)> projectSourceFile;
  // Runs a prepared save dialog and gives the file chosen, empty when
  // cancelled. Empty: the dialog runs modally.
  std::function<QString(QFileDialog& dialog)> askSaveFile;

  // Machine type name, for the manual's family.
  std::function<std::string()> machineTypeName;

  // Run when the main window closes (stop polling, free the link, log the end).
  std::function<void()> onClose;
};

}  // namespace tresmont
