#pragma once
// TNumPadForm: the on-screen keypad for touch screens. A small stay-on-top
// window whose title shows the number being keyed; OK takes it into the
// field, Cancel (or Esc) leaves the field as it was. Its keys follow NumPad.
#include <QDialog>

#include "app/NumPad.h"

class QPushButton;

namespace tresmont {

class TNumPadForm : public QDialog {
  Q_OBJECT
 public:
  // texts: captions of "OK" and "Cancel" in the operator's language.
  explicit TNumPadForm(QWidget* parent = nullptr, char decimalSeparator = '.');

  // The big layout (57-pixel buttons) instead of the normal one.
  bool bigSize = false;

  // Clears the number, applies the layout and opens at the field's top-left
  // corner (screen coordinates), kept on the screen. Returns the dialog's result.
  int OpenAt(const QPoint& fieldTopLeft);
  QString text() const { return QString::fromStdString(pad_.Text()); }
  void setCommandCaptions(const QString& ok, const QString& cancel);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void press(NumPadKey key, char digit = 0);
  void applyLayout();
  QPushButton* button(const char* name, const QString& caption);

  NumPad pad_;
  QPoint fieldTopLeft_;
};

}  // namespace tresmont
