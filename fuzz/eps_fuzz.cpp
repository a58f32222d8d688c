// Any bytes through the Illustrator/EPS reader.
#include "FuzzInput.h"
#include "ReaderFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (tresmont::fuzz::PastCap(size)) return 0;
  using namespace tresmont;
  fuzz::ReadAndCheck(data, size, kFileEps, ReaderSettings{});
  return 0;
}
