// Any bytes through the G-code cut-file reader, with arc centres relative
// and absolute.
#include "FuzzInput.h"
#include "ReaderFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (tresmont::fuzz::PastCap(size)) return 0;
  using namespace tresmont;
  fuzz::ReadAndCheck(data, size, kFileGcode, ReaderSettings{});
  ReaderSettings absolute;
  absolute.AbsoluteArcCentres = true;
  fuzz::ReadAndCheck(data, size, kFileGcode, absolute);
  return 0;
}
