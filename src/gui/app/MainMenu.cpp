// The main window's menu: items, shortcuts and captions from the language file.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "gui/app/MainForm.h"

namespace tresmont {

// Creates an action owned by the form and registers it in actions_ under its object name, so
// handlers and other code can find it by that name. An empty key sequence leaves the action
// without a shortcut.
QAction* TMainForm::addItem(QMenu* menu, const char* name, const QString& caption,
                            const QKeySequence& shortcut) {
  auto* a = new QAction(caption, this);
  a->setObjectName(name);
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  menu->addAction(a);
  actions_.insert(name, a);
  return a;
}

// Items are built first and handlers connected afterwards, because on and command find their
// actions in actions_ by name.
void TMainForm::buildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu");
  // Each menu also registers its menuAction under the menu's name. Hiding a whole menu, as done
  // for KodyKreskowe and miProgram, goes through that action.
  auto menu = [this, bar](const char* name, const QString& caption) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    actions_.insert(name, m->menuAction());
    return m;
  };
  auto on = [this](const char* item, auto handler) {
    connect(actions_[item], &QAction::triggered, this, handler);
  };
  auto command = [this](const char* item) {
    const QString name = item;
    // Passes only the item's name to runCommand, so what the item does is decided there.
    connect(actions_[item], &QAction::triggered, this, [this, name] { runCommand(name); });
  };

  QMenu* file = menu("File1", Txt("Main_window", "File1.Caption"));
  addItem(file, "FileOpenItem", Txt("Main_window", "FileOpenItem.Caption"), Qt::Key_F3);
  addItem(file, "FileSaveAsItem", Txt("Main_window", "FileSaveAsItem.Caption"));
  addItem(file, "FileSaveAsHPGL", Txt("Main_window", "FileSaveAsHPGL.Caption"));
  addItem(file, "FileSaveAsDXF", Txt("Main_window", "FileSaveAsDXF.Caption"));
  addItem(file, "FileCloseItem", Txt("Main_window", "FileCloseItem.Caption"));
  file->addSeparator();
  addItem(file, "miDuplikujPlt", Txt("Main_window", "miDuplikujPlt.Caption"), Qt::Key_F4);
  addItem(file, "miProjektyWielowarstwowe", Txt("Main_window", "miProjektyWielowarstwowe.Caption"));
  // The 3D serial generator and profile bender items are built but start hidden. The "[beta]" tag
  // is appended after translation.
  addItem(file, "miGenSeryjnego3D", Txt("Main_window", "miGenSeryjnego3D.Caption"))->setVisible(false);
  addItem(file, "miZaginaczProfili", Txt("Main_window", "miZaginaczProfili.Caption") + " [beta]")
      ->setVisible(false);
  addItem(file, "miCiecieSkosowZobrotem", Txt("Main_window", "miCiecieSkosowZobrotem.Caption"), Qt::Key_F9);
  addItem(file, "miPaneleAutomat", Txt("Main_window", "miPaneleAutomat.Caption"), Qt::Key_F10);
  file->addSeparator();
  addItem(file, "info", Txt("Main_window", "info.Caption"));
  addItem(file, "Symulacja", Txt("Main_window", "Symulacja.Caption"), Qt::Key_F1);
  addItem(file, "miWykresPredkosci", Txt("Main_window", "miWykresPredkosci.Caption"));
  addItem(file, "HelpAboutItem", Txt("Main_window", "HelpAboutItem.Caption"));
  addItem(file, "miInstrObslugi", Txt("Main_window", "miInstrObslugi.Caption"));
  addItem(file, "miPrzyklady", Txt("Main_window", "miPrzyklady.Caption"));
  addItem(file, "miKatalog", Txt("Main_window", "miKatalog.Caption"));
  addItem(file, "miPodgladDziennikow", Txt("Main_window", "miPodgladDziennikow.Caption"));
  addItem(file, "miOtworzFolderPlikowZadan", Txt("Main_window", "miOtworzFolderPlikowZadan.Caption"));
  file->addSeparator();
  addItem(file, "FileExitItem", Txt("Main_window", "FileExitItem.Caption"),
          QKeySequence(Qt::ALT | Qt::Key_X));

  QMenu* cut = menu("Ciecie1", Txt("Main_window", "Ciecie1.Caption"));
  addItem(cut, "Start1", Txt("Main_window", "Start1.Caption"), Qt::Key_F2);
  // Space works everywhere through the keyboard rules; the menu only names it.
  addItem(cut, "Wstrzymaj1",
          Txt("Main_window", "Wstrzymaj1.Caption") + "\t" +
              QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText));
  addItem(cut, "Kontynuacja1", Txt("Main_window", "Kontynuacja1.Caption"),
          QKeySequence(Qt::SHIFT | Qt::Key_F2));

  // Two menu-bar entries that act by themselves.
  auto single = [this, bar](const char* name, const QString& caption, const QKeySequence& key) {
    // These actions sit directly on the menu bar with no menu of their own, and each always gets a
    // shortcut.
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setShortcut(key);
    bar->addAction(a);
    actions_.insert(name, a);
  };
  single("sterowanie", Txt("Main_window", "sterowanie.Caption"), Qt::Key_F5);
  single("Konfiguracja", Txt("Main_window", "Konfiguracja.Caption"), Qt::Key_F6);

  QMenu* codes = menu("KodyKreskowe", Txt("Main_window", "KodyKreskowe.Caption"));
  addItem(codes, "KodyKreskowePrzeglad", Txt("Main_window", "KodyKreskowePrzeglad.Caption"));
  addItem(codes, "KodyKreskoweZapis", Txt("Main_window", "KodyKreskoweZapis.Caption"));
  // The barcode menu and its two items exist but stay hidden.
  codes->menuAction()->setVisible(false);

  QMenu* windows = menu("Window1", Txt("Main_window", "Window1.Caption"));
  addItem(windows, "WindowCascadeItem", Txt("Main_window", "WindowCascadeItem.Caption"));
  addItem(windows, "WindowTileItem", Txt("Main_window", "WindowTileItem.Caption"));
  addItem(windows, "CloseAll", Txt("Main_window", "CloseAll.Caption"));

  QMenu* program = menu("miProgram", Txt("Main_window", "miProgram.Caption"));
  addItem(program, "miZgloszenieBledu", Txt("Main_window", "miZgloszenieBledu.Caption"));
  program->menuAction()->setVisible(false);

  // Opening starts in lastOpenDir, the folder RememberOpenFolder keeps.
  on("FileOpenItem", [this] { OtworzPlikPLT(lastOpenDir, {}, true); });
  on("FileSaveAsItem", [this] { FileSaveAsItemClick(); });
  on("FileSaveAsHPGL", [this] { FileSaveAsHPGLClick(); });
  on("FileSaveAsDXF", [this] { FileSaveAsDXFClick(); });
  on("FileCloseItem", [this] {
    // The sub-window is removed from the area only when close() succeeds, so a window that refuses
    // to close stays. The menus are updated either way.
    if (QMdiSubWindow* w = mdi_->activeSubWindow(); w && w->close()) mdi_->removeSubWindow(w);
    UpdateMenuItems();
  });
  // The command runs first, then the form fits whatever sub-window is active afterwards, which may
  // be null.
  on("miDuplikujPlt", [this] {
    runCommand("miDuplikujPlt");
    Dostosuj_OknoPrj(mdi_->activeSubWindow());
  });
  on("miProjektyWielowarstwowe", [this] {
    runCommand("miProjektyWielowarstwowe");
    Dostosuj_OknoPrj(mdi_->activeSubWindow());
  });
  // Each of these items only forwards its own name to runCommand.
  for (const char* item :
       {"miGenSeryjnego3D", "miZaginaczProfili", "miCiecieSkosowZobrotem", "miPaneleAutomat", "info",
        "Symulacja", "miWykresPredkosci", "HelpAboutItem", "miPodgladDziennikow", "Start1", "Wstrzymaj1",
        "Kontynuacja1", "KodyKreskowePrzeglad", "KodyKreskoweZapis", "miZgloszenieBledu"})
    command(item);
  on("miInstrObslugi", [this] { miInstrObslugiClick(); });
  on("miPrzyklady", [this] { miPrzykladyClick(); });
  on("miKatalog", [this] { miKatalogClick(); });
  on("miOtworzFolderPlikowZadan", [this] { miOtworzFolderPlikowZadanClick(); });
  on("FileExitItem", [this] { FileExitItemClick(); });
  on("sterowanie", [this] { SterowanieClick(); });
  on("Konfiguracja", [this] { KonfiguracjaClick(); });
  // Cascade and tile use Qt's arrangement of the area directly, not TileProjectWindows.
  on("WindowCascadeItem", [this] { mdi_->cascadeSubWindows(); });
  on("WindowTileItem", [this] { mdi_->tileSubWindows(); });
  on("CloseAll", [this] { CloseAllClick(); });
}

}  // namespace tresmont
