#pragma once
// One running program per user: a lock file held for the program's life in
// the user's runtime folder. The system releases it when the process dies,
// so a crash never blocks the next start. An instance tied to one machine
// (OnlyMachine) takes no lock.
#include <QLockFile>
#include <QString>
#include <memory>

#include "app/Startup.h"

namespace tresmont {

class SingleInstance {
 public:
  // folder empty: the user's runtime folder.
  explicit SingleInstance(const QString& folder = {});
  // True when this process now holds the lock (or already did).
  bool Acquire();
  QString lockFile() const { return path_; }

 private:
  QString path_;
  std::unique_ptr<QLockFile> lock_;
};

// The refusal shown to a second instance: caption and the three-part text.
struct SecondInstanceMessage {
  QString caption;
  QString text;
};
SecondInstanceMessage MakeSecondInstanceMessage(const tInterfejs& texts);

// The start-up step: true when the program may go on. A refused start shows
// the system message box (unless show is given) and must end the process.
bool EnforceSingleInstance(const ProgramContext& context, SingleInstance& instance,
                           const std::function<void(const SecondInstanceMessage&)>& show = {});

}  // namespace tresmont
