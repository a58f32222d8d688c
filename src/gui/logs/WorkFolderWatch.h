#pragma once
// The work folder monitor in the program: the system's file watcher runs
// it as soon as the folder changes, and a 2000 ms timer ("WFMonitorTimer")
// runs it besides, so a folder created after the start is still watched.
// A new cutting file is said with one information message.
#include <QFileSystemWatcher>
#include <QObject>
#include <filesystem>

#include "logs/WorkFolderMonitor.h"

class QTimer;

namespace tresmont {

class TMainForm;

class WorkFolderWatch final : public QObject {
  Q_OBJECT
 public:
  WorkFolderWatch(TMainForm& form, std::filesystem::path folder);

  TWorkFolderMonitor& monitor() { return monitor_; }
  QTimer* timer() const { return timer_; }
  void Run();

 private:
  TMainForm& form_;
  TWorkFolderMonitor monitor_;
  QFileSystemWatcher watcher_;
  QTimer* timer_;
  bool showing_ = false;
};

}  // namespace tresmont
