/*
 * Shows the firmware upgrade dialog over a TUpgradeProgramForm model. The window does no work
 * itself: buttons call the model, and Refresh copies the model's status keys, gauge, step checks
 * and versions into the controls. During long steps the model calls onProgress, which refreshes
 * and repaints at once. Showing the window activates the model and decides whether Upgrade is
 * enabled. A hidden service panel with the single steps is toggled by Ctrl+Shift+Alt+F12, and a
 * downgrade needs the operator's Yes.
 */
#include "gui/controller/TUpgradeProgramFormWindow.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/app/Komunikat.h"

namespace tresmont {

namespace {
// Formats a version as major.minor, so 2 and 5 give "2.5".
QString Version(ProgramVersion v) {
  return QString("%1.%2").arg(v.major).arg(v.minor);
}
template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(name);
  return w;
}
}  // namespace

TUpgradeProgramFormWindow::TUpgradeProgramFormWindow(TUpgradeProgramForm& model, const tInterfejs& texts,
                                                     std::filesystem::path programDir, QWidget* parent)
    : QDialog(parent), model_(model), texts_(texts), programDir_(std::move(programDir)) {
  setObjectName("TUpgradeProgramForm");
  setWindowTitle(T("caption"));

  auto* pKlienta = Named(new QFrame(this), "pKlienta");
  auto* client = new QVBoxLayout(pKlienta);
  ButtonUpgrade_ = Named(new QPushButton(T("ButtonUpgrade.caption"), pKlienta), "ButtonUpgrade");
  // The button stays disabled until FormActivate asks the model whether an upgrade is possible.
  ButtonUpgrade_->setEnabled(false);
  client->addWidget(ButtonUpgrade_);
  connect(ButtonUpgrade_, &QPushButton::clicked, this, &TUpgradeProgramFormWindow::ButtonUpgradeClick);

  pSerwisowy_ = Named(new QFrame(this), "pSerwisowy");
  auto* service = new QHBoxLayout(pSerwisowy_);
  // Each service button runs its model step through RunStep. The step is captured by value, so the
  // lambda keeps its own copy.
  const auto serviceButton = [&](const char* name, std::function<UpgradeResult()> step) {
    // The caption key is the object name plus ".Caption", so "ReadProgram" reads
    // "ReadProgram.Caption".
    auto* b = Named(new QPushButton(T(std::string(name) + ".Caption"), pSerwisowy_), name);
    service->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, step] { RunStep(step); });
  };
  serviceButton("ReadProgram", [this] { return model_.ReadProgramClick(model_.EEProgramFileName); });
  serviceButton("EraseProgram", [this] { return model_.EraseProgramClick(); });
  serviceButton("WrtieProgram", [this] { return model_.WrtieProgramClick(); });
  serviceButton("VerifyProgram", [this] { return model_.VerifyProgramClick(); });
  serviceButton("GetVersion", [this] { return model_.GetVersionClick(); });
  serviceButton("ButtonReset", [this] { return model_.ButtonResetClick(); });
  // The service panel stays hidden until the key combination in keyPressEvent shows it.
  pSerwisowy_->hide();

  pStatus_ = Named(new QLabel(this), "pStatus");
  pStatus_->setStyleSheet("color: red; font-weight: bold;");

  auto* Panel1 = Named(new QFrame(this), "Panel1");
  auto* progress = new QVBoxLayout(Panel1);
  Gauge_ = Named(new QProgressBar(Panel1), "Gauge");
  Gauge_->setRange(0, 100);
  clbOperacja_ = Named(new QListWidget(Panel1), "clbOperacja");
  // The item order, erase, write and verify, must match the indices 0 to 2 of model_.clbOperacja
  // used in Refresh.
  for (const char* key : {"Kasowanie", "Zapis", "Weryfikacja"}) {
    auto* item = new QListWidgetItem(T(key), clbOperacja_);
    // Without ItemIsUserCheckable the operator cannot tick the items, and only Refresh sets them.
    item->setFlags(Qt::ItemIsEnabled);  // read-only: the program checks them
    item->setCheckState(Qt::Unchecked);
  }
  progress->addWidget(Gauge_);
  progress->addWidget(clbOperacja_);

  auto* Panel2 = Named(new QFrame(this), "Panel2");
  auto* versions = new QGridLayout(Panel2);
  versions->addWidget(Named(new QLabel(T("biezacaWerSter"), Panel2), "lActualDeviceVer"), 0, 0);
  ActualDeviceVer_ = Named(new QLabel(Panel2), "ActualDeviceVer");
  versions->addWidget(ActualDeviceVer_, 0, 1);
  versions->addWidget(Named(new QLabel(T("aktualizacjaDoWer"), Panel2), "lNewVerFromFile"), 1, 0);
  NewVerFromFile_ = Named(new QLabel(Panel2), "NewVerFromFile");
  versions->addWidget(NewVerFromFile_, 1, 1);
  pVerify_ = Named(new QLabel(this), "pVerify");

  auto* main = new QVBoxLayout(this);
  main->addWidget(pKlienta);
  main->addWidget(pSerwisowy_);
  main->addWidget(Panel2);
  main->addWidget(Panel1);
  main->addWidget(pVerify_);
  main->addWidget(pStatus_);

  // repaint paints at once. A step runs on the GUI thread without returning to the event loop, so
  // a plain update would not show until it ends.
  model_.onProgress = [this] {
    Refresh();
    repaint();
  };
  // The versions are not shown. Only an explicit Yes allows the downgrade, and Cancel or closing
  // the question refuses it.
  model_.askDowngrade = [this](ProgramVersion, ProgramVersion) {
    const QString text = T("downgrade");
    const ModalResult answer = onQuestion
                                   ? onQuestion(text)
                                   : PokazPytanie(&texts_, programDir_, text, MessageButtonSet::YesCancel());
    return answer == ModalResult::Yes;
  };
}

QString TUpgradeProgramFormWindow::T(std::string_view key) const {
  return QString::fromStdString(texts_.dajTxt("Upgrade_firmware", key));
}

void TUpgradeProgramFormWindow::Refresh() {
  QString status;
  // An empty status key clears the label, and a step is appended only to a status. For example,
  // status "x" with step "y" reads as the text of x, then ":  ", then the text of y.
  if (!model_.pStatus.empty()) {
    status = T(model_.pStatus);
    if (!model_.pStatusStep.empty()) status += ":  " + T(model_.pStatusStep);
  }
  pStatus_->setText(status);
  pVerify_->setText(model_.pVerify.empty() ? QString() : T(model_.pVerify));
  Gauge_->setValue(model_.Gauge);
  // Exactly three items exist, built in the constructor.
  for (int i = 0; i < 3; ++i)
    clbOperacja_->item(i)->setCheckState(model_.clbOperacja[static_cast<std::size_t>(i)] ? Qt::Checked
                                                                                         : Qt::Unchecked);
  // "?" stands for a controller version that has not been read.
  ActualDeviceVer_->setText(model_.ActualDeviceVer ? Version(*model_.ActualDeviceVer) : QString("?"));
  NewVerFromFile_->setToolTip(QString::fromStdString(model_.EEProgramFileName.string()));
  // Only a valid image shows its version. Each failed check shows its own text instead.
  switch (model_.imageCheck) {
    case FirmwareImageCheck::Ok:
      NewVerFromFile_->setText(Version(model_.image.version));
      break;
    case FirmwareImageCheck::Missing:
      NewVerFromFile_->setText(T("brakPliku"));
      break;
    case FirmwareImageCheck::WrongLength:
      NewVerFromFile_->setText(T("plikNiepelny"));
      break;
    case FirmwareImageCheck::WrongFamily:
      NewVerFromFile_->setText(T("plikInnejRodziny"));
      break;
  }
}

void TUpgradeProgramFormWindow::FormActivate() {
  // The model is activated first, so that the enabled state and the refresh reflect what it has
  // just read.
  model_.FormActivate();
  ButtonUpgrade_->setEnabled(model_.ButtonUpgradeEnabled());
  Refresh();
}

void TUpgradeProgramFormWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormActivate();
}

void TUpgradeProgramFormWindow::keyPressEvent(QKeyEvent* e) {
  const auto all = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
  // All three modifiers must be held, and extra modifiers do not prevent the toggle.
  if (e->key() == Qt::Key_F12 && (e->modifiers() & all) == all) {
    pSerwisowy_->setVisible(!pSerwisowy_->isVisible());
    return;
  }
  QDialog::keyPressEvent(e);  // Escape closes
}

void TUpgradeProgramFormWindow::Tell(bool error, const QString& text) {
  if (onMessage)
    onMessage(error, text);
  else
    PokazKomunikat(&texts_, programDir_, text, error);
}

void TUpgradeProgramFormWindow::Report(const UpgradeResult& r) {
  QString text;
  // The result may map to several texts, which are joined with CR-LF line breaks.
  for (const auto& [section, key] : UpgradeMessage(r)) {
    if (!text.isEmpty()) text += "\r\n";
    text += QString::fromStdString(texts_.dajTxt(section, key));
  }
  Tell(!r.ok(), text);
}

void TUpgradeProgramFormWindow::RunStep(const std::function<UpgradeResult()>& step) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const UpgradeResult r = step();
  QApplication::restoreOverrideCursor();
  Refresh();
  // A successful single step shows no message and only becomes visible through Refresh.
  if (!r.ok()) Report(r);
}

void TUpgradeProgramFormWindow::ButtonUpgradeClick() {
  // The button is disabled during the upgrade so a second click cannot start another one.
  ButtonUpgrade_->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const UpgradeResult r = model_.ButtonUpgradeClick();
  QApplication::restoreOverrideCursor();
  Refresh();
  if (r.ok()) {
    const QString text =
        T("aktualizacjaOK1") + "\r\n\r\n" + T("aktualizacjaOK2") + "\r\n" + T("aktualizacjaOK3");
    Tell(false, text);
    // After the success message the dialog closes with accept.
    accept();
    return;
  }
  // A downgrade the operator refused needs no message, and the button is re-enabled only if the
  // model still allows an upgrade.
  if (r.status != UpgradeStatus::DowngradeRefused) Report(r);
  ButtonUpgrade_->setEnabled(model_.UpgradePossible());
}

}  // namespace tresmont
