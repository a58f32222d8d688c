#pragma once
// A reader of classic ini files: [sections] and key=value lines. Section and
// key names compare without letter case, keys may hold blanks, values are
// kept as written (backslashes included), only trimmed. Anything else on a
// line (comments, junk, binary bytes) is passed over.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tresmont {

class IniFile {
 public:
  static IniFile Parse(std::string_view text);
  // A missing or unreadable file gives an empty ini.
  static IniFile Load(const std::filesystem::path& path);

  std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;
  // Decimal or "0x" hexadecimal; text that is not an integer gives nullopt.
  std::optional<int32_t> ReadInteger(std::string_view section, std::string_view key) const;
  bool Empty() const { return sections_.empty(); }

 private:
  // Upper-cased section -> upper-cased key -> value; the first of duplicates wins.
  std::map<std::string, std::map<std::string, std::string>> sections_;
};

}  // namespace tresmont
