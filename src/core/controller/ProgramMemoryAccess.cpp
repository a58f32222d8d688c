// The controller's side of the program memory protocol: open, erase, write
// the next word, read the next word, restart.
#include "controller/Controller.h"

namespace tresmont {

namespace {
// The address the memory is opened at, as the controller expects it.
constexpr int64_t kProgramMemoryStart = 0x02000000;
}  // namespace

int Controller::OpenProgramMemory() {
  return TrySend(BuildSetting(setting::kOpenProgramMemory, kProgramMemoryStart));
}

int Controller::EraseProgramMemory() {
  return TrySend(BuildSettingShort(setting::kEraseProgramMemory));
}

int Controller::WriteProgramWord(uint16_t word) {
  return TrySend(BuildSetting(setting::kWriteProgramWord, word));
}

int Controller::RestartController() {
  return TrySend(BuildSettingShort(setting::kRestart));
}

std::optional<DriverErrorsBlock> Controller::ReadProgramMemory() {
  if (!Read(block::kDriverErrors)) return std::nullopt;
  return DecodeDriverErrors(usb_.Block());
}

}  // namespace tresmont
