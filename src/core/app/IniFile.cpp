/*
 * Turns ini text into a map from upper-cased section names to upper-cased keys and trimmed values,
 * and answers lookups with the same case folding. Load reads at most kMaxIniBytes of a regular
 * file and passes the bytes to Parse, and ReadInteger goes through ReadString.
 */
#include "app/IniFile.h"

#include <cstdio>
#include <iterator>

#include "app/Numbers.h"
#include "app/RegularFile.h"
#include "app/Text.h"

namespace tresmont {

namespace {
constexpr size_t kMaxIniBytes = 1 << 20;
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  std::map<std::string, std::string>* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(pos, end - pos));
    // pos steps past the newline. On a last line without one, pos goes past text.size() and the
    // loop ends.
    pos = end + 1;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const auto close = line.find(']');
      if (close == std::string_view::npos) continue;
      // A header without ']' is skipped and the current section stays. A repeated header reopens
      // the same map, so "[a]" and "[A]" merge.
      current = &ini.sections_[ToUpperAscii(Trim(line.substr(1, close - 1)))];
      continue;
    }
    const auto eq = line.find('=');
    // Lines before the first header and lines without '=' are dropped. For "a=b=c" the key is "A"
    // and the value is "b=c".
    if (!current || eq == std::string_view::npos) continue;
    const auto key = ToUpperAscii(Trim(line.substr(0, eq)));
    if (key.empty()) continue;
    current->emplace(key, std::string(Trim(line.substr(eq + 1))));
  }
  return ini;
}

IniFile IniFile::Load(const std::filesystem::path& path) {
  // A pipe or a device in its place is never waited on.
  std::error_code ec;
  const UniqueFile in = OpenRegularFile(path, ec);
  if (!in) return {};
  std::string bytes;
  bytes.resize(kMaxIniBytes);
  // The buffer shrinks to the count fread returns, and bytes past the first kMaxIniBytes are not
  // read.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in.get()));
  return Parse(bytes);
}

std::optional<std::string> IniFile::ReadString(std::string_view section, std::string_view key) const {
  auto s = sections_.find(ToUpperAscii(section));
  if (s == sections_.end()) return std::nullopt;
  auto k = s->second.find(ToUpperAscii(key));
  if (k == s->second.end()) return std::nullopt;
  return k->second;
}

std::optional<int32_t> IniFile::ReadInteger(std::string_view section, std::string_view key) const {
  auto v = ReadString(section, key);
  if (!v) return std::nullopt;
  return ParseInt32(*v, true);
}

}  // namespace tresmont
