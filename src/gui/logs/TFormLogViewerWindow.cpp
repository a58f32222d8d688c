/*
 * Builds the journal viewer dialog over a TFormLogViewer model. Each show calls Refresh, which
 * refills the list from model_.JournalList, selects its last entry and loads it. Picking another
 * entry loads that journal through model_.Load into the read-only memo. A failed load leaves the
 * memo empty and shows a message with the journal's path in the logs folder. The copy button puts
 * the memo's text on the clipboard with CR LF line ends.
 */
#include "gui/logs/TFormLogViewerWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Interfejs.h"
#include "gui/app/Komunikat.h"

namespace tresmont {

TFormLogViewerWindow::TFormLogViewerWindow(TFormLogViewer& model, const tInterfejs* texts,
                                           std::filesystem::path programDir, QWidget* parent)
    : QDialog(parent), model_(model), texts_(texts), programDir_(std::move(programDir)) {
  setObjectName("FormLogViewer");
  setWindowTitle(Txt("FormLogViewer.Caption"));
  setMinimumSize(590, 339);
  resize(760, 560);
  QFont font("Arial");
  font.setPixelSize(16);

  labLogsList_ = new QLabel(Txt("labLogsList.Caption"), this);
  labLogsList_->setObjectName("labLogsList");
  cmbLogList_ = new QComboBox(this);
  cmbLogList_->setObjectName("cmbLogList");
  cmbLogList_->setFont(font);
  cmbLogList_->setMinimumWidth(220);
  memLogText_ = new QPlainTextEdit(this);
  memLogText_->setObjectName("memLogText");
  memLogText_->setReadOnly(true);
  memLogText_->setFont(font);
  memLogText_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memLogText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  btnCopyToClipBoard_ = new QPushButton(Txt("btnCopyToClipBoard.Caption"), this);
  btnCopyToClipBoard_->setObjectName("btnCopyToClipBoard");
  btnClose_ = new QPushButton(Txt("btnClose.Caption"), this);
  btnClose_->setObjectName("btnClose");

  auto* top = new QHBoxLayout;
  top->addWidget(labLogsList_);
  top->addWidget(cmbLogList_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnCopyToClipBoard_);
  buttons->addWidget(btnClose_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(memLogText_, 1);
  layout->addLayout(buttons);

  // Clearing and filling the list emit currentTextChanged. filling_ stops those signals from
  // loading journals while Refresh rebuilds the list.
  connect(cmbLogList_, &QComboBox::currentTextChanged, this, [this](const QString& name) {
    if (!filling_) LoadJournal(name);
  });
  connect(btnCopyToClipBoard_, &QPushButton::clicked, this, &TFormLogViewerWindow::btnCopyToClipBoardClick);
  connect(btnClose_, &QPushButton::clicked, this, &QDialog::close);
}

QString TFormLogViewerWindow::Txt(const char* key) const {
  // Without a text table, the key itself is shown.
  return texts_ ? QString::fromStdString(texts_->dajTxt("FormLogViewer", key)) : QString(key);
}

void TFormLogViewerWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Refresh();
}

void TFormLogViewerWindow::Refresh() {
  filling_ = true;
  cmbLogList_->clear();
  for (const auto& name : model_.JournalList()) cmbLogList_->addItem(QString::fromStdString(name));
  // Selects the last entry. An empty list gives index -1, so currentText is empty.
  cmbLogList_->setCurrentIndex(cmbLogList_->count() - 1);
  filling_ = false;
  // With no journal there is nothing to open.
  LoadJournal(cmbLogList_->currentText());
}

void TFormLogViewerWindow::LoadJournal(const QString& name) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Repainting is paused while a possibly long text is set, and turned back on afterwards.
  memLogText_->setUpdatesEnabled(false);
  const JournalText file = model_.Load(name.toStdString());
  // A failed load empties the memo instead of keeping the previous journal's text.
  memLogText_->setPlainText(file.error ? QString() : QString::fromStdString(file.text));
  memLogText_->setUpdatesEnabled(true);
  QApplication::restoreOverrideCursor();
  if (file.error) {
    // The message names the file as the logs folder joined with the picked name.
    const auto path = model_.LogManager.LogsDir() / name.toStdString();
    PokazKomunikat(
        texts_, programDir_,
        QString::fromStdString(texts_ ? texts_->dajTxt("Universal", "zbioruNieMoznaOtworzyc") : "") + "\n" +
            QString::fromStdString(path.string()),
        true);
  }
}

void TFormLogViewerWindow::btnCopyToClipBoardClick() {
  QString text;
  const QStringList lines = memLogText_->toPlainText().split('\n');
  // The memo's lines, each followed by CR LF.
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // A trailing empty piece from a final newline is dropped. For example, "a\nb\n" splits into
    // "a", "b" and "", and both it and "a\nb" copy as "a\r\nb\r\n".
    if (i == lines.size() - 1 && lines[i].isEmpty()) break;
    text += lines[i] + "\r\n";
  }
  QApplication::clipboard()->setText(text);
}

}  // namespace tresmont
