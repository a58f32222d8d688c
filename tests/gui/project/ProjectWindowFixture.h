/*
 * Builds, for each project-window test, a shown 1000 x 800 main window over a program context
 * started in a temporary folder of its own. A configuration dialog is attached to that window, and
 * the project windows are installed with a services record that points at the configuration and at
 * a reader memory. Helpers write drawings into the folder and open them through the main window's
 * open-file routine. Further helpers list the MDI sub-windows in creation order, fetch the project
 * window inside a sub-window and look up program texts by section and key.
 */
#pragma once
// The main window with the project windows installed, a configuration and a
// folder of its own: what every project window test starts from.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../../core/app/TempFolder.h"
#include "../GuiTest.h"
#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "gui/app/MainForm.h"
#include "gui/project/ProjectWindows.h"
#include "gui/project/TMDIChildWindow.h"

namespace tresmont::testing {

class ProjectWindowFixture : public ::testing::Test {
 protected:
  // The services must point at konfig_ and memory_ before InstallProjectWindows takes them, so
  // these assignments have to stay above that call.
  void SetUp() override {
    testing::EnsureApplication();
    ctx_ = std::make_unique<ProgramContext>(testing::StartedContext(dir_, {"US"}));
    konfig_ = std::make_unique<TDlgkonfig>(dir_.path(), facts_, messages_);
    form_ = std::make_unique<TMainForm>(*ctx_);
    form_->AttachKonfig(konfig_.get());
    services_.konfig = konfig_.get();
    services_.readerMemory = &memory_;
    InstallProjectWindows(*form_, services_);
    form_->resize(1000, 800);
    form_->show();
  }
  void TearDown() override {
    // The form is detached from the configuration and destroyed here, before konfig_, memory_ and
    // services_, which it was handed pointers to.
    form_->AttachKonfig(nullptr);
    form_.reset();
  }

  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dir_.path() / name;
    // Creating the parent folders lets names such as "serial/3a.plt" write into subfolders of the
    // test folder.
    std::filesystem::create_directories(p.parent_path());
    // Binary mode writes the text byte for byte, so a drawing's separators reach the reader
    // unchanged on every platform.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  void Open(const std::filesystem::path& file) {
    form_->OtworzPlikPLT({}, QString::fromStdString(file.string()), false);
  }
  QList<QMdiSubWindow*> Windows() const { return form_->mdiArea()->subWindowList(QMdiArea::CreationOrder); }
  static TMDIChildWindow* Project(QMdiSubWindow* sub) {
    return qobject_cast<TMDIChildWindow*>(sub->widget());
  }
  QString Txt(const char* section, const char* key) const {
    return QString::fromStdString(ctx_->texts().dajTxt(section, key));
  }

  // Members are destroyed in reverse order, so form_ being declared last means it goes before
  // everything it was given.
  testing::TempFolder dir_;
  std::unique_ptr<ProgramContext> ctx_;
  NoControllerFacts facts_;
  RecordedKonfigMessages messages_;
  std::unique_ptr<TDlgkonfig> konfig_;
  ReaderMemory memory_;
  ProjectWindowServices services_;
  std::unique_ptr<TMainForm> form_;
};

}  // namespace tresmont::testing
