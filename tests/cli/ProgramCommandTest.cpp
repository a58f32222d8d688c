// tresmont-cli program: a cut file becomes a program file headlessly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunCli.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;
using testing::RunCli;

class ProgramCommandTest : public ::testing::Test {
 protected:
  ProgramCommandTest() {
    dir_ = fs::temp_directory_path() / ("tresmont_program_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // One 25 mm square: its own outline, cut once round.
    std::ofstream(dir_ / "square.plt") << "SP1;PU0,0;PD1000,0,1000,1000,0,1000,0,0;PU;\n";
  }
  ~ProgramCommandTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Q(const fs::path& p) const { return "'" + p.string() + "'"; }

  fs::path dir_;
};

TEST_F(ProgramCommandTest, WritesTheProgramAndPrintsItsLengthAndCommands) {
  for (const char* model : {"KSP", "KSX", "oZ"}) {
    SCOPED_TRACE(model);
    const fs::path out = dir_ / (std::string(model) + ".cn");
    const auto r = RunCli("program " + Q(dir_ / "square.plt") + " --model " + model + " -o " + Q(out), true);
    EXPECT_EQ(r.exitCode, 0) << r.out;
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
  EXPECT_FALSE(fs::exists(dir_ / "out.cn"));
  EXPECT_NE(RunCli("program " + square, false).exitCode, 0);  // no output file named
}

}  // namespace
}  // namespace tresmont
