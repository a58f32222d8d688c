// A serial series written into one program: its windows in the order of
// their numbers, each program as it would be written alone, one end.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ProjectFixture.h"
#include "program/StreamDecoder.h"
#include "project/CutProgram.h"
#include "project/RotaryProgram.h"
#include "project/SerialSeries.h"

namespace tresmont::test {
namespace {

Bytes FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SerialSeriesTest : public ProjectFixture {
 protected:
  SerialSeriesTest() { plan_ = true; }

  // Windows numbered as given, each a square of its own size.
  void Open(const std::vector<int>& numbers, int StolikSwitch) {
    ProjectSettings s;
    s.WorkMode = kModeSerial;
    s.StolikSwitch = StolikSwitch;
    for (const int n : numbers) {
      const int side = 400 * (n + 1);
      const std::string hpgl = StolikSwitch == 0
                                   // A horizontal axis and one profile over it.
                                   ? "IN;PU0,0;PD8000,0;PU800,400;PD" + std::to_string(800 + side) + ",800;"
                                   : "IN;PU0,0;PD" + std::to_string(side) + ",0," + std::to_string(side) +
                                         "," + std::to_string(side) + ",0," + std::to_string(side) + ",0,0;";
      windows_.push_back(LoadText(hpgl, s));
      ASSERT_EQ(outcome_, LoadOutcome::Loaded) << n;
      windows_.back()->numer_serii = n;
    }
  }
  std::vector<TMDIChild*> All() const {
    std::vector<TMDIChild*> all;
    for (const auto& w : windows_) all.push_back(w.get());
    return all;
  }
  CutProgramTarget Target(std::string_view product, const FirmwareVersion& fw) {
    const DecodeMachine dm = DecodeMachineFor(product, fw);
    CutProgramTarget t = CutProgramTargetFrom(
        *konfig_, WriterMachine{dm.params, std::string(product), true, true}, {}, true, true);
    return t;
  }

  std::vector<std::unique_ptr<TMDIChild>> windows_;
};

TEST_F(SerialSeriesTest, OrderIsByNumberAndLeavesUnnumberedWindowsOut) {
  Open({7, 2, 5, 2}, 1);
  windows_[0]->numer_serii = -1;
  const std::vector<TMDIChild*> series = SeriesOrder(All());
  ASSERT_EQ(series.size(), 3u);
  // Two windows of one number keep the order they were given in.
  EXPECT_EQ(series[0], windows_[1].get());
  EXPECT_EQ(series[1], windows_[3].get());
  EXPECT_EQ(series[2], windows_[2].get());
}

TEST_F(SerialSeriesTest, FeedDirectionOfEachWindow) {
  EXPECT_EQ(SeriesDirections(0, 3), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(SeriesDirections(1, 3), (std::vector<int>{-1, -1, -1}));
  EXPECT_EQ(SeriesDirections(2, 4), (std::vector<int>{1, -1, 1, -1}));
}

TEST_F(SerialSeriesTest, TableSeriesIsEachWindowsProgramInTurnWithOneEnd) {
  Open({7, 2, 5}, 1);
  const CutProgramTarget target = Target("KSX-280", {9, 17, 0});
  const std::vector<TMDIChild*> series = SeriesOrder(All());
  const auto file = dir_ / "out.cn";
  const SerialProgramResult r = WriteSerialProgram(series, file, target, {});
  ASSERT_EQ(r.status, SerialProgramStatus::Written);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.cntmp"));

  // Each window alone, half a turn shared among the three, only the last ending.
  Bytes expected;
  for (std::size_t i = 0; i < series.size(); ++i) {
    CutProgramTarget t = target;
    t.programEnd = i + 1 == series.size();
    CutProgramRequest request;
    request.kat = 0.5 / 3;
    const auto alone = dir_ / ("alone" + std::to_string(i) + ".cn");
    ASSERT_EQ(WriteCutProgram(*series[i], alone, t, request).status, CutProgramStatus::Written);
    const Bytes b = FileBytes(alone);
    expected.insert(expected.end(), b.begin(), b.end());
  }
  const Bytes written = FileBytes(file);
  EXPECT_EQ(written, expected);

  // The K family ends a program at its end command: only the series' last has one.
  const DecodeResult d = DecodeStream(written, DecodeMachineFor("KSX-280", {9, 17, 0}));
  ASSERT_FALSE(d.errorOffset) << d.error;
  int ends = 0;
  for (const DecodedCommand& c : d.commands) ends += c.kind == CommandKind::End;
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(d.commands.back().kind, CommandKind::End);
}

TEST_F(SerialSeriesTest, SpindleSeriesGoesOnWhereThePreviousWindowLeftTheWire) {
  Open({1, 2}, 0);
  konfig_->CatDir.SetItemIndex(2);
  const CutProgramTarget target = Target("oZ-1208", {5, 70, 0});
  const std::vector<TMDIChild*> series = SeriesOrder(All());
  SerialSeriesOptions o;
  o.catDir = 2;
  o.spindleStart[XF] = o.spindleStart[XB] = 1000;
  o.spindleStart[YF] = o.spindleStart[YB] = 2000;
  const auto file = dir_ / "out.cn";
  ASSERT_EQ(WriteSerialProgram(series, file, target, o).status, SerialProgramStatus::Written);

  // The same two passes written one by one, the second from the first's end
  // and the other way round, each followed by half a turn.
  Bytes expected;
  tPlotPos at = o.spindleStart;
  const int dirs[] = {1, -1};
  for (std::size_t i = 0; i < 2; ++i) {
    CutProgramTarget t = target;
    t.programEnd = i == 1;
    SerialSpindlePass pass;
    pass.start = at;
    pass.kat = 0.5;
    pass.dir = dirs[i];
    const auto alone = dir_ / ("alone" + std::to_string(i) + ".cn");
    const RotaryProgramResult w =
        WriteRotaryProgram(*series[i], alone, t, RotaryStartFor(*series[i], t.settings, 0), pass);
    ASSERT_EQ(w.status, RotaryProgramStatus::Written);
    at = w.end;
    const Bytes b = FileBytes(alone);
    expected.insert(expected.end(), b.begin(), b.end());
  }
  EXPECT_EQ(FileBytes(file), expected);
}

TEST_F(SerialSeriesTest, AWindowPlannedForAnotherModeRefusesTheSeriesBeforeWriting) {
  Open({1, 2}, 1);
  const auto file = dir_ / "out.cn";
  std::ofstream(file) << "the last program";
  // The second window was planned for another work mode.
  ProjectSettings other;
  other.WorkMode = kModeCutting;
  windows_[1] = LoadText("IN;PU0,0;PD400,0,400,400,0,0;", other);
  windows_[1]->numer_serii = 2;
  const SerialProgramResult r =
      WriteSerialProgram(SeriesOrder(All()), file, Target("KSP-230", {7, 40, 0}), {});
  EXPECT_EQ(r.status, SerialProgramStatus::NoProfile);
  EXPECT_EQ(r.window, 1);
  // Refused before anything was written.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.cntmp"));
  EXPECT_EQ(FileBytes(file),
            (Bytes{'t', 'h', 'e', ' ', 'l', 'a', 's', 't', ' ', 'p', 'r', 'o', 'g', 'r', 'a', 'm'}));
  EXPECT_EQ(WriteSerialProgram({}, file, Target("KSP-230", {7, 40, 0}), {}).status,
            SerialProgramStatus::Empty);
}

}  // namespace
}  // namespace tresmont::test
