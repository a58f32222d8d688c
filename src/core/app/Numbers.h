#pragma once
// Number conversion that never depends on the system locale: our files are
// written with "." and read accepting "." or "," as the decimal separator.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tresmont {

// Whole text (after trimming blanks) must be a number; otherwise nullopt.
std::optional<double> ParseReal(std::string_view text);
// Decimal integer with optional sign; with allowHex also "0x"/"$" hexadecimal.
std::optional<int64_t> ParseInteger(std::string_view text, bool allowHex = false);
// Same, limited to the 32-bit range.
std::optional<int32_t> ParseInt32(std::string_view text, bool allowHex = false);

// Shortest text that reads back to the same value, "." as separator.
std::string FormatReal(double value);

}  // namespace tresmont
