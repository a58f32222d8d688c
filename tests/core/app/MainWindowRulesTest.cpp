/*
 * Checks the main window's decision rules without creating any window. These rules cover which
 * commands are enabled from the number of project windows, the work mode and the active caption,
 * and which menu entries the program switches reveal. They also cover the text, colour and width
 * of the status bar panels, how the keyboard hook classifies keys and gathers barcode digits, and
 * where the manual, catalogue and sample folder are looked up. Each rule is a free function or
 * small value type fed plain inputs, so every test builds inputs, calls once and compares the
 * resulting fields.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/CommandEnabling.h"
#include "app/Documents.h"
#include "app/KeyboardRules.h"
#include "app/StatusPanels.h"
#include "app/WorkMode.h"

namespace tresmont {
namespace {

// With no project window every window command stays off, even in cutting mode. One window with a
// caption turns all ten listed flags on, so a change to any of them shows up here.
TEST(CommandEnablingTest, WindowCommandsNeedAProjectWindow) {
  CommandInputs in;
  in.workMode = work_mode::kCutting;
  auto none = ComputeCommandState(in);
  for (bool b : {none.close, none.saveAs, none.multiLayer, none.profileBender, none.info, none.simulation,
                 none.windowMenu, none.closeAll, none.start, none.duplicate})
    EXPECT_FALSE(b);
  in.projectWindows = 1;
  in.activeCaption = "/jobs/part.plt";
  auto one = ComputeCommandState(in);
  for (bool b : {one.close, one.saveAs, one.multiLayer, one.profileBender, one.info, one.simulation,
                 one.windowMenu, one.closeAll, one.start, one.duplicate})
    EXPECT_TRUE(b);
}

TEST(CommandEnablingTest, MultiLayerAndDuplicateOnlyInCuttingMode) {
  // Walks every integer from kCutting to kCross. Start is expected in each mode, but multi-layer
  // and duplicate only in cutting mode.
  for (int mode = work_mode::kCutting; mode <= work_mode::kCross; ++mode) {
    CommandInputs in{2, mode, "part.plt"};
    const auto s = ComputeCommandState(in);
    EXPECT_EQ(s.multiLayer, mode == work_mode::kCutting) << mode;
    EXPECT_EQ(s.duplicate, mode == work_mode::kCutting) << mode;
    EXPECT_TRUE(s.start) << mode;
  }
}

TEST(CommandEnablingTest, DuplicateRefusedOnADuplicateWindow) {
  // A caption whose last extension is .dpl, in any letter case, marks a duplicate window, so
  // duplicating it again is refused. Only the final extension counts, which is why part.dpl.plt
  // may still be duplicated.
  EXPECT_FALSE(ComputeCommandState({1, work_mode::kCutting, "C:/x/part.DPL"}).duplicate);
  EXPECT_FALSE(ComputeCommandState({1, work_mode::kCutting, "part.dpl"}).duplicate);
  EXPECT_TRUE(ComputeCommandState({1, work_mode::kCutting, "part.dpl.plt"}).duplicate);
}

TEST(CommandEnablingTest, SwitchDrivenEntries) {
  ProgramSwitches s;
  auto v = ComputeSwitchVisibility(s);
  // Default switches hide every switch-driven entry.
  EXPECT_FALSE(v.saveAsHpgl || v.saveAsDxf || v.roofPanelButton || v.bevelCutting || v.xmlFolder ||
               v.switchApp);
  // A tied machine name together with menuKSX shows the switch-app and roof panel entries, but not
  // bevel cutting, which SwitchesTest ties to a different switch.
  s.onlyMachine = "KSX-1";
  s.menuKSX = true;
  v = ComputeSwitchVisibility(s);
  EXPECT_TRUE(v.switchApp);
  EXPECT_TRUE(v.roofPanelButton);
  EXPECT_FALSE(v.bevelCutting);
}

// New panels start with colour 16677121, and the warning colour is 255. wyswietlStatus returns
// whether it changed anything. Repeating the same text does nothing and even keeps the earlier
// colour, while new text given without a colour takes the default one. Indices outside 0..4 are
// refused rather than clamped.
TEST(StatusPanelsTest, SameTextKeepsTheColourAndNewTextTakesIt) {
  StatusPanels p;
  EXPECT_EQ(p[0].colour, 16677121u);
  EXPECT_TRUE(p.wyswietlStatus(1, "Homing", kStatusWarningColour));
  EXPECT_EQ(p[1].colour, 255u);
  EXPECT_FALSE(p.wyswietlStatus(1, "Homing", kStatusDefaultColour));
  EXPECT_EQ(p[1].colour, 255u);
  EXPECT_TRUE(p.wyswietlStatus(1, "Ready"));
  EXPECT_EQ(p[1].colour, kStatusDefaultColour);
  EXPECT_FALSE(p.wyswietlStatus(5, "nowhere"));
  EXPECT_FALSE(p.wyswietlStatus(-1, "nowhere"));
}

TEST(StatusPanelsTest, ResizeSharesTheRestBetweenPanelsOneAndTwo) {
  StatusPanels p;
  // At 1280 pixels the fixed panels 0, 3 and 4 take 200 + 30 + 100 = 330. The remaining 950 is
  // split evenly between panels 1 and 2, giving 475 each.
  p.Resize(1280);
  EXPECT_EQ(p[0].width, 200);
  EXPECT_EQ(p[1].width, 475);
  EXPECT_EQ(p[2].width, 475);
  EXPECT_EQ(p[3].width, 30);
  EXPECT_EQ(p[4].width, 100);
  p.Resize(100);  // narrower than the fixed panels
  // When the fixed panels exceed the width, the shared panel is clamped to 0 rather than going
  // negative.
  EXPECT_EQ(p[1].width, 0);
}

TEST(KeyboardRulesTest, SpaceArrowsAndShiftF12WorkInEveryMode) {
  // The same expectations run with touch mode off and on, showing these keys do not depend on it.
  // F12 acts only with Shift held.
  for (bool touch : {false, true}) {
    HookContext ctx{touch, false};
    EXPECT_EQ(ClassifyHookKey({HookKey::Space}, ctx), HookAction::Stop);
    EXPECT_EQ(ClassifyHookKey({HookKey::Up}, ctx), HookAction::ManualPanelKey);
    EXPECT_EQ(ClassifyHookKey({HookKey::F12, true}, ctx), HookAction::ToggleDebugPanel);
    EXPECT_EQ(ClassifyHookKey({HookKey::F12, false}, ctx), HookAction::None);
  }
}

TEST(KeyboardRulesTest, FunctionKeysOnlyInTouchMode) {
  // The second HookContext flag tells whether Start is available. Without it, F2 does nothing
  // unless shifted, and shifted it means Continue instead.
  const HookContext desk{false, true}, touch{true, true}, touchNoStart{true, false};
  EXPECT_EQ(ClassifyHookKey({HookKey::F2}, desk), HookAction::None);
  EXPECT_EQ(ClassifyHookKey({HookKey::F1}, touch), HookAction::Simulation);
  EXPECT_EQ(ClassifyHookKey({HookKey::F2}, touch), HookAction::Start);
  EXPECT_EQ(ClassifyHookKey({HookKey::F2}, touchNoStart), HookAction::None);
  EXPECT_EQ(ClassifyHookKey({HookKey::F2, true}, touchNoStart), HookAction::Continue);
  EXPECT_EQ(ClassifyHookKey({HookKey::F3}, touch), HookAction::Open);
  EXPECT_EQ(ClassifyHookKey({HookKey::F4}, touch), HookAction::Duplicate);
  EXPECT_EQ(ClassifyHookKey({HookKey::F5}, touch), HookAction::ManualControl);
}

TEST(KeyboardRulesTest, ThirteenDigitsMakeABarcodeAndOtherKeysEmptyTheBuffer) {
  KeyboardHook hook;
  const HookContext ctx{};
  // Feeds each character as a Digit key and returns only the barcode reported by the last key, so
  // the result shows whether that key completed a code.
  auto type = [&](const std::string& digits) {
    std::optional<std::string> code;
    for (char c : digits) code = hook.OnKeyDown({HookKey::Digit}, ctx, c).barcode;
    return code;
  };
  // Twelve digits give nothing. The thirteenth completes the code, which is returned whole and
  // leaves the buffer empty.
  EXPECT_EQ(type("590123412345"), std::nullopt);
  EXPECT_EQ(type("7"), "5901234123457");
  EXPECT_TRUE(hook.buffer().text().empty());

  type("590123");
  // An unhandled key discards the partial code. The six digits typed before are lost, so the seven
  // new ones cannot reach thirteen.
  hook.OnKeyDown({HookKey::Other}, ctx);
  EXPECT_EQ(type("4123457"), std::nullopt);  // only 7 digits since the interruption

  KeyboardHook alt;
  alt.OnKeyDown({HookKey::Digit}, ctx, '1');
  alt.OnKeyDown({HookKey::Digit, false, true}, ctx, '2');  // Alt+digit is not part of a code
  // The Alt digit also cleared the '1' typed before it.
  EXPECT_TRUE(alt.buffer().text().empty());

  KeyboardHook ins;
  ins.OnKeyDown({HookKey::Digit}, ctx, '1');
  // Insert yields no action, but unlike an unhandled key it leaves the buffered digit in place.
  EXPECT_EQ(ins.OnKeyDown({HookKey::Insert}, ctx).action, HookAction::None);
  ins.OnKeyDown({HookKey::Space}, ctx);  // handled keys leave the code alone
  EXPECT_EQ(ins.buffer().text(), "1");
}

TEST(DocumentsTest, ManualAndCatalogueFallBackToEnglish) {
  namespace fs = std::filesystem;
  // A throwaway folder holding only a US manual and a German catalogue, used to show which lookups
  // fall back to the US file when the requested language is absent.
  const fs::path dir = fs::temp_directory_path() / "tresmont_documents_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "Tresmont_manual_US.pdf") << "%PDF";
  std::ofstream(dir / "Catalogue_DE.pdf") << "%PDF";

  // No Polish manual exists, so the US one is returned.
  auto m = FindManual(dir, "PL", "KT1200");
  EXPECT_TRUE(m.found);
  EXPECT_EQ(m.path, dir / "Tresmont_manual_US.pdf");
  // The KSX-2000 model looks for a manual under another name, which is absent here, so found is
  // false.
  auto ksx = FindManual(dir, "PL", "KSX-2000");
  EXPECT_FALSE(ksx.found);
  EXPECT_EQ(ksx.path, dir / "Tresmont_KSX_manual_US.pdf");  // the path tried last
  EXPECT_EQ(FindCatalogue(dir, "DE").path, dir / "Catalogue_DE.pdf");
  // There is no Polish catalogue and no US catalogue to fall back on, so nothing is found for PL.
  EXPECT_FALSE(FindCatalogue(dir, "PL").found);

  EXPECT_FALSE(FindSamplesFolder(dir, "US").found);
  fs::create_directories(dir / "Samples");
  EXPECT_EQ(FindSamplesFolder(dir, "US").path, dir / "Samples");
  EXPECT_EQ(FindSamplesFolder(dir, "PL").path, dir / "Samples");
  // Once 'Projekty probne' exists it is preferred for US, while PL keeps Samples.
  fs::create_directories(dir / "Projekty probne");
  EXPECT_EQ(FindSamplesFolder(dir, "US").path, dir / "Projekty probne");
  EXPECT_EQ(FindSamplesFolder(dir, "PL").path, dir / "Samples");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tresmont
