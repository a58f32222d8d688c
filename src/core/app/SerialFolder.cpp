/*
 * Builds the serial table. Fill lists the folder's regular files with the matching extension,
 * sorts them and stores each one whose name begins with a number in that slot. OpeningOrder then
 * walks the slots from the top down.
 */
#include "app/SerialFolder.h"

#include <algorithm>
#include <system_error>

#include "app/Text.h"

namespace tresmont {

std::optional<int> SerialNumberOfName(std::string_view fileName) {
  int value = 0;
  std::size_t digits = 0;
  for (char c : fileName) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Checking inside the loop keeps the value below 10000, so it cannot overflow. For example,
    // "007x" gives 7, while "12345a" fails at the fifth digit.
    if (value >= kSerialTableSize) return std::nullopt;  // also stops long digit runs
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return value;
}

void SerialFileTable::Clear() {
  for (auto& n : names_) n.clear();
}

void SerialFileTable::Fill(const std::filesystem::path& folder, std::string_view extension) {
  Clear();
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // A listing error stops the scan and keeps what was found so far. Because Clear ran first, no
  // entry from an earlier folder remains.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // An entry whose type cannot be read is skipped.
    if (!it->is_regular_file(typeError)) continue;
    if (!EqualsIgnoreCase(it->path().extension().string(), extension)) continue;
    files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& f : files)
    if (auto n = SerialNumberOfName(f.filename().string())) names_[*n] = f;
}

std::vector<SerialEntry> SerialFileTable::OpeningOrder() const {
  std::vector<SerialEntry> order;
  for (int i = kSerialTableSize - 1; i >= 0; --i)
    if (!names_[i].empty()) order.push_back({i, names_[i]});
  return order;
}

}  // namespace tresmont
