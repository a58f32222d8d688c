/*
 * Builds and runs the main window. The constructor lays out a row holding the work column
 * (big-button bar above the MDI area) and the hidden docked-panel container. It then builds the
 * menus, buttons, panels and status bar, localises them and applies the switches, and only after
 * that creates the cut-file host and the opener. UpdateMenuItems recomputes every command's state
 * from a CommandInputs snapshot; it runs on each subwindow activation and after opens and closes.
 * Outside parts join through hooks_, each checked for being set before use, and through named
 * handlers in commands_. Closing passes through FormCloseQuery, which refuses while a job streams
 * unless the job is paused.
 */
#include "gui/app/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QInputDevice>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Documents.h"
#include "app/Version.h"
#include "gui/app/KeyboardFilter.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainFormCutFileHost.h"
#include "gui/app/StatusBarPanels.h"

namespace tresmont {

namespace {

// A tablet as the system reports it: a touch screen among the input devices.
bool SystemIsTablet() {
  // A single touch screen among the input devices is enough to count as a tablet; TouchMode
  // receives this as the system's default.
  for (const QInputDevice* d : QInputDevice::devices())
    if (d->type() == QInputDevice::DeviceType::TouchScreen) return true;
  return false;
}

}  // namespace

TMainForm::TMainForm(const ProgramContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context), mdi_(new QMdiArea) {
  setObjectName("MainForm");
  // Must be set before localise and the later build steps, which read it to choose the frameless,
  // menu-less touch layout.
  touchMode_ = context.switches().TouchMode(SystemIsTablet());

  central_ = new QWidget(this);
  central_->setObjectName("pCentral");
  auto* row = new QHBoxLayout(central_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* column = new QWidget(central_);
  column->setObjectName("pObszarRoboczy");
  auto* stack = new QVBoxLayout(column);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);
  pPrzyciskiDuze_ = new QWidget(column);
  pPrzyciskiDuze_->setObjectName("pPrzyciskiDuze");
  stack->addWidget(pPrzyciskiDuze_);
  // mdi_ is created parentless in the initialiser list and reparented here; its stretch of 1 gives
  // it all the height the bar leaves.
  mdi_->setParent(column);
  mdi_->setObjectName("MDIArea");
  mdi_->setBackground(QColor(72, 96, 122));
  stack->addWidget(mdi_, 1);
  row->addWidget(column, 1);
  // In a left-to-right layout the docked manual-panel container sits right of the work column; it
  // starts hidden until SterowanieClick toggles it.
  sbSterDokowane_ = new QWidget(central_);
  sbSterDokowane_->setObjectName("sbSterDokowane");
  sbSterDokowane_->setLayout(new QVBoxLayout);
  sbSterDokowane_->layout()->setContentsMargins(0, 0, 0, 0);
  sbSterDokowane_->hide();
  row->addWidget(sbSterDokowane_);
  setCentralWidget(central_);
  // Lets eventFilter see viewport resizes so the title labels stay pinned to the viewport's
  // corner.
  mdi_->viewport()->installEventFilter(this);

  // Children of the viewport, so they show on the empty MDI background; placeLabels lowers them
  // beneath project windows.
  labAppName_ = new QLabel(kApplicationTitle, mdi_->viewport());
  labAppName_->setObjectName("labAppName");
  labAppVersion_ = new QLabel(mdi_->viewport());
  labAppVersion_->setObjectName("labAppVersion");
  QFont nameFont = labAppName_->font();
  nameFont.setPointSize(30);
  nameFont.setBold(true);
  labAppName_->setFont(nameFont);
  labAppName_->setStyleSheet("color: rgba(255, 255, 255, 190);");
  labAppVersion_->setStyleSheet("color: rgba(255, 255, 255, 170);");
  QFont versionFont = labAppVersion_->font();
  versionFont.setPointSize(11);
  labAppVersion_->setFont(versionFont);

  // FormCreate, in its order: keyboard rules, localised captions, the
  // switches, flat buttons and the additional-functions panel's place.
  keyboard_ = std::make_unique<KeyboardFilter>(*this);
  buildMenu();
  buildBigButtons();
  buildAdditionalFunctions();
  buildStatusBar();
  localise();
  applySwitches();
  // Runs after the build steps so the buttons they added are found and all get the flat look.
  for (QToolButton* b : pPrzyciskiDuze_->findChildren<QToolButton*>()) b->setAutoRaise(true);
  for (QToolButton* b : ScrollBoxFunkcjeDodatkowe_->findChildren<QToolButton*>()) b->setAutoRaise(true);
  placeAdditionalFunctions();

  // The opener holds a reference to the host, so the host must exist first; earlier
  // UpdateMenuItems calls see a null host and count zero windows.
  cutFileHost_ = std::make_unique<MainFormCutFileHost>(*this);
  opener_ = std::make_unique<CutFileOpener>(*cutFileHost_);

  Timer1_ = new QTimer(this);
  Timer1_->setObjectName("Timer1");
  Timer1_->setInterval(1000);
  connect(Timer1_, &QTimer::timeout, this, [this] {
    // Refreshes status panel 4 once a second; without the jobTimeText hook each tick does nothing.
    if (hooks_.jobTimeText) wyswietlStatus(4, hooks_.jobTimeText());
  });
  Timer1_->start();

  connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { UpdateMenuItems(); });
  UpdateMenuItems();
  // In touch mode the UpdateMenuItems call above has already applied the machine look.
  if (!touchMode_) UstawWygladWgTypuMaszyny(hooks_.controllerPresent && hooks_.controllerPresent());
  resize(1280, 800);
}

TMainForm::~TMainForm() {
  // Project windows may ask the form on their way out; let them go first.
  for (QMdiSubWindow* w : mdi_->subWindowList()) delete w;
}

QString TMainForm::Txt(const char* section, const char* key) const {
  return QString::fromStdString(context_.texts().dajTxt(section, key));
}

QString TMainForm::LocalisedCaption(const ProgramContext& context) {
  const auto& t = context.texts();
  // For example: title, three spaces, the "txtWer" text, a space and the version, with the tied
  // machine's name appended after six spaces when onlyMachine is set.
  QString caption = QString(kApplicationTitle) + "   " +
                    QString::fromStdString(t.dajTxt("Universal", "txtWer")) + " " + kProgramVersion;
  if (const auto& machine = context.switches().onlyMachine)
    caption += "      " + QString::fromStdString(t.dajTxt("Main_window", "pracujeTylkoZploterem")) + " " +
               QString::fromStdString(*machine);
  return caption;
}

void TMainForm::localise() {
  setWindowTitle(LocalisedCaption(context_));
  // Mirrors the whole window and the menu bar; placeLabels reads the same direction to move the
  // labels to the left.
  if (context_.texts().arabski) {
    setLayoutDirection(Qt::RightToLeft);
    menuBar()->setLayoutDirection(Qt::RightToLeft);
  }
  labAppVersion_->setText(Txt("Main_window", "labAppVersion.Caption") + " " + kProgramVersion);
  if (touchMode_) {
    menuBar()->hide();
    setWindowFlag(Qt::FramelessWindowHint, true);
  }
  // The big-button bar exists in both modes but is shown only in touch mode, which
  // Dostosuj_OknoPrj also checks.
  pPrzyciskiDuze_->setVisible(touchMode_);
}

void TMainForm::applySwitches() {
  const auto& s = context_.switches();
  const auto v = ComputeSwitchVisibility(s);
  actions_["FileSaveAsHPGL"]->setVisible(v.saveAsHpgl);
  actions_["FileSaveAsDXF"]->setVisible(v.saveAsDxf);
  actions_["miCiecieSkosowZobrotem"]->setVisible(v.bevelCutting);
  actions_["miCiecieSkosowZobrotem"]->setEnabled(v.bevelCutting);
  buttons_["SpeedPaneleDach"]->setVisible(v.roofPanelButton);
  buttons_["sbPaneleDachowe"]->setVisible(v.roofPanelsExtra);
  actions_["miOtworzFolderPlikowZadan"]->setVisible(v.xmlFolder);
  buttons_["sbSwitchApp"]->setVisible(v.switchApp);
  // The display name and button text change only when the switch button is shown and a machine
  // caption exists; a missing title leaves the button text empty.
  if (v.switchApp && s.onlyMachineCaption) {
    QApplication::setApplicationDisplayName(QString(kApplicationTitle) + " " +
                                            QString::fromStdString(*s.onlyMachineCaption));
    buttons_["sbSwitchApp"]->setText(QString::fromStdString(s.appToSwitchTitle.value_or("")));
  }
}

void TMainForm::SetCommandHandler(const QString& itemName, std::function<void()> handler) {
  commands_[itemName] = std::move(handler);
}

QAction* TMainForm::MenuAction(const QString& itemName) const {
  return actions_.value(itemName, nullptr);
}

void TMainForm::runCommand(const QString& itemName) {
  // A name with no handler, or with an empty std::function, is ignored, so unwired commands are
  // harmless.
  if (auto it = commands_.find(itemName); it != commands_.end() && *it) (*it)();
}

void TMainForm::wyswietlStatus(int nrPanelu, const QString& sTresc) {
  wyswietlStatus(nrPanelu, sTresc, kStatusDefaultColour);
}

void TMainForm::wyswietlStatus(int nrPanelu, const QString& sTresc, uint32_t kolorCzcionki) {
  // When Show returns false, the focus step below is skipped.
  if (!statusBar_->Show(nrPanelu, sTresc, kolorCzcionki)) return;
  // The manual panel keeps the keyboard while it is on screen.
  QWidget* panel = hooks_.manualPanel ? hooks_.manualPanel() : nullptr;
  if (panel && panel->isVisible() && QApplication::applicationState() == Qt::ApplicationActive) {
    panel->setFocus();
    // Clearing the child's focus leaves keyboard focus on the panel itself, where its key handling
    // runs.
    if (QWidget* w = panel->focusWidget(); w && w != panel) w->clearFocus();
  }
}

void TMainForm::UstawWygladWgTypuMaszyny(bool ploterPolaczony) {
  wyswietlStatus(0, ploterPolaczony ? Txt("Control", "polaczony") : Txt("Control", "brakLacznosci"));
  if (hooks_.adaptManualPanelToMachine) hooks_.adaptManualPanelToMachine();
  if (QWidget* panel = hooks_.manualPanel ? hooks_.manualPanel() : nullptr) {
    const bool docked = sbSterDokowane_->isAncestorOf(panel);
    // A docked or already active panel gets activateWindow; a floating visible panel only takes
    // focus while the application is active.
    if (panel->isActiveWindow() || docked)
      panel->activateWindow();
    else if (panel->isVisible() && QApplication::applicationState() == Qt::ApplicationActive)
      panel->setFocus();
  }
  placeLabels();
}

void TMainForm::UpdateMenuItems() {
  CommandInputs in;
  const auto windows = cutFileHost_ ? cutFileHost_->ProjectWindows() : QList<QMdiSubWindow*>{};
  in.projectWindows = int(windows.size());
  in.workMode = workMode();
  // currentSubWindow is the fallback because activeSubWindow is null while the main window is
  // inactive, and the caption would otherwise be lost.
  if (QMdiSubWindow* active = mdi_->activeSubWindow() ? mdi_->activeSubWindow() : mdi_->currentSubWindow())
    in.activeCaption = active->windowTitle().toStdString();
  const std::string language = context_.texts().skrotJez;
  const std::string machine = hooks_.machineTypeName ? hooks_.machineTypeName() : std::string();
  // Each update searches the disk for the manual, samples and catalogue, so the menu follows files
  // added or removed while running.
  in.manualExists = FindManual(context_.programDir(), language, machine).found;
  in.samplesExist = FindSamplesFolder(context_.programDir(), language).found;
  in.catalogueExists = FindCatalogue(context_.programDir(), language).found;
  const CommandState s = ComputeCommandState(in);

  actions_["FileCloseItem"]->setEnabled(s.close);
  actions_["FileSaveAsItem"]->setEnabled(s.saveAs);
  actions_["FileSaveAsHPGL"]->setEnabled(s.saveAs);
  actions_["FileSaveAsDXF"]->setEnabled(s.saveAs);
  actions_["miProjektyWielowarstwowe"]->setEnabled(s.multiLayer);
  actions_["miZaginaczProfili"]->setEnabled(s.profileBender);
  actions_["info"]->setEnabled(s.info);
  actions_["Symulacja"]->setEnabled(s.simulation);
  actions_["miWykresPredkosci"]->setEnabled(s.simulation);
  actions_["Window1"]->setEnabled(s.windowMenu);
  actions_["WindowCascadeItem"]->setEnabled(s.windowMenu);
  actions_["WindowTileItem"]->setEnabled(s.windowMenu);
  actions_["CloseAll"]->setEnabled(s.closeAll);
  actions_["Start1"]->setEnabled(s.start);
  actions_["miDuplikujPlt"]->setEnabled(s.duplicate);
  actions_["miInstrObslugi"]->setVisible(s.manualVisible);
  actions_["miPrzyklady"]->setVisible(s.samplesVisible);
  actions_["miKatalog"]->setVisible(s.catalogueVisible);

  // In touch mode every update also re-reads the controller state and re-applies the connected or
  // disconnected look.
  if (touchMode_) {
    if (hooks_.readControllerState) hooks_.readControllerState();
    UstawWygladWgTypuMaszyny(hooks_.controllerPresent && hooks_.controllerPresent());
  }
}

void TMainForm::CloseAllClick() {
  if (!cutFileHost_) return;
  const auto windows = cutFileHost_->ProjectWindows();
  // Closes from the newest window back; a window whose close() is refused stays in the area and
  // keeps its place.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if ((*it)->close()) mdi_->removeSubWindow(*it);
  UpdateMenuItems();
}

void TMainForm::Dostosuj_pPrzyciskiDuze() {
  // The layouts keep the bar as wide as the area left of the docked panel.
  central_->layout()->activate();
  placeAdditionalFunctions();
  placeLabels();
}

void TMainForm::Dostosuj_OknoPrj(QMdiSubWindow* oknoPrj) {
  if (!oknoPrj || !(touchMode_ || pPrzyciskiDuze_->isVisible())) return;
  // Only the title and system-menu hints are set, so the frame drawn for the window has no
  // minimise or maximise buttons.
  oknoPrj->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
  // The window fills the viewport from its top-left corner, e.g. a 1000×600 viewport gives a
  // 1000×600 project window.
  oknoPrj->setGeometry(QRect(QPoint(0, 0), mdi_->viewport()->size()));
}

void TMainForm::placeAdditionalFunctions() {
  if (!ScrollBoxFunkcjeDodatkowe_) return;
  // The panel overlays exactly the MDI area's rectangle; raise keeps it above the project windows.
  ScrollBoxFunkcjeDodatkowe_->setGeometry(mdi_->geometry());
  ScrollBoxFunkcjeDodatkowe_->raise();
}

void TMainForm::placeLabels() {
  // Example: a viewport 1000 wide gives a right edge of 970; a name label 300 wide lands at x 670.
  // With right-to-left layout both labels sit at x 30.
  const int right = mdi_->viewport()->width() - 30;
  labAppName_->adjustSize();
  labAppVersion_->adjustSize();
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  labAppName_->move(rtl ? 30 : right - labAppName_->width(), 16);
  // The version line starts directly below the name label, whatever font size that label ended up
  // with.
  labAppVersion_->move(rtl ? 30 : right - labAppVersion_->width(), 16 + labAppName_->height());
  labAppName_->lower();
  labAppVersion_->lower();
}

void TMainForm::SpeedFunkcjeDodClick() {
  ScrollBoxFunkcjeDodatkowe_->setVisible(!ScrollBoxFunkcjeDodatkowe_->isVisible());
  placeAdditionalFunctions();
}

void TMainForm::SpeedFunkcjeDodHide() {
  ScrollBoxFunkcjeDodatkowe_->hide();
}

void TMainForm::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  Dostosuj_pPrzyciskiDuze();
}

void TMainForm::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Maximises on the first show only; later shows keep whatever state the user left.
  if (!maximisedOnce_) {
    maximisedOnce_ = true;
    setWindowState(windowState() | Qt::WindowMaximized);
  }
  // A zero-delay timer defers the relayout until the show and maximise have settled the final
  // size.
  QTimer::singleShot(0, this, [this] { Dostosuj_pPrzyciskiDuze(); });
}

bool TMainForm::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Resize && watched == mdi_->viewport()) placeLabels();
  if (e->type() == QEvent::MouseButtonPress && ScrollBoxFunkcjeDodatkowe_ &&
      watched == ScrollBoxFunkcjeDodatkowe_->widget()) {
    SpeedFunkcjeDodHide();
    return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

void TMainForm::closeEvent(QCloseEvent* e) {
  // closing_ (set by the close button) skips the query; FormClose still runs either way.
  if (!closing_ && !FormCloseQuery()) {
    e->ignore();
    return;
  }
  FormClose();
  e->accept();
}

bool TMainForm::FormCloseQuery() {
  // No stream running means the window may close; a paused job's stream is stopped first, while a
  // running one refuses the close with a warning.
  if (!(hooks_.streaming && hooks_.streaming())) return true;
  if (hooks_.jobPaused && hooks_.jobPaused()) {
    if (hooks_.stopStreaming) hooks_.stopStreaming();
    return true;
  }
  PokazKomunikat(&context_.texts(), context_.programDir(), Txt("Main_window", "wyjscieNiemozliwe"), false,
                 Txt("Universal", "uwaga"));
  return false;
}

void TMainForm::FormClose() {
  Timer1_->stop();
  if (hooks_.onClose) hooks_.onClose();
  // Cleared so the close hook runs at most once, even if a second close event arrives.
  hooks_.onClose = nullptr;
}

void TMainForm::FileExitItemClick() {
  // Goes through closeEvent, so a running job can still refuse the exit.
  close();
}

}  // namespace tresmont
