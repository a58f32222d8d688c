// tresmont-cli decode: a program written by the writer is listed command by
// command with its summary; a broken file stops at the bad byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "RunCli.h"
#include "program/StreamDecoder.h"
#include "program/StreamWriter.h"

namespace tresmont {
namespace {

using testing::CliRun;

// SetUp makes a folder named with a random number. TearDown removes it and ignores any error.
class DecodeCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() / ("tresmont-decode-" + std::to_string(rd()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // A 10 mm square on a KSP: header, four moves, trailer.
  std::filesystem::path WriteSquare() {
    const auto file = folder_ / "square.cn";
    // The writer takes its machine parameters from the KSP decode machine, so the file is written
    // the way decode --model KSP reads it.
    const DecodeMachine d = DecodeMachineFor("KSP", {9, 17, 0});
    ThpglWriter w(WriterMachine{d.params, "KSP", false, false}, WriterSettings{});
    // save and closewrite are expected to return false when they succeed.
    EXPECT_FALSE(w.save(file));
    w.setabsol(0, 0, 0);
    // Four lineto calls give the four moves. At 400 units per 10 mm side they add up to the 40.00
    // mm path checked below.
    for (auto [x, y] : {std::pair{400, 0}, {400, 400}, {0, 400}, {0, 0}}) w.lineto(x, y, true, true, 0);
    EXPECT_FALSE(w.closewrite());
    return file;
  }

  std::filesystem::path folder_;
};

TEST_F(DecodeCommand, ListsEveryCommandAndSummarisesThePath) {
  const CliRun r = testing::RunCli("decode --model KSP " + WriteSquare().string(), true);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  for (const char* expected : {"moves: 4\n", "path: 40.00 mm\n", "heating on", "end of program"})
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
}

TEST_F(DecodeCommand, UnknownFirstByteStopsWithItsOffset) {
  const auto file = WriteSquare();
  // The size before appending is the offset of the appended byte, which the error message must
  // name.
  const auto size = std::filesystem::file_size(file);
  {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out.put('\x01');
  }
  const CliRun r = testing::RunCli("decode --model KSP " + file.string(), true);
  // A bad byte ends decode with exit code 3. A missing file gives 1 and a bad --firmware value
  // gives 2.
  EXPECT_EQ(r.exitCode, 3) << r.out;
  EXPECT_NE(r.out.find("unknown first byte 0x01 at offset " + std::to_string(size)), std::string::npos)
      << r.out;
}

TEST_F(DecodeCommand, MissingFileAndBadFirmwareAreErrors) {
  EXPECT_EQ(testing::RunCli("decode " + (folder_ / "none.cn").string(), false).exitCode, 1);
  EXPECT_EQ(testing::RunCli("decode --firmware 9 " + WriteSquare().string(), false).exitCode, 2);
}

}  // namespace
}  // namespace tresmont
