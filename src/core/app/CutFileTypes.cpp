/*
 * Picks the cut-file kind from the extension alone; the file's contents are not read.
 */
#include "app/CutFileTypes.h"

#include "app/Text.h"

namespace tresmont {

CutFileType CutFileTypeFromExtension(const std::filesystem::path& file) {
  // The dot is kept, so a file without an extension compares "" and is Unknown.
  const std::string ext = ToUpperAscii(file.extension().string());
  if (ext == ".PLT") return CutFileType::Hpgl;
  if (ext == ".DXF") return CutFileType::Dxf;
  if (ext == ".AI" || ext == ".EPS") return CutFileType::Illustrator;
  if (ext == ".NC" || ext == ".CNC") return CutFileType::GCode;
  if (ext == ".SVG") return CutFileType::Svg;
  return CutFileType::Unknown;
}

}  // namespace tresmont
