#pragma once
// Closed triangle meshes of simple solids standing on y = 0 (y is up), and
// their RAW text, for the serial cutting from 3-D tests.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/Numbers.h"
#include "generators/RawMesh.h"

namespace tresmont::test {

using Mesh = std::vector<TRawTriangle>;

inline TRawTriangle Tri(double ax, double ay, double az, double bx, double by, double bz, double cx,
                        double cy, double cz) {
  return {float(ax), float(ay), float(az), float(bx), float(by), float(bz), float(cx), float(cy), float(cz)};
}

// The box [x0, x0 + dx] x [0, dy] x [z0, z0 + dz], two triangles a face.
inline Mesh BoxMesh(double dx, double dy, double dz, double x0 = 0, double z0 = 0, double y0 = 0) {
  const double x1 = x0 + dx, y1 = y0 + dy, z1 = z0 + dz;
  auto quad = [](Mesh& m, const double* a, const double* b, const double* c, const double* d) {
    m.push_back(Tri(a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]));
    m.push_back(Tri(a[0], a[1], a[2], c[0], c[1], c[2], d[0], d[1], d[2]));
  };
  const double v[8][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                          {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
  Mesh m;
  quad(m, v[0], v[1], v[2], v[3]);
  quad(m, v[4], v[5], v[6], v[7]);
  quad(m, v[0], v[1], v[5], v[4]);
  quad(m, v[3], v[2], v[6], v[7]);
  quad(m, v[0], v[3], v[7], v[4]);
  quad(m, v[1], v[2], v[6], v[5]);
  return m;
}

// A solid of revolution about the y axis between y = 0 and height, radius
// r0 at the bottom and r1 at the top (0 for a cone's apex), with segments
// sides and both caps.
inline Mesh RevolutionMesh(double r0, double r1, double height, int segments) {
  Mesh m;
  for (int i = 0; i < segments; ++i) {
    const double a = 2 * std::numbers::pi * i / segments, b = 2 * std::numbers::pi * (i + 1) / segments;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    m.push_back(Tri(0, 0, 0, r0 * ca, 0, r0 * sa, r0 * cb, 0, r0 * sb));
    m.push_back(Tri(r0 * ca, 0, r0 * sa, r0 * cb, 0, r0 * sb, r1 * cb, height, r1 * sb));
    if (r1 > 0) {
      m.push_back(Tri(r0 * ca, 0, r0 * sa, r1 * cb, height, r1 * sb, r1 * ca, height, r1 * sa));
      m.push_back(Tri(0, height, 0, r1 * ca, height, r1 * sa, r1 * cb, height, r1 * sb));
    }
  }
  return m;
}

inline RawModel ModelOf(const Mesh& mesh) {
  RawModel model;
  model.triangles = mesh;
  for (const TRawTriangle& t : mesh) model.bounds.Widen(t);
  return model;
}

// The RAW text of the mesh: an object header, then a triangle a line.
inline std::string RawText(const Mesh& mesh) {
  std::string text = "Object1 Mesh\n";
  for (const TRawTriangle& t : mesh) {
    for (float v : {t.x1, t.y1, t.z1, t.x2, t.y2, t.z2, t.x3, t.y3, t.z3})
      text += FormatReal(double(v)) + " ";
    text.back() = '\n';
  }
  return text;
}

}  // namespace tresmont::test
