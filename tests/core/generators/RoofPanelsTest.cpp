// The roof panel generator without a machine: the checks of a panel in
// their order, the program's moves and pauses, and the fields that follow
// others. The cuts themselves are checked on the virtual cutter
// (tests/sim/roof_panels_test.cpp).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "../app/TempFolder.h"
#include "generators/GenPlikWy.h"
#include "generators/PanelPar.h"
#include "generators/PanelsIni.h"
#include "program/StreamDecoder.h"

namespace tresmont {
namespace {

// The independent-Y machine as its controller reports it: 3000 x 1500 mm,
// wheels of 400 mm whose centres stand 2413 mm apart, the table 12 mm above
// Y 0, at most 7°.
PanelMachine RoofMachine() {
  PanelMachine m;
  m.FrameSpacing = 2413;
  m.WheelDiameter = 400;
  // A negative offset, which the file's own comment reads as the table standing 12 mm above Y 0.
  // The double-slope return case adds these 12 mm to the highest corner: 12 + 170 = 182.
  m.OverTableY1 = -12;
  m.MaxWireInclination = 7;
  m.Xmax = 3000;
  m.Ymax = 1500;
  m.x = 100;
  // Both Y towers stand at 400, so the wire is level. The "wire not level" case lowers yBack by
  // only 1 mm and is refused with msgWyrownajStrune for that alone.
  m.yFront = m.yBack = 400;
  return m;
}

PanelFields FlatPanel() {
  PanelFields f;
  f.typ = PanelType::Flat;
  f.feIloscWarstw = 2;
  f.feuNaroznikAB = 50;
  f.feuKorektaStruny = 2;
  // FollowCorners fills the corner fields that depend on others. For this panel it copies AB into
  // CD, as the fields test shows with 60 → 60.
  FollowCorners(f);
  return f;
}

PanelFields SlopePanel() {
  PanelFields f;
  f.typ = PanelType::Slope;
  // No FollowCorners here. AB and CD are set apart, with AB below CD, because the slope checks
  // refuse AB above or equal to CD.
  f.feuNaroznikAB = 50;
  f.feuNaroznikCD = 100;
  f.feuPanelOdlOdKolaLewego = 500;
  f.feuKorektaStruny = 2;
  return f;
}

PanelFields DoubleSlopePanel() {
  PanelFields f;
  f.typ = PanelType::DoubleSlope;
  f.feuNaroznikA = 80;
  f.feuNaroznikB = 120;
  f.feuNaroznikC = 170;
  f.feuPanelOdlOdKolaLewego = 500;
  f.feuPanelOdX0 = 500;
  f.feuPowrot_Y = 400;
  f.feuKorektaStruny = 2;
  // D follows from the other three as C − B + A, here 170 − 120 + 80 = 130.
  FollowCorners(f);
  return f;
}

std::string KeyOnly(std::string_view, std::string_view key) {
  // The message builder given to CheckPanel. It ignores its first argument and returns the key, so
  // each expected text is made of keys and the numbers the check appends to them.
  return std::string(key);
}

// One refusal case: a base panel from a factory, one change to it or to the machine, and the key
// and field focus the check must answer with. An empty focus means no field is named. When textEnd
// is set, the whole refusal text must equal it.
struct CheckCase {
  const char* name;
  PanelFields (*panel)();
  std::function<void(PanelFields&, PanelMachine&)> change;
  const char* key;
  const char* focus;
  const char* textEnd = nullptr;  // what the whole message ends with
};

TEST(RoofPanelChecks, EachRefusalHasItsMessageAndFocus) {
  using F = PanelFields;
  using M = PanelMachine;
  // Each case changes one thing in a base panel that passes, so the refusal seen belongs to the
  // rule that change breaks. Where one change could trip two rules, the expected key shows which
  // rule is checked first.
  const CheckCase cases[] = {
      // Length and depth come first: nothing is computed from a run of 0.
      {"flat length 0", FlatPanel, [](F& f, M&) { f.feuPanelDlugosc = 0; }, "msgParNieMozeBycUjemny",
       "feuPanelDlugosc"},
      {"slope depth 0", SlopePanel, [](F& f, M&) { f.feuPanelGlebokosc = 0; }, "msgParNieMozeBycUjemny",
       "feuPanelGlebokosc"},
      {"slope depth negative", SlopePanel, [](F& f, M&) { f.feuPanelGlebokosc = -5; },
       "msgParNieMozeBycUjemny", "feuPanelGlebokosc"},
      {"double length negative", DoubleSlopePanel, [](F& f, M&) { f.feuPanelDlugosc = -1; },
       "msgParNieMozeBycUjemny", "feuPanelDlugosc"},
      {"double depth 0", DoubleSlopePanel, [](F& f, M&) { f.feuPanelGlebokosc = 0; },
       "msgParNieMozeBycUjemny", "feuPanelGlebokosc"},
      // Flat and single slope.
      {"no layers", FlatPanel, [](F& f, M&) { f.feIloscWarstw = 0; }, "msgBlednaIloscWarstw",
       "feIloscWarstw"},
      {"flat without height", FlatPanel, [](F& f, M&) { f.feuNaroznikAB = 0; }, "msgPodajWysokoscNaroznikow",
       "feuNaroznikAB"},
      {"slope without C", SlopePanel, [](F& f, M&) { f.feuNaroznikCD = 0; }, "msgPodajWysokoscNaroznikow",
       "feuNaroznikAB"},
      {"negative travel", FlatPanel, [](F& f, M&) { f.feuNaddatekPrawa = -1; }, "msgParNieMozeBycUjemny",
       "feuNaroznikAB"},
      {"slope A above C", SlopePanel, [](F& f, M&) { f.feuNaroznikAB = 120; },
       "msgNaroznikiABmuszaBycMniejszeNizCD", "feuNaroznikAB"},
      {"slope A equal to C", SlopePanel, [](F& f, M&) { f.feuNaroznikAB = 100; },
       "msgNaroznikiAB_CDmuszaBycRozne", "feuNaroznikAB"},
      {"longer than the travel", FlatPanel, [](F& f, M&) { f.feuPanelDlugosc = 3100; },
       "msgDlugoscPaneluWiekszaNizObszar", "feuPanelDlugosc", "msgDlugoscPaneluWiekszaNizObszar (Xmax=3000)"},
      {"longer with the travels", FlatPanel, [](F& f, M&) { f.feuPanelDlugosc = 2990; },
       "msgDlugoscPaneluZnaddatkiemWiekszaNizObszar", "feuNaddatekLewa"},
      {"slope too deep", SlopePanel, [](F& f, M&) { f.feuPanelGlebokosc = 2900; }, "msgGlebokoscPaneluZaDuza",
       "feuPanelGlebokosc"},
      // 150 mm over 1000 mm is 8.5°.
      {"slope too steep", SlopePanel, [](F& f, M&) { f.feuNaroznikCD = 200; }, "msgZaDuzyKatNachyleniaStruny",
       "feuNaroznikAB",
       "msgZaDuzyKatNachyleniaStruny\n\rmsgSkorygujWysokoscNaroznikowGlebokosc\n\r\n\rmsgKatWyliczony 8.5 "
       "°\n\r"
       "msgKatMax 7.0 °"},
      {"slope near the wheel", SlopePanel, [](F& f, M&) { f.feuPanelOdlOdKolaLewego = 200; },
       "msgZaMalaOdlPaneluOdSrodkaLewegoKola", "feuPanelOdlOdKolaLewego"},
      {"slope far from the wheel", SlopePanel, [](F& f, M&) { f.feuPanelOdlOdKolaLewego = 1300; },
       "msgZaDuzaOdlPaneluOdSrodkaLewegoKolaLubGlebokosc", "feuPanelOdlOdKolaLewego"},
      {"correction above a travel", FlatPanel,
       [](F& f, M&) {
         // A correction of 3 against a left travel of only 1 mm.
         f.feuKorektaStruny = 3;
         f.feuNaddatekLewa = 1;
       },
       "msgKorektaStrunyWiekszaOdNaddatku", "feuKorektaStruny"},
      {"wire not level", SlopePanel, [](F&, M& m) { m.yBack = 399; }, "msgWyrownajStrune", ""},
      {"run leaves the travel", FlatPanel, [](F&, M& m) { m.x = 2000; }, "msgBlednyPunktStartowyPrzesunWlewo",
       "feuPanelDlugosc"},
      {"cut below the wire's reach", FlatPanel, [](F&, M& m) { m.yFront = m.yBack = 100; },
       "msgBlednyPunktStartowyPrzesunWyzej", "feIloscWarstw", "msgBlednyPunktStartowyPrzesunWyzej 104.000"},
      // Double slope.
      {"double without B", DoubleSlopePanel, [](F& f, M&) { f.feuNaroznikB = 0; },
       "msgPodajWysokoscNaroznikow", "feuNaroznikC"},
      {"double negative return", DoubleSlopePanel, [](F& f, M&) { f.feuPowrot_Y = -1; },
       "msgParNieMozeBycUjemny", "feuNaroznikC"},
      {"double A above D", DoubleSlopePanel, [](F& f, M&) { f.feuNaroznikD = 70; },
       "msgNaroznikAmusiBycMniejszyNizD", "feuNaroznikA"},
      {"double B above C", DoubleSlopePanel,
       [](F& f, M&) {
         // D is set to 100 so that A (80) stays below it. That leaves B (180) above C (170) as the
         // rule that fails.
         f.feuNaroznikB = 180;
         f.feuNaroznikD = 100;
       },
       "msgNaroznikBmusiBycMniejszyNizC", "feuNaroznikC"},
      {"double longer than the travel", DoubleSlopePanel, [](F& f, M&) { f.feuPanelDlugosc = 3100; },
       "msgDlugoscPaneluWiekszaNizObszar", "feuPanelDlugosc"},
      {"double beyond X", DoubleSlopePanel, [](F& f, M&) { f.feuPanelOdX0 = 2100; },
       "msgPrzesunPanelBlizejX0", "feuPanelOdX0",
       "msgPrzesunPanelBlizejX0\r\n\r\nmsgPrzekroczenieObszaruXoWartosc 110.0 mm"},
      {"double too deep", DoubleSlopePanel, [](F& f, M&) { f.feuPanelGlebokosc = 2900; },
       "msgGlebokoscPaneluZaDuza", "feuPanelGlebokosc"},
      {"double too steep", DoubleSlopePanel,
       [](F& f, M&) {
         // Raising C and calling FollowCorners again gives D = 250 − 120 + 80 = 210. The corners
         // then still follow their rule, and only the wire's slope is out of range.
         f.feuNaroznikC = 250;
         FollowCorners(f);
       },
       "msgZaDuzyKatNachyleniaStruny", "feuNaroznikC"},
      {"double needs a support", DoubleSlopePanel,
       [](F& f, M&) {
         // These low corners, 1000 mm from the wheel, give D = 130 − 30 + 20 = 120 after
         // FollowCorners.
         f.feuNaroznikA = 20;
         f.feuNaroznikB = 30;
         f.feuNaroznikC = 130;
         f.feuPanelOdlOdKolaLewego = 1000;
         FollowCorners(f);
       },
       "msgPotrzebnaPodkladka", "feuPodkladka"},
      {"double above the Y travel", DoubleSlopePanel, [](F& f, M&) { f.feuPodkladka = 1400; },
       "msgSprawdzPodkladkeIwysokoscNaroznikow", "feuPodkladka"},
      {"double near the wheel", DoubleSlopePanel, [](F& f, M&) { f.feuPanelOdlOdKolaLewego = 150; },
       "msgZaMalaOdlPaneluOdSrodkaLewegoKola", "feuPanelOdlOdKolaLewego"},
      {"double far from the wheel", DoubleSlopePanel, [](F& f, M&) { f.feuPanelOdlOdKolaLewego = 1300; },
       "msgZaDuzaOdlPaneluOdSrodkaLewegoKolaLubGlebokosc", "feuPanelOdlOdKolaLewego"},
      {"double correction above a travel", DoubleSlopePanel,
       [](F& f, M&) {
         f.feuKorektaStruny = 3;
         f.feuNaddatekPrawa = 1;
       },
       "msgKorektaStrunyWiekszaOdNaddatku", "feuKorektaStruny"},
      // The return runs at least over the highest corner (12 + 170).
      {"double return too low", DoubleSlopePanel,
       [](F& f, M&) {
         // With the return to base turned on, 100 mm is below the 12 + 170 = 182 mm the text asks
         // for.
         f.cbPowrotDoBazy = true;
         f.feuPowrot_Y = 100;
       },
       "msgYpowrotuZaNiski", "feuPowrot_Y", "msgYpowrotuZaNiski\r\n\r\nmsgZwiekszYpowrotu 182.0"},
      {"double wire beyond the panel", DoubleSlopePanel, [](F&, M& m) { m.x = 600; },
       "msgPrzesunStrunePrzedPanel", "feuPanelOdX0",
       "msgPrzesunStrunePrzedPanel\r\n\r\nlPanelOdX0.Caption = 500.0"},
  };
  // Every case builds its own panel and machine, so no change carries over into the next case.
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    PanelFields f = c.panel();
    PanelMachine m = RoofMachine();
    c.change(f, m);
    // CheckPanel returns an empty optional when the panel passes. Otherwise it returns the key,
    // the field to focus and the full text, with "mm" written after lengths such as 110.0 mm.
    const auto refused = CheckPanel(f, m, {KeyOnly, "mm"});
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->key, c.key);
    EXPECT_EQ(refused->focus, c.focus);
    if (c.textEnd) {
      EXPECT_EQ(refused->text, c.textEnd);
    }
  }
  // The unchanged base panels must pass. This shows that each refusal above comes from its single
  // change.
  for (auto panel : {FlatPanel, SlopePanel, DoubleSlopePanel}) {
    const auto refused = CheckPanel(panel(), RoofMachine(), {KeyOnly, "mm"});
    EXPECT_FALSE(refused.has_value()) << refused->key;
  }
}

TEST(RoofPanelFields, CornersAndCorrectionFollowTheRules) {
  PanelFields flat;
  flat.feuNaroznikAB = 60;
  FollowCorners(flat);
  EXPECT_EQ(flat.feuNaroznikCD, 60);

  PanelFields dbl = DoubleSlopePanel();
  EXPECT_EQ(dbl.feuNaroznikD, 130);  // 170 - 120 + 80
  dbl.feuNaroznikC = 110;            // below B
  FollowCorners(dbl);
  // With C below B, FollowCorners sets D to 0 instead of C − B + A = 70.
  EXPECT_EQ(dbl.feuNaroznikD, 0);

  EXPECT_EQ(HalfWireCorrection(5), 1.5);
  EXPECT_EQ(HalfWireCorrection(2), 1);
  // A negative correction gives 0.
  EXPECT_EQ(HalfWireCorrection(-1), 0);
}

// ---- the program ----

struct WrittenPanel {
  DecodeMachine machine = DecodeMachineFor("KSX-280", {9, 17, 0});
  testing::TempFolder folder;
  DecodeResult decoded;

  void Write(const std::function<void(tPlikWy&)>& body) {
    // Only a machine with independent Y towers gets the tiltable flags. The KSP-230 test swaps the
    // machine before calling Write, so it takes the other branch.
    const bool tiltable = machine.params.IndependentY;
    PanelWriterMachine m{machine.params, tiltable, tiltable};
    tPlikWy out(m);
    // create and zakonczenie return false on success, hence ASSERT_FALSE.
    ASSERT_FALSE(out.create(folder.file()));
    out.naglowek_PaneleDachoweLejkowe(800, 3000, 3000);
    body(out);
    ASSERT_FALSE(out.zakonczenie(true));
    std::ifstream in(folder.file(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The written bytes are decoded back into commands with the same machine. A nonzero
    // errorOffset means the stream did not decode, and its message is shown.
    decoded = DecodeStream(bytes, machine);
    ASSERT_FALSE(decoded.errorOffset) << decoded.error;
  }
  // Moves in mm, and for each whether a pause of p ms follows it before the next move.
  struct Move {
    double x, y;
    bool paused;
  };
  std::vector<Move> Moves(int64_t p) const {
    std::vector<Move> moves;
    for (const DecodedCommand& c : decoded.commands) {
      if (c.kind == CommandKind::Move)
        moves.push_back({c.dX / (100 * machine.params.ScaleX), c.dY / (100 * machine.params.ScaleY), false});
      // A pause marks the move before it only when its length is p. Pauses of other lengths, and
      // any that come before the first move, such as the header's short ones, mark nothing.
      if (c.kind == CommandKind::Pause && c.value == p && !moves.empty()) moves.back().paused = true;
    }
    return moves;
  }
};

TEST(RoofPanelProgram, FlatLayersRunBackAndForthWithCornerPauses) {
  struct Case {
    int layers;
    std::vector<std::pair<double, double>> moves;
    bool lastPaused;
  };
  // With FlatPanel's fields, each pass runs 1020 mm along X and each step down is 52 mm. With two
  // layers, the final rise climbs back the sum of the steps, 104 mm.
  const Case cases[] = {
      // Two layers end on the right: the wire comes back without a pause.
      {2, {{1020, 0}, {0, -52}, {-1020, 0}, {0, -52}, {1020, 0}, {0, 104}, {-1020, 0}}, false},
      // One layer ends on the left: no way back is needed, the rise to the
      // top is the last move.
      {1, {{1020, 0}, {0, -52}, {-1020, 0}, {0, 52}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layers);
    PanelFields f = FlatPanel();
    f.feIloscWarstw = c.layers;
    WrittenPanel w;
    // The 200 ms given here is the corner pause that Moves(200) looks for.
    w.Write([&](tPlikWy& out) { out.sekwencja_ruchow_PanelePlaskie(PanelParFrom(f, RoofMachine()), 200); });
    const auto moves = w.Moves(200);
    ASSERT_EQ(moves.size(), c.moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
      EXPECT_NEAR(moves[i].x, c.moves[i].first, 0.005) << i;
      EXPECT_NEAR(moves[i].y, c.moves[i].second, 0.005) << i;
      // Every move but the last must be followed by the corner pause. The last one is followed by
      // it only when the case says so.
      EXPECT_EQ(moves[i].paused, i + 1 < moves.size() || c.lastPaused) << i;
    }
  }
}

// A machine whose Y towers move together drives the second one through the
// move's third field; no tower selection is written.
TEST(RoofPanelProgram, WithoutTiltableWireTheThirdFieldCarriesY) {
  WrittenPanel w;
  w.machine = DecodeMachineFor("KSP-230", {7, 40, 0});
  // One move of 10 mm along X and 5 mm down in Y.
  w.Write([](tPlikWy& out) { out.ruch(true, true, 10, -5); });
  int moves = 0;
  for (const DecodedCommand& c : w.decoded.commands) {
    // Setting 0x0E never appears, so no tower is selected.
    EXPECT_FALSE(c.kind == CommandKind::Setting && c.set == 0x0E);
    if (c.kind != CommandKind::Move) continue;
    ++moves;
    EXPECT_LT(c.dY, 0);
    // The third field repeats the Y step, so the second tower is driven the same way.
    EXPECT_EQ(c.dR, c.dY);
  }
  EXPECT_EQ(moves, 1);
}

TEST(RoofPanelProgram, HeaderLongPausesAndTheEnd) {
  WrittenPanel w;
  w.Write([](tPlikWy& out) { out.wstawPauze(600); });
  const auto& cmds = w.decoded.commands;
  // Rapid and cutting speed, the wire drive's speed, the drive on, ten
  // short pauses.
  ASSERT_GE(cmds.size(), 14u);
  EXPECT_EQ(cmds[0].kind, CommandKind::Speed);
  EXPECT_EQ(cmds[0].set, 0);
  EXPECT_EQ(cmds[1].set, 1);
  EXPECT_GT(cmds[1].value, cmds[0].value);  // cutting is slower: a longer period
  EXPECT_EQ(cmds[2].kind, CommandKind::Power);
  EXPECT_EQ(cmds[2].value, 30);
  EXPECT_EQ(cmds[3].kind, CommandKind::Heat);
  EXPECT_TRUE(cmds[3].on);
  for (int i = 4; i < 14; ++i) EXPECT_EQ(cmds[i].value, 1) << i;
  // 600 ms is written as 250, 250, 100; then the drive off and the end.
  std::vector<int64_t> pauses;
  // Collection starts at index 14, after the header's commands, so only the long pause and the
  // closing sequence's pauses are gathered. The trailing 1 comes after the drive is turned off.
  for (std::size_t i = 14; i < cmds.size(); ++i)
    if (cmds[i].kind == CommandKind::Pause) pauses.push_back(cmds[i].value);
  EXPECT_EQ(pauses, (std::vector<int64_t>{250, 250, 100, 1}));
  EXPECT_EQ(cmds.back().kind, CommandKind::End);
  EXPECT_EQ(cmds.back().bytes.size(), 16u);
}

TEST(RoofPanelBlocks, SectionsInFileOrderWithMissingKeysAsZero) {
  // Sections come back in file order, Zeta before Alpha, with no sorting. Lines ending in LF and
  // lines ending in CRLF are both read.
  const auto blocks = ParsePanelsIni(
      "[Zeta]\nLabel=Block 1200\nLength=1200\nWidth=1000\nLeftWheelCenter_MaterialDistance=600\n"
      "X0_MaterialDistance=300\n\n[Alpha]\r\nLabel=Short\r\nLength=abc\r\n");
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].sLabel, "Block 1200");
  EXPECT_EQ(blocks[0].iLength, 1200);
  EXPECT_EQ(blocks[0].iWidth, 1000);
  EXPECT_EQ(blocks[0].iLeftWheelCenter_MaterialDistance, 600);
  EXPECT_EQ(blocks[0].iX0_MaterialDistance, 300);
  EXPECT_EQ(blocks[1].sLabel, "Short");
  // A value that is not a number, such as "abc", reads as 0.
  EXPECT_EQ(blocks[1].iLength, 0);
  // A missing file gives an empty list rather than an error.
  EXPECT_TRUE(ReadPanelsIni("/nonexistent/Panels.ini").empty());
}

// A pipe left where the block list belongs gives no blocks at once instead
// of waiting for a writer that never comes.
TEST(RoofPanelBlocks, APipeInPlaceOfTheFileIsNotWaitedOn) {
  testing::TempFolder dir;
  const auto pipe = dir.path() / "Panels.ini";
  // mkfifo makes a named pipe that nothing writes to. If the reader opened it and waited, this
  // test would hang instead of failing.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_TRUE(ReadPanelsIni(pipe).empty());
}

}  // namespace
}  // namespace tresmont
