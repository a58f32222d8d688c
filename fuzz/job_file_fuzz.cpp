// The barcode job file reader and the cutting parameters of a job's
// configuration on arbitrary bytes: a text is either refused whole or read
// into a job that writes and reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzInput.h"
#include "peripherals/BarCodeJob.h"
#include "peripherals/JobParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (tresmont::fuzz::PastCap(size)) return 0;
  using namespace tresmont;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  int badLine = 0;
  if (auto text = JobFileText::Parse(bytes, badLine)) {
    const BarCodeJob job = JobFromText(*text);
    int again = 0;
    const auto back = JobFileText::Parse(text->Text(), again);
    if (!back) std::abort();
    const BarCodeJob reread = JobFromText(*back);
    if (reread.title != job.title || reread.configFileName != job.configFileName ||
        reread.projects != job.projects || reread.label != job.label)
      std::abort();
  } else if (badLine < 1) {
    std::abort();
  }
  (void)JobCuttingParametersOfText(bytes,
                                   [](std::string_view, std::string_view key) { return std::string(key); });
  return 0;
}
