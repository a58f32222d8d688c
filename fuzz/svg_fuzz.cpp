// Any bytes through the SVG reader.
#include "FuzzInput.h"
#include "ReaderFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (tresmont::fuzz::PastCap(size)) return 0;
  using namespace tresmont;
  fuzz::ReadAndCheck(data, size, kFileSvg, ReaderSettings{});
  return 0;
}
