// Byte-exact programs of the stream writer: headers, trailer, moves, pauses,
// settings, the HPGL export and the file handling.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "WriterFixture.h"

namespace tresmont {
namespace {

using testing::Cat;
using testing::Padded;
using testing::PlainK;
using testing::ProgramFolder;
using testing::ReadBytes;
using testing::RoundSettings;

// The K family's end: a 1 ms pause, "r" with 0 and 2, then "SE" padded to 16 bytes.
const Bytes kTrailerK = Cat({{'p', 1}, {'r', 0, 2}, Padded({'S', 'E'})});

// Everything a writer puts between an empty program's header and trailer.
class Program {
 public:
  // Writes an empty program once so that Body can measure the header and trailer it must strip.
  Program(WriterMachine m, WriterSettings s, int mode = kSaveCut) : machine_(m), settings_(s), mode_(mode) {
    empty_ = Write([](ThpglWriter&) {});
  }
  template <class F>
  Bytes Write(F body) {
    ThpglWriter w(machine_, settings_);
    w.saveindex = mode_;
    EXPECT_FALSE(w.save(folder_.file()));
    body(w);
    EXPECT_FALSE(w.closewrite());
    return ReadBytes(folder_.file());
  }
  // The bytes the body added.
  template <class F>
  Bytes Body(F body) {
    // The body lies between the header and the trailer, whose lengths come from the empty program;
    // a program shorter than the empty one gives no body.
    const Bytes all = Write(body);
    const std::size_t head = HeaderSize();
    const std::size_t tail = empty_.size() - head;
    if (all.size() < empty_.size()) return {};
    return Bytes(all.begin() + static_cast<long>(head), all.end() - static_cast<long>(tail));
  }
  std::size_t HeaderSize() const { return empty_.size() - TrailerSize(); }
  std::size_t TrailerSize() const {
    // "p" 1 and "r" 0 2 take 5 bytes and are left out when the rotation is kept on; the K family
    // adds its 16-byte end.
    std::size_t n = settings_.cbZostawObrotyWlaczone ? 0 : 5;
    if (machine_.params.KFamily) n += 16;
    return n;
  }
  const Bytes& Empty() const { return empty_; }

 private:
  ProgramFolder folder_;
  WriterMachine machine_;
  WriterSettings settings_;
  int mode_;
  Bytes empty_;
};

TEST(WriterHeader, OrdinaryCutOnAKModelMachine) {
  Program p(PlainK(), RoundSettings());
  const Bytes expected = Cat({
      {'v', 0, 0x31, 0x23, 0, 0},  // 1000 mm/min
      {'v', 1, 0x62, 0x46, 0, 0},  // 500 mm/min
      {'v', 3, 0x99, 0x11, 0, 0},  // 2000 mm/min
      {'t', 1, 40, 0, 0, 0},       // work power 4000 / 100
      {'r', 1, 1},
      {'p', 1},
      {'f', 1},
      kTrailerK,
  });
  EXPECT_EQ(p.Empty(), expected);
}

// keepOn leaves out the 5-byte trailer, so each expected program is the header alone plus, on the
// K family, the padded end.
TEST(WriterHeader, ModesAndMachines) {
  WriterSettings shaped = RoundSettings();
  shaped.PowerOutput = 1;
  shaped.work_power = 5;
  shaped.cbZostawObrotyWlaczone = true;
  WriterMachine oz = testing::MachineOf("oZ1", {6, 10, 0});
  // Firmware 6.10 on oZ1 reads the speed period in two bytes; the K family reads four.
  const Bytes speeds16 = Cat({{'v', 0, 0x31, 0x23}, {'v', 1, 0x62, 0x46}, {'v', 3, 0x99, 0x11}});
  const Bytes speeds32 =
      Cat({{'v', 0, 0x31, 0x23, 0, 0}, {'v', 1, 0x62, 0x46, 0, 0}, {'v', 3, 0x99, 0x11, 0, 0}});
  struct Case {
    const char* name;
    WriterMachine machine;
    int mode;
    Bytes expected;
  } cases[] = {
      // Shaped wire selects power set 3; 5 x 10 on machines outside the K family.
      {"cut oZ", oz, kSaveCut, Cat({speeds16, {'t', 3, 50, 0, 0, 0}, {'r', 1, 3}, {'p', 1}, {'f', 1}})},
      {"serial table", oz, kSaveSerialTable, Cat({speeds16, {'t', 1, 50, 0, 0, 0}, {'r', 1, 1}, {'f', 1}})},
      {"rotary spindle", oz, kSaveRotarySpindle, Cat({speeds16, {'t', 1, 50, 0, 0, 0}, {'r', 1, 1}})},
      {"turning spindle", oz, kSaveTurningSpindle, Cat({speeds16, {'t', 3, 50, 0, 0, 0}, {'r', 1, 3}})},
      // The K family reads "v" as six bytes in every kind of program.
      {"rotary table K", PlainK(), kSaveRotaryTable,
       Cat({speeds32, {'t', 1, 0, 0, 0, 0}, {'r', 1, 1}, Padded({'S', 'E'})})},
      // Firmware below 6 takes the power as one byte.
      {"rotary K fw5", PlainK({5, 70, 0}), kSaveRotarySpindle,
       Cat({speeds32, {'t', 1, 0}, {'r', 1, 1}, Padded({'S', 'E'})})},
      {"hpgl", oz, kSaveHpgl, {}},
  };
  for (auto& c : cases) {
    Program p(c.machine, shaped, c.mode);
    EXPECT_EQ(p.Empty(), c.expected) << c.name;
  }
}

TEST(WriterHeader, PresetsTheStartPositionOfRotaryPrograms) {
  ProgramFolder folder;
  ThpglWriter w(PlainK(), RoundSettings());
  // Only two of these values appear below: 40 and 30 set both arms for a rotary table (4000 and
  // 3000 steps), while a turning spindle takes X from 12.5 instead.
  w.rotaryStart = RotaryStart{12.5, 7.25, 30.0, 40.0};
  w.saveindex = kSaveRotaryTable;
  ASSERT_FALSE(w.save(folder.file()));
  EXPECT_EQ(w.absol[XF], 4000);
  EXPECT_EQ(w.absol[XB], 4000);
  EXPECT_EQ(w.absol[YF], 3000);
  EXPECT_EQ(w.absol[YB], 3000);
  w.saveindex = kSaveTurningSpindle;
  // The same writer is saved again in turning mode, which also leaves the heat-up wait pending.
  ASSERT_FALSE(w.save(folder.file()));
  EXPECT_EQ(w.absol[XF], 1250);
  EXPECT_EQ(w.absol[YF], 3000);
  EXPECT_TRUE(w.HeatUpPending);
  w.closewrite();
}

TEST(WriterHeader, SendsTheWireOutputAtOnceAndMarksIndependentArms) {
  ProgramFolder folder;
  struct Case {
    std::string model;
    bool keyFront;
    int powerOutput;
    int64_t sent;
  } cases[] = {{"KBP", false, 1, 1}, {"KBP", true, 0, 0}, {"o5A", true, 1, 0}, {"o5A", false, 0, 5}};
  for (const auto& c : cases) {
    WriterMachine m = testing::MachineOf(c.model);
    m.KeyFront = c.keyFront;
    WriterSettings s = RoundSettings();
    s.PowerOutput = c.powerOutput;
    std::vector<Bytes> sent;
    // The callback sees what the writer sends at once; each case expects exactly one such command,
    // the wire output setting.
    ThpglWriter w(m, s, [&](std::span<const uint8_t> b) {
      sent.emplace_back(b.begin(), b.end());
      return true;
    });
    ASSERT_FALSE(w.save(folder.file()));
    ASSERT_EQ(sent.size(), 1u) << c.model;
    // The sent value depends on model, KeyFront and PowerOutput as listed in the cases.
    EXPECT_EQ(sent[0], BuildSetting(setting::kWireOutput, c.sent)) << c.model;
    w.closewrite();
    const Bytes file = ReadBytes(folder.file());
    // The setting sent at once does not appear in the file.
    EXPECT_EQ(std::search(file.begin(), file.end(), sent[0].begin(), sent[0].end()), file.end());
  }
  // An independent-Y machine starts with both arms active.
  ThpglWriter w(testing::MachineOf("KSX"), RoundSettings());
  ASSERT_FALSE(w.save(folder.file()));
  w.closewrite();
  const Bytes file = ReadBytes(folder.file());
  // Setting 0x0E with 3 makes both arms active, after a 1 ms pause.
  const Bytes arms = Cat({{'p', 1}, Padded({'s', 0x0E, 3, 0, 0, 0})});
  EXPECT_NE(std::search(file.begin(), file.end(), arms.begin(), arms.end()), file.end());
}

TEST(WriterTrailer, EndsKProgramsWithSixteenByteEnd) {
  WriterSettings keepOn = RoundSettings();
  keepOn.cbZostawObrotyWlaczone = true;
  Program p(PlainK(), keepOn);
  const Bytes& b = p.Empty();
  ASSERT_GE(b.size(), 16u);
  EXPECT_EQ(Bytes(b.end() - 16, b.end()), Padded({'S', 'E'}));
  // With the rotation kept on, the trailer is only the end, so the header's "f" 1 ends right
  // before it.
  EXPECT_EQ(b[b.size() - 17], 1);  // "f" 0x01 of the header right before it
}

TEST(WriterPauses, SplitIntoCommandsOfAtMost250) {
  Program p(PlainK(), RoundSettings());
  const std::pair<int, Bytes> cases[] = {
      {250, {'p', 0xFA}},
      {251, {'p', 0xFA, 'p', 0x01}},
      {500, {'p', 0xFA, 'p', 0xFA}},
      {600, {'p', 0xFA, 'p', 0xFA, 'p', 100}},
      {0, {'p', 0}},
  };
  for (const auto& [ms, expected] : cases) {
    // The same pause gives the same bytes whether written at once or through the list.
    EXPECT_EQ(p.Body([ms = ms](ThpglWriter& w) { w.pause(ms); }), expected) << ms;
    EXPECT_EQ(p.Body([ms = ms](ThpglWriter& w) {
      w.SaveToList = true;
      w.pause(ms);
      w.SaveToList = false;
      w.saveListToFile();
    }),
              expected)
        << ms << " through the list";
  }
}

TEST(WriterMoves, RelativeMovesAndEmptyMoves) {
  Program p(PlainK(), RoundSettings());
  const Bytes b = p.Body([](ThpglWriter& w) {
    w.setabsol(400, 0, 0);  // 10 mm
    const tPlotPos before = w.absol;
    // gotoxyz with these arguments writes nothing and leaves the position as it was.
    EXPECT_TRUE(w.gotoxyz(10, 0, 0, 0, 0, 0, 0, 0, 0xFFFF).Empty());
    EXPECT_EQ(w.absol, before);
    w.lineto(400, 0, true, true, 0xFFFF);  // already there: nothing
    // 400 plotter units are 10 mm, 1000 steps, so the only move in the body is -1000 in X with a
    // stop.
    w.lineto(0, 0, true, true, 0xFFFF);    // back 1000 steps
  });
  EXPECT_EQ(b, BuildMove('a', 2, -1000, 0, 0, 0xFFFF, MoveFormat{false, {9, 17, 0}}).parts.at(0));
}

TEST(WriterMoves, ProjectScaleAndAxisScale) {
  WriterSettings s = RoundSettings();
  s.skala = 50;
  WriterMachine m = PlainK();
  m.params.ScaleX = 2;
  ProgramFolder folder;
  ThpglWriter w(m, s);
  ASSERT_FALSE(w.save(folder.file()));
  w.lineto(401, 0, true, false, 0);  // Round(200.5) = 200 units = 5 mm = 1000 steps at scale 2
  EXPECT_EQ(w.absol[XF], 1000);
  w.closewrite();
}

TEST(WriterList, StraightLineSpeedSwitching) {
  WriterSettings s = RoundSettings();
  s.cbSzybkoscNaProstych = true;
  // feuGranicznaDlugoscProstej sets the threshold; a move counts as long when its N is above it.
  s.feuGranicznaDlugoscProstej = 50;  // N above 50 x 1 x 100 x 2 = 10000
  auto body = [](ThpglWriter& w) {
    w.SaveToList = true;
    w.lineto(40, 0, true, true, 0);    // 100 steps, N 200: short
    w.lineto(2440, 0, true, true, 0);  // 6000 steps, N 12000: long
    w.lineto(4840, 0, true, true, 0);  // long
    w.lineto(4880, 0, true, true, 0);  // short
    w.ObliczSzybkosci();
    w.SaveToList = false;
    w.saveListToFile();
  };
  auto moveOf = [](int64_t dx, const Bytes& b, std::size_t at) {
    return Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 15).at(5) ==
           static_cast<uint8_t>(dx & 0xFF);
  };
  const Bytes b = Program(PlainK({7, 16, 0}), s).Body(body);
  // Four moves of 15 bytes and three "f" selections of 2 bytes: "f" 1, a short move, "f" 3, two
  // long moves, "f" 1, a short move.
  ASSERT_EQ(b.size(), 4 * 15 + 3 * 2u);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 2), (Bytes{'f', 1}));
  // Checks only that byte 5 of the move holds the low byte of its X distance, 100 steps.
  EXPECT_TRUE(moveOf(100, b, 2));
  EXPECT_EQ(Bytes(b.begin() + 17, b.begin() + 19), (Bytes{'f', 3}));
  EXPECT_EQ(b[19], 'a');
  EXPECT_EQ(b[34], 'a');
  EXPECT_EQ(Bytes(b.begin() + 49, b.begin() + 51), (Bytes{'f', 1}));
  EXPECT_EQ(b[51], 'a');
  // Firmware 7.15 has no straight-line speed: moves only.
  EXPECT_EQ(Program(PlainK({7, 15, 0}), s).Body(body).size(), 4 * 15u);
}

TEST(WriterList, SpeedAndPowerEntriesFollowAShortPause) {
  const Bytes b = Program(PlainK(), RoundSettings()).Body([](ThpglWriter& w) {
    w.SaveToList = true;
    // 1000.4 mm/min is written with the same period bytes as 1000 in the header.
    w.ustawSpeedToList(1, 1000.4);
    w.ustawPowerekToList(1, 35);
    w.SaveToList = false;
    w.saveListToFile();
  });
  EXPECT_EQ(b, Cat({{'p', 1}, {'v', 1, 0x31, 0x23, 0, 0}, {'p', 1}, {'t', 1, 35, 0, 0, 0}}));
}

TEST(WriterSettingsCommands, ArmsHoldAndHeavyTurnArePaddedOnKMachines) {
  WriterSettings s = RoundSettings();
  s.Wstrzymaj = true;
  s.Heavy = true;
  Program k(PlainK(), s);
  // Padded to 16 bytes on the K family; 1 activates only the front arm, where 3 in the header
  // activates both.
  EXPECT_EQ(k.Body([](ThpglWriter& w) { w.aktywneRamie(true, false); }),
            Cat({{'p', 1}, {'s', 0x0E, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(k.Body([](ThpglWriter& w) { w.wstrzymaj(); }),
            Cat({{'p', 1}, {'r', 0, 2}, {'p', 1}, Padded({'s', 3, 0, 0, 0, 0})}));
  // The turn is written only as a setting here; below, on oZ1, it also becomes a composite move.
  EXPECT_EQ(k.Body([](ThpglWriter& w) { w.obroc(0.5, 0); }), Cat({{'p', 1}, Padded({'s', 2, 1, 0, 0, 0})}));
  // Outside the K family they keep their six bytes; the turn is a composite move.
  Program oz(testing::MachineOf("oZ1", {6, 10, 0}), s);
  EXPECT_EQ(oz.Body([](ThpglWriter& w) { w.wstrzymaj(); }),
            Cat({{'p', 1}, {'r', 0, 2}, {'p', 1}, {'s', 3, 0, 0, 0, 0}}));
  EXPECT_EQ(oz.Body([](ThpglWriter& w) { w.obroc(0.5, 0); }),
            Cat({{'p', 1},
                 {'s', 2, 1, 0, 0, 0},
                 BuildCompositeMove('a', 2, CompositeDistances{0, 0, 0, 0, 4000}).parts.at(0)}));
  // ... and a stream of them splits into whole commands, though the length
  // table gives "s" two bytes there.
  const Bytes both = oz.Body([](ThpglWriter& w) {
    w.wstrzymaj();
    w.obroc(0.5, 0);
  });
  // Decoding the pair must give both settings and then the composite move, not a misaligned
  // stream.
  const DecodeResult d = DecodeStream(both, DecodeMachineFor("oZ1", {6, 10, 0}));
  ASSERT_FALSE(d.errorOffset) << d.error;
  std::vector<std::pair<uint8_t, int64_t>> settings;
  for (const DecodedCommand& c : d.commands)
    if (c.kind == CommandKind::Setting) settings.emplace_back(c.set, c.value);
  EXPECT_EQ(settings, (std::vector<std::pair<uint8_t, int64_t>>{{3, 0}, {2, 1}}));
  EXPECT_EQ(d.commands.back().kind, CommandKind::CompositeMove);
  // Without the options nothing is written.
  EXPECT_TRUE(Program(PlainK(), RoundSettings()).Body([](ThpglWriter& w) { w.wstrzymaj(); }).empty());
}

TEST(WriterList, MachinesOutsideTheKFamilyGetTheirMovesInProgramOrder) {
  WriterMachine oz = testing::MachineOf("oZ1", {6, 10, 0});
  const Bytes b = Program(oz, RoundSettings()).Body([](ThpglWriter& w) {
    w.SaveToList = true;
    w.pause(100);
    // 40 and 80 plotter units become 100 and 200 steps; pauses stay between the moves in the order
    // written.
    w.lineto(40, 80, true, true, 0);
    w.pause(20);
    w.lineto(0, 80, true, false, 0);
    w.ObliczSzybkosci();
    w.SaveToList = false;
    w.saveListToFile();
  });
  auto all = [](const MoveCommand& m) {
    Bytes out;
    for (const Bytes& part : m.parts) out.insert(out.end(), part.begin(), part.end());
    return out;
  };
  // Four moving slots travel as one command.
  const Bytes both = all(BuildCompositeMove('a', 2, CompositeDistances{100, 100, 200, 200}));
  const Bytes frontOnly = all(BuildCompositeMove('a', 2, CompositeDistances{-100, -100, 0, -200}));
  EXPECT_EQ(b, Cat({{'p', 100}, both, {'p', 20}, frontOnly}));
}

TEST(WriterList, IndependentMovesCarryBothArmsOnceInProgramOrder) {
  const Bytes b = Program(PlainK(), RoundSettings()).Body([](ThpglWriter& w) {
    w.SaveToList = true;
    w.lineto(40, 0, true, true, 0);
    // The independent move becomes a composite move; the linear move before it gets the stop
    // 0xFFFF in place of its 0.
    w.linetoIndepended(40, 80, 40, 0);
    w.lineto(0, 0, true, true, 0);
    w.ObliczSzybkosci();
    w.SaveToList = false;
    w.saveListToFile();
  });
  auto all = [](const MoveCommand& m) {
    Bytes out;
    for (const Bytes& part : m.parts) out.insert(out.end(), part.begin(), part.end());
    return out;
  };
  const MoveFormat k{false, {9, 17, 0}};
  // The linear move before it stops (the composite move has no limit of
  // its own); the back arm goes 1 mm further in X, the front 1 mm up.
  EXPECT_EQ(b, Cat({BuildMove('a', 2, 100, 0, 0, 0xFFFF, k).parts.at(0),
                    all(BuildCompositeMove('a', 2, CompositeDistances{0, 100, 100, 0})),
                    BuildMove('a', 2, -100, -100, 0, 0xFFFF, k).parts.at(0)}));
}

TEST(WriterHpgl, PenLinesAndPoints) {
  tfigura a, b, one, c;
  a.org_color = 4;
  a.p = {{0, 0}, {400, 0}, {400, 400}};
  b.org_color = 4;
  b.p = {{10, 10}, {20, -20}};
  one.org_color = 3;
  one.p = {{5, 5}};
  c.org_color = 3;
  c.p = {{1, 2}, {3, 4}};
  // A figure starts with "SP" only when its colour differs from the last; its first point is "PA",
  // the rest "PD", then "PU"; the one-point figure writes nothing.
  const Bytes file = Program(PlainK(), RoundSettings(), kSaveHpgl).Write([&](ThpglWriter& w) {
    double end = 0;
    for (const tfigura* f : {&a, &b, &one, &c}) w.write_figura(*f, false, 0, end, 0);
  });
  EXPECT_EQ(std::string(file.begin(), file.end()),
            "SP 4;\r\nPA 0,0;\r\nPD 400,0;\r\nPD 400,400;\r\nPU;\r\n"
            "PA 10,10;\r\nPD 20,-20;\r\nPU;\r\n"
            "SP 3;\r\nPA 1,2;\r\nPD 3,4;\r\nPU;\r\n");
}

TEST(WriterFile, FailedWritesLeaveNoProgram) {
  ProgramFolder folder;
  // A folder that does not exist.
  {
    ThpglWriter w(PlainK(), RoundSettings());
    // save reports the missing folder; the writer still accepts lines, and closewrite reports the
    // failure too.
    EXPECT_TRUE(w.save(folder.file("missing/out.cn")));
    w.lineto(400, 0, true, true, 0xFFFF);
    EXPECT_TRUE(w.closewrite());
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing/out.cn")));
  }
  // The disk fills up half-way: the old program goes too, so it cannot be
  // streamed as if it were the new one.
  const auto target = folder.file();
  { std::ofstream(target, std::ios::binary) << "old program"; }
  // Ignoring SIGXFSZ makes a write past RLIMIT_FSIZE fail with an error instead of ending the
  // process.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  std::error_code ec;
  {
    ThpglWriter w(PlainK(), RoundSettings());
    w.save(target);
    // 200,000 pauses of 2 bytes each are 400,000 bytes, far past the 64 KiB limit.
    for (int i = 0; i < 200000; ++i) w.pause(1);
    ec = w.closewrite();
  }
  // The limit and the signal handler are put back before checking, so later tests run as before.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_TRUE(ec);
  EXPECT_FALSE(std::filesystem::exists(target));
  // The folder is empty: no half-written file is left either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("")), {}), 0);
}

TEST(WriterPower, CalcPwrByMachine) {
  WriterMachine ramped = testing::MachineOf("ZA1", {6, 0, 0});
  // The same call scales by model: 50 times 2.55 on this machine, 4000 over 100 on the K model, 5
  // times 10 on oZ1.
  EXPECT_DOUBLE_EQ(ThpglWriter(ramped, {}).calcPwr(50), 127.5);
  EXPECT_DOUBLE_EQ(ThpglWriter(PlainK(), {}).calcPwr(4000), 40);
  EXPECT_DOUBLE_EQ(ThpglWriter(testing::MachineOf("oZ1"), {}).calcPwr(5), 50);
}

}  // namespace
}  // namespace tresmont

namespace tresmont {
namespace {

TEST(WriterSpeeds, ASpeedTooSlowForTheOlderControllersIsToldOnceWithTheSpeedRun) {
  for (const char* model : {"oZ", "KBP"}) {
    SCOPED_TRACE(model);
    testing::ProgramFolder folder;
    ThpglWriter w(testing::MachineOf(model, {5, 70, 0}), RoundSettings());
    std::vector<std::pair<double, double>> told;
    w.OnSpeedTooSlow = [&](double asked, double runsAt) { told.emplace_back(asked, runsAt); };
    ASSERT_FALSE(w.save(folder.file()));
    // 200 runs as asked; 100 is the first speed too slow, and 50 is not reported again.
    w.ustawSpeed(1, 200);
    w.ustawSpeed(1, 100);
    w.ustawSpeed(1, 50);
    EXPECT_FALSE(w.closewrite());
    if (std::string(model) == "KBP") {
      EXPECT_TRUE(told.empty());  // a 32-bit period runs any speed
    } else {
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0].first, 100);
      // The speed it actually runs at is the slowest the 16-bit period allows, about 137.5 mm/min.
      EXPECT_NEAR(told[0].second, 137.5, 0.5);
    }
  }
}

}  // namespace
}  // namespace tresmont
