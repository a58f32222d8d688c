/*
 * Draws the program's glyphs with QPainter on a fixed 48 x 48 grid and turns them into pixmaps and
 * icons of any pixel size. DrawGlyph makes a square pixmap, fills it, turns on antialiasing and
 * scales the painter by size / 48, so the grid coordinates in Paint always fill the square. Paint
 * switches on the Glyph and builds each picture from a few shared helpers (the Ink pen, Disc,
 * Folder, Sheet, Arrow) and the palette constants. GlyphIcon gathers DrawGlyph results at five
 * sizes into one QIcon, so Qt can pick the nearest size for each button.
 */
#include "gui/app/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace tresmont {

namespace {

// Every glyph is drawn on a 48 x 48 grid with the same ink and line width.
const QColor kInk(31, 59, 92);
// Accent and fill colours; each glyph takes its colours from this palette.
const QColor kBlue(33, 118, 210);
const QColor kGreen(46, 158, 72);
const QColor kRed(214, 48, 49);
const QColor kOrange(240, 140, 20);
const QColor kYellow(246, 197, 70);
const QColor kPaper(250, 252, 255);
// Default stroke width in grid units. It scales with the painter: at 16 px it is 3.2 * 16 / 48,
// about 1.07 pixels; at 64 px it is about 4.27.
constexpr qreal kLine = 3.2;

// Round caps and joins soften line ends and corners. With no arguments this gives the common
// outline pen.
QPen Ink(const QColor& c = kInk, qreal w = kLine) {
  return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The circle has radius 20 around the grid centre, which leaves 4 units of margin on every side.
// The pen is left at NoPen, so shapes drawn after it in a case are filled but not outlined unless
// the case sets a pen again.
void Disc(QPainter& p, const QColor& fill) {
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(QPointF(24, 24), 20, 20);
}

// The folder's tab runs along y 13 from x 5 to x 18, slopes down to the body's top edge at y 17,
// and the body ends at 43, 39.
void Folder(QPainter& p, const QColor& fill) {
  QPainterPath path;
  path.moveTo(5, 13);
  path.lineTo(18, 13);
  path.lineTo(22, 17);
  path.lineTo(43, 17);
  path.lineTo(43, 39);
  path.lineTo(5, 39);
  path.closeSubpath();
  p.setPen(Ink());
  p.setBrush(fill);
  p.drawPath(path);
}

// A page with rounded corners, paper-coloured and outlined with the common pen.
void Sheet(QPainter& p, const QRectF& r) {
  p.setPen(Ink());
  p.setBrush(kPaper);
  p.drawRoundedRect(r, 2.5, 2.5);
}

// Each side of the head is a 7-unit stroke at ±0.6 rad from the reversed shaft. Example: from
// (24,18) to (24,5) gives a = -π/2, and the two strokes end near (28, 10.8) and (20, 10.8).
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c) {
  p.setPen(Ink(c));
  p.drawLine(from, to);
  const qreal a = std::atan2(to.y() - from.y(), to.x() - from.x());
  const qreal head = 7;
  for (qreal side : {-0.6, 0.6})
    p.drawLine(to, to - QPointF(std::cos(a + side) * head, std::sin(a + side) * head));
}

// The brush is cleared first, so a case that only sets a pen draws open outlines.
void Paint(QPainter& p, Glyph g) {
  p.setBrush(Qt::NoBrush);
  switch (g) {
    case Glyph::Open:
      Folder(p, kYellow);
      Arrow(p, QPointF(28, 34), QPointF(28, 22), kInk);
      break;
    case Glyph::Simulation: {
      QPainterPath path(QPointF(7, 38));
      path.cubicTo(QPointF(14, 6), QPointF(30, 44), QPointF(38, 12));
      QPen dashed = Ink(kInk, 2.6);
      // Qt measures dash patterns in pen widths: a dash of 2.0 widths, then a gap of 1.6 widths.
      dashed.setDashPattern({2.0, 1.6});
      p.setPen(dashed);
      p.drawPath(path);
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      p.drawEllipse(QPointF(38, 12), 5.5, 5.5);
      p.drawEllipse(QPointF(7, 38), 3, 3);
      break;
    }
    case Glyph::Start:
      Disc(p, kGreen);
      p.setBrush(Qt::white);
      // Disc left the pen at NoPen, so this triangle is white fill only.
      p.drawPolygon(QPolygonF({QPointF(19, 13), QPointF(35, 24), QPointF(19, 35)}));
      break;
    case Glyph::Stop: {
      QPolygonF oct;
      // The vertices start at 22.5° and step 45°, so the octagon's edges lie flat along the top,
      // bottom and sides.
      for (int i = 0; i < 8; ++i) {
        const qreal a = qDegreesToRadians(22.5 + 45.0 * i);
        oct << QPointF(24 + 21 * std::cos(a), 24 + 21 * std::sin(a));
      }
      p.setPen(Qt::NoPen);
      p.setBrush(kRed);
      p.drawPolygon(oct);
      p.setBrush(Qt::white);
      p.drawRoundedRect(QRectF(15, 15, 18, 18), 2, 2);
      break;
    }
    case Glyph::Continue:
      Disc(p, kOrange);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(14, 14, 5, 20));
      p.drawPolygon(QPolygonF({QPointF(23, 14), QPointF(36, 24), QPointF(23, 34)}));
      break;
    case Glyph::ManualControl:
      Arrow(p, QPointF(24, 18), QPointF(24, 5), kInk);
      Arrow(p, QPointF(24, 30), QPointF(24, 43), kInk);
      Arrow(p, QPointF(18, 24), QPointF(5, 24), kInk);
      Arrow(p, QPointF(30, 24), QPointF(43, 24), kInk);
      p.setPen(Ink(kBlue));
      p.setBrush(kBlue);
      p.drawEllipse(QPointF(24, 24), 4, 4);
      break;
    case Glyph::Configuration: {
      p.setPen(Qt::NoPen);
      p.setBrush(kInk);
      for (int i = 0; i < 8; ++i) {
        // Each tooth is drawn in a frame moved to the centre and rotated by 45° · i. save and
        // restore undo that frame before the next tooth; without them the translations and
        // rotations would pile up.
        p.save();
        p.translate(24, 24);
        p.rotate(45.0 * i);
        p.drawRoundedRect(QRectF(-4, -21, 8, 9), 1.5, 1.5);
        p.restore();
      }
      p.drawEllipse(QPointF(24, 24), 14, 14);
      p.setBrush(kPaper);
      p.drawEllipse(QPointF(24, 24), 6, 6);
      break;
    }
    case Glyph::MoreFunctions:
      p.setPen(Qt::NoPen);
      for (int i = 0; i < 4; ++i) {
        p.setBrush(i == 3 ? kOrange : kBlue);
        // i % 2 picks the column and i / 2 the row. The squares start at 7 or 26, so they are 15
        // units wide with a gap of 4, and i == 3 is the orange one at the bottom right.
        p.drawRoundedRect(QRectF(7 + (i % 2) * 19, 7 + (i / 2) * 19, 15, 15), 3, 3);
      }
      break;
    case Glyph::RoofPanels:
    case Glyph::PanelGenerator: {
      p.setPen(Ink());
      p.setBrush(g == Glyph::RoofPanels ? kYellow : kPaper);
      // The chevrons are drawn from the bottom (i = 2, dy 14) upwards, so each higher one covers
      // the one below. RoofPanels stops after the first pass and draws only the lowest chevron,
      // which becomes the roof over the house drawn after it.
      for (int i = 2; i >= 0; --i) {
        const qreal dy = i * 7;
        p.drawPolygon(
            QPolygonF({QPointF(5, 28 + dy - 7), QPointF(24, 10 + dy - 3), QPointF(43, 28 + dy - 7),
                       QPointF(43, 33 + dy - 7), QPointF(24, 15 + dy - 3), QPointF(5, 33 + dy - 7)}));
        if (g == Glyph::RoofPanels) break;
      }
      if (g == Glyph::RoofPanels) {
        p.drawRect(QRectF(12, 28, 24, 14));
        p.setBrush(kBlue);
        p.drawRect(QRectF(20, 32, 8, 10));
      }
      break;
    }
    case Glyph::SwitchApp:
      Arrow(p, QPointF(8, 16), QPointF(40, 16), kBlue);
      Arrow(p, QPointF(40, 32), QPointF(8, 32), kInk);
      break;
    case Glyph::Minimize:
      Sheet(p, QRectF(6, 8, 36, 30));
      p.setPen(Ink());
      p.drawLine(QPointF(6, 15), QPointF(42, 15));
      p.setPen(Ink(kBlue, 4.5));
      p.drawLine(QPointF(14, 31), QPointF(34, 31));
      break;
    case Glyph::Close:
      p.setPen(Ink(kRed, 4.2));
      // drawArc takes angles in sixteenths of a degree: it starts at 125° and sweeps 250°
      // clockwise, which leaves a 110° gap.
      p.drawArc(QRectF(8, 9, 32, 32), 125 * 16, -250 * 16);
      p.drawLine(QPointF(24, 5), QPointF(24, 23));
      break;
    case Glyph::Duplicate:
      Sheet(p, QRectF(6, 6, 24, 24));
      Sheet(p, QRectF(18, 18, 24, 24));
      p.setPen(Ink(kBlue));
      p.drawLine(QPointF(30, 24), QPointF(30, 36));
      p.drawLine(QPointF(24, 30), QPointF(36, 30));
      break;
    case Glyph::MultiLayer:
      p.setPen(Ink());
      for (int i = 2; i >= 0; --i) {
        p.setBrush(i == 0 ? kBlue : (i == 1 ? kYellow : kPaper));
        const qreal y = 10 + i * 9;
        p.drawPolygon(
            QPolygonF({QPointF(24, y), QPointF(43, y + 8), QPointF(24, y + 16), QPointF(5, y + 8)}));
      }
      break;
    case Glyph::About:
    case Glyph::Information:
      Disc(p, kBlue);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(24, 14), 3.2, 3.2);
      p.drawRoundedRect(QRectF(21, 20, 6, 17), 2, 2);
      break;
    case Glyph::Error:
      Disc(p, kRed);
      p.setPen(Ink(Qt::white, 5));
      p.drawLine(QPointF(16, 16), QPointF(32, 32));
      p.drawLine(QPointF(32, 16), QPointF(16, 32));
      break;
    case Glyph::Question: {
      Disc(p, kBlue);
      p.setPen(Ink(Qt::white, 4.5));
      QPainterPath q(QPointF(17, 18));
      q.cubicTo(QPointF(17, 8), QPointF(32, 8), QPointF(31, 18));
      q.cubicTo(QPointF(30, 24), QPointF(24, 23), QPointF(24, 29));
      p.drawPath(q);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(24, 36), 3, 3);
      break;
    }
    case Glyph::UserManual:
    case Glyph::Catalogue: {
      p.setPen(Ink());
      p.setBrush(g == Glyph::UserManual ? kPaper : kYellow);
      // The two pages share the spine at x 24 and lean outwards, like an open book.
      p.drawPolygon(QPolygonF({QPointF(24, 12), QPointF(42, 8), QPointF(42, 38), QPointF(24, 42)}));
      p.drawPolygon(QPolygonF({QPointF(24, 12), QPointF(6, 8), QPointF(6, 38), QPointF(24, 42)}));
      p.setPen(Ink(kBlue, 2));
      for (int i = 0; i < 3; ++i) {
        // Each page line drops 2 units towards the spine, with 7 units between lines.
        p.drawLine(QPointF(10, 16 + i * 7), QPointF(20, 18 + i * 7));
        p.drawLine(QPointF(28, 18 + i * 7), QPointF(38, 16 + i * 7));
      }
      break;
    }
    case Glyph::Samples: {
      Folder(p, kYellow);
      QPolygonF star;
      // Ten points alternate between radius 9 and radius 4. They start at -90°, so the first point
      // is straight up, and the star is centred at (24, 29) inside the folder body.
      for (int i = 0; i < 10; ++i) {
        const qreal a = qDegreesToRadians(-90.0 + 36.0 * i);
        const qreal r = i % 2 ? 4.0 : 9.0;
        star << QPointF(24 + r * std::cos(a), 29 + r * std::sin(a));
      }
      p.setPen(Ink(kInk, 1.5));
      p.setBrush(kBlue);
      p.drawPolygon(star);
      break;
    }
    case Glyph::LogViewer:
      Sheet(p, QRectF(7, 5, 26, 34));
      p.setPen(Ink(kInk, 2));
      for (int i = 0; i < 4; ++i) p.drawLine(QPointF(12, 12 + i * 6), QPointF(28, 12 + i * 6));
      p.setPen(Ink(kBlue, 3.6));
      p.setBrush(kPaper);
      // The magnifier's ring is filled with paper colour so the text lines behind it are covered;
      // the handle then runs down and to the right.
      p.drawEllipse(QPointF(31, 31), 7, 7);
      p.drawLine(QPointF(36, 36), QPointF(43, 43));
      break;
    case Glyph::XmlFolder:
      Folder(p, kYellow);
      p.setPen(Ink(kInk, 2.6));
      p.drawPolyline(QPolygonF({QPointF(17, 23), QPointF(12, 28), QPointF(17, 33)}));
      p.drawPolyline(QPolygonF({QPointF(31, 23), QPointF(36, 28), QPointF(31, 33)}));
      p.setPen(Ink(kBlue, 2.6));
      p.drawLine(QPointF(26, 22), QPointF(22, 34));
      break;
    case Glyph::Import:
      p.setPen(Ink());
      p.drawPolyline(QPolygonF({QPointF(6, 28), QPointF(6, 42), QPointF(42, 42), QPointF(42, 28)}));
      Arrow(p, QPointF(24, 5), QPointF(24, 33), kBlue);
      break;
    case Glyph::Application: {
      // A foam block with a curved cut, and the hot wire between its two bows.
      QPainterPath block;
      // The top edge of the block is a cubic curve from (8,26) to (40,22); the two thick posts and
      // the red line above it make up the rest of the picture.
      block.moveTo(8, 42);
      block.lineTo(8, 26);
      block.cubicTo(QPointF(18, 16), QPointF(30, 32), QPointF(40, 22));
      block.lineTo(40, 42);
      block.closeSubpath();
      p.setPen(Ink());
      p.setBrush(kYellow);
      p.drawPath(block);
      p.setPen(Ink(kInk, 3.6));
      p.drawLine(QPointF(6, 6), QPointF(6, 20));
      p.drawLine(QPointF(42, 6), QPointF(42, 16));
      p.setPen(Ink(kRed, 2.4));
      p.drawLine(QPointF(6, 18), QPointF(42, 14));
      p.setPen(Qt::NoPen);
      p.setBrush(kOrange);
      p.drawEllipse(QPointF(24, 16), 3.2, 3.2);
      break;
    }
    case Glyph::CloseAll:
      Sheet(p, QRectF(5, 5, 26, 22));
      Sheet(p, QRectF(15, 15, 28, 26));
      p.setPen(Ink(kRed, 3.6));
      // The red cross sits on the front sheet, which is the second Sheet drawn and so lies on top.
      p.drawLine(QPointF(23, 22), QPointF(35, 34));
      p.drawLine(QPointF(35, 22), QPointF(23, 34));
      break;
  }
}

}  // namespace

QPixmap DrawGlyph(Glyph glyph, int size, const QColor& background) {
  QPixmap pm(size, size);
  // A new QPixmap holds undefined pixels, so it is always filled: with background when it is
  // valid, otherwise with transparent.
  pm.fill(background.isValid() ? background : QColor(Qt::transparent));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The scale maps the 48-unit grid onto size pixels even when size is not a multiple of 48; for
  // example, 20 px gives a factor of about 0.417.
  p.scale(size / 48.0, size / 48.0);
  Paint(p, glyph);
  return pm;
}

QIcon GlyphIcon(Glyph glyph) {
  QIcon icon;
  // Five prepared sizes; QIcon picks the closest one for each place where the icon is shown.
  for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(DrawGlyph(glyph, size));
  return icon;
}

}  // namespace tresmont
