#pragma once
// The base points dialog: the stored points in a list; "Dodaj" stores where
// the front tower stands, "usun" deletes the current point, "ustaw" (or a
// double click) takes the machine there and closes. A thin view over
// TPunkty_bazowe, which keeps base.txt.
#include <QDialog>
#include <functional>

#include "app/Interfejs.h"
#include "manual/Sel_base.h"

class QListWidget;
class QPushButton;

namespace tresmont {

class TPunkty_bazoweWindow final : public QDialog {
  Q_OBJECT
 public:
  TPunkty_bazoweWindow(TPunkty_bazowe& model, const tInterfejs& texts, QWidget* parent = nullptr);

  // The move sequence's end.
  std::function<void()> onMoveEnded;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Refresh();
  void ustawClick();

  TPunkty_bazowe& model_;
  QListWidget* lista_;
  QPushButton *usun_, *ustaw_;
};

}  // namespace tresmont
