#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/FigureListing.h"

namespace tresmont {
namespace {

const std::filesystem::path kData = std::filesystem::path(TRESMONT_TEST_DATA_DIR) / "formats";

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The listing tresmont-cli prints for a drawing with several pens, an arc
// command, relative moves, open and closed figures.
TEST(FigureListing, MatchesGoldenOutput) {
  const FigureListing listing = ListFigures(kData / "several_pens.plt", 0, ReaderSettings{});
  EXPECT_EQ(listing.exitCode, 0);
  EXPECT_EQ(listing.error, "");
  EXPECT_EQ(listing.text, ReadText(kData / "several_pens.figures.txt"));
}

TEST(FigureListing, ReportsUnreadableAndMalformedFiles) {
  const FigureListing missing = ListFigures(kData / "no_such_file.plt", 0, ReaderSettings{});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.error.find("no_such_file.plt"), std::string::npos);
  EXPECT_EQ(missing.text, "");

  const auto bad = std::filesystem::temp_directory_path() / "tresmont_listing_bad.plt";
  std::ofstream(bad) << "SP1;PA0,0;PD10,0;PU;PA5,5;PD1,2.5;";
  const FigureListing malformed = ListFigures(bad, 0, ReaderSettings{});
  EXPECT_EQ(malformed.exitCode, 1);
  EXPECT_NE(malformed.error.find("2.5"), std::string::npos);
  // What was read before the fault is still listed.
  EXPECT_EQ(malformed.text.rfind("1 open   2 points colour 1", 0), 0u) << malformed.text;
  std::filesystem::remove(bad);
}

}  // namespace
}  // namespace tresmont
