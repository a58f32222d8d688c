#pragma once
// How the controller layer tells the operator something: the program shows a
// message box with the localised text, the tests record the calls.
#include <string>
#include <string_view>

namespace tresmont {

class ControllerMessages {
 public:
  virtual ~ControllerMessages() = default;
  // An error box with text (section, key) of the language file and the given
  // header (empty: the standard error header).
  virtual void Error(std::string_view section, std::string_view key, std::string_view header) = 0;
  // A fact for the session log that needs no answer, such as a value from
  // the controller that was replaced by a default.
  virtual void Notice(std::string_view text) = 0;
};

// Discards everything; for tools that have nobody to tell.
class SilentControllerMessages final : public ControllerMessages {
 public:
  void Error(std::string_view, std::string_view, std::string_view) override {}
  void Notice(std::string_view) override {}
};

}  // namespace tresmont
