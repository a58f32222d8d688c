// Any bytes as a RAW mesh: the reader must end and keep only finite
// triangles inside their box; a mesh that fits a small grid is then drawn
// and traced at one angle, and every outline point lies on the grid.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzInput.h"
#include "generators/OutlineTrace.h"
#include "generators/PixelGrid.h"
#include "generators/RawMesh.h"
#include "generators/SerialRaster.h"
#include "geometry/Units.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (tresmont::fuzz::PastCap(size)) return 0;
  using namespace tresmont;
  const RawRead r =
      ParseRawMesh(std::string_view(reinterpret_cast<const char*>(data), size), kUnitMillimetre, 3000);
  if (r.error != RawReadError::None) {
    if (!r.model.triangles.empty()) std::abort();
    return 0;
  }
  if (r.model.triangles.empty() || r.model.triangles.size() > 1000) std::abort();
  const RawBounds& b = r.model.bounds;
  for (const TRawTriangle& t : r.model.triangles)
    for (float v : {t.x1, t.y1, t.z1, t.x2, t.y2, t.z2, t.x3, t.y3, t.z3})
      if (!std::isfinite(v)) std::abort();
  const auto size_ = SerialGridFor(b, 20000);
  if (!size_) return 0;
  tpix2d grid;
  if (!RysujKrok(r.model, 30, *size_, grid)) std::abort();
  for (const tfigura& f : SledzObrys(grid))
    for (const TPoint& q : f.p)
      if (q.X < 0 || q.Y < 0 || q.X > MmNaJednostki(size_->W * kPixelMm) ||
          q.Y > MmNaJednostki(size_->H * kPixelMm))
        std::abort();
  return 0;
}
