// The funnel roof's panel list and the cutting data of every panel it
// holds, on arbitrary bytes: a list is read or refused with a record
// number, and every panel read is computed and checked without a fault.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "FuzzInput.h"
#include "generators/funnel_roofs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (tresmont::fuzz::PastCap(size)) return 0;
  using namespace tresmont;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  TFRPanelsProcessor pp;
  const TPPError e = pp.LoadFromStream(in);
  if (e != PP_NO_ERROR && pp.FErrorRecord < 1) std::abort();
  for (int k = 0; k < pp.GetCount(); ++k) {
    TFRPanel& panel = pp.GetPanel(k);
    pp.CalculatePanel(panel);
    if (panel.CuttingData.CutMovesCount < 0 || panel.CuttingData.CutMovesCount > 5) std::abort();
    (void)pp.CheckPanel(panel);
  }
  return 0;
}
