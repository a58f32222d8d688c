#pragma once
// The main window's side of opening cut files: the open dialog, the project
// windows in the MDI area and the messages, for CutFileOpener.
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>

#include "app/OpenCutFile.h"

class QWidget;

namespace tresmont {

class TMainForm;

class MainFormCutFileHost : public CutFileHost {
 public:
  explicit MainFormCutFileHost(TMainForm& form) : form_(form) {}

  // The project windows still open, in the order they were created.
  QList<QMdiSubWindow*> ProjectWindows() const;
  // Puts a project window's widget into a new sub-window.
  QMdiSubWindow* AddProjectWindow(QWidget* content, const QString& caption, int seriesNumber);

  int ProjectWindowCount() const override;
  void CloseAllProjectWindows() override;
  std::optional<ChosenFile> AskForCutFile(const std::filesystem::path& folder, const char* titleKey) override;
  bool OpenProjectWindow(const ProjectWindowRequest& request) override;
  void OpenMixWindow(const std::string& caption, const std::filesystem::path& sourceFile) override;
  void ShowError(const char* section, const char* key, const std::string& detail) override;
  void RememberOpenFolder(const std::filesystem::path& folder) override;
  void TileProjectWindows(bool vertically) override;
  void ShowFirstProjectWindow() override;
  void FitLastProjectWindow() override;
  std::string FrontLabel() const override;
  std::string BackLabel() const override;

 private:
  TMainForm& form_;
  QPointer<QMdiSubWindow> last_;
};

// Stands in for a project window until the project window exists: shows
// the file it was opened for.
QWidget* MakePlaceholderProjectWindow(const QString& file);

}  // namespace tresmont
