// Writes the program's pictures at build time, from the same drawings the
// windows use: the message window's pictures into the program's "Icons"
// folder, and, given a second folder, the program's own icon in the sizes of
// a desktop icon theme (<folder>/<n>x<n>/apps/tresmont.png).
#include <QDir>
#include <QGuiApplication>

#include "gui/app/Icons.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) return 2;
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(dir.path())) return 1;
  // BMP has no transparency: the icons sit on the message header's blue.
  const QColor header(30, 90, 160);
  const struct {
    tresmont::Glyph glyph;
    const char* file;
  } pictures[] = {{tresmont::Glyph::Error, "ikonError_32.bmp"},
                  {tresmont::Glyph::Information, "ikonInfo_32.bmp"},
                  {tresmont::Glyph::Question, "ikonQuestion_32.bmp"}};
  for (const auto& p : pictures)
    if (!tresmont::DrawGlyph(p.glyph, 32, header).toImage().save(dir.filePath(p.file), "BMP")) return 1;
  if (argc < 3) return 0;
  const QDir theme(QString::fromLocal8Bit(argv[2]));
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString apps = QStringLiteral("%1x%1/apps").arg(size);
    if (!theme.mkpath(apps)) return 1;
    if (!tresmont::DrawGlyph(tresmont::Glyph::Application, size)
             .toImage()
             .save(theme.filePath(apps + "/tresmont.png"), "PNG"))
      return 1;
  }
  return 0;
}
