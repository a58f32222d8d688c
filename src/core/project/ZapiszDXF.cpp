// Export of a project's figures as DXF: one polyline per figure.
#include <cstdlib>
#include <string>

#include "app/AtomicFile.h"
#include "project/okno_plt.h"

namespace tresmont {
namespace {

// A coordinate in plotter units as millimetres with at least the display
// unit's decimals, and more where the point needs them: a plotter unit is
// 0.025 mm, so three decimals always hold it exactly.
std::string DxfMillimetres(int32_t units, int32_t displayUnit) {
  const int minDecimals = displayUnit == 1 ? 2 : displayUnit == 2 ? 3 : 1;
  const int64_t thousandths = int64_t(units) * 25;
  const uint64_t a = uint64_t(thousandths < 0 ? -thousandths : thousandths);
  std::string frac = std::to_string(a % 1000);
  frac.insert(0, 3 - frac.size(), '0');
  while (int(frac.size()) > minDecimals && frac.back() == '0') frac.pop_back();
  return (thousandths < 0 ? "-" : "") + std::to_string(a / 1000) + "." + frac;
}

}  // namespace

std::error_code TMDIChild::ZapiszDXF(const std::filesystem::path& name) const {
  AtomicFileWriter file(name);
  if (!file.IsOpen()) return std::make_error_code(std::errc::io_error);
  const int32_t unit = settings().reader.DisplayUnit;
  const std::string zero = DxfMillimetres(0, unit);
  std::string chunk = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  for (const auto& f : fig) {
    if (f->p.empty()) continue;
    chunk += "  0\r\nPOLYLINE\r\n  70\r\n8\r\n";
    for (const TPoint& q : f->p) {
      chunk += "  0\r\nVERTEX\r\n  10\r\n" + DxfMillimetres(q.X, unit) + "\r\n  20\r\n" +
               DxfMillimetres(q.Y, unit) + "\r\n  30\r\n" + zero + "\r\n";
    }
    chunk += "  0\r\nSEQEND\r\n";
    if (chunk.size() > (1u << 16)) {
      if (auto ec = file.Write(chunk)) return ec;
      chunk.clear();
    }
  }
  chunk += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  if (auto ec = file.Write(chunk)) return ec;
  return file.Commit();
}

}  // namespace tresmont
