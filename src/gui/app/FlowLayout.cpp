/*
 * Places items in rows that wrap at the available width. One routine, arrange, both measures and
 * places, so heightForWidth and setGeometry use the same row-breaking rule.
 */
#include "gui/app/FlowLayout.h"

#include <QWidget>

namespace tresmont {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent) {
  setSpacing(spacing);
}

// The layout owns its items; takeAt returns null once the list is empty, which ends the loop.
FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

// The largest minimum width and height of any item, plus margins, so the layout can shrink down to
// one item per row.
QSize FlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const auto m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int FlowLayout::arrange(const QRect& rect, bool place) const {
  const auto m = contentsMargins();
  const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
  // In right-to-left mode, each rectangle is mirrored within the area after its left-to-right
  // position is computed.
  const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
  int x = area.x(), y = area.y(), rowHeight = 0;
  for (QLayoutItem* item : items_) {
    if (item->widget() && item->widget()->isHidden()) continue;
    const QSize size = item->sizeHint();
    // An item wraps only when the row already holds something, so an item wider than the area sits
    // alone on its own row.
    if (x + size.width() > area.right() + 1 && rowHeight > 0) {
      x = area.x();
      y += rowHeight + spacing();
      rowHeight = 0;
    }
    if (place) {
      QRect r(QPoint(x, y), size);
      if (rtl) r.moveLeft(area.x() + area.right() - r.right());
      item->setGeometry(r);
    }
    x += size.width() + spacing();
    rowHeight = std::max(rowHeight, size.height());
  }
  // For example, a rect at y 0 with a top margin of 5 and two rows of height 20 with spacing 6
  // gives a final y of 31 and returns 51 plus the bottom margin.
  return y + rowHeight - rect.y() + m.bottom();
}

}  // namespace tresmont
