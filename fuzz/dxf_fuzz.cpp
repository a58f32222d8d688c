// Any bytes through the DXF reader, plainly and in the per-point mode with
// B-spline evaluation.
#include "FuzzInput.h"
#include "ReaderFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (tresmont::fuzz::PastCap(size)) return 0;
  using namespace tresmont;
  fuzz::ReadAndCheck(data, size, kFileDxf, ReaderSettings{});
  ReaderSettings other;
  other.SplineSwitch = true;
  other.DxfCurveStep = 0.25;
  other.DisplayUnit = 1;
  fuzz::ReadAndCheck(data, size, kFileDxf, other, true);
  return 0;
}
