// Any bytes through the Illustrator/EPS reader.
#include "ReaderFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tresmont;
  fuzz::ReadAndCheck(data, size, kFileEps, ReaderSettings{});
  return 0;
}
