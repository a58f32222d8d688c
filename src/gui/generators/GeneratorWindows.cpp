/*
 * Connects the generator commands to the main window. ShownMessages maps the dialogs' message
 * callbacks onto the shared modal message and question boxes. NewGeneratedProjectWindow creates an
 * empty project window in the MDI area for a generator to fill. InstallGeneratorWindows registers
 * the two command handlers, and each one opens its dialog on the active project.
 */
#include "gui/generators/GeneratorWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "gui/app/Icons.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/generators/TfParDup.h"
#include "gui/generators/TfZaginacz.h"
#include "gui/project/TMDIChildWindow.h"

namespace tresmont {

GeneratorMessages ShownMessages(TMainForm& form) {
  GeneratorMessages m;
  // Both callbacks capture form by reference, so the returned struct must not be used after the
  // main window is gone.
  m.error = [&form](const QString& text, const QString& header) {
    PokazKomunikat(&form.context().texts(), form.context().programDir(), text, true, header);
  };
  m.askYes = [&form](const QString& text) {
    // Only Yes gives true; Cancel, or closing the box, gives false.
    return PokazPytanie(&form.context().texts(), form.context().programDir(), text,
                        MessageButtonSet::YesCancel()) == ModalResult::Yes;
  };
  return m;
}

QMdiSubWindow* NewGeneratedProjectWindow(TMainForm& form, const ProjectWindowServices& services,
                                         const QString& caption, TMDIChildWindow*& window) {
  window = new TMDIChildWindow(form, services);
  // Set up as the sub-window of an opened file is.
  QMdiSubWindow* sub = form.mdiArea()->addSubWindow(window);
  sub->setObjectName("TMDIChild");
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(caption);
  sub->setWindowIcon(GlyphIcon(Glyph::Open));
  sub->setProperty("numer_serii", -1);
  QObject* receiver = &form;
  // When the sub-window is destroyed, the menu update is queued instead of run at once. It then
  // runs from the event loop, after the destruction has finished.
  QObject::connect(sub, &QObject::destroyed, receiver, [receiver, f = &form] {
    QMetaObject::invokeMethod(
        receiver, [f] { f->UpdateMenuItems(); }, Qt::QueuedConnection);
  });
  sub->show();
  form.UpdateMenuItems();
  return sub;
}

namespace {

// The active project's sub-window, or null.
QMdiSubWindow* ActiveSub(TMainForm& form) {
  // activeSubWindow() is null while the application is not active; currentSubWindow() still
  // returns the last active sub-window.
  return form.mdiArea()->activeSubWindow() ? form.mdiArea()->activeSubWindow()
                                           : form.mdiArea()->currentSubWindow();
}

TMDIChildWindow* ActiveProject(QMdiSubWindow* sub) {
  // qobject_cast gives null when the sub-window holds something other than a project window.
  return sub ? qobject_cast<TMDIChildWindow*>(sub->widget()) : nullptr;
}

}  // namespace

void InstallGeneratorWindows(TMainForm& form, const ProjectWindowServices& services) {
  form.SetCommandHandler("miDuplikujPlt", [&form, &services] {
    QMdiSubWindow* sub = ActiveSub(form);
    TMDIChildWindow* plt = ActiveProject(sub);
    // A duplicate is not duplicated again.
    if (!plt || (sub && sub->windowTitle().endsWith(".dpl", Qt::CaseInsensitive))) return;
    // The dialog lives on the stack, runs modally and is destroyed when exec returns.
    TfParDup dialog(form, services, *plt, ShownMessages(form), &form);
    dialog.exec();
  });
  form.SetCommandHandler("miZaginaczProfili", [&form, &services] {
    TMDIChildWindow* plt = ActiveProject(ActiveSub(form));
    // With no active project window the command does nothing.
    if (!plt) return;
    TfZaginacz dialog(form, services, *plt, ShownMessages(form), &form);
    dialog.exec();
  });
}

}  // namespace tresmont
