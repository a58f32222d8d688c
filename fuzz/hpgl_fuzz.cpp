// Any bytes through the HPGL reader: it must end, never crash, and hand out
// only figures whose box holds their points and whose coordinates are sane.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "formats/HPGL.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (tresmont::fuzz::PastCap(size)) return 0;
  using namespace tresmont;
  Thpgl reader;
  if (reader.openBytes(std::string(reinterpret_cast<const char*>(data), size), kFileHpgl) != 0) std::abort();
  // Every call consumes at least one byte, so the calls are bounded by the size.
  size_t calls = 0;
  while (!reader.EndOfFile()) {
    if (++calls > size + 2) std::abort();
    tfigura f;
    reader.get_figura(f);
    if (!f.valid) continue;
    if (f.p.empty()) std::abort();
    for (const TPoint& q : f.p) {
      if (q.X < f.fig_pp.X || q.X > f.fig_pk.X || q.Y < f.fig_pp.Y || q.Y > f.fig_pk.Y) std::abort();
      if (q.X > 100000000 || q.X < -100000000 || q.Y > 100000000 || q.Y < -100000000) std::abort();
    }
  }
  reader.close();
  return 0;
}
