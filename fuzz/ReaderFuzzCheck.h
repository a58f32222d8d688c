#pragma once
// Shared check of the cut-file fuzz targets: reading any bytes must end,
// never crash, and hand out only figures whose box holds their points and
// whose coordinates stay within reach.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/HPGL.h"

namespace tresmont::fuzz {

inline void ReadAndCheck(const uint8_t* data, size_t size, int type, const ReaderSettings& settings,
                         bool dadoRoz = false) {
  ReaderMemory memory;
  Thpgl reader(settings, memory);
  reader.DadoRozDxfFormat = dadoRoz;
  const int rc = reader.openBytes(std::string(reinterpret_cast<const char*>(data), size), type);
  if (rc != 0) {
    if (type == kFileEps && rc == kOpenNotPostScript) return;
    std::abort();
  }
  // Every figure takes at least one line of the input.
  size_t calls = 0;
  while (!reader.EndOfFile()) {
    if (++calls > size + 2) std::abort();
    tfigura f;
    reader.get_figura(f);
    if (!f.valid) continue;
    if (f.p.empty()) std::abort();
    if (!f.ListaPPS.empty() && f.ListaPPS.size() > f.p.size()) std::abort();
    for (const TPoint& q : f.p) {
      if (q.X < f.fig_pp.X || q.X > f.fig_pk.X || q.Y < f.fig_pp.Y || q.Y > f.fig_pk.Y) std::abort();
      if (q.X > 100000000 || q.X < -100000000 || q.Y > 100000000 || q.Y < -100000000) std::abort();
    }
  }
  reader.close();
}

}  // namespace tresmont::fuzz
