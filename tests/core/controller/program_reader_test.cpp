// The transmission's reader: commands split by their real lengths across
// the buffer's refills, and the end or a bad byte found where they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string_view>

#include "../app/TempFolder.h"
#include "controller/Moves.h"
#include "controller/ProgramReader.h"

namespace tresmont {
namespace {

// A program file of the given bytes in a fresh folder.
class ProgramFile {
 public:
  explicit ProgramFile(const Bytes& bytes)
      : path_(folder_.write("out.cn",
                            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {}
  const std::filesystem::path& path() const { return path_; }

 private:
  testing::TempFolder folder_;
  std::filesystem::path path_;
};

TEST(ProgramReader, SplitsALongStreamOfMixedCommandsAcrossBufferRefills) {
  // Composite moves of one to eight slots (18 to 60 bytes) between pauses:
  // several times the buffer, so commands straddle every refill.
  std::mt19937 random(7);
  std::vector<Bytes> commands;
  Bytes stream;
  while (stream.size() < 3 * ProgramReader::kBufferSize) {
    CompositeDistances d;
    int64_t* slots[] = {&d.xFront, &d.xBack, &d.yFront, &d.yBack, &d.turntable, &d.w, &d.slot7, &d.slot8};
    const int moving = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < moving; ++i) *slots[i] = 1 + static_cast<int64_t>(random() % 5000);
    for (const Bytes& part : BuildCompositeMove('a', 2, d).parts) commands.push_back(part);
    commands.push_back({'p', static_cast<uint8_t>(1 + random() % 250)});
    for (std::size_t i = commands.size() - 2; i < commands.size(); ++i)
      stream.insert(stream.end(), commands[i].begin(), commands[i].end());
  }
  const ProgramFile file(stream);
  ProgramReader reader;
  ASSERT_TRUE(reader.Open(file.path()));
  EXPECT_EQ(reader.Size(), static_cast<int64_t>(stream.size()));
  const StreamLengthTable lengths;  // outside the K family: "A" 14, yet the moves are longer
  int64_t offset = 0;
  for (const Bytes& expected : commands) {
    ASSERT_FALSE(reader.AtEnd());
    const ProgramReader::Next next = reader.Read(lengths);
    ASSERT_EQ(next.status, ProgramReader::Status::Command) << "at " << offset;
    ASSERT_EQ(next.offset, offset);
    ASSERT_EQ(Bytes(next.bytes.begin(), next.bytes.end()), expected) << "at " << offset;
    offset += static_cast<int64_t>(expected.size());
    EXPECT_EQ(reader.Position(), offset);
  }
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.Read(lengths).status, ProgramReader::Status::End);
}

TEST(ProgramReader, BadByteAndCutOffCommandAreCorrupt) {
  const StreamLengthTable lengths;
  // A composite move of nine slots: one record more than any move has.
  Bytes nineSlots{'a', 0xFF, 0, 0, 0, 0};
  for (int i = 0; i < 10; ++i)
    nineSlots.insert(nineSlots.end(), {'a', static_cast<uint8_t>(i < 9 ? 0 : 0xFE), 1, 0, 0, 0});
  struct Case {
    Bytes bytes;
    int64_t offset;
    uint8_t first;
  };
  for (const Case& c : {Case{{'p', 1, 0x00, 'p', 1}, 2, 0x00},  // no command starts with 0
                        Case{{'p', 1, 'r', 1}, 2, 'r'},         // "r" needs three bytes
                        Case{{'a', 0xFF, 0, 0, 0, 0, 'a', 0, 1, 0, 0, 0}, 0, 'a'},  // no end record
                        Case{nineSlots, 0, 'a'}}) {
    const ProgramFile file(c.bytes);
    ProgramReader reader;
    ASSERT_TRUE(reader.Open(file.path()));
    ProgramReader::Next next = reader.Read(lengths);
    if (c.offset > 0) next = reader.Read(lengths);
    EXPECT_EQ(next.status, ProgramReader::Status::Corrupt);
    EXPECT_EQ(next.offset, c.offset);
    EXPECT_EQ(next.firstByte, c.first);
    EXPECT_EQ(reader.Position(), c.offset);  // nothing after it is handed out
  }
  ProgramReader none;
  EXPECT_FALSE(none.Open("/nonexistent/folder/out.cn"));
  EXPECT_TRUE(none.AtEnd());
}

}  // namespace
}  // namespace tresmont
