#pragma once
// TDlgkonfigWindow: the configuration window (F6) over the configuration
// store TDlgkonfig. Every control is named after its store field and writes
// its value into the store as soon as the operator changes it; OK keeps the
// store's state (and saves it with AutoSave), Cancel returns to the snapshot
// taken when the window was shown. Which pages show follows the attached
// controller and the program's switches (KonfigVisibility); the work-mode
// rules, the display unit and the controller-memory buttons act through the
// store and the controller layer.
#include <QDialog>
#include <QHash>
#include <functional>

#include "app/Startup.h"
#include "config/KonfigPages.h"
#include "config/konfig.h"
#include "gui/app/FltEdit.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QGridLayout;

namespace tresmont {

class Controller;
class TCalibrationWindow;
class TRadioGroup;

class TDlgkonfigWindow : public QDialog {
  Q_OBJECT
 public:
  // controller may be nullptr (tools and tests without a link): the window
  // then behaves as without a controller. messages shows the window's errors.
  TDlgkonfigWindow(TDlgkonfig& konfig, const ProgramContext& context, Controller* controller,
                   KonfigMessages& messages, QWidget* parent = nullptr);
  ~TDlgkonfigWindow() override;

  TDlgkonfig& konfig() { return konfig_; }
  QTabWidget* pages() const { return PageControl1_; }
  TCalibrationWindow* calibration() const { return calibration_; }

  // The file dialogs of "Zapis" and "Odczyt": given the start folder, the
  // chosen file or an empty string. Tests put their own in.
  std::function<QString(const QString& folder)> chooseSaveFile;
  std::function<QString(const QString& folder)> chooseOpenFile;
  // Every open project window takes the X feed direction (+1 or -1).
  std::function<void(int feed)> onFeedDirection;

  // The controller was found again: pages, limits and calibration follow it.
  void ControllerChanged();
  // Another configuration file was loaded into the store without the window
  // (a recalled barcode job): controls and caption follow it.
  void KonfigLoadedElsewhere() { loadedAnotherFile(); }
  // Every numeric field opens the big keypad with one click (touch panels).
  void SetBigNumPad(bool big);

  // The four memory set buttons, refresh, the roof-panel actuator button.
  void btnUstawClick(const QString& fieldName);
  void btnOdswiezWartosciEepromClick();
  void btnZapisWysuniecieSilownikaDoEepromClick();
  void btnCalibrateClick();
  void btnZapisClick();
  void btnOdczytClick();

  void accept() override;  // OK
  void reject() override;  // Cancel, Esc, closing the window

 protected:
  void showEvent(QShowEvent* e) override;  // FormActivate
  void hideEvent(QHideEvent* e) override;  // FormDeactivate
  void resizeEvent(QResizeEvent* e) override;

 private:
  // Building (KonfigWindowPages.cpp).
  void buildPages();
  QWidget* buildWorkPage();
  QWidget* buildPlotterPage();
  QWidget* buildSerialPage();
  QWidget* buildOtherPage();
  QWidget* buildMachinePage();
  QWidget* buildRoofPanelPage();
  QWidget* buildPrinterPage();
  QWidget* buildSecondApplicationPage();
  void buildBottom(QGridLayout* grid);
  TFltEdit* number(const char* name, QWidget* parent);
  QCheckBox* check(const char* name, const QString& caption, QWidget* parent);
  TRadioGroup* choice(const char* name, const QString& caption, const QStringList& items, QWidget* parent);
  QScrollBar* slider(const char* name, QWidget* parent);
  QLineEdit* edit(const char* name, QWidget* parent);
  QLabel* label(const char* name, const QString& caption, QWidget* parent);
  QPushButton* button(const char* name, const QString& caption, QWidget* parent);
  // One row: caption, field, unit label.
  void row(QGridLayout* grid, const char* labelName, const QString& caption, QWidget* field,
           const char* unitName = nullptr, const QString& unit = {});
  QString Txt(const char* section, const char* key) const;

  // Store <-> controls (KonfigWindowRules.cpp).
  void loadControls();              // every control from its field
  void stored(KonfigField& field);  // a control changed its field
  void applyVisibility();
  void applyRules();  // updateactiv's enabling, hint, unit labels and feed direction
  void applyUnits();  // display-unit fields in the unit, decimals and steps
  void applyPowerLabel();
  void applyLongLineGroup();
  void applyTableRemoved();
  void applyPrinting();
  void applyLimits();  // the numeric fields' bounds from the store
  void showCalibration();
  void trimWorkModes();
  void refreshCaption();
  void loadedAnotherFile();
  KonfigMachine machine() const;

  // Controller memory (KonfigWindowMemory.cpp).
  bool writeMemoryField(const QString& fieldName, QWidget* focusOnRefusal);

  TDlgkonfig& konfig_;
  const ProgramContext& context_;
  Controller* controller_;
  KonfigMessages& messages_;
  QTabWidget* PageControl1_ = nullptr;
  TCalibrationWindow* calibration_ = nullptr;
  KonfigPageVisibility visibility_;
  QHash<QString, QWidget*> controls_;  // by field name
  bool loading_ = false;
};

class TMainForm;

// Makes the main window's configuration command (F6) show the window and,
// after it closes, send what changed to the controller; the window's feed
// direction reaches every open project window.
void InstallKonfigWindow(TMainForm& form, TDlgkonfigWindow& window, Controller* controller);

}  // namespace tresmont
