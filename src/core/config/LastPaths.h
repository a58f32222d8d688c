#pragma once
// "Tresmont.gcf": one fixed 864-byte little-endian record of the folders and
// dialog filters last used, and the path of the configuration file in use.
// Strings are UTF-16 code units, zero-filled after the text.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tresmont {

struct TLastPaths {
  static constexpr size_t kSize = 864;
  static constexpr size_t kFolderUnits = 80;  // at most 79 written
  static constexpr size_t kPathUnits = 255;   // at most 254 written

  std::u16string OpenDir;    // offset 0: folder of the last opened cut file
  std::u16string SaveAsDir;  // offset 160: folder of the last "save as"
  int32_t Reserved320 = 1;   // written as 1
  int32_t SaveAsFilterIndex = 1;
  uint8_t Reserved328 = 1;               // written as 1
  std::array<uint8_t, 4> Reserved329{};  // written as 0
  std::u16string KonfigPath;             // offset 334: configuration file in use
  int32_t OpenFilterIndex = 1;           // offset 844, 1-based
  double Reserved848 = 1.0;              // written as 1.0
  int32_t Reserved856 = 0;               // written as 0

  // The defaults of a fresh installation.
  static TLastPaths Defaults(const std::filesystem::path& dataDir);

  std::filesystem::path KonfigFile() const;
  void SetKonfigFile(const std::filesystem::path& p);
  std::filesystem::path OpenFolder() const;
  void SetOpenFolder(const std::filesystem::path& p);
  std::filesystem::path SaveAsFolder() const;
  void SetSaveAsFolder(const std::filesystem::path& p);

  bool operator==(const TLastPaths&) const = default;
};

// The record's bytes. Reserved fields are written with their fixed values;
// strings are cut to 79 / 254 code units.
std::array<uint8_t, TLastPaths::kSize> EncodeLastPaths(const TLastPaths& r);
// The first record of the bytes; nullopt when fewer than 864 bytes.
std::optional<TLastPaths> DecodeLastPaths(std::string_view bytes);

// UTF-8 <-> UTF-16 that never throws: broken sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

}  // namespace tresmont
