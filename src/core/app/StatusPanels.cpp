/*
 * Keeps the five panels' texts, colours and widths. Fixed widths are set at construction, and
 * panels 1 and 2 are resized from the bar width.
 */
#include "app/StatusPanels.h"

#include <algorithm>

namespace tresmont {

StatusPanels::StatusPanels() {
  const int widths[kStatusPanelCount] = {200, 100, 100, 30, 100};
  for (int i = 0; i < kStatusPanelCount; ++i) panels_[i].width = widths[i];
}

bool StatusPanels::wyswietlStatus(int nrPanelu, const std::string& sTresc, uint32_t kolorCzcionki) {
  if (nrPanelu < 0 || nrPanelu >= kStatusPanelCount) return false;
  auto& p = panels_[nrPanelu];
  // The same text with a different colour is ignored, so the colour changes only together with the
  // text.
  if (p.text == sTresc) return false;
  p.colour = kolorCzcionki;
  p.text = sTresc;
  return true;
}

void StatusPanels::Resize(int barWidth) {
  // For example, a bar of 800 leaves 470, so panels 1 and 2 get 235 each. A bar narrower than 330
  // gives both 0.
  const int rest = barWidth - panels_[0].width - panels_[3].width - panels_[4].width;
  const int share = std::max(0, rest / 2);
  panels_[1].width = share;
  panels_[2].width = share;
}

}  // namespace tresmont
