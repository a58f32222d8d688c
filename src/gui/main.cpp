// Program entry: texts, data folder and settings first, then the main window.
#include <QApplication>

#include "app/Country.h"
#include "app/Startup.h"
#include "app/Version.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/app/SingleInstance.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(tresmont::kApplicationTitle);
  QApplication::setApplicationVersion(tresmont::kProgramVersion);

  const auto env = tresmont::ProcessEnvironment();
  tresmont::ProgramContext context(tresmont::CommandLine::FromArgv(argc, argv),
                                   tresmont::ExecutableFolder(argv[0]),
                                   tresmont::ShellFoldersFromEnvironment(env), tresmont::SystemCountry(env));
  if (auto failure = context.Start()) {
    const auto* texts = context.hasTexts() && context.texts().langOk ? &context.texts() : nullptr;
    tresmont::PokazKomunikat(texts, context.programDir(), QString::fromStdString(failure->text), true,
                             QString::fromStdString(failure->header));
    return 1;
  }
  if (context.texts().arabski) QApplication::setLayoutDirection(Qt::RightToLeft);

  // One program per user controls the cutter; the second one stops at once.
  tresmont::SingleInstance instance;
  if (!tresmont::EnforceSingleInstance(context, instance)) return 1;

  tresmont::TMainForm mainForm(context);
  mainForm.show();
  return QApplication::exec();
}
