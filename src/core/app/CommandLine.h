#pragma once
// The program's command-line parameters (program name excluded) and the two
// ways of asking them: bare switches and key='value' settings.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tresmont {

class CommandLine {
 public:
  CommandLine() = default;
  explicit CommandLine(std::vector<std::string> parameters) : params_(std::move(parameters)) {}
  // argv[0] is the program and is left out.
  static CommandLine FromArgv(int argc, const char* const* argv);

  const std::vector<std::string>& Parameters() const { return params_; }

  // True when some parameter equals word, letter case ignored, as a whole.
  bool CmdLineSwitch(std::string_view word) const;

  // The first parameter whose key part equals key (letter case ignored).
  // The key part is the text before the first "=" or single quote. The value
  // is the text after the first single quote up to, not including, the last
  // character; a parameter without a quote gives the text after "=" (or
  // nothing), as the operator would expect from LogsDir=D:\Logs.
  bool CmdLineValue(std::string_view key, std::string& value) const;
  std::optional<std::string> CmdLineValue(std::string_view key) const;

  // The first parameter is exactly "test" (letter case significant).
  bool FirstParameterIsTest() const { return !params_.empty() && params_.front() == "test"; }

 private:
  std::vector<std::string> params_;
};

}  // namespace tresmont
