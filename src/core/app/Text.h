#pragma once
// Small locale-independent text helpers shared by every reader of our own
// files and of the command line.
#include <string>
#include <string_view>

namespace tresmont {

std::string ToUpperAscii(std::string_view s);
std::string ToLowerAscii(std::string_view s);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string_view Trim(std::string_view s);
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix);

}  // namespace tresmont
