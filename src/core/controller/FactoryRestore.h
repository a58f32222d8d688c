#pragma once
// Restore of the controller's factory parameters from "eprom.bin": a file of
// 16-bit little-endian words, word n being the byte at address n of the
// parameter memory. The whole file is checked before the first byte is
// sent, so a wrong file never leaves the memory half overwritten.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Clock.h"

namespace tresmont {

class Controller;

inline constexpr std::string_view kFactoryFileName = "eprom.bin";
// The address is one byte: the memory has 256 of them.
inline constexpr std::size_t kParameterMemoryBytes = 256;
// How long the controller takes to settle its memory after the restore.
inline constexpr Clock::Ms kFactoryRestoreSettle{5000};

enum class FactoryRestoreStatus {
  Restored,
  Missing,      // the file does not exist or cannot be read
  Empty,        // nothing to restore
  TooLarge,     // more words than the memory has addresses
  OddSize,      // a byte left over: the file is not whole words
  WordTooWide,  // a word that does not fit the byte it restores
  LinkFailed,   // a write did not reach the controller
};

struct FactoryRestoreResult {
  FactoryRestoreStatus status = FactoryRestoreStatus::Restored;
  std::size_t word = 0;  // WordTooWide, LinkFailed: the word (= address); TooLarge: the words found
  uint16_t value = 0;    // WordTooWide: its value
  std::size_t sent = 0;  // bytes that reached the controller
  bool ok() const { return status == FactoryRestoreStatus::Restored; }
};

// The file's bytes turned into the memory's bytes, one per address. A word
// fits when it is 0 .. 255; at the address of a signed one-byte parameter a
// negative word of -128 .. -1 (0xFF80 .. 0xFFFF) fits too and stands for its
// low byte.
FactoryRestoreResult DecodeFactoryFile(std::span<const uint8_t> file, std::vector<uint8_t>& bytes);

// Reads the file (never a pipe or a device) and decodes it as above; Missing
// when it cannot be read.
FactoryRestoreResult LoadFactoryFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes);

// The language-file text of a result: (section, key).
std::pair<std::string_view, std::string_view> FactoryRestoreMessage(FactoryRestoreStatus status);

// Reads and checks the file, then writes byte n to address n ("S" 0x0D) and
// waits settle for the controller to store them. progress(sent, total)
// after each byte.
FactoryRestoreResult RestoreFactoryParameters(
    Controller& controller, Clock& clock, const std::filesystem::path& file,
    const std::function<void(std::size_t, std::size_t)>& progress = {},
    Clock::Ms settle = kFactoryRestoreSettle);

// The same with the memory's bytes already loaded and checked.
FactoryRestoreResult RestoreFactoryParameters(
    Controller& controller, Clock& clock, std::span<const uint8_t> bytes,
    const std::function<void(std::size_t, std::size_t)>& progress = {},
    Clock::Ms settle = kFactoryRestoreSettle);

}  // namespace tresmont
