// tresmont-cli program: a cut file becomes a program file headlessly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunCli.h"

#ifdef TRESMONT_WITH_PLOT
#include <QImage>
#endif

namespace tresmont {
namespace {

namespace fs = std::filesystem;
using testing::RunCli;

class ProgramCommandTest : public ::testing::Test {
 protected:
  ProgramCommandTest() {
    // The process id keeps concurrent test processes out of each other's folders; the destructor
    // removes this one with an error_code so it does not throw.
    dir_ = fs::temp_directory_path() / ("tresmont_program_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // One 25 mm square: its own outline, cut once round.
    std::ofstream(dir_ / "square.plt") << "SP1;PU0,0;PD1000,0,1000,1000,0,1000,0,0;PU;\n";
  }
  ~ProgramCommandTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Single quotes keep a path with spaces as one argument.
  std::string Q(const fs::path& p) const { return "'" + p.string() + "'"; }

  fs::path dir_;
};

TEST_F(ProgramCommandTest, WritesTheProgramAndPrintsItsLengthAndCommands) {
  for (const char* model : {"KSP", "KSX", "oZ"}) {
    SCOPED_TRACE(model);
    // Each model writes its own output file, and that file is then decoded with the same model.
    const fs::path out = dir_ / (std::string(model) + ".cn");
    const auto r = RunCli("program " + Q(dir_ / "square.plt") + " --model " + model + " -o " + Q(out), true);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The square is 1000 plotter units a side, 25 mm by the fixture's comment, so once round is 4
    // × 25 = 100.0 mm.
    EXPECT_NE(r.out.find("cutting length: 100.0 mm"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("commands: "), std::string::npos) << r.out;
    ASSERT_TRUE(fs::exists(out));
    const auto decoded = RunCli("decode " + Q(out) + " --model " + model, false);
    EXPECT_EQ(decoded.exitCode, 0);
  }
}

TEST_F(ProgramCommandTest, BadInputIsRefusedWithAReason) {
  struct Case {
    std::string args;
    int exitCode;
    const char* says;
  };
  const std::string square = Q(dir_ / "square.plt");
  const std::string out = " -o " + Q(dir_ / "out.cn");
  // Exit 2 covers a bad model, input file or configuration. Exit 3 covers an output that cannot be
  // written, here because its folder does not exist.
  const Case cases[] = {
      {"program " + square + " --model XYZ" + out, 2, "unknown machine model"},
      {"program " + Q(dir_ / "absent.plt") + out, 2, "Cannot open the file"},
      {"program " + square + " -c " + Q(dir_ / "absent.tcf") + out, 2, "cannot read configuration"},
      {"program " + square + " -o " + Q(dir_ / "no" / "such" / "out.cn"), 3, "cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = RunCli(c.args, true);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
  // No failed run leaves out.cn behind; the fourth case aims at a folder that does not exist.
  EXPECT_FALSE(fs::exists(dir_ / "out.cn"));
  // Without -o there is nowhere to write, so the run fails.
  EXPECT_NE(RunCli("program " + square, false).exitCode, 0);  // no output file named
}

TEST_F(ProgramCommandTest, SpeedPlotIsSavedAsAPictureOrRefusedWithAReason) {
#ifndef TRESMONT_WITH_PLOT
  GTEST_SKIP() << "built without the pictures";
#else
  const std::string square = Q(dir_ / "square.plt");
  const fs::path png = dir_ / "speed.png";
  const auto r = RunCli("program " + square + " -o " + Q(dir_ / "out.cn") + " --speed-plot " + Q(png), true);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("speed plot: "), std::string::npos) << r.out;
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(png.string()), "PNG"));
  // The saved plot must load as a PNG of 1200 by 600 pixels.
  EXPECT_EQ(image.size(), QSize(1200, 600));
  // Nothing left beside it from the writing.
  int files = 0;
  // Counts every entry except the drawing; a temporary file left by the writing would raise the
  // count above two.
  for (const auto& e : fs::directory_iterator(dir_)) files += e.path().extension() != ".plt";
  EXPECT_EQ(files, 2);  // out.cn and speed.png

  // A folder that does not exist, or a folder where the picture would go:
  // an error and its exit code, nothing written or replaced.
  const auto missing = RunCli("program " + square + " -o " + Q(dir_ / "out.cn") + " --speed-plot " +
                                  Q(dir_ / "no" / "such" / "speed.png"),
                              true);
  // A picture that cannot be written gets exit 3, the same as a program that cannot be written.
  EXPECT_EQ(missing.exitCode, 3) << missing.out;
  EXPECT_NE(missing.out.find("cannot write the speed plot"), std::string::npos) << missing.out;
  // A folder stands where the picture would go; the run is refused, and afterwards the folder is
  // still a folder.
  fs::create_directories(dir_ / "taken.png");
  const auto folder = RunCli(
      "program " + square + " -o " + Q(dir_ / "out.cn") + " --speed-plot " + Q(dir_ / "taken.png"), true);
  EXPECT_EQ(folder.exitCode, 3) << folder.out;
  EXPECT_TRUE(fs::is_directory(dir_ / "taken.png"));
#endif
}

}  // namespace
}  // namespace tresmont
