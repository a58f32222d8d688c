#pragma once
// "Duplikuj": the grid of copies of the active project's drawing. Shows the
// pattern's file, width and height; the grid's fields load from the
// pattern's parameter file (or the defaults); "btnWykonaj" checks them,
// writes the parameter file, opens a new project window with the copies and
// the connector, and closes with OK. "btnDomyslne" puts back the defaults.
// Enter runs, Escape cancels. The label of the focused field is bold.
#include <QDialog>
#include <filesystem>

#include "generators/Dupl_Plt.h"
#include "generators/DuplicationParameters.h"
#include "gui/generators/GeneratorWindows.h"

class QLabel;
class QMdiSubWindow;

namespace tresmont {

class TFltEdit;
class TFltEditU;
class TMainForm;
class TMDIChildWindow;
struct ProjectWindowServices;

class TfParDup final : public QDialog {
  Q_OBJECT
 public:
  TfParDup(TMainForm& form, const ProjectWindowServices& services, TMDIChildWindow& plt,
           GeneratorMessages messages, QWidget* parent = nullptr);

  void btnDomyslneClick();
  void btnWykonajClick();
  // The new window of the last run (null before a run or after Cancel).
  QMdiSubWindow* newPlt() const { return newPlt_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QString Txt(const char* key) const;
  void Show(const DuplicationParameters& p);
  DuplicationParameters Fields() const;
  void ShowTotals();
  void Refuse(DuplicationCheck check);

  TMainForm& form_;
  const ProjectWindowServices& services_;
  TMDIChildWindow& plt_;
  GeneratorMessages messages_;
  DuplicatePattern pattern_;
  std::filesystem::path dplName_;
  int unit_ = 0;
  TFltEdit *feIloscElemWWierszu_, *feIloscWierszy_;
  TFltEditU *feuPrzesuniecieMdzyElem_, *feuPrzesMdzyWierszami_, *feuOdlMdzyEl_i_laczPionowym_,
      *feuOdlMdzyEl_i_laczPoziomym_;
  QLabel *lSzerokoscCalk_, *lWysokoscCalk_;
  QMdiSubWindow* newPlt_ = nullptr;
};

}  // namespace tresmont
