/*
 * Keeps the raw parameters and answers both switches and key='value' settings by a linear search,
 * where the first matching parameter wins.
 */
#include "app/CommandLine.h"

#include "app/Text.h"

namespace tresmont {

CommandLine CommandLine::FromArgv(int argc, const char* const* argv) {
  std::vector<std::string> p;
  // A null argv entry is kept as an empty parameter.
  for (int i = 1; i < argc; ++i) p.emplace_back(argv[i] ? argv[i] : "");
  return CommandLine(std::move(p));
}

bool CommandLine::CmdLineSwitch(std::string_view word) const {
  for (const auto& p : params_)
    if (EqualsIgnoreCase(p, word)) return true;
  return false;
}

bool CommandLine::CmdLineValue(std::string_view key, std::string& value) const {
  value.clear();
  for (const auto& p : params_) {
    const auto keyEnd = p.find_first_of("='");
    const std::string_view keyPart = std::string_view(p).substr(0, keyEnd);
    if (!EqualsIgnoreCase(keyPart, key)) continue;
    const auto quote = p.find('\'');
    if (quote != std::string::npos) {
      // From after the first quote up to, not including, the last character.
      if (p.size() >= quote + 2) value = p.substr(quote + 1, p.size() - quote - 2);
    } else if (keyEnd != std::string::npos) {
      value = p.substr(keyEnd + 1);
    }
    // A bare matching key such as "dataDir" still counts as found, with an empty value.
    return true;
  }
  return false;
}

std::optional<std::string> CommandLine::CmdLineValue(std::string_view key) const {
  std::string v;
  if (!CmdLineValue(key, v)) return std::nullopt;
  return v;
}

}  // namespace tresmont
