/*
 * Builds the objects a configuration-window test drives, all in one temporary folder: a started
 * context on the named virtual cutter, the main form, the controller link, the controller facts,
 * the configuration store and the window, each built from the ones before it. Tests reach widgets
 * by object name through find, type, text and click, and open the window through the menu command
 * with whileOpen. The destructor takes the window and the form down in a set order.
 */
#pragma once
// The program started on a virtual cutter with its configuration store and
// configuration window, as the program's entry wires them.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "../GuiTest.h"
#include "config/konfig.h"
#include "controller/ControllerFacts.h"
#include "gui/app/FltEdit.h"
#include "gui/app/MainForm.h"
#include "gui/config/TDlgkonfigWindow.h"
#include "gui/controller/ControllerLink.h"
#include "sim/VirtualCutter.h"

namespace tresmont::testing {

struct KonfigWindowRig {
  explicit KonfigWindowRig(const std::string& model, std::vector<std::string> params = {"US"}) {
    EnsureApplication();
    // These switches come after the caller's, so every rig runs the named virtual cutter and keeps
    // its data inside the temporary folder.
    params.push_back("VirtualCutter='" + model + "'");
    params.push_back("dataDir='" + (dir.path() / "data").string() + "'");
    ctx = std::make_unique<ProgramContext>(
        CommandLine(params), TRESMONT_PROGRAM_DIR,
        ShellFolders{dir.path() / "local", dir.path() / "common", dir.path() / "docs"}, 1);
    // EXPECT rather than ASSERT: if Start returns anything but false, the test is marked failed
    // but the rig is still built.
    EXPECT_FALSE(ctx->Start());
    form = std::make_unique<TMainForm>(*ctx);
    // The link is held as a raw pointer. It is found among the form's children, so it goes away
    // when the form does.
    link = new ControllerLink(*ctx, *form);
    facts = std::make_unique<ControllerFacts>(link->controller());
    konfig = std::make_unique<TDlgkonfig>(ctx->dataDir(), *facts, messages);
    konfig->SetStraightWirePowerLimits({ctx->switches().workPowerMinimum, ctx->switches().workPowerMaximum});
    konfig->Create(ctx->cmd(), {});
    messages.shown.clear();  // the fresh folder's "configuration created" note
    form->AttachKonfig(konfig.get());
    window = std::make_unique<TDlgkonfigWindow>(*konfig, *ctx, &link->controller(), messages, form.get());
    InstallKonfigWindow(*form, *window, &link->controller());
  }
  // Members are destroyed in reverse order, so without this the form would outlive the store it
  // points to. The window goes first, and the form's store pointer is cleared before the form (and
  // with it the link) is freed.
  ~KonfigWindowRig() {
    window.reset();
    form->AttachKonfig(nullptr);
    form.reset();
  }

  Controller& controller() { return link->controller(); }
  VirtualCutter& cutter() { return *link->virtualCutter(); }

  // A name with no match records a non-fatal failure carrying the name and returns null; the
  // caller then dereferences that null.
  template <class T = QWidget>
  T* find(const char* name) {
    T* w = window->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Types text into a numeric field and leaves it.
  void type(const char* field, const QString& text, bool leave = true) {
    // With leave false the text stays in the edit and the store is not told. Memory buttons read
    // the field's text themselves.
    auto* f = find<TFltEdit>(field);
    f->findChild<QLineEdit*>()->setText(text);
    if (leave) f->commit();
  }
  QString text(const char* field) { return find<TFltEdit>(field)->findChild<QLineEdit*>()->text(); }
  void click(const char* button) { find<QPushButton>(button)->click(); }
  // Runs the configuration command (F6); inside runs while the window shows
  // and must close it.
  void whileOpen(const std::function<void()>& inside) {
    // The zero-delay shot is queued before the command runs, so it fires inside the window's modal
    // loop. Rejecting a window that is still open lets that loop end, so the trigger below
    // returns.
    QTimer::singleShot(0, [this, inside] {
      EXPECT_TRUE(window->isVisible());
      inside();
      if (window->isVisible()) window->reject();
    });
    // The trigger returns only after the window has closed, so the checks that follow whileOpen
    // see the closed state.
    form->MenuAction("Konfiguracja")->trigger();
  }

  TempFolder dir;
  std::unique_ptr<ProgramContext> ctx;
  std::unique_ptr<TMainForm> form;
  ControllerLink* link = nullptr;
  std::unique_ptr<ControllerFacts> facts;
  RecordedKonfigMessages messages{true};
  std::unique_ptr<TDlgkonfig> konfig;
  std::unique_ptr<TDlgkonfigWindow> window;
};

}  // namespace tresmont::testing
