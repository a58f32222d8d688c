/*
 * Runs the work folder monitor for plt and dxf files from two sources: a repeating timer and the
 * file system watcher's directory-change signal. Both sources call Run. Run registers the folder
 * with the watcher once and then lets the monitor look for files. The monitor's new-file callback
 * shows one message that lists the new names.
 */
#include "gui/logs/WorkFolderWatch.h"

#include <QTimer>

#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"

namespace tresmont {

WorkFolderWatch::WorkFolderWatch(TMainForm& form, std::filesystem::path folder)
    : QObject(&form), form_(form), monitor_(std::move(folder), "*.plt;*.dxf"), timer_(new QTimer(this)) {
  setObjectName("WorkFolderMonitor");
  timer_->setObjectName("WFMonitorTimer");
  timer_->setInterval(TWorkFolderMonitor::kIntervalMs);
  connect(timer_, &QTimer::timeout, this, &WorkFolderWatch::Run);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &WorkFolderWatch::Run);
  monitor_.OnNewFile = [this](TWorkFolderMonitor& m) {
    QString text = form_.Txt("WorkFolderMonitor", "msgNewFileInWorkFolder");
    for (const auto& name : m.NewFiles()) text += "\n" + QString::fromStdString(name);
    // showing_ stays true while the message is open, so Run calls that the event loop delivers in
    // the meantime return at once.
    showing_ = true;
    PokazKomunikat(&form_.context().texts(), form_.context().programDir(), text, false);
    showing_ = false;
  };
  // One look at the folder right away, before the first timer interval passes.
  Run();
  timer_->start();
}

void WorkFolderWatch::Run() {
  // Files that arrive while the message is open are told after it.
  if (showing_) return;
  const QString folder = QString::fromStdString(monitor_.WorkFolderPath().string());
  // The path is tried again on every run while the list is empty, because Qt refuses to watch a
  // folder that does not exist yet.
  if (watcher_.directories().isEmpty()) watcher_.addPath(folder);
  monitor_.Run();
}

}  // namespace tresmont
