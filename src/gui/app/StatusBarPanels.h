#pragma once
// The main window's owner-drawn status bar of five panels.
#include <QStatusBar>

#include "app/StatusPanels.h"

namespace tresmont {

class TStatusBarPanels : public QStatusBar {
  Q_OBJECT
 public:
  explicit TStatusBarPanels(QWidget* parent = nullptr);

  // False when the panel already showed that text.
  bool Show(int panel, const QString& text, uint32_t colour);
  QString text(int panel) const;
  QColor colour(int panel) const;
  int panelWidth(int panel) const { return model_[panel].width; }
  QRect panelRect(int panel) const;

  // Colour values as the program keeps them: red in the lowest byte.
  static QColor ToQColor(uint32_t value);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  StatusPanels model_;
};

}  // namespace tresmont
