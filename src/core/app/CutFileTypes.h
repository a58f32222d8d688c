#pragma once
// The cut-file kinds the open dialog offers and how a file's kind follows
// from its extension.
#include <filesystem>
#include <string_view>

namespace tresmont {

// 1 HPGL, 2 DXF, 3 Adobe Illustrator / EPS, 4 G-code, 5 SVG; 0 not a cut file.
enum class CutFileType : int { Unknown = 0, Hpgl = 1, Dxf = 2, Illustrator = 3, GCode = 4, Svg = 5 };

// From the extension, letter case ignored; Unknown for any other extension.
CutFileType CutFileTypeFromExtension(const std::filesystem::path& file);

// The open dialog's filters as (caption, patterns) rows in dialog order; the
// first row offers every kind, the others one kind each (filter index = row + 1).
struct CutFileFilter {
  std::string_view caption;
  std::string_view patterns;  // "*.plt;*.dxf"
};
inline constexpr CutFileFilter kCutFileFilters[] = {
    {"(*.plt, *.dxf, *.ai, *.eps, *.nc, *.cnc, *.svg)", "*.plt;*.dxf;*.ai;*.eps;*.nc;*.cnc;*.svg"},
    {"Hpgl ", "*.plt"},
    {"DXF", "*.dxf"},
    {"Adobe Illustrator 8 (*.ai, *.eps)", "*.ai;*.eps"},
    {"G Code (*.nc, *.cnc)", "*.nc;*.cnc"},
    {"SVG (*.svg)", "*.svg"},
};

}  // namespace tresmont
