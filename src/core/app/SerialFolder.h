#pragma once
// Serial cutting opens a whole folder of numbered files: every file with the
// chosen file's extension whose name begins with a decimal number takes the
// slot of that number in a table of 10000 names.
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tresmont {

inline constexpr int kSerialTableSize = 10000;

// The number a serial file name begins with (the digits before its first
// non-digit); nullopt without leading digits or above the table's last slot.
std::optional<int> SerialNumberOfName(std::string_view fileName);

struct SerialEntry {
  int number = 0;  // numer_serii of the project window
  std::filesystem::path file;
};

class SerialFileTable {
 public:
  // Fills the table from folder with every regular file whose extension
  // equals extension (letter case ignored). Names are taken in sorted
  // order, so of two files with the same number the later name wins.
  void Fill(const std::filesystem::path& folder, std::string_view extension);
  void Clear();

  const std::filesystem::path& operator[](int number) const { return names_.at(number); }
  // The filled slots from 9999 down to 0: the order windows are opened in.
  std::vector<SerialEntry> OpeningOrder() const;

 private:
  std::array<std::filesystem::path, kSerialTableSize> names_;
};

}  // namespace tresmont
