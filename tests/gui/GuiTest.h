#pragma once
// The GUI test executables create their QApplication in main (gui_test_main.cpp).
#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/app/TempFolder.h"
#include "app/Startup.h"
#include "gui/app/Komunikat.h"

namespace tresmont::testing {

inline QApplication& EnsureApplication() {
  return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

// The program started with params on a fresh folder: its data, local,
// common and documents folders all lie below dir.
inline ProgramContext StartedContext(const TempFolder& dir, std::vector<std::string> params) {
  params.push_back("dataDir='" + (dir.path() / "data").string() + "'");
  ProgramContext ctx(CommandLine(params), TRESMONT_PROGRAM_DIR,
                     ShellFolders{dir.path() / "local", dir.path() / "common", dir.path() / "docs"}, 1);
  EXPECT_FALSE(ctx.Start());
  return ctx;
}

// Closes every message window that shows up while it lives, keeping its
// header and text as "header|text".
class MessageCatcher {
 public:
  MessageCatcher() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* k = qobject_cast<TfKomunikat*>(w); k && k->isVisible()) {
          texts.push_back(k->naglowek + "|" + k->linia1 + k->linia2);
          k->done(0);
        }
    });
    timer_.start();
  }
  QStringList texts;

 private:
  QTimer timer_;
};

}  // namespace tresmont::testing
