/*
 * Declares a QLayout that keeps its own item list and arranges the items into wrapping rows, so
 * its height depends on the width it is given.
 */
#pragma once
// Lays its items out in rows, left to right, wrapping at the width it gets.
#include <QLayout>
#include <QList>

namespace tresmont {

class FlowLayout : public QLayout {
 public:
  explicit FlowLayout(QWidget* parent, int spacing = 6);
  ~FlowLayout() override;

  void addItem(QLayoutItem* item) override { items_.append(item); }
  int count() const override { return int(items_.size()); }
  // QList::value returns nullptr for an out-of-range index, as Qt expects from itemAt.
  QLayoutItem* itemAt(int i) const override { return items_.value(i); }
  // Returns null out of range; the destructor relies on this to stop deleting.
  QLayoutItem* takeAt(int i) override { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  // Measures with a zero-height rectangle and does not move any item.
  int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
  void setGeometry(const QRect& rect) override;
  QSize sizeHint() const override { return minimumSize(); }
  QSize minimumSize() const override;

 private:
  int arrange(const QRect& rect, bool place) const;
  QList<QLayoutItem*> items_;
};

}  // namespace tresmont
