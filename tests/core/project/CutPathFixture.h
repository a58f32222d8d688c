#pragma once
// Drawings for the cut path tests and a sink that writes the walk down as
// a short trace: "p" a corner pause, "m<f>.<v>" a move to vertex v of
// figure f ("!" when the machine stops at its end, "~" on the way back),
// "i<v>" an independent move, "s<speed>/<power>/<pause>" vertex values.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "geometry/figury.h"
#include "project/CutPath.h"

namespace tresmont::test {

inline std::string Poly(const Points& pts, int pen = 1) {
  std::string s =
      "SP" + std::to_string(pen) + ";PU" + std::to_string(pts[0].X) + "," + std::to_string(pts[0].Y) + ";PD";
  for (size_t i = 1; i < pts.size(); ++i)
    s += (i > 1 ? "," : "") + std::to_string(pts[i].X) + "," + std::to_string(pts[i].Y);
  return s + ";PU;\n";
}

inline Points Circle(int cx, int cy, int r, int n = 36) {
  Points p;
  for (int i = 0; i <= n; ++i) {
    const double a = 2 * std::numbers::pi * (i % n) / n;
    p.push_back({int32_t(std::lround(cx + r * std::cos(a))), int32_t(std::lround(cy + r * std::sin(a)))});
  }
  return p;
}

inline Points Square(int x, int y, int side) {
  return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
}

struct TraceSink final : CutPathSink {
  struct Step {
    int f, v;
    TPoint at;
    uint16_t limit;
  };
  void CornerPause() override { Add("p"); }
  void Move(int f, int v, TPoint at, uint16_t limit) override {
    moves.push_back({f, v, at, limit});
    Add("m" + std::to_string(f) + "." + std::to_string(v) +
        (limit == kLimitStop      ? "!"
         : limit == kLimitWayBack ? "~"
                                  : ""));
  }
  void MoveIndependent(int v, TPoint, TPoint) override { Add("i" + std::to_string(v)); }
  void VertexValues(const TParamPPS& pps) override {
    Add("s" + std::to_string(std::lround(pps.Speed)) + "/" + std::to_string(std::lround(pps.Power)) + "/" +
        std::to_string(std::lround(pps.Pause)));
  }
  void Add(const std::string& e) { trace += (trace.empty() ? "" : " ") + e; }

  std::string trace;
  std::vector<Step> moves;
};

}  // namespace tresmont::test
