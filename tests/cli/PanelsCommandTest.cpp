// tresmont-cli panels: the roof panel generator without its window. The
// program it writes is read back with decode; with --virtual the panel is
// cut on the virtual cutter and the trace written; a refused panel says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "../core/app/TempFolder.h"
#include "RunCli.h"

namespace tresmont {
namespace {

using testing::RunCliApart;

TEST(PanelsCommand, WritesTheProgramAndCutsItOnTheVirtualCutter) {
  testing::TempFolder dir;
  const auto program = dir.path() / "panel.cn";
  // RunCliApart keeps standard output and standard error apart, so failures are reported from err.
  const auto written = RunCliApart(
      "panels --type flat --layers 2 --ab 50 --correction 2 --x 100 --y 400 -o " + program.string());
  ASSERT_EQ(written.exitCode, 0) << written.err;
  EXPECT_NE(written.out.find("program: " + program.string()), std::string::npos) << written.out;
  // The written program must decode without error as a KSX program.
  const auto decoded = RunCliApart("decode " + program.string() + " --model KSX");
  EXPECT_EQ(decoded.exitCode, 0) << decoded.err;

  const auto trace = dir.path() / "trace.csv";
  // A single-type panel cut on the virtual cutter, writing to the same program path as the first
  // run.
  const auto cut =
      RunCliApart("panels --type single --ab 40 --cd 100 --wheel-distance 600 --y 500 --virtual --trace " +
                  trace.string() + " -o " + program.string());
  ASSERT_EQ(cut.exitCode, 0) << cut.out << cut.err;
  EXPECT_NE(cut.out.find("program: finished"), std::string::npos) << cut.out;
  EXPECT_NE(cut.out.find("heating off"), std::string::npos) << cut.out;
  // More than 100 bytes shows the trace holds more than a header line.
  EXPECT_GT(std::filesystem::file_size(trace), 100u);
}

TEST(PanelsCommand, RefusedPanelSaysWhyAndWritesNothing) {
  testing::TempFolder dir;
  const auto program = dir.path() / "panel.cn";
  struct Case {
    const char* args;
    const char* field;
  };
  const Case cases[] = {
      {"--type single --ab 40 --cd 100 --depth 0 --wheel-distance 600", "feuPanelGlebokosc"},
      {"--type flat --ab 50 --y 20", "feIloscWarstw"},
      {"--type double --a 80 --b 120 --c 170 --wheel-distance 500 --x0 500 --x 600", "feuPanelOdX0"},
  };
  // All cases share one program path, so a file left by any case would also fail the exists check
  // of every case after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = RunCliApart(std::string("panels ") + c.args + " -o " + program.string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("error: "), std::string::npos) << r.err;
    // Each refusal names, on standard error, the input field that caused it.
    EXPECT_NE(r.err.find(std::string("field: ") + c.field), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(program));
  }
}

}  // namespace
}  // namespace tresmont
