#include <QMdiArea>
#include <QMdiSubWindow>

#include "controller/KonfigMachineLink.h"
#include "gui/app/MainForm.h"
#include "gui/config/TDlgkonfigWindow.h"

namespace tresmont {

void InstallKonfigWindow(TMainForm& form, TDlgkonfigWindow& window, Controller* controller) {
  window.onFeedDirection = [&form](int feed) {
    if (!form.hooks().setProjectFeedDirection) return;
    for (QMdiSubWindow* w : form.mdiArea()->subWindowList())
      form.hooks().setProjectFeedDirection(w->widget(), feed);
  };
  form.SetCommandHandler("Konfiguracja", [&form, &window, controller] {
    TDlgkonfig& konfig = window.konfig();
    konfig.wazna_zmiana = false;
    const bool projectsOpen = !form.mdiArea()->subWindowList().isEmpty();
    window.exec();
    // The main window then closes the projects of another work mode and
    // rebuilds the others' plans.
    if (controller) SendKonfigChanges(konfig, *controller, projectsOpen);
  });
}

}  // namespace tresmont
