#pragma once
// Shows the configuration store's messages and questions in the program's
// message window, with their texts from the language file.
#include <filesystem>

#include "app/Interfejs.h"
#include "config/KonfigMessages.h"

namespace tresmont {

class KonfigMessageBox final : public KonfigMessages {
 public:
  KonfigMessageBox(const tInterfejs& texts, std::filesystem::path programDir)
      : texts_(texts), programDir_(std::move(programDir)) {}
  void Show(const KonfigMessage& message) override;
  bool AskOkNo(const KonfigMessage& question) override;

 private:
  const tInterfejs& texts_;
  std::filesystem::path programDir_;
};

}  // namespace tresmont
