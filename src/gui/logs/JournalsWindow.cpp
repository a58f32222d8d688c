/*
 * Wires the journals into the main window. The constructor creates Journals from the program
 * context's options and texts, then initialises them. Next it creates the viewer behind
 * "miPodgladDziennikow" and records the program's start. It also starts the work folder watch when
 * enabled and chains a close hook that records the end. AttachJobControl hands the journals to job
 * control, and StartSessionLog writes the session log with the program's environment.
 */
#include "gui/logs/JournalsWindow.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "app/JobControl.h"
#include "app/Version.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/logs/TFormLogViewerWindow.h"
#include "gui/logs/WorkFolderWatch.h"

namespace tresmont {

// Copies the data folder, the retention in days and the two journal switches from the context.
JournalOptions JournalOptionsOf(const ProgramContext& context) {
  JournalOptions o;
  o.dataDir = context.dataDir();
  o.retentionDays = context.AppCfg().LogRetention;
  o.saveLogToXml = context.switches().saveLogToXml;
  o.jobLogging = context.switches().jobLogging;
  return o;
}

JournalsWindow::JournalsWindow(TMainForm& form, const Clock& clock, const WallClock& wall)
    : QObject(&form), form_(form) {
  setObjectName("Journals");
  const ProgramContext& ctx = form.context();
  journals_ = std::make_unique<Journals>(
      clock, wall, JournalOptionsOf(ctx),
      [&ctx](std::string_view s, std::string_view k) { return ctx.texts().dajTxt(s, k); });
  // Said once, after whatever was being recorded has finished.
  TMainForm* where = &form;
  // The message is copied into a QString and shown through a zero-delay timer on the form, so it
  // appears from the event loop rather than inside the failing call.
  journals_->OnFailure = [where](const std::string& message) {
    QTimer::singleShot(0, where, [where, text = QString::fromStdString(message)] {
      PokazKomunikat(&where->context().texts(), where->context().programDir(), text, true);
    });
  };
  // Initialised before the manager is used for the viewer and before the start is recorded.
  journals_->log_init();

  viewerModel_ = std::make_unique<TFormLogViewer>(*journals_->manager());
  viewer_ = new TFormLogViewerWindow(*viewerModel_, &ctx.texts(), ctx.programDir(), &form);
  form.SetCommandHandler("miPodgladDziennikow", [this] { viewer_->exec(); });

  journals_->log_start_app(kProgramVersion, QCoreApplication::applicationFilePath().toStdString());

  if (ctx.AppCfg().EnableWorkFolderMonitor) workFolder_ = new WorkFolderWatch(form, ctx.AppCfg().WorkFolder);

  // The program's end is recorded after the polling and the link are done.
  QPointer<JournalsWindow> self(this);
  // Keeps any earlier close hook and runs it first. The QPointer skips the end record if this
  // object is already gone.
  form.hooks().onClose = [self, before = form.hooks().onClose] {
    if (before) before();
    if (self) self->journals_->log_end_app();
  };
}

void JournalsWindow::AttachJobControl(JobControl& job) {
  job.SetLog(journals_.get());
}

void JournalsWindow::StartSessionLog() {
  const ProgramContext& ctx = form_.context();
  std::string commandLine = QCoreApplication::applicationFilePath().toStdString();
  // The command line is the program path followed by each argument after the first, separated by
  // single spaces, for example "prog a b".
  for (const auto& arg : QCoreApplication::arguments().mid(1)) commandLine += " " + arg.toStdString();
  journals_->StartSessionLog(
      ctx.AppCfg().LogsDir,
      ReadSessionEnvironment(FourPartVersion(kProgramVersion),
                             QCoreApplication::applicationFilePath().toStdString(), commandLine,
                             SettingsFileName(ctx.shell(), ctx.programDir()).string()));
}

}  // namespace tresmont
