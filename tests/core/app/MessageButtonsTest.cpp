/*
 * Checks how a message box lays out and interprets its buttons. PlaceMessageButtons turns a button
 * set, a dialog width and a button width into visibility flags, left edges and the caption key of
 * the first button. ResultOfMessageButton maps a pressed button back to a modal result for the
 * given set.
 */
#include "app/MessageButtons.h"

#include <gtest/gtest.h>

namespace tresmont {
namespace {

// A dialog 464 wide with buttons 152 wide, so W - B = 312 puts a button flush with the right edge.
constexpr int W = 464, B = 152;

TEST(MessageButtons, PlacementPerButtonSet) {
  struct Case {
    const char* name;
    MessageButtonSet set;
    bool ok, no, cancel;
    int okLeft, noLeft, cancelLeft;
    // The OK button is reused as Yes, which is seen only in its caption key. Positions of hidden
    // buttons are never compared, so the numbers listed for them carry no meaning.
    std::string okCaption;
  } cases[] = {
      {"OK", MessageButtonSet::Ok(), true, false, false, 156, 155, 310, "OK"},
      {"Yes/Cancel", MessageButtonSet::YesCancel(), true, false, true, 0, 155, W - B, "btnYes"},
      {"OK/Cancel", MessageButtonSet::OkCancel(), true, false, true, 0, 155, W - B, "OK"},
      {"OK/No", MessageButtonSet::OkNo(), true, true, false, 0, W - B, 310, "OK"},
      {"Yes/No/Cancel", MessageButtonSet::YesNoCancel(), true, true, true, 0, 156, W - B, "btnYes"},
  };
  for (const auto& c : cases) {
    const auto p = PlaceMessageButtons(c.set, W, B);
    EXPECT_EQ(p.okVisible, c.ok) << c.name;
    EXPECT_EQ(p.noVisible, c.no) << c.name;
    EXPECT_EQ(p.cancelVisible, c.cancel) << c.name;
    if (c.ok) EXPECT_EQ(p.okLeft, c.okLeft) << c.name;
    if (c.no) EXPECT_EQ(p.noLeft, c.noLeft) << c.name;
    if (c.cancel) EXPECT_EQ(p.cancelLeft, c.cancelLeft) << c.name;
    EXPECT_EQ(p.okCaptionKey, c.okCaption) << c.name;
  }
}

TEST(MessageButtons, Results) {
  using MB = MessageButton;
  // The OK button reports Yes in a Yes/Cancel set, and Escape counts as Cancel.
  EXPECT_EQ(ResultOfMessageButton(MessageButtonSet::YesCancel(), MB::Ok), ModalResult::Yes);
  EXPECT_EQ(ResultOfMessageButton(MessageButtonSet::OkCancel(), MB::Ok), ModalResult::Ok);
  EXPECT_EQ(ResultOfMessageButton(MessageButtonSet::YesNoCancel(), MB::No), ModalResult::No);
  EXPECT_EQ(ResultOfMessageButton(MessageButtonSet::YesCancel(), MB::Cancel), ModalResult::Cancel);
  EXPECT_EQ(ResultOfMessageButton(MessageButtonSet::YesCancel(), MB::Escape), ModalResult::Cancel);
  // The numeric values of Yes and No are pinned at 6 and 7.
  EXPECT_EQ(int(ModalResult::Yes), 6);
  EXPECT_EQ(int(ModalResult::No), 7);
}

}  // namespace
}  // namespace tresmont
