/*
 * Reads and writes the fixed last-paths record, and converts between filesystem paths and UTF-16.
 * Encoding writes each field at its offset into a zero-filled array, so unused string units stay
 * zero and end the text. Decoding reads the same offsets back and stops each string at its first
 * zero unit. The setters cut strings one unit short of their slot, so a zero always follows.
 * Integers are built byte by byte, lowest first, whatever the host's byte order.
 */
#include "config/LastPaths.h"

#include <cstring>

namespace tresmont {

namespace fs = std::filesystem;

namespace {

// Strings take two bytes per unit. OpenDir spans 0..159 (80 units), SaveAsDir 160..319, and
// KonfigPath 334..843 (255 units), which is why the open filter sits at 844.
constexpr size_t kOpenDir = 0;
constexpr size_t kSaveAsDir = 160;
constexpr size_t kReserved320 = 320;
constexpr size_t kSaveAsFilter = 324;
constexpr size_t kReserved328 = 328;
constexpr size_t kReserved329 = 329;
constexpr size_t kKonfigPath = 334;
constexpr size_t kOpenFilter = 844;
constexpr size_t kReserved848 = 848;
constexpr size_t kReserved856 = 856;

using Record = std::array<uint8_t, TLastPaths::kSize>;

// The lowest byte is written first; for example, 1 becomes the bytes 01 00 00 00.
void PutU32(Record& r, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) r[at + i] = uint8_t(v >> (8 * i));
}
// The caller must ensure at + 4 bytes exist; DecodeLastPaths checks the whole record's size before
// any read.
uint32_t GetU32(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
  return v;
}
void PutString(Record& r, size_t at, size_t units, std::u16string_view s) {
  // One zero unit always follows; a surrogate pair is never cut in half.
  size_t n = std::min(s.size(), units - 1);
  // For example, with 80 units and a longer string whose 79th unit is a high surrogate, n drops
  // from 79 to 78, so no lone half is written.
  if (n > 0 && n < s.size() && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
  for (size_t i = 0; i < n; ++i) {
    r[at + 2 * i] = uint8_t(s[i]);
    r[at + 2 * i + 1] = uint8_t(s[i] >> 8);
  }
}
// A slot filled to its end with no zero unit yields all of its units.
std::u16string GetString(std::string_view b, size_t at, size_t units) {
  std::u16string s;
  for (size_t i = 0; i < units; ++i) {
    char16_t c = char16_t(uint8_t(b[at + 2 * i]) | (uint8_t(b[at + 2 * i + 1]) << 8));
    if (c == 0) break;
    s.push_back(c);
  }
  return s;
}

// The path's narrow string is taken as UTF-8.
std::u16string FromPath(const fs::path& p) {
  return Utf8ToUtf16(p.string());
}
fs::path ToPath(std::u16string_view s) {
  return fs::path(Utf16ToUtf8(s));
}

}  // namespace

TLastPaths TLastPaths::Defaults(const fs::path& dataDir) {
  TLastPaths r;
  r.SetKonfigFile(dataDir / "Tresmont.tcf");
  return r;
}

fs::path TLastPaths::KonfigFile() const {
  return ToPath(KonfigPath);
}
void TLastPaths::SetKonfigFile(const fs::path& p) {
  // This keeps at most 254 units, so PutString never has to cut further and a zero unit follows.
  KonfigPath = FromPath(p).substr(0, kPathUnits - 1);
}
fs::path TLastPaths::OpenFolder() const {
  return ToPath(OpenDir);
}
void TLastPaths::SetOpenFolder(const fs::path& p) {
  OpenDir = FromPath(p).substr(0, kFolderUnits - 1);
}
fs::path TLastPaths::SaveAsFolder() const {
  return ToPath(SaveAsDir);
}
void TLastPaths::SetSaveAsFolder(const fs::path& p) {
  SaveAsDir = FromPath(p).substr(0, kFolderUnits - 1);
}

std::array<uint8_t, TLastPaths::kSize> EncodeLastPaths(const TLastPaths& p) {
  // The zero initialisation supplies every byte not written below, including the string
  // terminators.
  Record r{};
  PutString(r, kOpenDir, TLastPaths::kFolderUnits, p.OpenDir);
  PutString(r, kSaveAsDir, TLastPaths::kFolderUnits, p.SaveAsDir);
  // The reserved fields are written with fixed values and never from p. Decoding and then encoding
  // therefore resets any other values a file held.
  PutU32(r, kReserved320, 1);
  PutU32(r, kSaveAsFilter, uint32_t(p.SaveAsFilterIndex));
  r[kReserved328] = 1;
  for (int i = 0; i < 4; ++i) r[kReserved329 + i] = 0;
  PutString(r, kKonfigPath, TLastPaths::kPathUnits, p.KonfigPath);
  PutU32(r, kOpenFilter, uint32_t(p.OpenFilterIndex));
  // The double's bit pattern is copied into an integer and stored lowest byte first, like the
  // 32-bit fields.
  const double one = 1.0;
  uint64_t bits;
  std::memcpy(&bits, &one, sizeof bits);
  for (int i = 0; i < 8; ++i) r[kReserved848 + i] = uint8_t(bits >> (8 * i));
  PutU32(r, kReserved856, 0);
  return r;
}

// Bytes past the first 864 are ignored.
std::optional<TLastPaths> DecodeLastPaths(std::string_view b) {
  if (b.size() < TLastPaths::kSize) return std::nullopt;
  TLastPaths p;
  p.OpenDir = GetString(b, kOpenDir, TLastPaths::kFolderUnits);
  p.SaveAsDir = GetString(b, kSaveAsDir, TLastPaths::kFolderUnits);
  p.Reserved320 = int32_t(GetU32(b, kReserved320));
  p.SaveAsFilterIndex = int32_t(GetU32(b, kSaveAsFilter));
  p.Reserved328 = uint8_t(b[kReserved328]);
  for (int i = 0; i < 4; ++i) p.Reserved329[i] = uint8_t(b[kReserved329 + i]);
  p.KonfigPath = GetString(b, kKonfigPath, TLastPaths::kPathUnits);
  p.OpenFilterIndex = int32_t(GetU32(b, kOpenFilter));
  // The 64-bit pattern is rebuilt from two 32-bit halves, the low half first, then copied back
  // into the double.
  uint64_t bits = uint64_t(GetU32(b, kReserved848)) | (uint64_t(GetU32(b, kReserved848 + 4)) << 32);
  std::memcpy(&p.Reserved848, &bits, sizeof bits);
  p.Reserved856 = int32_t(GetU32(b, kReserved856));
  return p;
}

// A stray continuation byte, an invalid lead byte or a sequence cut short consumes one byte and
// yields U+FFFD. Overlong forms, encoded surrogates and values above U+10FFFF consume their whole
// sequence and also yield U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  size_t i = 0;
  while (i < s.size()) {
    const uint8_t c = uint8_t(s[i]);
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    auto cont = [&](size_t k) { return i + k < s.size() && (uint8_t(s[i + k]) & 0xC0) == 0x80; };
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0 && cont(1)) {
      cp = ((c & 0x1Fu) << 6) | (uint8_t(s[i + 1]) & 0x3Fu);
      len = 2;
      if (cp < 0x80) cp = 0xFFFD;
    } else if ((c & 0xF0) == 0xE0 && cont(1) && cont(2)) {
      cp = ((c & 0x0Fu) << 12) | ((uint8_t(s[i + 1]) & 0x3Fu) << 6) | (uint8_t(s[i + 2]) & 0x3Fu);
      len = 3;
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    } else if ((c & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
      cp = ((c & 0x07u) << 18) | ((uint8_t(s[i + 1]) & 0x3Fu) << 12) | ((uint8_t(s[i + 2]) & 0x3Fu) << 6) |
           (uint8_t(s[i + 3]) & 0x3Fu);
      len = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    }
    i += len;
    // Code points beyond the basic plane become a pair. For U+1F600, 0xF600 remains, giving 0xD800
    // + 0x3D = 0xD83D, then 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
  }
  return out;
}

// Only a high surrogate followed by a low one is combined; any other surrogate becomes U+FFFD,
// written as three bytes.
std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(char(cp));
    } else if (cp < 0x800) {
      out.push_back(char(0xC0 | (cp >> 6)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(char(0xE0 | (cp >> 12)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (cp >> 18)));
      out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace tresmont
