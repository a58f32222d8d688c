#pragma once
// The GUI test executables create their QApplication in main (gui_test_main.cpp).
#include <QApplication>

namespace tresmont::testing {

inline QApplication& EnsureApplication() {
  return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

}  // namespace tresmont::testing
