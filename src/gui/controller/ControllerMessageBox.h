#pragma once
// Shows the controller layer's errors in the program's message window, with
// their texts from the language file.
#include <filesystem>

#include "app/Interfejs.h"
#include "controller/ControllerMessages.h"

namespace tresmont {

class ControllerMessageBox final : public ControllerMessages {
 public:
  ControllerMessageBox(const tInterfejs& texts, std::filesystem::path programDir)
      : texts_(texts), programDir_(std::move(programDir)) {}
  void Error(std::string_view section, std::string_view key, std::string_view header) override;
  // Notices are for the session log; nothing is shown.
  void Notice(std::string_view) override {}

 private:
  const tInterfejs& texts_;
  std::filesystem::path programDir_;
};

}  // namespace tresmont
