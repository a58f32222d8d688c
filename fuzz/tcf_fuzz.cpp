// The configuration file reader and the last-used-paths record on arbitrary
// bytes: whatever they hold, the store stays usable and writes a file it
// reads back unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzInput.h"
#include "config/LastPaths.h"
#include "config/konfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (tresmont::fuzz::PastCap(size)) return 0;
  using namespace tresmont;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  TDlgkonfig konfig("/nonexistent", facts, messages);
  konfig.ApplyKonfigText(bytes);
  konfig.RefreshDerived();
  const std::string written = konfig.KonfigText();

  TDlgkonfig again("/nonexistent", facts, messages);
  again.ApplyKonfigText(written);
  if (again.KonfigText() != written) std::abort();

  if (auto record = DecodeLastPaths(bytes)) {
    const auto encoded = EncodeLastPaths(*record);
    auto back =
        DecodeLastPaths(std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size()));
    // Strings come back cut to 254 units at most (one less to keep a pair whole).
    if (!back || !record->KonfigPath.starts_with(back->KonfigPath) ||
        back->KonfigPath.size() + 2 <
            std::min<size_t>(record->KonfigPath.size(), TLastPaths::kPathUnits - 1) + 1)
      std::abort();
    (void)record->KonfigFile();
  }
  (void)Utf8ToUtf16(bytes);
  return 0;
}
