/*
 * Paints a speed-against-length chart with QPainter: a title with the machine time, a grid with
 * round tick steps, axis labels, red marks for the pauses and the speed curve as one path.
 * PaintSpeedPlot does all the drawing inside save/restore, so the caller's painter comes back
 * unchanged. SpeedPlotImage paints into an offscreen image, and SaveSpeedPlotPng writes that image
 * as PNG through QSaveFile.
 */
#include "plot/SpeedPlot.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace tresmont {
namespace {

// A round step of about range / 6: 1, 2 or 5 times a power of ten.
double TickStep(double range) {
  // The negated test also catches NaN, so an empty or broken range still gets a usable step of 1.
  if (!(range > 0)) return 1;
  // Example: range 1000 gives raw 166.67 and ten = 100; 1×100 is below raw but 2×100 is not, so
  // the step is 200.
  const double raw = range / 6;
  const double ten = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (raw <= m * ten) return m * ten;
  return 10 * ten;
}

QString Number(double v) {
  // Ten significant digits round off the drift from adding a step over and over, so labels read
  // 0.6 and not 0.6000000000000001.
  return QString::number(v, 'g', 10);
}

}  // namespace

void PaintSpeedPlot(QPainter& painter, const QRect& area, const SpeedProfile& profile,
                    const SpeedPlotTexts& texts) {
  painter.save();
  painter.fillRect(area, Qt::white);
  painter.setRenderHint(QPainter::Antialiasing, true);
  QFont font = painter.font();
  // The font scales with the area but stays between 10 and 14 px; for example, a 600 px high area
  // gives 20, which is clamped to 14.
  font.setPixelSize(std::clamp(area.height() / 30, 10, 14));
  painter.setFont(font);
  const QFontMetrics fm(font);
  const int line = fm.height();

  // Title line: caption, machine time.
  painter.setPen(Qt::black);
  const QString title =
      texts.caption + QString("    %1: %2 s").arg(texts.machineTime).arg(profile.seconds, 0, 'f', 1);
  painter.drawText(QRect(area.left(), area.top() + 4, area.width(), line), Qt::AlignHCenter, title);

  // Both maxima are at least 1, so X and Y never divide by zero. The speed axis gets 10 % headroom
  // above the top speed.
  const double maxX = std::max(profile.lengthMm, 1.0);
  const double maxY = std::max(profile.topMmPerMin * 1.1, 1.0);
  const double stepX = TickStep(maxX), stepY = TickStep(maxY);
  // The left margin fits the widest speed label, the rotated axis title (one line) and a 12 px
  // gap. Example: maxY 1100 with step 200 measures "1000".
  const int left = area.left() + fm.horizontalAdvance(Number(std::floor(maxY / stepY) * stepY)) + line + 12;
  const QRect plot(QPoint(left, area.top() + 2 * line + 8),
                   QPoint(area.right() - 16, area.bottom() - 2 * line - 12));
  // When the area is too small for a plot, only the white fill and the title are left drawn.
  if (plot.width() < 10 || plot.height() < 10) {
    painter.restore();
    return;
  }
  const auto X = [&](double mm) { return plot.left() + mm / maxX * plot.width(); };
  // Device y grows downward, so speed is measured up from the plot's bottom edge.
  const auto Y = [&](double v) { return plot.bottom() - v / maxY * plot.height(); };

  // Grid and tick labels.
  painter.setPen(QPen(QColor(225, 225, 225), 1));
  // Grid lines start one step in, because zero lies on the frame drawn later.
  for (double v = stepY; v <= maxY; v += stepY)
    painter.drawLine(QPointF(plot.left(), Y(v)), QPointF(plot.right(), Y(v)));
  for (double mm = stepX; mm <= maxX; mm += stepX)
    painter.drawLine(QPointF(X(mm), plot.top()), QPointF(X(mm), plot.bottom()));
  painter.setPen(Qt::black);
  // Tick labels, unlike grid lines, start at 0.
  for (double v = 0; v <= maxY; v += stepY)
    painter.drawText(QRectF(area.left(), Y(v) - line / 2.0, left - area.left() - 6, line),
                     Qt::AlignRight | Qt::AlignVCenter, Number(v));
  for (double mm = 0; mm <= maxX; mm += stepX)
    painter.drawText(QRectF(X(mm) - 60, plot.bottom() + 4, 120, line), Qt::AlignHCenter, Number(mm));
  painter.drawRect(plot);
  painter.drawText(QRect(plot.left(), plot.bottom() + line + 8, plot.width(), line), Qt::AlignHCenter,
                   texts.xAxis);
  painter.save();
  // The y-axis title is turned −90° about a point left of the plot's vertical centre, so it reads
  // bottom to top.
  painter.translate(area.left() + line / 2.0 + 2, plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-plot.height() / 2.0, -line / 2.0, plot.height(), line), Qt::AlignHCenter,
                   texts.yAxis);
  painter.restore();

  // The pauses: red marks standing on the length axis.
  const QColor pauseColour(200, 30, 30);
  painter.setPen(QPen(pauseColour, 1));
  const double mark = std::max(6.0, plot.height() / 20.0);
  for (const PauseMark& p : profile.pauses)
    painter.drawLine(QPointF(X(p.mm), plot.bottom()), QPointF(X(p.mm), plot.bottom() - mark));
  // A sample pause mark at the top right serves as the legend for the pauses text.
  painter.drawLine(QPointF(plot.right() - 80, plot.top() + line), QPointF(plot.right() - 80, plot.top() + 4));
  painter.drawText(QRectF(plot.right() - 74, plot.top() + 2, 72, line), Qt::AlignLeft, texts.pauses);

  // The speed.
  QPainterPath path;
  bool first = true;
  for (const SpeedSample& s : profile.samples) {
    const QPointF at(X(s.mm), Y(s.mmPerMin));
    // The first sample starts the path and each later one joins it; no samples leave an empty path
    // that draws nothing.
    if (first)
      path.moveTo(at);
    else
      path.lineTo(at);
    first = false;
  }
  // Clipping keeps any part of the curve beyond the axes' ranges off the margins and labels.
  painter.setClipRect(plot);
  painter.setPen(QPen(QColor(20, 70, 200), 1.5));
  painter.drawPath(path);
  // Undoes the font, pens, antialiasing and clip set above.
  painter.restore();
}

QImage SpeedPlotImage(const SpeedProfile& profile, const SpeedPlotTexts& texts, QSize size) {
  // RGB32 has no alpha, so the image is filled white before painting.
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintSpeedPlot(painter, image.rect(), profile, texts);
  return image;
}

std::string SaveSpeedPlotPng(const SpeedProfile& profile, const SpeedPlotTexts& texts, QSize size,
                             const std::filesystem::path& file) {
  const QImage image = SpeedPlotImage(profile, texts, size);
  // QSaveFile writes to a temporary file and replaces the target only on commit.
  QSaveFile out(QString::fromStdString(file.string()));
  if (!out.open(QIODevice::WriteOnly)) return out.errorString().toStdString();
  if (!image.save(&out, "PNG")) {
    // Discards the temporary file, so an existing picture stays as it was.
    out.cancelWriting();
    return "the picture could not be encoded";
  }
  if (!out.commit()) return out.errorString().toStdString();
  return {};
}

}  // namespace tresmont
