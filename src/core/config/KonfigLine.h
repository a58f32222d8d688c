#pragma once
// One line of the configuration file: the field's name, " := ", the value.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tresmont {

inline constexpr std::string_view kKonfigSeparator = " := ";

struct KonfigLine {
  std::string_view name;
  std::string_view value;
};

// The name is the text before the first space, colon or equals sign. The
// separator run that follows must begin with exactly " := "; the rest of
// the line, whatever it holds, is the value. Lines without that separator
// carry no value: nullopt.
std::optional<KonfigLine> ParseKonfigLine(std::string_view line);

// Whether text can be a configuration file: no control bytes but line ends
// and tabs, and, unless it is blank, at least one "name := value" line
// whose name isField knows. Odd lines among such lines are passed over when
// the file is read; a drawing or a binary file is no configuration.
bool IsKonfigText(std::string_view text, const std::function<bool(std::string_view)>& isField);

// "name := value" (without the line end).
std::string FormatKonfigLine(std::string_view name, std::string_view value);

}  // namespace tresmont
