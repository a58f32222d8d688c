// Base points: base.txt keeps its points and their unit; a stored point
// takes the machine back there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "../core/app/TempFolder.h"
#include "MotionRig.h"
#include "manual/Sel_base.h"

namespace tresmont::testing {
namespace {

// Checks base point lines as text, the loading of base.txt with unit conversion and the refusal of
// entries that are not regular files or are too long. It also drives the TPunkty_bazowe dialog
// over a MotionRig whose machine is homed and jogged. That dialog adds, deletes and sets points,
// rewrites the file after each change, and moves the wire back to a stored point.
std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(BasePointLine, FormatsAndReadsBack) {
  // A point without a unit gets no suffix; with inches, 1234.5678 is rounded to three decimals,
  // 1234.568.
  EXPECT_EQ(FormatBasePoint({1, 1, std::nullopt}), "X=    1.000   Y=    1.000");
  EXPECT_EQ(FormatBasePoint({-12.5, 1234.5678, kUnitInch}), "X=  -12.500   Y= 1234.568 in");

  struct Case {
    const char* line;
    std::optional<BasePoint> expected;
  };
  // A comma is accepted as the decimal separator. A non-numeric value, a missing Y, a swapped
  // order, an unknown unit or nan all yield no point.
  const Case cases[] = {
      {"X=    1,000   Y=    2,500", BasePoint{1, 2.5, std::nullopt}},
      {"X=  100.000   Y=   50.000 mm", BasePoint{100, 50, kUnitMillimetre}},
      {"X=    3.000   Y=    4.000 ft", BasePoint{3, 4, kUnitFoot}},
      {"X=   abc   Y=    1.000", std::nullopt},
      {"X=    1.000", std::nullopt},
      {"Y=    1.000   X=    1.000", std::nullopt},
      {"X=    1.000   Y=    1.000 parsecs", std::nullopt},
      {"X=    nan   Y=    1.000", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto p = ParseBasePoint(c.line);
    ASSERT_EQ(p.has_value(), c.expected.has_value()) << c.line;
    // The assertion above already matched presence, so c.expected holds a value whenever p does.
    if (!p) continue;
    EXPECT_EQ(p->x, c.expected->x) << c.line;
    EXPECT_EQ(p->y, c.expected->y) << c.line;
    EXPECT_EQ(p->unit, c.expected->unit) << c.line;
  }
}

TEST(BasePointsFile, ConvertsOtherUnitsAndSkipsCorruptLines) {
  TempFolder dir;
  const auto file = dir.write("base.txt",
                              "X=    1.000   Y=    2.000 in\r\n"
                              "garbage\r\n"
                              "X=   10.000   Y=   20.000\r\n"
                              "X=  304.800   Y=    0.000 mm\r\n");
  // Loaded for a millimetre display, the inch line becomes 1 → 25.400 and 2 → 50.800 with an mm
  // suffix, while the line without a unit stays as written.
  const BasePointsFile loaded = LoadBasePoints(file, kUnitMillimetre);
  ASSERT_TRUE(loaded.found);
  EXPECT_EQ(loaded.skippedLines, std::vector<int>{2});
  EXPECT_EQ(loaded.items,
            (std::vector<std::string>{"X=   25.400   Y=   50.800 mm", "X=   10.000   Y=   20.000",
                                      "X=  304.800   Y=    0.000 mm"}));
  // 304.8 mm shown in feet is exactly 1.000 ft.
  EXPECT_EQ(LoadBasePoints(file, kUnitFoot).items[2], "X=    1.000   Y=    0.000 ft");
  EXPECT_FALSE(LoadBasePoints(dir.file("none.txt"), kUnitMillimetre).found);
}

TEST(BasePointsFile, WhatIsNoFileOrTooLongIsRefusedAtOnce) {
  TempFolder dir;
  const auto pipe = dir.file("pipe.txt");
  // A FIFO is not a regular file, and neither is the directory below; both are refused without
  // reading.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_TRUE(LoadBasePoints(pipe, kUnitMillimetre).error);
  EXPECT_TRUE(LoadBasePoints(dir.path(), kUnitMillimetre).error);
  // One endless line: read within the bound, then refused.
  const auto endless = dir.write("endless.txt", std::string(3u << 20, 'X'));
  const BasePointsFile big = LoadBasePoints(endless, kUnitMillimetre);
  EXPECT_TRUE(big.found);
  EXPECT_TRUE(big.error);
  EXPECT_TRUE(big.items.empty());
}

TEST(BasePointsDialog, AddDeleteSetAndTheFileFollowEveryChange) {
  TempFolder dir;
  MotionRig rig("KSP");
  rig.Home();
  rig.Jog(100, 50);
  {
    // The block scope ends this dialog before a second one reads the same file.
    TPunkty_bazowe dlg(rig.moves, dir.path());
    dlg.FormCreate();
    // Without base.txt, the list holds only the initial item.
    EXPECT_EQ(dlg.lista, std::vector<std::string>{TPunkty_bazowe::kInitialItem}) << "no file yet";
    ASSERT_TRUE(dlg.BaseClick());
    dlg.DodajClick();
    EXPECT_EQ(dlg.ItemIndex, 1);
    EXPECT_TRUE(dlg.usunEnabled && dlg.ustawEnabled);
    // The file holds the initial item without a unit, followed by the jogged point 100, 50 with
    // its mm suffix.
    EXPECT_EQ(Read(dir.file("base.txt")), "X=    1.000   Y=    1.000\r\nX=  100.000   Y=   50.000 mm\r\n");
    const auto names = std::filesystem::directory_iterator(dir.path());
    // Only base.txt remains in the folder after the write.
    EXPECT_EQ(std::distance(begin(names), end(names)), 1) << "no temporary file left";
  }

  // The next run, with the display in inches: the point still means 100 mm.
  rig.settings.DisplayUnit = kUnitInch;
  rig.Jog(200, 200);
  TPunkty_bazowe dlg(rig.moves, dir.path());
  dlg.FormCreate();
  ASSERT_EQ(dlg.lista.size(), 2u);
  // 100 / 25.4 = 3.937 and 50 / 25.4 = 1.969, so the stored millimetres are only redisplayed.
  EXPECT_EQ(dlg.lista[1], "X=    3.937   Y=    1.969 in");
  dlg.listaClick(1);
  bool ended = false;
  // gx and gy are the target in mm; the callback runs once the move has run to its end.
  ASSERT_TRUE(dlg.ustawClick([&] { ended = true; }));
  EXPECT_NEAR(dlg.gx, 100, 0.01);
  EXPECT_NEAR(dlg.gy, 50, 0.02);
  rig.moves.RunToEnd();
  EXPECT_TRUE(ended);
  ASSERT_EQ(WaitMotionEnd(rig.ctx), MotionOutcome::Done);
  EXPECT_NEAR(rig.Wire().xFront, 100, 0.02);
  EXPECT_NEAR(rig.Wire().yFront, 50, 0.02);

  // Deleting index 1 and then index 0 empties both the list and the file.
  dlg.usunClick();
  dlg.listaClick(0);
  dlg.usunClick();
  EXPECT_TRUE(dlg.lista.empty());
  EXPECT_FALSE(dlg.usunEnabled || dlg.ustawEnabled);
  EXPECT_FALSE(dlg.ustawClick()) << "an empty list keeps the dialog open";
  EXPECT_EQ(Read(dir.file("base.txt")), "");
}

TEST(BasePointsDialog, CorruptLinesAreReportedAndTheRestKept) {
  TempFolder dir;
  // 1e999 overflows a double, so that line is skipped and reported once.
  dir.write("base.txt", "X=    5.000   Y=    6.000 mm\r\nX= 1e999   Y= 2\r\n");
  MotionRig rig("KSP");
  TPunkty_bazowe dlg(rig.moves, dir.path());
  dlg.FormCreate();
  EXPECT_EQ(dlg.lista, std::vector<std::string>{"X=    5.000   Y=    6.000 mm"});
  EXPECT_EQ(rig.host.shown, std::vector<std::string>{"Base_points/msgPominietoLinie"});
}

TEST(BasePointsDialog, UnhomedMachineRefusesTheDialogAndTheMove) {
  TempFolder dir;
  MotionRig rig("KSP");
  TPunkty_bazowe dlg(rig.moves, dir.path());
  dlg.FormCreate();
  // On an unhomed machine BaseClick refuses, while ustawClick returns true but starts no move;
  // each refusal shows the same message.
  EXPECT_FALSE(dlg.BaseClick());
  dlg.listaClick(0);
  EXPECT_TRUE(dlg.ustawClick());
  EXPECT_FALSE(rig.moves.Running());
  EXPECT_EQ(rig.host.shown, (std::vector<std::string>{"Configuration/wykonajBazowaniePrzed",
                                                      "Configuration/wykonajBazowaniePrzed"}));
}

}  // namespace
}  // namespace tresmont::testing
