#include "controller/StreamLengths.h"

namespace tresmont {

namespace {
constexpr int Index(char letter) {
  return letter - 64;
}
}  // namespace

StreamLengthTable::StreamLengthTable()
    //          @  A   B  C  D  E  F  G  H  I  J  K  L  M  N  O
    : lengths_{{1, 14, 2, 1, 1, 1, 2, 1, 2, 2, 1, 1, 3, 1, 4, 1,
                // P  Q  R  S  T  U  V  W  X  Y  Z  [  backslash
                2, 1, 3, 2, 3, 7, 4, 1, 1, 1, 1, 0, 1}} {}

int StreamLengthTable::Length(uint8_t firstByte) const {
  const int index = (firstByte & ~0x20) - 64;
  if (index < 0 || index >= static_cast<int>(lengths_.size())) return 0;
  return lengths_[static_cast<std::size_t>(index)];
}

std::vector<uint8_t> StreamLengthTable::Padded(std::vector<uint8_t> command) const {
  if (command.empty()) return command;
  const auto length = static_cast<std::size_t>(Length(command.front()));
  if (command.size() < length) command.resize(length, 0);
  return command;
}

void StreamLengthTable::ApplyKFamily() {
  lengths_[Index('A')] = 15;
  lengths_[Index('S')] = 16;
  lengths_[Index('V')] = 6;
}

void StreamLengthTable::ApplyLongPower() {
  lengths_[Index('T')] = 6;
}

}  // namespace tresmont
