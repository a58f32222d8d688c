// tresmont-cli fed what a hostile file or a careless operator gives it: each
// input is refused at once, with its exit code and a message on the error
// output in the language file's words, and nothing is planned, written or
// cut from it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "../core/app/TempFolder.h"
#include "RunCli.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::string Q(const fs::path& p) {
  return "'" + p.string() + "'";
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A square drawn, then a number that must be an integer.
constexpr const char* kHalfReadHpgl =
    "IN;SP1;PA0,0;PD4000,0,4000,4000,0,4000,0,0;PU;PA100,100;PD10,800.5;PU;";

// An HPGL figure of n points.
std::string HpglOfPoints(int n) {
  std::string s = "IN;SP1;PA0,0;PD";
  for (int i = 1; i < n; ++i) s += std::to_string(i * 10) + "," + std::to_string((i % 2) * 40) + ",";
  s.back() = ';';
  return s + "PU;";
}

class BadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(TRESMONT_PROGRAM_DIR) / "tresmont-cli"))
      GTEST_SKIP() << "tresmont-cli is not built";
  }
  TempFolder folder;
};

// A named pipe no one writes to: reading it would wait for ever.
fs::path Fifo(const TempFolder& f, const std::string& name) {
  const fs::path p = f.file(name);
  EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
  return p;
}

struct Case {
  std::string name;
  std::function<std::string(TempFolder&)> args;
  int exitCode;
  std::string message;  // expected on the error output
};

TEST_F(BadInput, EachIsRefusedWithItsExitCodeAndMessage) {
  auto half = [](TempFolder& f) { return Q(f.write("half.plt", kHalfReadHpgl)); };
  auto cfg = [](TempFolder& f) { return Q(f.file("Tresmont.tcf")); };
  const Case cases[] = {
      // A reader error anywhere: nothing of the file is used.
      {"figures of a half-read file", [&](auto& f) { return "figures " + half(f); }, 1, "800.5"},
      {"plan of a half-read file", [&](auto& f) { return "plan " + half(f); }, 1, "800.5"},
      {"program of a half-read file",
       [&](auto& f) { return "program " + half(f) + " -o " + Q(f.file("out.cn")); }, 1, "800.5"},
      {"virtual cut of a half-read file",
       [&](auto& f) { return "cut " + half(f) + " --virtual --data " + Q(f.path()); }, 1, "800.5"},
      // Not regular files: never waited on.
      {"a pipe as the cut file", [](auto& f) { return "plan " + Q(Fifo(f, "pipe.plt")); }, 2,
       "not a file but a folder, a device or a pipe"},
      {"a folder as the cut file", [](auto& f) { return "figures " + Q(f.path()); }, 2,
       "not a file but a folder, a device or a pipe"},
      {"a device as the cut file", [](auto&) { return "program /dev/zero -o /dev/null"; }, 2,
       "not a file but a folder, a device or a pipe"},
      {"a pipe as the configuration of a plan",
       [&](auto& f) {
         return "plan " + Q(f.write("sq.plt", "SP1;PA0,0;PD400,0,400,400,0,0;")) + " --config " +
                Q(Fifo(f, "pipe.tcf"));
       },
       2, "cannot open"},
      {"config show of a pipe", [](auto& f) { return "config show " + Q(Fifo(f, "show.tcf")); }, 1,
       "Cannot open the file"},
      {"config set of a pipe", [](auto& f) { return "config set " + Q(Fifo(f, "set.tcf")) + " skala 150"; },
       1, "Cannot open the file"},
      {"config show of a folder", [](auto& f) { return "config show " + Q(f.path()); }, 1,
       "Cannot open the file"},
      {"decode of a pipe", [](auto& f) { return "decode " + Q(Fifo(f, "out.cn")); }, 1, "cannot read"},
      // Configuration values.
      {"a line break in a text value",
       [&](auto& f) {
         return "config set " + cfg(f) + " eTypMaszyny \"$(printf 'x\\nszybkoscObrobki := 99999')\"";
       },
       2, "one line without control characters"},
      {"a control character in a text value",
       [&](auto& f) { return "config set " + cfg(f) + " txtPrnLeft \"$(printf '10.0.0.1\\tx')\""; }, 2,
       "one line without control characters"},
      {"no item of a choice", [&](auto& f) { return "config set " + cfg(f) + " radiounit -1"; }, 2,
       "0 mm, 1 inch, 2 feet"},
      {"an item past a choice's list", [&](auto& f) { return "config set " + cfg(f) + " Mode 6"; }, 2,
       "is not a value for Mode"},
      {"config set on a drawing",
       [](auto& f) { return "config set " + Q(f.write("drawing.tcf", kHalfReadHpgl)) + " skala 150"; }, 1,
       "is not a machine configuration"},
      {"config set on a binary file",
       [](auto& f) {
         return "config set " + Q(f.write("bin.tcf", std::string("skala := 100\r\n\0\x01\x02", 17))) +
                " skala 150";
       },
       1, "is not a machine configuration"},
      {"config show of a drawing",
       [](auto& f) { return "config show " + Q(f.write("drawing.tcf", kHalfReadHpgl)); }, 1,
       "is not a machine configuration"},
      // The point limit: one arc of a million-millimetre radius is refused
      // before it is flattened; a long figure stops at the limit.
      {"an arc past the point limit",
       [](auto& f) {
         return "plan " + Q(f.write("arc.nc", "G1 X0 Y0\nG2 X0 Y0 I1000000 J0\n")) + " --max-points 1000";
       },
       1, "more than 1000 points"},
      {"a figure past the point limit",
       [](auto& f) { return "figures " + Q(f.write("long.plt", HpglOfPoints(1500))) + " --max-points 1000"; },
       1, "more than 1000 points"},
      // Texts of the language file, never bare keys.
      {"an EPS file that is not Adobe Illustrator 8",
       [](auto& f) { return "figures " + Q(f.write("empty.eps", "")); }, 2,
       "Only Adobe Illustrator 8 (AI/EPS) files can be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder f;
    const testing::CliRun r = testing::RunCliApart(c.args(f));
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Project_window"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Universal/"), std::string::npos) << r.err;
  }
}

TEST_F(BadInput, AHalfReadFileIsNeitherPlannedNorWrittenNorCut) {
  const fs::path file = folder.write("half.plt", kHalfReadHpgl);
  const testing::CliRun plan = testing::RunCliApart("plan " + Q(file));
  EXPECT_EQ(plan.out, "");
  // The message names the text and where in the file it stands.
  EXPECT_NE(plan.err.find("\"800.5\""), std::string::npos) << plan.err;
  EXPECT_NE(plan.err.find("at byte 62"), std::string::npos) << plan.err;

  const testing::CliRun program =
      testing::RunCliApart("program " + Q(file) + " -o " + Q(folder.file("out.cn")));
  EXPECT_FALSE(fs::exists(folder.file("out.cn")));

  const testing::CliRun cut =
      testing::RunCliApart("cut " + Q(file) + " --virtual --data " + Q(folder.path()));
  EXPECT_EQ(cut.out.find("commands sent"), std::string::npos) << cut.out;
  EXPECT_FALSE(fs::exists(folder.file("out.cn")));
}

TEST_F(BadInput, ARefusedConfigurationEditLeavesTheFileAsItWas) {
  const fs::path drawing = folder.write("drawing.tcf", kHalfReadHpgl);
  testing::RunCliApart("config set " + Q(drawing) + " skala 150");
  EXPECT_EQ(ReadAll(drawing), kHalfReadHpgl);

  const fs::path konfig = folder.file("Tresmont.tcf");
  ASSERT_EQ(testing::RunCliApart("config set " + Q(konfig) + " skala 150").exitCode, 0);
  const std::string before = ReadAll(konfig);
  testing::RunCliApart("config set " + Q(konfig) +
                       " eTypMaszyny \"$(printf 'x\\nszybkoscObrobki := 99999')\"");
  testing::RunCliApart("config set " + Q(konfig) + " radiounit -1");
  EXPECT_EQ(ReadAll(konfig), before);
  EXPECT_EQ(ReadAll(konfig).find("99999"), std::string::npos);
}

}  // namespace
}  // namespace tresmont
