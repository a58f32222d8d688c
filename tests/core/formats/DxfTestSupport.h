#pragma once
// DXF drawings written out for tests, as CAD programs lay them out.
#include <initializer_list>
#include <string>
#include <utility>

namespace tresmont::testing {

using Pairs = std::initializer_list<std::pair<int, const char*>>;

// One entity as group-code / value lines, the codes right-aligned in three
// columns as CAD programs write them.
inline std::string Ent(const char* name, Pairs groups) {
  std::string s = "  0\n" + std::string(name) + "\n";
  for (const auto& [code, value] : groups) {
    std::string c = std::to_string(code);
    s += std::string(c.size() < 3 ? 3 - c.size() : 0, ' ') + c + "\n" + value + "\n";
  }
  return s;
}

// A closed 10 mm square with its corner at the origin, as one LWPOLYLINE.
inline std::string ClosedSquare10() {
  return Ent("LWPOLYLINE", {{90, "4"},
                            {70, "1"},
                            {10, "0"},
                            {20, "0"},
                            {10, "10"},
                            {20, "0"},
                            {10, "10"},
                            {20, "10"},
                            {10, "0"},
                            {20, "10"}});
}

// A drawing of these entities, with these blocks (BLOCK ... ENDBLK) before.
inline std::string Dxf(const std::string& entities, const std::string& blocks = {}) {
  std::string s = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n";
  if (!blocks.empty()) s += "  0\nSECTION\n  2\nBLOCKS\n" + blocks + "  0\nENDSEC\n";
  return s + "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

// One block definition with its base point.
inline std::string Block(const char* name, const std::string& entities, const char* baseX = "0",
                         const char* baseY = "0") {
  return Ent("BLOCK", {{5, "1F"},
                       {8, "0"},
                       {2, name},
                       {70, "0"},
                       {10, baseX},
                       {20, baseY},
                       {30, "0"},
                       {3, name},
                       {1, ""}}) +
         entities + Ent("ENDBLK", {{5, "20"}, {8, "0"}});
}

}  // namespace tresmont::testing
