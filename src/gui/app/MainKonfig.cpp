// The main window's link to the configuration store: the work mode, the
// remembered folders and the open dialog's filter (the ".gcf" record).
#include "config/konfig.h"
#include "gui/app/MainForm.h"
#include "gui/app/QtText.h"

namespace tresmont {

namespace {
// The record keeps at most 79 characters of a folder; a longer one would come
// back as a different, cut-off folder, so it is kept for this run only.
bool FitsTheRecord(const QString& folder) {
  return folder.size() < int(TLastPaths::kFolderUnits);
}
}  // namespace

void TMainForm::AttachKonfig(TDlgkonfig* konfig) {
  konfig_ = konfig;
  if (!konfig_) return;
  const auto& paths = konfig_->LastPaths();
  lastOpenDir = ToQ(paths.OpenFolder());
  lastSaveDir = ToQ(paths.SaveAsFolder());
  openFilterIndex_ = paths.OpenFilterIndex;
  wyswietlStatus(0, QString());
  UpdateMenuItems();
}

int TMainForm::workMode() const {
  return konfig_ ? konfig_->WorkMode() : 0;
}

void TMainForm::RememberOpenFolder(const QString& folder) {
  lastOpenDir = folder;
  if (konfig_ && FitsTheRecord(folder)) konfig_->LastPaths().SetOpenFolder(folder.toStdString());
}

void TMainForm::RememberSaveFolder(const QString& folder) {
  lastSaveDir = folder;
  if (konfig_ && FitsTheRecord(folder)) konfig_->LastPaths().SetSaveAsFolder(folder.toStdString());
}

int TMainForm::openFilterIndex() const {
  return openFilterIndex_;
}

void TMainForm::setOpenFilterIndex(int index) {
  openFilterIndex_ = index;
  if (konfig_) konfig_->LastPaths().OpenFilterIndex = index;
}

}  // namespace tresmont
