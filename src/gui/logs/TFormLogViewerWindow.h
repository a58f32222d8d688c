#pragma once
// The journal viewer ("Podgląd dzienników"): the operator picks one of the
// month's text journals and reads it, and can copy its whole text to the
// clipboard. Each time it is shown it lists the journals again and opens
// the newest. Closing only hides it.
#include <QDialog>
#include <filesystem>

#include "logs/LogViewer.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tresmont {

class tInterfejs;

class TFormLogViewerWindow final : public QDialog {
  Q_OBJECT
 public:
  TFormLogViewerWindow(TFormLogViewer& model, const tInterfejs* texts, std::filesystem::path programDir,
                       QWidget* parent = nullptr);

  // Lists the journals and opens the newest (the window's activation).
  void Refresh();
  void btnCopyToClipBoardClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void LoadJournal(const QString& name);
  QString Txt(const char* key) const;

  TFormLogViewer& model_;
  const tInterfejs* texts_;
  std::filesystem::path programDir_;
  QPlainTextEdit* memLogText_;
  QComboBox* cmbLogList_;
  QLabel* labLogsList_;
  QPushButton* btnCopyToClipBoard_;
  QPushButton* btnClose_;
  bool filling_ = false;
};

}  // namespace tresmont
