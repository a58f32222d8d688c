/*
 * The barcode management dialog. It lists the stored codes and, for the selected one, shows its
 * title, configuration file, five configuration parameters, four label lines, projects and a drawn
 * barcode. It also offers print, PDF export and save. The state lives in dlg_: each handler calls
 * one dlg_ operation and then loadControls rebuilds every control from it, while loading_ stops
 * the list's own signals from re-entering during that rebuild. The file choosers, document opener
 * and print time are public callbacks that the constructor sets to Qt defaults and a caller may
 * replace. ZarzadzajKodami sets the code to find and the start folder before exec, and showEvent
 * runs dlg_'s FormShow.
 */
#include "gui/peripherals/TfBarCodDlgWindow.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/Version.h"
#include "gui/app/Komunikat.h"
#include "gui/app/QtText.h"
#include "peripherals/Ean13.h"
#include "plot/JobSheetPainter.h"

namespace tresmont {

namespace {

QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

QLineEdit* Edit(const char* name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

}  // namespace

TfBarCodDlgWindow::TfBarCodDlgWindow(const ProgramContext& context, QWidget* parent)
    : QDialog(parent),
      context_(context),
      dlg_(context.dataDir(),
           [&context](std::string_view s, std::string_view k) { return context.texts().dajTxt(s, k); }) {
  setObjectName("TfBarCodDlg");
  setWindowTitle("BarCode management");
  build();
  openDocument = [](const QString& file) { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
  // Print time as year-month-day and 24-hour time, for example 2 digits each after a 4-digit year.
  printedAt = [] { return QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"); };
  chooseKonfigFile = [this](const QString& folder) {
    return QFileDialog::getOpenFileName(this, Q(context_.texts().dajTxt("Main_window", "otworz")), folder,
                                        QString(kApplicationTitle) + " tcf (*.tcf);;*.* (*)");
  };
  chooseProjectFile = [this](const QString& folder) {
    return QFileDialog::getOpenFileName(this, Q(context_.texts().dajTxt("Main_window", "otworz")), folder,
                                        "Hpgl (*.plt);;DXF (*.dxf)");
  };
}

void TfBarCodDlgWindow::build() {
  auto* grid = new QGridLayout(this);
  // The layout fixes the dialog at its contents' size, so it cannot be resized.
  grid->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog
  auto* codes = new QGroupBox("Stored BarCodes", this);
  auto* codesLayout = new QVBoxLayout(codes);
  lbKodyKreskowe_ = new QListWidget(codes);
  lbKodyKreskowe_->setObjectName("lbKodyKreskowe");
  // Lets eventFilter turn the Delete key in this list into a delete of the selected code.
  lbKodyKreskowe_->installEventFilter(this);
  btnUsun_ = Button("btnUsun", "Delete", codes);
  codesLayout->addWidget(lbKodyKreskowe_);
  codesLayout->addWidget(btnUsun_);
  grid->addWidget(codes, 0, 0, 2, 1);

  auto* job = new QWidget(this);
  auto* j = new QGridLayout(job);
  int row = 0;
  j->addWidget(new QLabel("Title", job), row, 0);
  eTytul_ = Edit("eTytul", job);
  j->addWidget(eTytul_, row++, 1, 1, 2);
  j->addWidget(new QLabel("Configuration file", job), row, 0);
  eKonfig_ = Edit("eKonfig", job);
  eKonfig_->setReadOnly(true);
  btnKonfig_ = Button("btnKonfig", "...", job);
  j->addWidget(eKonfig_, row, 1);
  j->addWidget(btnKonfig_, row++, 2);
  auto* params = new QWidget(job);
  auto* pl = new QVBoxLayout(params);
  // Filled in loadControls from cfgOnLabel in this same order: mode, speed, power, heating time,
  // pause.
  const char* names[5] = {"lTryb", "lSzybkosc", "lMoc", "lCzasRozgrz", "lPauza"};
  for (int i = 0; i < 5; ++i) {
    parameters_[i] = new QLabel(params);
    parameters_[i]->setObjectName(names[i]);
    pl->addWidget(parameters_[i]);
  }
  imgKodKreskowy_ = new QLabel(job);
  imgKodKreskowy_->setObjectName("imgKodKreskowy");
  j->addWidget(imgKodKreskowy_, row, 0);
  j->addWidget(params, row++, 1, 1, 2);
  auto* label = new QGroupBox("Additional informations", job);
  auto* ll = new QVBoxLayout(label);
  for (int i = 0; i < 4; ++i) {
    // Named eEtykieta1 to eEtykieta4; each is limited to kLabelLineLength characters.
    eEtykieta_[i] = Edit(("eEtykieta" + std::to_string(i + 1)).c_str(), label);
    eEtykieta_[i]->setMaxLength(int(kLabelLineLength));
    ll->addWidget(eEtykieta_[i]);
    // i is captured by value, so each field writes its own label line, and the Save button's state
    // is recomputed after every keystroke.
    connect(eEtykieta_[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
      dlg_.SetLabelLine(i, t.toStdString());
      btnZapisz_->setEnabled(dlg_.saveEnabled());
    });
  }
  j->addWidget(label, row++, 0, 1, 3);
  auto* projects = new QGroupBox("Projects", job);
  auto* prl = new QGridLayout(projects);
  lbProjekty_ = new QListWidget(projects);
  lbProjekty_->setObjectName("lbProjekty");
  btnDodajProjekt_ = Button("btnDodajProjekt", "+", projects);
  btnUsunProjekt_ = Button("btnUsunProjekt", "-", projects);
  prl->addWidget(lbProjekty_, 0, 0, 2, 1);
  prl->addWidget(btnDodajProjekt_, 0, 1);
  prl->addWidget(btnUsunProjekt_, 1, 1);
  j->addWidget(projects, row++, 0, 1, 3);
  grid->addWidget(job, 0, 1);

  auto* bottom = new QHBoxLayout;
  btnPodglad_ = Button("btnPodglad", "Print Preview", this);
  btnEksportPdf_ = Button("btnEksportPdf", "Eksport to PDF", this);
  btnDrukuj_ = Button("btnDrukuj", "Print", this);
  btnZapisz_ = Button("btnZapisz", "Save", this);
  for (QPushButton* b : {btnPodglad_, btnEksportPdf_, btnDrukuj_, btnZapisz_}) bottom->addWidget(b);
  grid->addLayout(bottom, 1, 1);

  // clear and setCurrentRow in loadControls also emit this signal; loading_ keeps them from
  // re-running the click and reloading recursively.
  connect(lbKodyKreskowe_, &QListWidget::currentRowChanged, this, [this] {
    if (!loading_) lbKodyKreskoweClick();
  });
  connect(eTytul_, &QLineEdit::textEdited, this, [this](const QString& t) {
    dlg_.SetTitle(t.toStdString());
    btnZapisz_->setEnabled(dlg_.saveEnabled());
  });
  connect(btnUsun_, &QPushButton::clicked, this, &TfBarCodDlgWindow::btnUsunClick);
  connect(btnKonfig_, &QPushButton::clicked, this, &TfBarCodDlgWindow::btnKonfigClick);
  connect(btnDodajProjekt_, &QPushButton::clicked, this, &TfBarCodDlgWindow::btnDodajProjektClick);
  connect(btnUsunProjekt_, &QPushButton::clicked, this, &TfBarCodDlgWindow::btnUsunProjektClick);
  connect(btnZapisz_, &QPushButton::clicked, this, &TfBarCodDlgWindow::btnZapiszClick);
  connect(btnPodglad_, &QPushButton::clicked, this, &TfBarCodDlgWindow::btnPodgladClick);
  connect(btnEksportPdf_, &QPushButton::clicked, this, &TfBarCodDlgWindow::btnEksportPdfClick);
  connect(btnDrukuj_, &QPushButton::clicked, this, &TfBarCodDlgWindow::btnDrukujClick);
}

void TfBarCodDlgWindow::showError(const std::string& text) {
  PokazKomunikat(&context_.texts(), context_.programDir(), Q(text), true);
}

// FormShow runs after the base show, and the controls are loaded before any error box, so the
// dialog shows its state behind the message.
void TfBarCodDlgWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  const auto error = dlg_.FormShow();
  loadControls();
  if (error) showError(*error);
}

// Delete in the code list acts like the Delete button and is consumed there; other events reach
// the normal handling.
bool TfBarCodDlgWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lbKodyKreskowe_ && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    btnUsunClick();
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

// Rebuilds every control from dlg_. All selection-dependent buttons and fields are disabled when
// no code is selected. Printing, preview and PDF additionally need a selected code that passes the
// EAN-13 check, so an invalid stored code can be edited but not printed.
void TfBarCodDlgWindow::loadControls() {
  loading_ = true;
  lbKodyKreskowe_->clear();
  for (const std::string& code : dlg_.codes()) lbKodyKreskowe_->addItem(Q(code));
  lbKodyKreskowe_->setCurrentRow(dlg_.selected());
  lbKodyKreskowe_->setToolTip(Q(dlg_.aktualnyPlik));
  const BarCodeJob& job = dlg_.job();
  eTytul_->setText(Q(job.title));
  eKonfig_->setText(Q(job.configFileName));
  for (int i = 0; i < 4; ++i) eEtykieta_[i]->setText(Q(job.label[std::size_t(i)]));
  lbProjekty_->clear();
  for (const std::string& p : job.projects) lbProjekty_->addItem(Q(p));
  const cfgNaEtykiecie& c = dlg_.cfgOnLabel;
  const std::string* texts[5] = {&c.tryb, &c.szybkosc, &c.moc, &c.czasRozgrz, &c.pauza};
  for (int i = 0; i < 5; ++i) parameters_[i]->setText(Q(*texts[i]));
  // kodKreskowyZerojedynkowo holds one '0' or '1' per bar module, drawn by BarPatternImage.
  imgKodKreskowy_->setPixmap(QPixmap::fromImage(BarPatternImage(dlg_.kodKreskowyZerojedynkowo)));
  const bool selected = dlg_.codeSelected();
  for (QPushButton* b : {btnUsun_, btnPodglad_, btnKonfig_, btnDodajProjekt_, btnUsunProjekt_})
    b->setEnabled(selected);
  // The sheet needs a code its barcode can carry.
  btnEksportPdf_->setEnabled(selected && IsValidEan13(dlg_.selectedCode()));
  btnDrukuj_->setEnabled(selected && IsValidEan13(dlg_.selectedCode()));
  btnPodglad_->setEnabled(selected && IsValidEan13(dlg_.selectedCode()));
  for (QWidget* w :
       std::initializer_list<QWidget*>{eTytul_, eEtykieta_[0], eEtykieta_[1], eEtykieta_[2], eEtykieta_[3]})
    w->setEnabled(selected);
  btnZapisz_->setEnabled(dlg_.saveEnabled());
  loading_ = false;
}

// The image is 119 by 96 pixels. Module i, counted from 1, goes to column i + 11: module 1 at x =
// 12 and module 95 at x = 106. Guard bars run from y = 11 to 84 and the others to 79, inside the
// white area that ends at row 94.
QImage TfBarCodDlgWindow::BarPatternImage(const std::string& modules) {
  // A green frame one pixel wide on the right and bottom, white inside, and
  // each bar module a line from y = 11, the guards 74 pixels long, the others 69.
  QImage img(95 + 24, 74 + 22, QImage::Format_RGB32);
  img.fill(QColor(Qt::green));
  for (int y = 0; y < img.height() - 1; ++y)
    for (int x = 0; x < img.width() - 1; ++x) img.setPixel(x, y, qRgb(255, 255, 255));
  for (int i = 1; i <= int(modules.size()); ++i) {
    if (modules[std::size_t(i - 1)] != '1') continue;
    const int length = IsEan13GuardModule(i) ? 74 : 69;
    for (int y = 11; y < 11 + length && y < img.height(); ++y) img.setPixel(i + 11, y, qRgb(0, 0, 0));
  }
  return img;
}

// Runs only when the user changes the selection, not during loadControls; dlg_ loads the chosen
// row's job before the controls are refreshed.
void TfBarCodDlgWindow::lbKodyKreskoweClick() {
  const auto error = dlg_.lbKodyKreskoweClick(lbKodyKreskowe_->currentRow());
  loadControls();
  if (error) showError(*error);
}

// Does nothing without a selection, which also covers the Delete key on an empty list; here the
// error is shown before the reload.
void TfBarCodDlgWindow::btnUsunClick() {
  if (!dlg_.codeSelected()) return;
  const auto error = dlg_.Delete();
  if (error) showError(*error);
  loadControls();
}

// Starts in the current configuration file's folder, or in lastOpenDir when none is set. An empty
// answer, from a cancel or from an unset chooser, changes nothing.
void TfBarCodDlgWindow::btnKonfigClick() {
  const QString current = Q(dlg_.job().configFileName);
  const QString folder = current.isEmpty() ? lastOpenDir : QFileInfo(current).absolutePath();
  const QString file = chooseKonfigFile ? chooseKonfigFile(folder) : QString();
  if (file.isEmpty()) return;
  dlg_.SetKonfig(file.toStdString());
  loadControls();
}

// An empty answer, from a cancel or from an unset chooser, adds nothing.
void TfBarCodDlgWindow::btnDodajProjektClick() {
  const QString file = chooseProjectFile ? chooseProjectFile(lastOpenDir) : QString();
  if (file.isEmpty()) return;
  dlg_.AddProject(file.toStdString());
  loadControls();
}

// Passes the project list's current row as it stands, then reloads so the list matches dlg_.
void TfBarCodDlgWindow::btnUsunProjektClick() {
  dlg_.RemoveProject(lbProjekty_->currentRow());
  loadControls();
}

// A failed save shows the current file's path and the system error. The Save button state is
// recomputed either way, so it stays enabled while the save is still needed.
void TfBarCodDlgWindow::btnZapiszClick() {
  if (const std::error_code ec = dlg_.Save())
    showError(context_.texts().dajTxt("Universal", "nieMoznaUtworzycPliku") + "\n" + dlg_.aktualnyPlik +
              "\n" + ec.message());
  btnZapisz_->setEnabled(dlg_.saveEnabled());
}

// Without printedAt the sheet carries an empty print time.
JobSheet TfBarCodDlgWindow::Sheet() const {
  return MakeJobSheet(dlg_.selectedCode(), dlg_.job(), dlg_.cfgOnLabel, dlg_.aktualnyPlik,
                      printedAt ? printedAt().toStdString() : std::string());
}

// The sheet is built once and kept for the whole exec, because the preview may ask for painting
// more than once and each request reuses it by reference; each failed paint shows its own error.
void TfBarCodDlgWindow::btnPodgladClick() {
  QPrinter printer(QPrinter::HighResolution);
  SetJobSheetPage(printer);
  QPrintPreviewDialog preview(&printer, this);
  const JobSheet sheet = Sheet();
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &sheet](QPrinter* p) {
    std::string error;
    if (!PaintJobSheet(*p, sheet, error)) showError(error);
  });
  preview.exec();
}

// Prints with the printer's default settings and no print dialog.
void TfBarCodDlgWindow::btnDrukujClick() {
  QPrinter printer(QPrinter::HighResolution);
  SetJobSheetPage(printer);
  std::string error;
  if (!PaintJobSheet(printer, Sheet(), error)) showError(error);
}

// The PDF path is derived from the current file. The document opens only after a successful write
// and only when openDocument is set.
void TfBarCodDlgWindow::btnEksportPdfClick() {
  const auto pdf = JobSheetPdfPath(dlg_.aktualnyPlik);
  std::string error;
  if (!WriteJobSheetPdf(Sheet(), pdf, kApplicationTitle, error)) {
    showError(context_.texts().dajTxt("Universal", "nieMoznaUtworzycPliku") + "\n" + error);
    return;
  }
  if (openDocument) openDocument(QString::fromStdString(pdf.string()));
}

// Modal; an empty code means nothing is searched for when FormShow runs.
void ZarzadzajKodami(const ProgramContext& context, QWidget* parent, const std::string& code,
                     const QString& lastOpenDir) {
  TfBarCodDlgWindow window(context, parent);
  window.dlg().kodDoWyszukania = code;
  window.lastOpenDir = lastOpenDir;
  window.exec();
}

}  // namespace tresmont
