// tresmont-cli figures: the project's view by default, the reader's with --raw.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "RunCli.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;
using testing::ReadText;

CliRun FiguresCli(const std::string& arguments) {
  return testing::RunCli(arguments, false);
}

TEST(FiguresCommand, ListsTheProjectViewOrTheRawReaderOutput) {
  const fs::path data(TRESMONT_TEST_DATA_DIR);
  const std::string file = (data / "formats" / "several_pens.plt").string();
  const CliRun project = FiguresCli("figures " + file);
  EXPECT_EQ(project.exitCode, 0);
  EXPECT_EQ(project.out, ReadText(data / "project" / "several_pens.project.txt"));
  const CliRun raw = FiguresCli("figures --raw " + file);
  EXPECT_EQ(raw.exitCode, 0);
  EXPECT_EQ(raw.out, ReadText(data / "formats" / "several_pens.figures.txt"));
  EXPECT_EQ(FiguresCli("figures " + (data / "no_such_file.plt").string()).exitCode, 2);
}

TEST(FiguresCommand, WhatTheReaderLeftOutIsListedByFiguresAndSaidBesideThePlan) {
  // A square, and a block that draws a line and inserts itself: the
  // reference inside the block is refused and noted.
  const fs::path file = fs::path(TRESMONT_TEST_DATA_DIR) / "formats" / "self_inserting_block.dxf";
  const std::string f = file.string();
  // figures: a note line before the total, in the listing itself.
  const CliRun listing = FiguresCli("figures " + f);
  EXPECT_EQ(listing.exitCode, 0);
  EXPECT_NE(listing.out.find("\nnote: block \"A\" inserts itself"), std::string::npos) << listing.out;
  EXPECT_LT(listing.out.find("note: "), listing.out.find("total "));
  // plan: the listing stays as it is; the note goes to the error output.
  const auto planOnly = testing::RunCli("plan " + f, false);
  EXPECT_EQ(planOnly.exitCode, 0);
  EXPECT_EQ(planOnly.out.find("note: "), std::string::npos) << planOnly.out;
  const auto planAndErrors = testing::RunCli("plan " + f, true);
  EXPECT_NE(planAndErrors.out.find("note: block \"A\" inserts itself"), std::string::npos)
      << planAndErrors.out;
}

TEST(FiguresCommand, ReadsSvgByItsExtensionOrByType5) {
  const fs::path data(TRESMONT_TEST_DATA_DIR);
  const fs::path svg = data / "formats" / "square_and_text.svg";
  const std::string expected =
      "1 closed 5 points colour 3 box 10.000 20.000 .. 30.000 40.000 mm\n"
      "2 open   2 points colour 4 box 50.000 10.000 .. 90.000 10.000 mm\n"
      "note: 1 text element skipped: convert text to paths\n";
  const CliRun byExtension = FiguresCli("figures --raw " + svg.string());
  EXPECT_EQ(byExtension.exitCode, 0);
  EXPECT_EQ(byExtension.out.substr(0, expected.size()), expected) << byExtension.out;
  // The same drawing under a name that says nothing of its kind.
  const fs::path renamed = fs::temp_directory_path() / "tresmont_figures_svg_as.xml";
  fs::copy_file(svg, renamed, fs::copy_options::overwrite_existing);
  const CliRun byType = FiguresCli("figures --raw --type 5 " + renamed.string());
  fs::remove(renamed);
  EXPECT_EQ(byType.exitCode, 0);
  EXPECT_EQ(byType.out.substr(0, expected.size()), expected) << byType.out;
}

}  // namespace
}  // namespace tresmont
