/*
 * A status bar that paints its own panels instead of using QStatusBar's widgets. The texts,
 * colours and widths live in the StatusPanels model_. Show writes into it and repaints only when
 * something changed. resizeEvent gives the model the new bar width before painting. panelRect
 * turns the model's widths into rectangles, mirrored for right-to-left layouts, and paintEvent
 * draws each one.
 */
#include "gui/app/StatusBarPanels.h"

#include <QPainter>
#include <QResizeEvent>

namespace tresmont {

// The 12-point font and size grip are fixed here. The height is one text line plus 8 pixels, room
// for the 1-pixel inset and the 2-pixel text margin.
TStatusBarPanels::TStatusBarPanels(QWidget* parent) : QStatusBar(parent) {
  setObjectName("StatusBar");
  setSizeGripEnabled(false);
  QFont f = font();
  f.setPointSize(12);
  setFont(f);
  setFixedHeight(QFontMetrics(f).height() + 8);
}

// Red is in the low byte and blue in bits 16–23; for example, 0x0000FF gives pure red and 0xFF0000
// pure blue. Bits above 23 are ignored.
QColor TStatusBarPanels::ToQColor(uint32_t value) {
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The text reaches the model as a UTF-8 std::string. When the model reports no change, nothing is
// repainted and false is returned.
bool TStatusBarPanels::Show(int panel, const QString& text, uint32_t colour) {
  if (!model_.wyswietlStatus(panel, text.toStdString(), colour)) return false;
  update();
  return true;
}

QString TStatusBarPanels::text(int panel) const {
  return QString::fromStdString(model_[panel].text);
}
QColor TStatusBarPanels::colour(int panel) const {
  return ToQColor(model_[panel].colour);
}

// A panel starts at the sum of the widths before it; for example, with widths 100 and 150, panel 2
// starts at x = 250. In right-to-left mode, x becomes width() − right − 1, so on an 800-pixel bar
// a panel at 0–99 moves to 700–799.
QRect TStatusBarPanels::panelRect(int panel) const {
  int x = 0;
  for (int i = 0; i < panel; ++i) x += model_[i].width;
  QRect r(x, 0, model_[panel].width, height());
  return layoutDirection() == Qt::RightToLeft ? QRect(width() - r.right() - 1, 0, r.width(), r.height()) : r;
}

void TStatusBarPanels::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  for (int i = 0; i < kStatusPanelCount; ++i) {
    // The 1-pixel inset leaves a gap between neighbours, and a panel 2 pixels wide or less shrinks
    // to nothing and is skipped.
    const QRect r = panelRect(i).adjusted(1, 1, -1, -1);
    if (r.width() <= 0) continue;
    p.fillRect(r, palette().base());
    p.setPen(palette().mid().color());
    // The outline rectangle is one pixel smaller because QPainter draws an outline one pixel past
    // its rectangle's width and height.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(colour(i));
    p.drawText(r.adjusted(4, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop, text(i));
  }
}

void TStatusBarPanels::resizeEvent(QResizeEvent* e) {
  // The model is resized before the base handler runs.
  model_.Resize(e->size().width());
  QStatusBar::resizeEvent(e);
}

}  // namespace tresmont
