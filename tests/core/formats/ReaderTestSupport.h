#pragma once
// Reads a whole cut file from memory the way the project window does and
// keeps the valid figures.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "formats/HPGL.h"

namespace tresmont {

inline void PrintTo(const TPoint& p, std::ostream* os) {
  *os << "(" << p.X << "," << p.Y << ")";
}

}  // namespace tresmont

namespace tresmont::testing {

struct ReadResult {
  std::vector<tfigura> figures;  // valid figures only, in file order
  size_t calls = 0;              // get_figura calls until the end
  ReadError error;
};

inline ReadResult ReadAll(const std::string& text, int type, const ReaderSettings& settings = {},
                          ReaderMemory* memory = nullptr, bool dadoRoz = false) {
  ReadResult r;
  ReaderMemory own;
  Thpgl reader(settings, memory ? *memory : own);
  reader.DadoRozDxfFormat = dadoRoz;
  EXPECT_EQ(reader.openBytes(text, type), 0);
  while (!reader.EndOfFile()) {
    tfigura f;
    reader.get_figura(f);
    if (f.valid) r.figures.push_back(std::move(f));
    if (++r.calls > 1000000) {
      ADD_FAILURE() << "reader does not advance";
      break;
    }
  }
  r.error = reader.error();
  reader.close();
  return r;
}

}  // namespace tresmont::testing
