#pragma once
// "Panels.ini": the predefined blocks of the roof panel generator, one
// section per block in file order, keys "Label", "Length", "Width",
// "LeftWheelCenter_MaterialDistance", "X0_MaterialDistance" (integers, 0
// when missing or not a number). A missing file gives no blocks.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tresmont {

struct TMaterial {
  std::string sLabel;
  int32_t iLength = 0;
  int32_t iWidth = 0;
  int32_t iLeftWheelCenter_MaterialDistance = 0;
  int32_t iX0_MaterialDistance = 0;
};

std::vector<TMaterial> ParsePanelsIni(std::string_view text);
std::vector<TMaterial> ReadPanelsIni(const std::filesystem::path& file);

}  // namespace tresmont
