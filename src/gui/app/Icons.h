#pragma once
// The program's own pictures: one drawing style for the big buttons, the
// additional functions and the message window, drawn at any size.
#include <QIcon>
#include <QPixmap>

namespace tresmont {

enum class Glyph {
  Open,
  Simulation,
  Start,
  Stop,
  Continue,
  ManualControl,
  Configuration,
  MoreFunctions,
  RoofPanels,
  SwitchApp,
  Minimize,
  Close,
  PanelGenerator,
  Duplicate,
  MultiLayer,
  About,
  UserManual,
  Samples,
  Catalogue,
  LogViewer,
  XmlFolder,
  Import,
  CloseAll,
  Error,
  Information,
  Question,
  Application,
};

// The glyph on a transparent square of size pixels; background fills it first
// when valid (for formats without transparency).
QPixmap DrawGlyph(Glyph glyph, int size, const QColor& background = QColor());
QIcon GlyphIcon(Glyph glyph);

}  // namespace tresmont
