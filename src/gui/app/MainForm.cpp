#include "gui/app/MainForm.h"

#include <QMdiArea>

#include "app/Version.h"

namespace tresmont {

TMainForm::TMainForm(const ProgramContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context), mdi_(new QMdiArea(this)) {
  setObjectName("MainForm");
  mdi_->setObjectName("MDIArea");
  setCentralWidget(mdi_);
  setWindowTitle(LocalisedCaption(context));
  if (context.texts().arabski) setLayoutDirection(Qt::RightToLeft);
  resize(1280, 800);
}

QString TMainForm::LocalisedCaption(const ProgramContext& context) {
  const auto& t = context.texts();
  QString caption = QString(kApplicationTitle) + "   " +
                    QString::fromStdString(t.dajTxt("Universal", "txtWer")) + " " + kProgramVersion;
  if (auto machine = context.cmd().CmdLineValue("OnlyMachine"))
    caption += "      " + QString::fromStdString(t.dajTxt("Main_window", "pracujeTylkoZploterem")) + " " +
               QString::fromStdString(*machine);
  return caption;
}

}  // namespace tresmont
