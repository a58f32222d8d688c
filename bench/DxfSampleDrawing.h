/*
 * Builds the text of an ASCII DXF file in memory: a header section holding only the version
 * variable, then an entities section with one entity per index. Every line goes out as a
 * code/value pair through one appender lambda. The entity kind rotates with the index modulo
 * seven, and the position follows the index on a grid. An optional DxfMix receives how many of
 * each kind were written.
 */
#pragma once
// A generated ASCII DXF drawing with a mix of entities, laid out as CAD
// programs of the R2000 family write them (handles, subclass markers, CR LF).
#include <cstddef>
#include <string>

namespace tresmont::sample {

// Counts per entity kind from one DxfDrawing call; with n entities each count is n / 7 or one
// more, and the first n % 7 kinds of the rotation get the extra one, so n = 10 gives two lines,
// arcs and circles and one of each other kind.
struct DxfMix {
  size_t lines = 0, arcs = 0, circles = 0, ellipses = 0, lwpolylines = 0, polylines = 0, splines = 0;
};

// Entities in turn: line, arc, circle, bulged light polyline, spline,
// polyline with vertices, ellipse (one in seven of each).
inline std::string DxfDrawing(size_t entities, DxfMix* mix = nullptr) {
  std::string s;
  // Capacity guess of 260 bytes per entity; longer output only makes the string grow.
  s.reserve(entities * 260);
  // Appends one group: the code, already padded to three characters, then the value, each followed
  // by CR LF.
  auto g = [&s](const char* code, const std::string& value) {
    s += code;
    s += "\r\n";
    s += value;
    s += "\r\n";
  };
  // std::to_string prints six decimals, so 12.0 becomes "12.000000".
  auto num = [](double v) { return std::to_string(v); };
  g("  0", "SECTION");
  g("  2", "HEADER");
  g("  9", "$ACADVER");
  g("  1", "AC1015");
  g("  0", "ENDSEC");
  g("  0", "SECTION");
  g("  2", "ENTITIES");
  DxfMix m;
  for (size_t i = 0; i < entities; ++i) {
    // Grid position of 100 entities per row, 12 units apart, with rows wrapping after 1000; i =
    // 257 gives x = 684, y = 24.
    const double x = double(i % 100) * 12.0, y = double(i / 100 % 1000) * 12.0;
    // The handle is the decimal text of 256 + i, so i = 0 gives "256" and every entity's handle
    // differs.
    const std::string handle = std::to_string(0x100 + i);
    // Common head written before each entity's own groups; it captures i and handle by reference,
    // so it is rebuilt each iteration for the current entity.
    auto head = [&](const char* name, const char* subclass) {
      g("  0", name);
      g("  5", handle);
      g("330", "1F");
      g("100", "AcDbEntity");
      g("  8", "0");
      // Only entities whose index is a multiple of three carry colour group 62.
      if (i % 3 == 0) g(" 62", std::to_string(1 + i % 3));
      g("100", subclass);
    };
    switch (i % 7) {
      case 0:
        head("LINE", "AcDbLine");
        g(" 10", num(x));
        g(" 20", num(y));
        g(" 30", "0.0");
        g(" 11", num(x + 10));
        g(" 21", num(y + 5));
        g(" 31", "0.0");
        ++m.lines;
        break;
      case 1:
        head("ARC", "AcDbCircle");
        g(" 10", num(x + 5));
        g(" 20", num(y + 5));
        g(" 30", "0.0");
        g(" 40", "4.5");
        g("100", "AcDbArc");
        g(" 50", "30.0");
        g(" 51", "300.0");
        ++m.arcs;
        break;
      case 2:
        head("CIRCLE", "AcDbCircle");
        g(" 10", num(x + 5));
        g(" 20", num(y + 5));
        g(" 30", "0.0");
        g(" 40", "5.0");
        ++m.circles;
        break;
      case 3:
        head("LWPOLYLINE", "AcDbPolyline");
        // Group 90 gives the vertex count, and flag 1 in group 70 closes the outline from the
        // fourth vertex back to the first.
        g(" 90", "4");
        g(" 70", "1");
        g(" 43", "0.0");
        for (int v = 0; v < 4; ++v) {
          g(" 10", num(x + (v == 1 || v == 2 ? 10 : 0)));
          g(" 20", num(y + (v >= 2 ? 10 : 0)));
          // Only the edge leaving the second vertex carries a bulge; the other three stay
          // straight.
          if (v == 1) g(" 42", "0.41421356");
        }
        ++m.lwpolylines;
        break;
      case 4: {
        head("SPLINE", "AcDbSpline");
        g(" 70", "8");
        g(" 71", "3");
        g(" 72", "11");
        g(" 73", "7");
        g(" 74", "0");
        // Eleven knots for seven control points of degree 3 (7 + 3 + 1), clamped by the four
        // repeated zeros and ones.
        const char* knots[] = {"0", "0", "0", "0", "0.25", "0.5", "0.75", "1", "1", "1", "1"};
        for (const char* k : knots) g(" 40", k);
        for (int c = 0; c < 7; ++c) {
          g(" 10", num(x + c * 1.5));
          g(" 20", num(y + (c % 2 ? 8 : 1)));
          g(" 30", "0.0");
        }
        ++m.splines;
        break;
      }
      case 5:
        head("POLYLINE", "AcDb2dPolyline");
        // Group 66 set to 1 says VERTEX entities follow, closed by SEQEND.
        g(" 66", "1");
        g(" 10", "0.0");
        g(" 20", "0.0");
        g(" 30", "0.0");
        g(" 70", "0");
        for (int v = 0; v < 3; ++v) {
          g("  0", "VERTEX");
          // Vertex and SEQEND handles append "V" plus the index, or "E", to the parent's handle,
          // so they never equal the all-digit handles of entities.
          g("  5", handle + "V" + std::to_string(v));
          g("100", "AcDbEntity");
          g("  8", "0");
          g("100", "AcDbVertex");
          g("100", "AcDb2dVertex");
          g(" 10", num(x + v * 4.0));
          g(" 20", num(y + (v == 1 ? 6 : 0)));
          g(" 30", "0.0");
        }
        g("  0", "SEQEND");
        g("  5", handle + "E");
        g("100", "AcDbEntity");
        g("  8", "0");
        ++m.polylines;
        break;
      default:
        head("ELLIPSE", "AcDbEllipse");
        g(" 10", num(x + 5));
        g(" 20", num(y + 5));
        g(" 30", "0.0");
        g(" 11", "5.0");
        g(" 21", "2.0");
        g(" 31", "0.0");
        g(" 40", "0.5");
        g(" 41", "0.0");
        // Start parameter 0 and end parameter 2π make a full ellipse; group 11 is the major axis
        // end relative to the centre, and 40 is the minor-to-major ratio.
        g(" 42", "6.283185307179586");
        ++m.ellipses;
        break;
    }
  }
  g("  0", "ENDSEC");
  g("  0", "EOF");
  // The counts are copied out only when a DxfMix was passed.
  if (mix) *mix = m;
  return s;
}

}  // namespace tresmont::sample
