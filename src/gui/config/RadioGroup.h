#pragma once
// TRadioGroup: a captioned group of radio buttons whose value is the index
// of the chosen item (-1 for none), as the configuration's choice fields hold it.
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QVBoxLayout;

namespace tresmont {

class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit TRadioGroup(QWidget* parent = nullptr);

  // Rebuilds the items (named objectName() + "Item" + index); the choice is kept when it still exists.
  void setItems(const QStringList& items);
  int count() const;
  int ItemIndex() const;
  // No itemClicked; an index outside the items chooses none.
  void setItemIndex(int index);

 signals:
  // The operator chose an item.
  void itemClicked(int index);

 private:
  QButtonGroup* group_;
  QVBoxLayout* layout_;
};

}  // namespace tresmont
