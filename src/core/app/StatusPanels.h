#pragma once
// The texts, colours and widths of the main window's five status panels.
// Panel 0: general messages; 1: machine state and barcode; 2: wire-heating
// warning; 3: empty; 4: elapsed job time.
#include <array>
#include <cstdint>
#include <string>

namespace tresmont {

// Colour values as 0x00BBGGRR: red in the lowest byte.
inline constexpr uint32_t kStatusDefaultColour = 16677121;  // RGB(1, 121, 254)
inline constexpr uint32_t kStatusWarningColour = 255;       // red
inline constexpr int kStatusPanelCount = 5;

struct StatusPanel {
  std::string text;
  uint32_t colour = kStatusDefaultColour;
  int width = 0;
};

class StatusPanels {
 public:
  StatusPanels();

  // Shows text in panel nrPanelu; false (and nothing changes) when the panel
  // already shows that text or the panel does not exist.
  bool wyswietlStatus(int nrPanelu, const std::string& sTresc, uint32_t kolorCzcionki = kStatusDefaultColour);

  // Panels 1 and 2 share equally what panels 0, 3 and 4 leave of barWidth.
  void Resize(int barWidth);

  const StatusPanel& operator[](int i) const { return panels_.at(i); }

 private:
  std::array<StatusPanel, kStatusPanelCount> panels_;
};

}  // namespace tresmont
