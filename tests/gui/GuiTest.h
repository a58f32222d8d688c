#pragma once
// One QApplication for the GUI tests of an executable (offscreen platform).
#include <QApplication>
#include <cstdlib>

namespace tresmont::testing {

inline QApplication& EnsureApplication() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "tresmont-gui-tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

}  // namespace tresmont::testing
