// Writes the message window's pictures into the program's "Icons" folder at
// build time, from the same drawings the windows use.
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
  return 0;
}
