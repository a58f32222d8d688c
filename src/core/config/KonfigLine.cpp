/*
 * Splits, builds and recognises the configuration file's "name := value" lines; IsKonfigText
 * decides, with a name test from the caller, whether a whole text may be read as such a file.
 */
#include "config/KonfigLine.h"

namespace tresmont {

std::optional<KonfigLine> ParseKonfigLine(std::string_view line) {
  // "skala := 150" gives name "skala" and value "150"; two spaces before ":=" also fail, since the
  // run must start with the exact separator.
  const size_t at = line.find_first_of(" :=");
  if (at == std::string_view::npos) return std::nullopt;
  // A character other than the separator's own before the run is complete
  // (as in "skala:=150") leaves the line without a name.
  if (line.substr(at, kKonfigSeparator.size()) != kKonfigSeparator) return std::nullopt;
  return KonfigLine{line.substr(0, at), line.substr(at + kKonfigSeparator.size())};
}

bool IsKonfigText(std::string_view text, const std::function<bool(std::string_view)>& isField) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && c != '\r' && c != '\n' && c != '\t') || b == 0x7F) return false;
  }
  // A blank text counts as a configuration.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const auto parsed = ParseKonfigLine(text.substr(pos, end - pos));
    if (parsed && isField(parsed->name)) return true;
    // Skips one line-end byte; a "\r\n" pair leaves an empty line between, which has no separator.
    pos = end + 1;
  }
  return false;
}

std::string FormatKonfigLine(std::string_view name, std::string_view value) {
  std::string s;
  s.reserve(name.size() + kKonfigSeparator.size() + value.size());
  s.append(name).append(kKonfigSeparator).append(value);
  return s;
}

}  // namespace tresmont
