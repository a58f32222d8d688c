#pragma once
// TfBarCodDlgWindow: the barcode job management window ("BarCode
// management") over TfBarCodDlg. Left the stored codes with "Delete"; right
// the selected job: title, configuration file, the code's bar pattern, the
// cutting parameters, four label lines and the cut files; at the bottom the
// job sheet's preview, PDF export and printing, and "Save".
#include <QDialog>
#include <functional>

#include "app/Startup.h"
#include "peripherals/BarCodeDlg.h"
#include "peripherals/JobSheet.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tresmont {

class TfBarCodDlgWindow : public QDialog {
  Q_OBJECT
 public:
  TfBarCodDlgWindow(const ProgramContext& context, QWidget* parent = nullptr);

  TfBarCodDlg& dlg() { return dlg_; }

  // File dialogs and the desktop's opener; tests put their own in.
  std::function<QString(const QString& folder)> chooseKonfigFile;
  std::function<QString(const QString& folder)> chooseProjectFile;
  std::function<void(const QString& file)> openDocument;
  // Date and time printed in the sheet's footer.
  std::function<QString()> printedAt;
  // Folder the project dialog starts in (the last opened cut file's).
  QString lastOpenDir;

  // The job sheet of the selected job as it stands in the window.
  JobSheet Sheet() const;
  // The bar pattern picture of kodKreskowyZerojedynkowo.
  static QImage BarPatternImage(const std::string& modules);

  void lbKodyKreskoweClick();
  void btnUsunClick();
  void btnKonfigClick();
  void btnDodajProjektClick();
  void btnUsunProjektClick();
  void btnZapiszClick();
  void btnPodgladClick();
  void btnEksportPdfClick();
  void btnDrukujClick();

 protected:
  void showEvent(QShowEvent* e) override;  // FormShow
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build();
  void loadControls();
  void showError(const std::string& text);

  const ProgramContext& context_;
  TfBarCodDlg dlg_;
  bool loading_ = false;
  QListWidget* lbKodyKreskowe_;
  QLineEdit* eTytul_;
  QLineEdit* eKonfig_;
  QLabel* imgKodKreskowy_;
  QLabel* parameters_[5];
  QLineEdit* eEtykieta_[4];
  QListWidget* lbProjekty_;
  QPushButton* btnUsun_;
  QPushButton* btnKonfig_;
  QPushButton* btnDodajProjekt_;
  QPushButton* btnUsunProjekt_;
  QPushButton* btnPodglad_;
  QPushButton* btnEksportPdf_;
  QPushButton* btnDrukuj_;
  QPushButton* btnZapisz_;
};

// ZarzadzajKodami: shows the window modally with the code selected (may be empty).
void ZarzadzajKodami(const ProgramContext& context, QWidget* parent, const std::string& code,
                     const QString& lastOpenDir);

}  // namespace tresmont
