#pragma once
// The program's own borderless message window and the message functions
// every window uses.
#include <QDialog>
#include <QString>
#include <filesystem>

#include "app/Interfejs.h"
#include "app/MessageButtons.h"

class QLabel;
class QFrame;

namespace tresmont {

class TfKomunikat : public QDialog {
  Q_OBJECT
 public:
  TfKomunikat(const tInterfejs* texts, std::filesystem::path programDir, QWidget* owner = nullptr);

  // Data set before showing.
  QString naglowek;
  std::filesystem::path ikona;
  QString linia1, linia2, linia3, linia4, linia5;
  MessageButtonSet przyciski = MessageButtonSet::Ok();

  ModalResult result() const { return result_; }
  // Shows modally and returns how it was closed.
  ModalResult execMessage();

  // True while a message window is showing (the keyboard rules ask this).
  static bool IsShowing();

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  QFrame* makeButton(const char* name, const QString& caption, MessageButton which);
  void press(MessageButton which);

  const tInterfejs* texts_;
  std::filesystem::path programDir_;
  QLabel* header_;
  QLabel* labels_[5];
  QFrame* buttonPanel_;
  QFrame* btnOk_;
  QFrame* btnNo_;
  QFrame* btnCancel_;
  QPixmap background_;
  ModalResult result_ = ModalResult::Cancel;
};

// Information or error with one OK button; header empty: "blad"/"informacja".
void PokazKomunikat(const tInterfejs* texts, const std::filesystem::path& programDir, const QString& text,
                    bool error, const QString& header = {});
ModalResult PokazPytanie(const tInterfejs* texts, const std::filesystem::path& programDir,
                         const QString& text, MessageButtonSet buttons, const QString& header = {});
// The operating system's message box, for when the texts may not be loaded.
void KomunikatSystemowy(const QString& text, bool error, const QString& caption = {});
ModalResult PytanieSystemowe(const QString& text, MessageButtonSet buttons);

}  // namespace tresmont
