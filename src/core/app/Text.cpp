/*
 * ASCII-only case mapping, case-blind comparison and blank trimming. Bytes outside A–Z and a–z,
 * including all above 127, pass through unchanged, so no result depends on the locale.
 */
#include "app/Text.h"

namespace tresmont {

namespace {
char upper(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
}  // namespace

std::string ToUpperAscii(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = upper(c);
  return r;
}

std::string ToLowerAscii(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = lower(c);
  return r;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Different lengths fail at once; otherwise each pair is compared in upper case, so "mode"
  // equals "MODE" but not "mode ".
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

// The result is a view into the caller's text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace tresmont
