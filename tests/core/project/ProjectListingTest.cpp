/*
 * Compares the project's figure listing of an HPGL file with a golden text and with the reader's
 * raw listing. It also checks exit codes and messages for a missing file, a file with no figures
 * and a file of dots only. As the cases show, code 0 goes with listed figures, 1 with none and 2
 * with an unopened file. The third argument selects a colour: with 4, no figure of colour 1
 * appears.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/FigureListing.h"
#include "project/ProjectListing.h"

namespace tresmont {
namespace {

const std::filesystem::path kData = std::filesystem::path(TRESMONT_TEST_DATA_DIR);

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The project's view of the drawing: the two touching lines of pens 2 and 5
// are one figure, everything else as the reader gives it.
TEST(ProjectListing, MatchesGoldenOutputAndDiffersFromTheRawListing) {
  const auto file = kData / "formats" / "several_pens.plt";
  const FigureListing project = ListProjectFigures(file, 0, 255, ProjectSettings{});
  EXPECT_EQ(project.exitCode, 0);
  EXPECT_EQ(project.error, "");
  EXPECT_EQ(project.text, ReadText(kData / "project" / "several_pens.project.txt"));
  EXPECT_NE(project.text, ListFigures(file, 0, ReaderSettings{}).text);

  const FigureListing green = ListProjectFigures(file, 0, 4, ProjectSettings{});
  EXPECT_EQ(green.text.find("colour 1"), std::string::npos);
  EXPECT_NE(green.text.find("total 2 figures"), std::string::npos) << green.text;
}

TEST(ProjectListing, ReportsUnopenedAndEmptyFiles) {
  const FigureListing missing = ListProjectFigures(kData / "no_such_file.plt", 0, 255, ProjectSettings{});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.error.find("no_such_file.plt"), std::string::npos);

  const auto empty = std::filesystem::temp_directory_path() / "tresmont_listing_empty.plt";
  // Pens are selected and moved with the pen up only, so nothing is drawn.
  std::ofstream(empty) << "IN;SP1;PU10,10;SP0;";
  const FigureListing none = ListProjectFigures(empty, 0, 255, ProjectSettings{});
  EXPECT_EQ(none.exitCode, 1);
  // rfind at position 0 checks that the summary starts the text.
  EXPECT_EQ(none.text.rfind("total 0 figures", 0), 0u);
  // Dots are left out, and the summary says how many.
  std::ofstream(empty) << "IN;SP1;PU10,10;PD10,10;PU20,20;PD20,20,20,20;SP0;";
  const FigureListing dots = ListProjectFigures(empty, 0, 255, ProjectSettings{});
  EXPECT_EQ(dots.exitCode, 1);
  EXPECT_NE(dots.text.find(
                "total 0 figures, 0 closed, 0 open, 0 points, 2 left out (fewer than two distinct points)"),
            std::string::npos)
      << dots.text;
  std::filesystem::remove(empty);
}

}  // namespace
}  // namespace tresmont
