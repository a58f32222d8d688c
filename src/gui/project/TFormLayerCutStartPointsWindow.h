#pragma once
// "Edycja punktów startowych": the offsets of up to 20 layers of material in
// a grid (grdStartPoints: layer number, offset in mm). OK (btnOk) checks
// them; a refused row is named with "MsgInvalidValue" and the grid keeps
// the focus. Accepted offsets make a new project window holding one copy of
// the pattern per layer and the comb that joins them (TFormLayerCutStartPoints
// in src/core/project/LayerCut.h), planned as any project.
#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>

#include "project/LayerCut.h"

class QTableWidget;

namespace tresmont {

class TMainForm;
class TMDIChildWindow;
struct ProjectWindowServices;

class TFormLayerCutStartPointsWindow final : public QDialog {
  Q_OBJECT
 public:
  // error: how a refusal is said (tests record it).
  TFormLayerCutStartPointsWindow(TMainForm& form, const ProjectWindowServices& services,
                                 TMDIChildWindow& PatternWindow, std::function<void(const QString&)> error,
                                 QWidget* parent = nullptr);

  void btnOkClick();
  // The window built by the last accepted OK.
  QMdiSubWindow* NewProjectWindow() const { return newWindow_; }

 private:
  TMainForm& form_;
  const ProjectWindowServices& services_;
  TFormLayerCutStartPoints model_;
  std::function<void(const QString&)> error_;
  QTableWidget* grdStartPoints_;
  QPointer<QMdiSubWindow> newWindow_;
};

// Sets the main window's handler of "miProjektyWielowarstwowe": the dialog
// on the active project window. services must outlive the main window.
void InstallLayerCutWindow(TMainForm& form, const ProjectWindowServices& services);

}  // namespace tresmont
