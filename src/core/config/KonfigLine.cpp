#include "config/KonfigLine.h"

namespace tresmont {

std::optional<KonfigLine> ParseKonfigLine(std::string_view line) {
  const size_t at = line.find_first_of(" :=");
  if (at == std::string_view::npos) return std::nullopt;
  // A character other than the separator's own before the run is complete
  // (as in "skala:=150") leaves the line without a name.
  if (line.substr(at, kKonfigSeparator.size()) != kKonfigSeparator) return std::nullopt;
  return KonfigLine{line.substr(0, at), line.substr(at + kKonfigSeparator.size())};
}

std::string FormatKonfigLine(std::string_view name, std::string_view value) {
  std::string s;
  s.reserve(name.size() + kKonfigSeparator.size() + value.size());
  s.append(name).append(kKonfigSeparator).append(value);
  return s;
}

}  // namespace tresmont
