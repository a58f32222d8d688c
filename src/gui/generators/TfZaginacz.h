#pragma once
// "Zaginacz profili": the notching path of the active project's profile in
// a new project window. "btnGeneruj" (or Enter in the depth) checks the
// profile and makes the window; when notches overlap the window is marked,
// an error says so and the dialog stays for another depth, whose window
// replaces the marked one. Escape closes.
#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>

#include "gui/generators/GeneratorWindows.h"

class QLabel;

namespace tresmont {

class TFltEditU;
class TMainForm;
class TMDIChildWindow;
struct ProjectWindowServices;

class TfZaginacz final : public QDialog {
  Q_OBJECT
 public:
  TfZaginacz(TMainForm& form, const ProjectWindowServices& services, TMDIChildWindow& plt,
             GeneratorMessages messages, QWidget* parent = nullptr);

  void btnGenerujClick();
  QMdiSubWindow* newPlt() const { return newPlt_; }
  bool bladPrzebiegu() const { return bladPrzebiegu_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QString Txt(const char* key) const;

  TMainForm& form_;
  const ProjectWindowServices& services_;
  TMDIChildWindow& plt_;
  GeneratorMessages messages_;
  TFltEditU* feuGlebokoscNaciec_;
  QLabel* lSzerMat_;
  QPointer<QMdiSubWindow> newPlt_;
  bool bladPrzebiegu_ = false;
};

}  // namespace tresmont
