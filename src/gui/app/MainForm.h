#pragma once
// The main window: an MDI frame holding one project window per opened file.
#include <QMainWindow>

#include "app/Startup.h"

class QMdiArea;

namespace tresmont {

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(const ProgramContext& context, QWidget* parent = nullptr);

  QMdiArea* mdiArea() const { return mdi_; }
  // Application title, "txtWer" and the version, and the machine the
  // instance is tied to when it is.
  static QString LocalisedCaption(const ProgramContext& context);

 private:
  const ProgramContext& context_;
  QMdiArea* mdi_;
};

}  // namespace tresmont
