// The rules that tie configuration fields together: work mode, work-mode
// list, feed direction and the default acceleration button.
#include <gtest/gtest.h>

#include "KonfigTestSupport.h"

namespace tresmont {
namespace {

using testing::FakeControllerFacts;
using testing::KonfigFixture;

// Each row gives the forced CatDir, StolikSwitch and PowerOutput, which of them stay enabled,
// whether serial settings are enabled, and the hint item. Cross mode alone leaves MoveAfter
// checked and enabled. Serial forces feed 2, table 1 and straight wire. Rotary and turning force
// table 0, and cutting forces table 2.
TEST(KonfigRules, WorkModeSetsTheFieldsItDependsOn) {
  struct Case {
    int mode;
    int catDir, stolik, power;
    bool catDirOn, stolikOn, powerOn, moveAfterOn, serial;
    int hint;
  };
  // Starting from left feed, spindle, shaped wire and the move-after box checked.
  const Case cases[] = {
      {kModeCutting, 1, 2, 1, true, false, true, false, false, -1},
      {kModeRotary, 1, 0, 1, true, true, true, false, false, 0},
      {kModeSerial, 2, 1, 0, false, true, false, false, true, -1},
      {kModeTurning, 1, 0, 1, true, true, true, false, false, 1},
      {kModeIndependent, 1, 2, 0, true, false, false, false, false, -1},
      {kModeCross, 1, 2, 0, false, false, false, true, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    KonfigFixture f;
    auto& k = f.konfig;
    k.CatDir.SetItemIndex(1);
    k.StolikSwitch.SetItemIndex(0);
    k.PowerOutput.SetItemIndex(1);
    // The shaped-wire limits are applied before the mode click, so the limits checked below come
    // from any forcing done by the mode.
    k.ApplyPowerLimits();
    k.MoveAfter.SetChecked(true);
    k.Mode.SetItemIndex(c.mode);
    k.ModeClick();
    const auto& s = k.ModeRules();
    EXPECT_TRUE(k.ZmianaTrybu);
    EXPECT_TRUE(k.wazna_zmiana);
    EXPECT_EQ(k.CatDir.ItemIndex(), c.catDir);
    EXPECT_EQ(k.StolikSwitch.ItemIndex(), c.stolik);
    EXPECT_EQ(k.PowerOutput.ItemIndex(), c.power);
    EXPECT_EQ(k.MoveAfter.Checked(), c.mode == kModeCross);
    EXPECT_EQ(s.CatDirEnabled, c.catDirOn);
    EXPECT_EQ(s.StolikSwitchEnabled, c.stolikOn);
    EXPECT_EQ(s.PowerOutputEnabled, c.powerOn);
    EXPECT_EQ(s.MoveAfterEnabled, c.moveAfterOn);
    EXPECT_EQ(s.SerialEnabled, c.serial);
    EXPECT_EQ(s.ModeHintItem, c.hint);
    // A wire output forced to straight wire takes the straight-wire limits.
    EXPECT_EQ(k.work_power.MaxValue(), c.power == 0 ? 5000 : 12);
  }
}

// Cutting after serial keeps feed direction 2 and enables it again, but resets the table switch to
// 2.
TEST(KonfigRules, SerialThenCuttingKeepsBothWaysButDropsTheTable) {
  KonfigFixture f;
  auto& k = f.konfig;
  k.Mode.SetItemIndex(kModeSerial);
  k.ModeClick();
  k.Mode.SetItemIndex(kModeCutting);
  k.ModeClick();
  EXPECT_EQ(k.CatDir.ItemIndex(), 2);
  EXPECT_EQ(k.StolikSwitch.ItemIndex(), 2);
  EXPECT_TRUE(k.ModeRules().CatDirEnabled);

  // A mode outside the list changes nothing.
  const auto before = k.KonfigText();
  const auto rules = k.ModeRules();
  // Index -1 lies outside the list. The text is compared only up to the Mode line, which itself
  // changes.
  k.Mode.SetItemIndex(-1);
  const auto after = k.updateactiv();
  EXPECT_EQ(k.KonfigText().substr(0, before.find("Mode := ")), before.substr(0, before.find("Mode := ")));
  EXPECT_EQ(after.StolikSwitchEnabled, rules.StolikSwitchEnabled);
  EXPECT_EQ(after.CatDirEnabled, rules.CatDirEnabled);
}

TEST(KonfigRules, WorkModeListDependsOnTheControllerModel) {
  struct Case {
    const char* model;
    bool showAll;
    int size;
  };
  // "o5" models list 6 modes, "oZ" and "oV" list 5, and others list 4. The prefix is
  // case-sensitive ("O5" gives 4). showAll raises KSX to 5 but leaves o5 at 6.
  const Case cases[] = {{"o5-2000", false, 6}, {"o5", true, 6},   {"oZ-1", false, 5}, {"oV", false, 5},
                        {"KSX", true, 5},      {"KSX", false, 4}, {"", false, 4},     {"O5", false, 4}};
  for (const auto& c : cases) EXPECT_EQ(WorkModeListSize(c.model, c.showAll), c.size) << c.model << c.showAll;
}

TEST(KonfigRules, FeedDirectionFollowsCatDir) {
  KonfigFixture f;
  // Only item 1 reverses the X feed.
  const std::pair<int, int> cases[] = {{0, 1}, {1, -1}, {2, 1}};
  for (auto [item, direction] : cases) {
    f.konfig.CatDir.SetItemIndex(item);
    EXPECT_EQ(f.konfig.FeedDirectionX(), direction) << item;
  }
}

TEST(KonfigRules, DefaultAccelerationNeedsTheController) {
  KonfigFixture none;
  none.konfig.fePrzyspieszenie.SetValue(3);
  // Without a controller the button fails, keeps the factor and shows the connection error.
  EXPECT_FALSE(none.konfig.PrzywrocDomyslnePrzysp());
  EXPECT_EQ(none.konfig.AccelerationFactor(), 3);
  ASSERT_EQ(none.messages.shown.size(), 1u);
  EXPECT_EQ(none.messages.shown[0].kind, KonfigMessage::Kind::Error);
  EXPECT_EQ(none.messages.shown[0].header.key, "ploterBrakLacznosci");
  EXPECT_EQ(none.messages.shown[0].text.key, "msgDomyslneWymagajaLacznosci");

  testing::TempFolder folder;
  FakeControllerFacts controller;
  RecordedKonfigMessages messages;
  TDlgkonfig k(folder.path(), controller, messages);
  k.fePrzyspieszenie.SetValue(3);
  EXPECT_TRUE(k.PrzywrocDomyslnePrzysp());
  EXPECT_EQ(k.AccelerationFactor(), 6);
  EXPECT_TRUE(k.PrzyspieszenieZmienione);
  // A controller with no acceleration value makes the button fail silently and keeps the last
  // factor.
  controller.acceleration = {};
  EXPECT_FALSE(k.PrzywrocDomyslnePrzysp());
  EXPECT_EQ(k.AccelerationFactor(), 6);
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace tresmont
