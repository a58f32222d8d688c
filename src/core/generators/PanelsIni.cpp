#include "generators/PanelsIni.h"

#include "app/IniFile.h"
#include "app/RegularFile.h"
#include "app/Text.h"

namespace tresmont {
namespace {

// A block file is a few lines; anything larger is not one.
constexpr std::size_t kLargestFile = 1 << 20;

// Section names in file order (the ini reader keeps them sorted).
std::vector<std::string> SectionsInOrder(std::string_view text) {
  std::vector<std::string> names;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
      names.emplace_back(line.substr(1, line.size() - 2));
  }
  return names;
}

}  // namespace

std::vector<TMaterial> ParsePanelsIni(std::string_view text) {
  const IniFile ini = IniFile::Parse(text);
  std::vector<TMaterial> blocks;
  for (const std::string& section : SectionsInOrder(text)) {
    TMaterial m;
    m.sLabel = ini.ReadString(section, "Label").value_or("");
    m.iLength = ini.ReadInteger(section, "Length").value_or(0);
    m.iWidth = ini.ReadInteger(section, "Width").value_or(0);
    m.iLeftWheelCenter_MaterialDistance =
        ini.ReadInteger(section, "LeftWheelCenter_MaterialDistance").value_or(0);
    m.iX0_MaterialDistance = ini.ReadInteger(section, "X0_MaterialDistance").value_or(0);
    blocks.push_back(std::move(m));
  }
  return blocks;
}

std::vector<TMaterial> ReadPanelsIni(const std::filesystem::path& file) {
  // Read as a regular file only: a pipe or a device put in its place is
  // never waited on, and a file too large to be a block list is none.
  std::error_code ec;
  const auto text = ReadRegularFile(file, kLargestFile, ec);
  return text ? ParsePanelsIni(*text) : std::vector<TMaterial>{};
}

}  // namespace tresmont
