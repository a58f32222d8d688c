#pragma once
// The job control in the program: JobControl over the program's controller,
// the transmission's timer and the manual panel, wired to the main window's
// START, "S&top" and "Kontynuacja", its close query and status panels. While
// a program runs, the active project window shows where the wire is and
// the path already cut, a few times a second.
#include <QObject>
#include <QPointer>
#include <memory>

#include "app/JobControl.h"
#include "generators/FigNaMat.h"
#include "generators/Fo5Start.h"

class QTimer;

namespace tresmont {

class ControllerLink;
class ManualPanel;
class TDlgkonfig;
class TMainForm;
class TMDIChildWindow;
class TransmitTimer;

class JobControlWindow final : public QObject, public JobControlHost {
  Q_OBJECT
 public:
  JobControlWindow(TMainForm& form, ControllerLink& link, ManualPanel& panel, const TDlgkonfig& konfig);
  ~JobControlWindow() override;

  JobControl& job() { return *job_; }
  TransmitTimer& transmission() { return *transmit_; }
  // Job time and repeat (objectName "JobTimeDisplay"), the wire view ("tmrWireView").
  QTimer* jobTimer() const { return jobTimer_; }
  QTimer* wireTimer() const { return wireTimer_; }

 private:
  // JobControlHost
  TMDIChild* ActiveProject() override;
  std::string ActiveCaption() override;
  int ProjectCount() override;
  bool StartTransmission(const std::filesystem::path& file) override;
  void Message(PanelMessageKind kind, const std::string& header, const std::string& text) override;
  JobAnswer Ask(JobQuestion question, const std::string& text) override;
  bool FiguresOnMaterial(TMDIChild& prj) override;
  bool CrossCutStartPoints(TMDIChild& prj) override;
  std::vector<TMDIChild*> Projects() override;
  void ActivateProject(TMDIChild& prj) override;
  bool SerialParameters(const std::vector<TMDIChild*>& series, SerialRuns& runs) override;
  bool SerialReturn() override;
  void ShowStatus(int panel, const std::string& text, uint32_t colour) override;
  void SetBusy(bool busy) override;
  void CommandsChanged() override;
  void FocusManualPanel() override;
  void Beep() override;

  TMDIChildWindow* activeWindow() const;
  void showWire();
  void jobEnded();

  TMainForm& form_;
  ControllerLink& link_;
  const TDlgkonfig& konfig_;
  // The block's width and place, remembered from one independent cut to the next.
  MaterialPlacement material_;
  // Where the last cross cut started, mm.
  CrossStartPoints crossStart_;
  ManualPanel& panel_;
  TransmitTimer* transmit_ = nullptr;
  std::unique_ptr<JobControl> job_;
  QTimer* jobTimer_ = nullptr;
  QTimer* wireTimer_ = nullptr;
  int busy_ = 0;
  QPointer<TMDIChildWindow> cutting_;  // the window whose program runs
};

}  // namespace tresmont
