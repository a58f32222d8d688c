// Programs written from random command lists decode back into the same
// moves, pauses and settings, for each model the decoder knows.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "WriterFixture.h"
#include "controller/SpeedPeriod.h"
#include "geometry/Units.h"

namespace tresmont {
namespace {

// One command the decoded program must show next, in writing order; set names the speed or power
// set for 'v' and 't' and stays 0 for moves and pauses.
struct Expected {
  char kind;             // 'a', 'p', 'v', 't'
  int64_t x = 0, y = 0;  // 'a': absolute target of the front arm in steps
  int64_t value = 0;     // 'p' ms, 'v' mm/min, 't' power
  int32_t set = 0;
};

// Writes a random mix of pauses, speed entries, power entries and lines through the command list,
// plans the limits, saves and decodes the file, then walks the decoded commands against the
// expected ones; the seed makes each failing run repeatable.
void RoundTrip(const std::string& model, uint32_t seed) {
  SCOPED_TRACE(model + " seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  testing::ProgramFolder folder;
  const FirmwareVersion fw{9, 17, 0};
  WriterMachine m = testing::MachineOf(model, fw);
  WriterSettings s = testing::RoundSettings();
  // The scale feeds the expected step targets below, so every seed checks a different conversion
  // from plotter units.
  s.skala = std::uniform_int_distribution<int>(50, 200)(rng);
  s.cbSzybkoscNaProstych = rng() % 2;
  ThpglWriter w(m, s);
  ASSERT_FALSE(w.save(folder.file()));

  std::vector<Expected> expected;
  const int32_t startX = std::uniform_int_distribution<int32_t>(0, 40000)(rng);
  w.setabsol(startX, 0, 0);
  // x and y follow the front arm's absolute target in steps, starting from where setabsol put it.
  int64_t x = w.absol[XF], y = w.absol[YF];
  int32_t lastPx = startX, lastPy = 0;
  // With the list on, commands only collect in ListaKomend; nothing reaches the file until
  // saveListToFile, after ObliczSzybkosci has planned the limits.
  w.SaveToList = true;
  const int count = std::uniform_int_distribution<int>(1, 300)(rng);
  for (int i = 0; i < count; ++i) {
    switch (rng() % 8) {
      case 0: {
        const int ms = std::uniform_int_distribution<int>(0, 800)(rng);
        w.pause(ms);
        // A pause is written as commands of at most 250 ms: 600 gives 250, 250, 100, and 0 still
        // gives one pause of 0.
        for (int left = ms;; left -= 250) {
          expected.push_back({'p', 0, 0, std::min(left, 250)});
          if (left <= 250) break;
        }
        break;
      }
      case 1: {
        const int speed = std::uniform_int_distribution<int>(20, 3000)(rng);
        w.ustawSpeedToList(1, speed);
        // A speed or power entry from the list comes after a 1 ms pause.
        expected.push_back({'p', 0, 0, 1});
        expected.push_back({'v', 0, 0, speed, 1});
        break;
      }
      case 2: {
        const int power = std::uniform_int_distribution<int>(0, 100)(rng);
        w.ustawPowerekToList(1, power);
        expected.push_back({'p', 0, 0, 1});
        expected.push_back({'t', 0, 0, power, 1});
        break;
      }
      default: {
        // Points in plotter units, sometimes the same point again.
        const bool again = rng() % 5 == 0;
        // Repeating the last point must write no move; a new point that rounds to the same steps
        // is also skipped by the check below.
        const int32_t px = again ? lastPx : std::uniform_int_distribution<int32_t>(0, 100000)(rng);
        const int32_t py = again ? lastPy : std::uniform_int_distribution<int32_t>(0, 100000)(rng);
        const uint16_t limit = rng() % 3 == 0 ? 0xFFFF : (rng() % 2 ? 2 : 0);
        lastPx = px;
        lastPy = py;
        w.lineto(px, py, true, true, limit);
        // Plotter units are 40 per mm after the project scale: at skala 100, px 400 gives
        // Round(400) / 40 = 10 mm, and ScaleX 1 makes that 1000 steps.
        const double mmX = Round(s.skala * px / 100.0) / 40.0, mmY = Round(s.skala * py / 100.0) / 40.0;
        const int64_t tx = Round64(m.params.ScaleX * mmX * 100), ty = Round64(m.params.ScaleY * mmY * 100);
        if (tx != x || ty != y) expected.push_back({'a', tx, ty});
        x = tx;
        y = ty;
      }
    }
  }
  w.ObliczSzybkosci();
  // Copied after planning, so it holds the limits each move should carry to the machine.
  const TKomendaList planned = w.ListaKomend;
  w.SaveToList = false;
  w.saveListToFile();
  ASSERT_FALSE(w.closewrite());

  const DecodeMachine dm = DecodeMachineFor(model, fw);
  const Bytes bytes = testing::ReadBytes(folder.file());
  const DecodeResult r = DecodeStream(bytes, dm);
  ASSERT_FALSE(r.errorOffset) << r.error;

  // Skip the header (up to and including the first "f"), stop at the trailer.
  std::size_t i = 0;
  while (i < r.commands.size() && r.commands[i].kind != CommandKind::SelectSpeed) ++i;
  // Steps over the "f" itself; without one, i passes the end and the first ASSERT_LT fails.
  ++i;
  // Matches the pause and the 0x0E setting an independent-Y machine writes after its header.
  if (m.params.IndependentY) i += 2;  // the arms' pause and setting
  int64_t px = Round(JednostkiNaMm(startX) * 100), py = 0;
  std::vector<uint32_t> limits;
  for (const Expected& e : expected) {
    while (i < r.commands.size() && r.commands[i].kind == CommandKind::SelectSpeed) ++i;
    ASSERT_LT(i, r.commands.size());
    const DecodedCommand& c = r.commands[i++];
    switch (e.kind) {
      case 'a':
        // Only plain moves carry a limit; composite moves give their X and Y in slots 0 and 1.
        if (c.kind == CommandKind::Move) {
          px += c.dX;
          py += c.dY;
          limits.push_back(c.limit);
        } else {
          ASSERT_EQ(c.kind, CommandKind::CompositeMove);
          for (const auto& slot : c.distances) {
            if (slot.code == 0) px += slot.value;
            if (slot.code == 1) py += slot.value;
          }
        }
        ASSERT_EQ(px, e.x);
        ASSERT_EQ(py, e.y);
        break;
      case 'p':
        ASSERT_EQ(c.kind, CommandKind::Pause);
        ASSERT_EQ(c.value, e.value);
        break;
      case 'v':
        ASSERT_EQ(c.kind, CommandKind::Speed);
        ASSERT_EQ(c.set, e.set);
        // Outside the K family the period field has 16 bits.
        ASSERT_EQ(c.value, std::min<int64_t>(SpeedToPeriod(dm.params, e.value * dm.params.StepMultiplier),
                                             dm.params.KFamily ? 0xFFFFFFFF : 0xFFFF));
        break;
      case 't':
        ASSERT_EQ(c.kind, CommandKind::Power);
        ASSERT_EQ(c.value, e.value);
        break;
    }
  }
  // What is left is the trailer.
  const std::size_t trailer = m.params.KFamily ? 3 : 2;
  // On the K family this is the pause, the "r" and the padded end; other models write no end.
  ASSERT_EQ(r.commands.size() - i, trailer);
  // The planned limits reach the machine.
  if (m.params.KFamily) {
    std::vector<uint32_t> plannedLimits;
    for (const TKomenda& k : planned)
      if (k.rodzaj == komenda::kMove) plannedLimits.push_back(static_cast<uint32_t>(k.ograniczenie));
    EXPECT_EQ(limits, plannedLimits);
    ASSERT_FALSE(limits.empty() && !expected.empty() && expected.back().kind == 'a' &&
                 limits.back() != 0xFFFF);
  }
}

TEST(RoundTrip, RandomProgramsDecodeBackForEveryModel) {
  // Three models, 25 seeds each, so 75 random programs.
  for (const char* model : {"KSP", "KSX", "oZ1"})
    for (uint32_t seed = 1; seed <= 25; ++seed) RoundTrip(model, seed);
}

}  // namespace
}  // namespace tresmont
