/*
 * Both writers walk the same SvgSampleAt sequence, so shape i has the same kind and corner in each
 * file. The SVG writer flips y against the page height; the DXF writer keeps it. Each shape is
 * formatted with snprintf into a fixed stack buffer and then appended. The DXF text uses LF line
 * ends, no handles and a different version string from DxfSampleDrawing.h.
 */
#pragma once
// One generated drawing written twice, as SVG and as DXF, so the two readers
// can be timed on the same geometry: closed four-sided paths, circles,
// quarter arcs and cubic curves in turn, on a grid in millimetres.
#include <cstddef>
#include <cstdio>
#include <string>

namespace tresmont::sample {

// One viewBox unit is one millimetre; the largest corner, 1198, plus a 10 mm shape stays inside
// the page.
inline constexpr double kSvgSamplePage = 1300.0;  // mm, square

struct SvgSampleShape {
  int kind;     // 0 square path, 1 circle, 2 arc, 3 cubic
  double x, y;  // lower left corner in drawing coordinates (y up)
};

// Kind cycles 0 to 3, and corners sit 12 mm apart, 100 per row, with rows repeating after 10,000
// shapes; i = 1234 gives an arc at (418, 154).
inline SvgSampleShape SvgSampleAt(size_t i) {
  return {int(i % 4), double(i % 100) * 12.0 + 10.0, double(i / 100 % 100) * 12.0 + 10.0};
}

inline std::string SvgDrawing(size_t shapes) {
  std::string s;
  s.reserve(shapes * 104);
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0fmm\" "
                "height=\"%.0fmm\" viewBox=\"0 0 %.0f %.0f\">\n",
                kSvgSamplePage, kSvgSamplePage, kSvgSamplePage, kSvgSamplePage);
  s += buf;
  for (size_t i = 0; i < shapes; ++i) {
    const SvgSampleShape sh = SvgSampleAt(i);
    const double x = sh.x, y = kSvgSamplePage - sh.y;  // SVG's y points down
    switch (sh.kind) {
      case 0:
        // The square rises from the flipped corner, so y - 10 in SVG is y + 10 in the drawing,
        // matching the DXF polyline.
        std::snprintf(buf, sizeof buf,
                      "<path d=\"M%.3f %.3f L%.3f %.3f L%.3f %.3f L%.3f %.3f Z\" stroke=\"#ff0000\" "
                      "fill=\"none\"/>\n",
                      x, y, x + 10, y, x + 10, y - 10, x, y - 10);
        break;
      case 1:
        // Centre (x + 5, y - 5) in SVG is (x + 5, y + 5) in the drawing, the DXF circle's centre;
        // the id differs for every element.
        std::snprintf(
            buf, sizeof buf,
            "<circle cx=\"%.3f\" cy=\"%.3f\" r=\"4.5\" stroke=\"#000000\" fill=\"none\" id=\"c%zu\"/>\n",
            x + 5, y - 5, i);
        break;
      case 2:
        // Radius 9, between the same end points as the DXF arc centred on the corner from 0 to 90
        // degrees.
        std::snprintf(buf, sizeof buf,
                      "<path d=\"M%.3f %.3f A9 9 0 0 0 %.3f %.3f\" stroke=\"#00ff00\" fill=\"none\"/>\n",
                      x + 9, y, x, y - 9);
        break;
      default:
        // The control points are the DXF spline's four, with y flipped.
        std::snprintf(buf, sizeof buf,
                      "<path d=\"M%.3f %.3f C%.3f %.3f %.3f %.3f %.3f %.3f\" fill=\"none\"/>\n", x, y, x + 2,
                      y - 10, x + 8, y, x + 10, y - 10);
        break;
    }
    s += buf;
  }
  return s + "</svg>\n";
}

inline std::string DxfOfSvgDrawing(size_t shapes) {
  // Header with only the version variable, then the entities section; every line ends in LF alone.
  std::string s =
      "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
  s.reserve(shapes * 200);
  char buf[512];
  for (size_t i = 0; i < shapes; ++i) {
    const SvgSampleShape sh = SvgSampleAt(i);
    const double x = sh.x, y = sh.y;
    switch (sh.kind) {
      case 0:
        std::snprintf(buf, sizeof buf,
                      "  0\nLWPOLYLINE\n 62\n1\n 90\n4\n 70\n1\n 10\n%.3f\n 20\n%.3f\n 10\n%.3f\n 20\n%.3f\n"
                      " 10\n%.3f\n 20\n%.3f\n 10\n%.3f\n 20\n%.3f\n",
                      x, y, x + 10, y, x + 10, y + 10, x, y + 10);
        break;
      case 1:
        std::snprintf(buf, sizeof buf, "  0\nCIRCLE\n 62\n7\n 10\n%.3f\n 20\n%.3f\n 40\n4.5\n", x + 5, y + 5);
        break;
      case 2:
        std::snprintf(buf, sizeof buf, "  0\nARC\n 62\n3\n 10\n%.3f\n 20\n%.3f\n 40\n9\n 50\n0\n 51\n90\n", x,
                      y);
        break;
      default:
        // Degree 3 with knots 0,0,0,0,1,1,1,1 and four control points makes a single cubic Bézier
        // segment, the same curve as the SVG C command.
        std::snprintf(
            buf, sizeof buf,
            "  0\nSPLINE\n 62\n7\n 70\n8\n 71\n3\n 72\n8\n 73\n4\n 40\n0\n 40\n0\n 40\n0\n 40\n0\n"
            " 40\n1\n 40\n1\n 40\n1\n 40\n1\n 10\n%.3f\n 20\n%.3f\n 10\n%.3f\n 20\n%.3f\n 10\n%.3f\n"
            " 20\n%.3f\n 10\n%.3f\n 20\n%.3f\n",
            x, y, x + 2, y + 10, x + 8, y, x + 10, y + 10);
        break;
    }
    s += buf;
  }
  return s + "  0\nENDSEC\n  0\nEOF\n";
}

}  // namespace tresmont::sample
