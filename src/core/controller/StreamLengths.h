#pragma once
// Length of each command in a stream of queued commands, found from its
// first byte. The identification of the controller adjusts a few entries.
#include <array>
#include <cstdint>
#include <vector>

namespace tresmont {

class StreamLengthTable {
 public:
  StreamLengthTable();

  // Bytes of the command starting with firstByte (either letter case); 0 for
  // a byte outside the table.
  int Length(uint8_t firstByte) const;
  // Entry of the character with code 64 + index (index 0..28).
  int& operator[](int index) { return lengths_.at(static_cast<std::size_t>(index)); }

  // The command padded with zero bytes to its stream length (the K family's
  // "s" commands become 16 bytes); longer or unknown commands stay as they are.
  std::vector<uint8_t> Padded(std::vector<uint8_t> command) const;

  // The K family: "A" 15, "S" 16, "V" 6.
  void ApplyKFamily();
  // Firmware major above 5: "T" carries a 32-bit value, 6 bytes.
  void ApplyLongPower();

  bool operator==(const StreamLengthTable&) const = default;

 private:
  std::array<int, 29> lengths_;
};

}  // namespace tresmont
