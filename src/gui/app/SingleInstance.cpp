/*
 * Keeps a second copy of the program from running by holding a QLockFile. The constructor fixes
 * the lock path once; Acquire takes the lock and keeps it in lock_. QLockFile releases the lock
 * when destroyed, so the SingleInstance must live as long as the program. EnforceSingleInstance is
 * the start-up step: it skips the lock when the switches do not ask for it, and otherwise builds
 * the language-file refusal and shows it through the callback or a system message box.
 */
#include "gui/app/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

#include "app/Version.h"
#include "gui/app/Komunikat.h"

namespace tresmont {

// The folder is chosen in this order: the given one, the runtime location, then the temp folder.
// mkpath creates it if it is missing. The file name comes only from kApplicationTitle, so every
// copy of the program computes the same path.
SingleInstance::SingleInstance(const QString& folder) {
  QString dir = folder;
  if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  QDir().mkpath(dir);
  path_ = QDir(dir).filePath(QString(kApplicationTitle) + ".lock");
}

// Calling Acquire again after success returns true at once. On failure lock_ stays empty, so a
// later call can try again.
bool SingleInstance::Acquire() {
  if (lock_) return true;
  auto lock = std::make_unique<QLockFile>(path_);
  // Only a dead owner makes the lock stale, never its age.
  lock->setStaleLockTime(0);
  // A timeout of 0 means one attempt with no waiting.
  if (!lock->tryLock(0)) return false;
  lock_ = std::move(lock);
  return true;
}

// The caption comes from msgKoniecPracyProgramu. The three text parts are separated by blank lines
// (two CRLFs).
SecondInstanceMessage MakeSecondInstanceMessage(const tInterfejs& texts) {
  auto t = [&texts](const char* key) { return QString::fromStdString(texts.dajTxt("Main_window", key)); };
  return {t("msgKoniecPracyProgramu"),
          t("msgMutex1") + "\r\n\r\n" + t("msgMutex2") + "\r\n\r\n" + t("msgMutex3")};
}

// A given show callback replaces the system message box, and the result is false either way.
bool EnforceSingleInstance(const ProgramContext& context, SingleInstance& instance,
                           const std::function<void(const SecondInstanceMessage&)>& show) {
  if (!context.switches().NeedsSingleInstance()) return true;
  if (instance.Acquire()) return true;
  const auto message = MakeSecondInstanceMessage(context.texts());
  if (show)
    show(message);
  else
    KomunikatSystemowy(message.text, true, message.caption);
  return false;
}

}  // namespace tresmont
