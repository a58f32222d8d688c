#pragma once
// The main window: an MDI frame holding one project window per opened file,
// with the menu, the big-button bar, the additional-functions panel, the
// status bar and the program-wide keyboard rules.
//
// Windows of later parts plug in through MainFormHooks and SetCommandHandler;
// until they are set the main window runs on its own (placeholder project
// windows, no controller, no job).
#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

#include "app/CommandEnabling.h"
#include "app/OpenCutFile.h"
#include "app/Startup.h"
#include "gui/app/Icons.h"
#include "gui/app/MainFormHooks.h"

class QAction;
class QFileDialog;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QScrollArea;
class QTimer;
class QToolButton;

namespace tresmont {

class KeyboardFilter;
class TDlgkonfig;
class TStatusBarPanels;

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  // Runs the window's share of start-up (FormCreate) on a started context.
  explicit TMainForm(const ProgramContext& context, QWidget* parent = nullptr);
  ~TMainForm() override;

  QMdiArea* mdiArea() const { return mdi_; }
  const ProgramContext& context() const { return context_; }
  MainFormHooks& hooks() { return hooks_; }

  // Application title, "txtWer" and the version, and the machine the
  // instance is tied to when it is.
  static QString LocalisedCaption(const ProgramContext& context);

  // Text of section Main_window (or another section) from the language file.
  QString Txt(const char* section, const char* key) const;

  // The action behind a menu item or big button, by the item's name
  // ("Symulacja", "Konfiguracja", "miPaneleAutomat", ...). Later parts set
  // what the command does; without a handler the command does nothing.
  void SetCommandHandler(const QString& itemName, std::function<void()> handler);
  QAction* MenuAction(const QString& itemName) const;

  // Opens a cut file; see CutFileOpener. An empty nazwaPliku shows the open dialog.
  void OtworzPlikPLT(const QString& szukajWfolderze, const QString& nazwaPliku, bool zapisacLastDir);
  // Opens a file made by the program itself (an import) as a project window,
  // fitted below the big-button bar when the layout asks for it; true when
  // it holds figures.
  bool OpenImportedProject(const ProjectWindowRequest& request);
  void wyswietlStatus(int nrPanelu, const QString& sTresc, uint32_t kolorCzcionki);
  void wyswietlStatus(int nrPanelu, const QString& sTresc);
  void UstawWygladWgTypuMaszyny(bool ploterPolaczony);
  void Dostosuj_pPrzyciskiDuze();
  void Dostosuj_OknoPrj(QMdiSubWindow* oknoPrj);
  void UpdateMenuItems();
  void CloseAllClick();

  bool touchMode() const { return touchMode_; }
  int saveindex = 0;  // the kind of program being written; 1 while "Zapisz jako" writes
  // The configuration store: work mode, remembered folders and filters, the
  // second application. Without it the work mode is 0 and folders live only
  // for this run.
  void AttachKonfig(TDlgkonfig* konfig);
  TDlgkonfig* konfig() const { return konfig_; }
  int workMode() const;
  // Remembered folders and the open dialog's filter index.
  void RememberOpenFolder(const QString& folder);
  void RememberSaveFolder(const QString& folder);
  int openFilterIndex() const;
  void setOpenFilterIndex(int index);
  QWidget* bigButtonBar() const { return pPrzyciskiDuze_; }
  QScrollArea* additionalFunctions() const { return ScrollBoxFunkcjeDodatkowe_; }
  TStatusBarPanels* statusPanels() const { return statusBar_; }
  // Heap bytes in use when the last file open began (memory information window).
  size_t memstart = 0;
  // The remembered folders (also kept in the store when attached).
  QString lastOpenDir;
  QString lastSaveDir;

  // Keyboard actions, also reachable from the menu.
  void SpeedFunkcjeDodClick();
  void SpeedFunkcjeDodHide();
  void FileExitItemClick();
  // "Zapisz jako" once the name is chosen: the project window's program
  // written with saveindex 1, saveindex restored afterwards.
  void ZapiszProgramJako(QWidget* project, const QString& file);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  friend class MainFormCutFileHost;
  friend class KeyboardFilter;

  void buildMenu();
  void buildBigButtons();
  void buildAdditionalFunctions();
  void buildStatusBar();
  void localise();
  void applySwitches();
  void placeAdditionalFunctions();
  void placeLabels();
  void toggleFlat(QWidget* container);

  QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {});
  QToolButton* addBigButton(const char* name, const QString& caption, Glyph glyph,
                            std::function<void()> onClick);
  QToolButton* addFunctionButton(const char* name, const QString& caption, Glyph glyph,
                                 std::function<void()> onClick);
  // Buttons that forward to a menu item follow its enabled (and, with
  // followVisible, visible) state.
  void follow(QToolButton* button, const char* item, bool followVisible = false);
  void runCommand(const QString& itemName);

  bool FormCloseQuery();
  void FormClose();
  QString AskSaveFile(QFileDialog& dialog);
  void FileSaveAsItemClick();
  void FileSaveAsHPGLClick();
  void FileSaveAsDXFClick();
  void miInstrObslugiClick();
  void miPrzykladyClick();
  void miKatalogClick();
  void miOtworzFolderPlikowZadanClick();
  void SterowanieClick();
  void KonfiguracjaClick();
  void sbSwitchAppClick();
  void sbMinimizeClick();
  void sbCloseClick();
  bool jogKeyHeld() const { return hooks_.jogKeyHeld && hooks_.jogKeyHeld(); }

  const ProgramContext& context_;
  TDlgkonfig* konfig_ = nullptr;
  int openFilterIndex_ = 1;
  MainFormHooks hooks_;
  QHash<QString, std::function<void()>> commands_;
  QHash<QString, QAction*> actions_;
  QHash<QString, QToolButton*> buttons_;
  QMdiArea* mdi_;
  QWidget* central_;
  QWidget* pPrzyciskiDuze_ = nullptr;
  QScrollArea* ScrollBoxFunkcjeDodatkowe_ = nullptr;
  QWidget* sbSterDokowane_ = nullptr;
  QLabel* labAppName_ = nullptr;
  QLabel* labAppVersion_ = nullptr;
  TStatusBarPanels* statusBar_ = nullptr;
  QTimer* Timer1_ = nullptr;
  std::unique_ptr<KeyboardFilter> keyboard_;
  std::unique_ptr<CutFileOpener> opener_;
  std::unique_ptr<class MainFormCutFileHost> cutFileHost_;
  bool touchMode_ = false;
  bool maximisedOnce_ = false;
  bool closing_ = false;
};

}  // namespace tresmont
