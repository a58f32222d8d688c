/*
 * Checks the number helpers and the atomic file writer. ParseReal and ParseInt32 accept only text
 * that is a complete, finite, in-range number. FormatReal's output must read back to exactly the
 * same double. WriteFileAtomically and AtomicFileWriter must either replace a file whole or leave
 * it untouched with no temporary file left behind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "app/AtomicFile.h"
#include "app/Numbers.h"

namespace tresmont {
namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Both "." and "," are accepted as the decimal separator and surrounding spaces are ignored.
// Trailing units, a second separator, "nan", the overflow "1e999" and a string of 5000 nines are
// all rejected.
TEST(Numbers, RealsReadWithPointOrComma) {
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"0.25", 0.25},         {"0,25", 0.25},        {" -12.5 ", -12.5},     {"+3", 3.0},
               {"1e3", 1000.0},        {"", std::nullopt},    {"abc", std::nullopt},  {"1.2.3", std::nullopt},
               {"12mm", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseReal(c.text), c.value) << c.text;
  EXPECT_FALSE(ParseReal(std::string(5000, '9')).has_value());
  EXPECT_EQ(FormatReal(0.25), "0.25");
  // One third has no short decimal form, so this only passes if FormatReal writes enough digits
  // for an exact round trip.
  EXPECT_EQ(ParseReal(FormatReal(1.0 / 3.0)), 1.0 / 3.0);
}

TEST(Numbers, Integers) {
  EXPECT_EQ(ParseInt32("42"), 42);
  EXPECT_EQ(ParseInt32("-7"), -7);
  // Hexadecimal is accepted only when the second argument is true, with either the "0x" or the "$"
  // prefix.
  EXPECT_EQ(ParseInt32("0x1F", true), 31);
  EXPECT_EQ(ParseInt32("$10", true), 16);
  EXPECT_FALSE(ParseInt32("0x1F"));
  EXPECT_FALSE(ParseInt32("99999999999"));
  EXPECT_FALSE(ParseInt32("4.5"));
  EXPECT_FALSE(ParseInt32(""));
}

TEST(AtomicFile, ReplacesWholeOrLeavesOldFile) {
  testing::TempFolder dir;
  const auto target = dir.write("Tresmont.tcf", "old contents");
  // Both write calls signal success by returning false, and failure by returning true.
  EXPECT_FALSE(WriteFileAtomically(target, "new contents"));
  EXPECT_EQ(Read(target), "new contents");
  // A target in a folder that does not exist fails and creates nothing.
  EXPECT_TRUE(WriteFileAtomically(dir.path() / "missing" / "x.tcf", "data"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
  {
    AtomicFileWriter w(target);
    ASSERT_TRUE(w.IsOpen());
    EXPECT_FALSE(w.Write("half a program"));
    // Dropped without Commit: the old file stays, no temporary is left.
  }
  EXPECT_EQ(Read(target), "new contents");
  // Only the target file remains in the folder, which shows the abandoned writer removed its
  // temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace tresmont
