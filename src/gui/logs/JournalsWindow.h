#pragma once
// The journals in the program: the program's start and end, the cuts of the
// job control, the journal viewer behind "Podgląd dzienników", the work
// folder monitor, and the one message when a journal cannot be written.
#include <QObject>
#include <memory>

#include "logs/Journals.h"
#include "logs/LocalTime.h"
#include "logs/LogViewer.h"

namespace tresmont {

class JobControl;
class ProgramContext;
class TFormLogViewerWindow;
class TMainForm;
class WorkFolderWatch;

// The journals' options from the program's switches and settings.
JournalOptions JournalOptionsOf(const ProgramContext& context);

class JournalsWindow final : public QObject {
  Q_OBJECT
 public:
  // Creates the journals (log_init) and records the program's start.
  JournalsWindow(TMainForm& form, const Clock& clock, const WallClock& wall);

  Journals& journals() { return *journals_; }
  TFormLogViewerWindow* viewer() const { return viewer_; }
  WorkFolderWatch* workFolder() const { return workFolder_; }

  // The cuts of job control go into the journals.
  void AttachJobControl(JobControl& job);
  // The last start-up step: "Session.log" in the logs folder.
  void StartSessionLog();

 private:
  TMainForm& form_;
  std::unique_ptr<Journals> journals_;
  std::unique_ptr<TFormLogViewer> viewerModel_;
  TFormLogViewerWindow* viewer_ = nullptr;
  WorkFolderWatch* workFolder_ = nullptr;
};

}  // namespace tresmont
