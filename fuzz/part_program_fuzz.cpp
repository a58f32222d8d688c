// Any bytes as a DadoROZ part program through the lexer, parser and
// interpreter. The first byte chooses: bit 0 a program of parts, bit 1
// parameters and expressions, bits 2-3 and 4-5 the columns and rows (1 to 4);
// the rest is the program. A run must end with a known error number at a
// line of the program, or with a tool path of finite points that the DXF
// writer and the DXF reader's per-point mode carry over point for point.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "formats/HPGL.h"
#include "gcode/nc_interpreter.h"
#include "gcode/nc_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tresmont;
  if (fuzz::PastCap(size) || size == 0) return 0;
  const uint8_t select = data[0];
  const std::string_view program(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool parts = select & 1;
  const int cols = 1 + ((select >> 2) & 3), rows = 1 + ((select >> 4) & 3);
  TGCInterpreter in(parts ? imFromParts : imLinear, cols, rows, 1000, 3000);
  if (select & 2) in.EnableParameters();
  in.SetMaxToolPath(200000);
  in.LoadText(program);
  if (in.InterpretError() == GCE_NO_ERROR) in.RunPrg();

  const TNCError e = in.InterpretError();
  if (e < GCE_NO_ERROR || e > kLastNCError || e == GCE_END_OF_LINE || e == GCE_INVALID_CHAR) std::abort();
  if (in.ToolPath().size() > in.MaxToolPath()) std::abort();
  const size_t lines = size_t(in.LineNumber());
  if (lines < 1 || lines > program.size() + 2 + TGCInterpreter::CreateSubZero(cols, rows).size())
    std::abort();
  if (e != GCE_NO_ERROR) return 0;

  size_t moves = 0;
  bool near = true;
  for (const TGCPathPoint& p : in.ToolPath()) {
    if (!std::isfinite(p.X) || !std::isfinite(p.Y) || std::fabs(p.X) > kMaxPathCoordinateMm ||
        std::fabs(p.Y) > kMaxPathCoordinateMm)
      std::abort();
    moves += p.Move;
    near = near && std::fabs(p.X) < 1e6 && std::fabs(p.Y) < 1e6;
  }
  if (!near || moves > 20000) return 0;
  TDXFWriter writer(in.ToolPath());
  writer.FWritePPS = true;
  Thpgl reader;
  reader.DadoRozDxfFormat = true;
  if (reader.openBytes(writer.Text(), kFileDxf) != 0) std::abort();
  size_t points = 0;
  while (!reader.EndOfFile()) {
    tfigura f;
    reader.get_figura(f);
    points += f.p.size();
    if (f.ListaPPS.size() != f.p.size()) std::abort();
  }
  if (reader.error() || points != moves) std::abort();
  return 0;
}
