/*
 * Shows a captioned box of radio buttons held in an exclusive QButtonGroup whose button ids are
 * the item positions. Because the ids match the positions, the group's checked id is the chosen
 * index, and it is -1 when no button is checked.
 */
#include "gui/config/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tresmont {

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
  group_ = new QButtonGroup(this);
  layout_ = new QVBoxLayout(this);
  connect(group_, &QButtonGroup::idClicked, this, &TRadioGroup::itemClicked);
}

void TRadioGroup::setItems(const QStringList& items) {
  // The checked id is read before the old buttons are deleted and is checked again after the
  // rebuild. For example, a kept index of 4 over three new items matches no button, so nothing is
  // chosen.
  const int keep = ItemIndex();
  for (QAbstractButton* b : group_->buttons()) {
    group_->removeButton(b);
    delete b;
  }
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    b->setObjectName(objectName() + "Item" + QString::number(i));
    group_->addButton(b, i);
    layout_->addWidget(b);
  }
  setItemIndex(keep);
}

int TRadioGroup::count() const {
  return int(group_->buttons().size());
}

int TRadioGroup::ItemIndex() const {
  return group_->checkedId();
}

void TRadioGroup::setItemIndex(int index) {
  // button() finds no button for an id that was never added, which includes -1, so any such index
  // falls through to clearing the choice.
  if (QAbstractButton* b = group_->button(index)) {
    b->setChecked(true);
    return;
  }
  // None chosen: exclusive groups keep their button, so lift it for a moment.
  if (QAbstractButton* checked = group_->checkedButton()) {
    group_->setExclusive(false);
    checked->setChecked(false);
    group_->setExclusive(true);
  }
}

}  // namespace tresmont
