// "Tresmont.gcf": the byte layout of the record and how damaged files are
// replaced.
#include <gtest/gtest.h>

#include <cstring>

#include "KonfigTestSupport.h"

namespace tresmont {
namespace {

using testing::KonfigFixture;
using testing::ReadAll;
namespace fs = std::filesystem;

// Assembles four bytes least significant first. The top byte is widened to uint32_t before the
// 24-bit shift so a value above 0x7F does not shift into the sign bit of int.
uint32_t U32At(const std::array<uint8_t, 864>& r, size_t at) {
  return r[at] | (r[at + 1] << 8) | (r[at + 2] << 16) | (uint32_t(r[at + 3]) << 24);
}
// Reads units UTF-16 code units, each built from two little-endian bytes; for example 80 units
// from offset 0 cover bytes 0 to 159.
std::u16string StringAt(const std::array<uint8_t, 864>& r, size_t at, size_t units) {
  std::u16string s;
  for (size_t i = 0; i < units; ++i) s.push_back(char16_t(r[at + 2 * i] | (r[at + 2 * i + 1] << 8)));
  return s;
}

// Checks the 864-byte layout: open folder in 80 units at 0, save-as folder at 160, a 32-bit
// reserved field at 320, save-as filter at 324, single bytes at 328 and 333, configuration path in
// 255 units at 334, open filter at 844, a double at 848 and zeros at 856 and 860.
TEST(LastPaths, RecordLayoutIsLittleEndianUtf16AtFixedOffsets) {
  TLastPaths p;
  p.SetOpenFolder("/home/operator/Rysunki/ż");
  p.SetSaveAsFolder("/tmp");
  p.SetKonfigFile("/srv/maszyny/KSX.tcf");
  p.SaveAsFilterIndex = 2;
  p.OpenFilterIndex = 0x01020304;
  // Reserved fields are always written with their fixed values.
  p.Reserved320 = 77;
  // Field values set here are ignored on encode: 320 comes out as 1, 328 as 1 and 848 as 1.0.
  p.Reserved328 = 9;
  p.Reserved848 = 5.0;
  const auto r = EncodeLastPaths(p);

  // The path is 24 code units because ż is a single unit, so the 80-unit field holds it plus 56
  // zeros.
  EXPECT_EQ(StringAt(r, 0, 80), u"/home/operator/Rysunki/ż" + std::u16string(80 - 24, u'\0'));
  EXPECT_EQ(StringAt(r, 160, 5), std::u16string(u"/tmp\0", 5));
  EXPECT_EQ(U32At(r, 320), 1u);
  EXPECT_EQ(U32At(r, 324), 2u);
  EXPECT_EQ(r[328], 1);
  EXPECT_EQ(U32At(r, 329), 0u);
  EXPECT_EQ(r[333], 0);
  EXPECT_EQ(StringAt(r, 334, 21), std::u16string(u"/srv/maszyny/KSX.tcf\0", 21));
  // 0x01020304 is stored little-endian: byte 844 holds 0x04 and byte 847 holds 0x01.
  EXPECT_EQ(r[844], 4);
  EXPECT_EQ(r[847], 1);
  double reserved;
  // memcpy reads the double with the host's byte order and format.
  std::memcpy(&reserved, &r[848], 8);
  EXPECT_EQ(reserved, 1.0);
  EXPECT_EQ(U32At(r, 856), 0u);
  EXPECT_EQ(U32At(r, 860), 0u);

  auto back = DecodeLastPaths(std::string_view(reinterpret_cast<const char*>(r.data()), r.size()));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->OpenFolder(), fs::path("/home/operator/Rysunki/ż"));
  EXPECT_EQ(back->SaveAsFolder(), fs::path("/tmp"));
  EXPECT_EQ(back->KonfigFile(), fs::path("/srv/maszyny/KSX.tcf"));
  EXPECT_EQ(back->SaveAsFilterIndex, 2);
  EXPECT_EQ(back->OpenFilterIndex, 0x01020304);
  // Decoding returns the written 1, not the 77 set before encoding.
  EXPECT_EQ(back->Reserved320, 1);
}

// Each field keeps one unit for a terminating zero: 79 of 200 characters fit the 80-unit field and
// 254 of 300 fit the 255-unit field.
TEST(LastPaths, LongStringsKeepAZeroAfterThem) {
  TLastPaths p;
  p.OpenDir = std::u16string(200, u'a');
  p.KonfigPath = std::u16string(300, u'b');
  const auto r = EncodeLastPaths(p);
  EXPECT_EQ(StringAt(r, 0, 80), std::u16string(79, u'a') + u'\0');
  EXPECT_EQ(StringAt(r, 334, 255), std::u16string(254, u'b') + u'\0');
  // A surrogate pair is never cut in half.
  p.OpenDir = std::u16string(78, u'a') + u"\U0001F600";
  const auto s = EncodeLastPaths(p);
  // A pair starting at unit 78 would fill units 78 and 79 and leave no room for the zero, so both
  // halves are dropped.
  EXPECT_EQ(StringAt(s, 0, 80), std::u16string(78, u'a') + std::u16string(2, u'\0'));

  p.SetKonfigFile(std::string(400, 'c'));
  // SetKonfigFile cuts the path to the 254 units the field can hold.
  EXPECT_EQ(p.KonfigPath.size(), 254u);
}

TEST(LastPaths, DamagedFilesAreReplacedByDefaults) {
  struct Case {
    const char* what;
    std::string bytes;
    bool read;
  };
  TLastPaths stored;
  stored.SetKonfigFile("/srv/a.tcf");
  const auto record = EncodeLastPaths(stored);
  const std::string good(reinterpret_cast<const char*>(record.data()), record.size());
  // Only files shorter than one record are rejected; extra trailing bytes and unpaired surrogates
  // are still read.
  const Case cases[] = {
      {"empty", "", false},
      {"truncated", good.substr(0, 863), false},
      {"oversized: the first record counts", good + std::string(100, '\x7f'), true},
      {"broken UTF-16", std::string(864, '\xD8'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KonfigFixture f;
    const auto gcf = f.folder.write("Tresmont.gcf", c.bytes);
    // A rejected file is replaced by the encoded defaults; a read file is left exactly as it was.
    EXPECT_EQ(f.konfig.LoadLastPaths(), c.read);
    if (c.read) {
      EXPECT_EQ(ReadAll(gcf), c.bytes);
    } else {
      EXPECT_EQ(f.konfig.KonfigPath(), f.folder.path() / "Tresmont.tcf");
      EXPECT_EQ(f.konfig.LastPaths().OpenFilterIndex, 1);
      EXPECT_EQ(f.konfig.LastPaths().SaveAsFilterIndex, 1);
      EXPECT_TRUE(f.konfig.LastPaths().OpenDir.empty());
      const auto defaults = EncodeLastPaths(TLastPaths::Defaults(f.folder.path()));
      EXPECT_EQ(ReadAll(gcf), std::string(reinterpret_cast<const char*>(defaults.data()), defaults.size()));
    }
    // No case, rejected or not, shows a message.
    EXPECT_TRUE(f.messages.shown.empty());
  }
  // A valid record's configuration path replaces the default.
  KonfigFixture f;
  f.folder.write("Tresmont.gcf", good);
  f.konfig.LoadLastPaths();
  EXPECT_EQ(f.konfig.KonfigPath(), fs::path("/srv/a.tcf"));
}

TEST(LastPaths, RecordWithoutAConfigurationPathMeansTheDefaultFile) {
  KonfigFixture f;
  // An all-zero record is read, and its empty path falls back to Tresmont.tcf in the data folder.
  f.folder.write("Tresmont.gcf", std::string(864, '\0'));
  EXPECT_TRUE(f.konfig.LoadLastPaths());
  EXPECT_EQ(f.konfig.KonfigPath(), f.folder.path() / "Tresmont.tcf");
}

// A lone surrogate and a cut UTF-8 sequence each become the replacement character, while a
// four-byte UTF-8 sequence becomes a surrogate pair.
TEST(LastPaths, Utf16ConversionNeverFails) {
  EXPECT_EQ(Utf16ToUtf8(u"Łódź"), "Łódź");
  EXPECT_EQ(Utf8ToUtf16("Łódź"), u"Łódź");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf8ToUtf16("\xC4"), u"\uFFFD");
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
}

}  // namespace
}  // namespace tresmont
