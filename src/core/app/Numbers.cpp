/*
 * Parses and formats numbers with std::from_chars and std::to_chars, which never consult the
 * locale. A comma is accepted in place of the point only on reading.
 */
#include "app/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "app/Text.h"

namespace tresmont {

std::optional<double> ParseReal(std::string_view text) {
  text = Trim(text);
  // Text longer than 400 characters is refused before it is copied.
  if (text.empty() || text.size() > 400) return std::nullopt;
  std::string s(text);
  for (auto& c : s)
    if (c == ',') c = '.';
  const char* b = s.data();
  // from_chars does not accept a leading '+', so the plus is skipped here; a '-' is left for
  // from_chars to read.
  if (*b == '+') ++b;
  double v = 0;
  auto [p, ec] = std::from_chars(b, s.data() + s.size(), v, std::chars_format::general);
  // Trailing characters, as in "1.5mm", or an infinite result make the whole text fail.
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int64_t> ParseInteger(std::string_view text, bool allowHex) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  bool negative = false;
  // The sign is removed first because from_chars rejects a sign for unsigned types. A hex prefix
  // comes after the sign, as in "-0x1F".
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (allowHex) {
    if (StartsWithIgnoreCase(text, "0x")) {
      base = 16;
      text.remove_prefix(2);
    } else if (!text.empty() && text.front() == '$') {
      base = 16;
      text.remove_prefix(1);
    }
  }
  if (text.empty()) return std::nullopt;
  uint64_t v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  // Magnitudes above INT64_MAX are refused, so "-9223372036854775808" also yields nullopt.
  if (v > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
  return negative ? -int64_t(v) : int64_t(v);
}

std::optional<int32_t> ParseInt32(std::string_view text, bool allowHex) {
  auto v = ParseInteger(text, allowHex);
  if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return int32_t(*v);
}

std::string FormatReal(double value) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
  // Without a format argument, to_chars writes the shortest text that reads back to the same
  // value.
  if (ec != std::errc()) return "0";
  return std::string(buf, p);
}

}  // namespace tresmont
