// The line grammar of the configuration file and how each kind of field
// writes and reads its value.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>

#include "config/ConfigControllerFacts.h"
#include "config/KonfigFields.h"
#include "config/KonfigLine.h"
#include "config/konfig.h"

namespace tresmont {
namespace {

// The separator is exactly " := " at its first occurrence. Everything after it, including spaces
// and further separators, is the value. A line starting with the separator gives an empty name.
TEST(KonfigLine, SplitsNameAndValueAtTheFirstSeparator) {
  struct Case {
    const char* line;
    std::optional<std::pair<std::string, std::string>> expected;
  };
  const Case cases[] = {
      {"skala := 150", {{"skala", "150"}}},
      {"eTypMaszyny := ", {{"eTypMaszyny", ""}}},
      {"txtPrnLabelTemplate := a := b", {{"txtPrnLabelTemplate", "a := b"}}},
      {"x :=  5", {{"x", " 5"}}},
      {"skala:=150", std::nullopt},  // the run ":=" never equals " := "
      {"skala  := 150", std::nullopt},
      {"skala =: 150", std::nullopt},
      {"skala :150", std::nullopt},
      {"skala", std::nullopt},
      {"", std::nullopt},
      {" := 5", {{"", "5"}}},
  };
  for (const auto& c : cases) {
    auto parsed = ParseKonfigLine(c.line);
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.line;
    if (parsed) {
      EXPECT_EQ(parsed->name, c.expected->first) << c.line;
      EXPECT_EQ(parsed->value, c.expected->second) << c.line;
    }
  }
  EXPECT_EQ(FormatKonfigLine("skala", "150"), "skala := 150");
}

// Numbers are written with a point and no exponent, negative zero and NaN are both written as "0",
// and each listed value reads back exactly.
TEST(KonfigNumberText, WrittenWithPointAndNoExponent) {
  EXPECT_EQ(FormatKonfigNumber(3000), "3000");
  EXPECT_EQ(FormatKonfigNumber(0.25), "0.25");
  EXPECT_EQ(FormatKonfigNumber(-2.5), "-2.5");
  EXPECT_EQ(FormatKonfigNumber(0.00001), "0.00001");
  EXPECT_EQ(FormatKonfigNumber(-0.0), "0");
  EXPECT_EQ(FormatKonfigNumber(std::numeric_limits<double>::quiet_NaN()), "0");
  for (double v : {0.1, 0.05, 1.0 / 3, 25.4, 1e-7, 123456789.125})
    EXPECT_EQ(ParseKonfigNumber(FormatKonfigNumber(v)), v) << v;
}

// A letter ends the number, so "1e5" reads as 1. A sign or point in the wrong place rejects the
// whole text, and so does a leading space.
TEST(KonfigNumberText, ReadsTheLeadingNumberWithPointOrComma) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"0.25", 0.25},
      {"0,25", 0.25},
      {"3000", 3000},
      {"-1,5", -1.5},
      {"+7", 7},
      {"150mm", 150},  // trailing letters ignored
      {"1e5", 1},      // the run stops at the letter
      {"", std::nullopt},
      {"abc", std::nullopt},
      {" 5", std::nullopt},
      {"1-2", std::nullopt},
      {"1.2.3", std::nullopt},
      {"-", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseKonfigNumber(c.text), c.expected) << c.text;
}

TEST(KonfigFields, NumbersAreBoundedByTheirLimitsUnlessTheLimitsAreEqual) {
  // Default 1000, limits 20 to 3000.
  KonfigNumber speed("szybkoscObrobki", FieldKind::TFltEditU, 1000, 20, 3000, 100);
  speed.SetValue(5000);
  EXPECT_EQ(speed.Value(), 3000);
  speed.SetValue(1);
  EXPECT_EQ(speed.Value(), 20);
  // A comma is accepted as the decimal mark; text that does not convert returns false and keeps
  // the held value.
  EXPECT_TRUE(speed.SetFromText("250,5"));
  EXPECT_EQ(speed.Value(), 250.5);
  EXPECT_FALSE(speed.SetFromText("fast"));
  EXPECT_EQ(speed.Value(), 250.5);
  // Narrowing the limits later does not move the value already held.
  speed.SetMaxValue(200);
  EXPECT_EQ(speed.Value(), 250.5);

  // Equal limits of zero leave the value unbounded; this field is not persisted.
  KonfigNumber free("feuStolik_Yf", FieldKind::TFltEditU, 0, 0, 0, 1, false);
  free.SetValue(-12345);
  EXPECT_EQ(free.Value(), -12345);
  EXPECT_FALSE(free.Persisted());
}

TEST(KonfigFields, CheckBoxesReadOnlyTheirThreeWords) {
  KonfigCheck box("AddFrame", CheckState::Checked);
  EXPECT_EQ(box.ValueText(), "cbChecked");
  const std::pair<const char*, CheckState> cases[] = {
      {"cbChecked", CheckState::Checked},     {"cbGrayed", CheckState::Grayed},
      {"cbUnchecked", CheckState::Unchecked}, {"cbchecked", CheckState::Unchecked},
      {"cbChecked ", CheckState::Unchecked},  {"1", CheckState::Unchecked}};
  // Each state is reset to checked first, so an unchecked result comes from the text. Any text
  // other than the three exact words, case and trailing space included, reads as unchecked and
  // still returns true.
  for (auto [text, state] : cases) {
    box.SetState(CheckState::Checked);
    EXPECT_TRUE(box.SetFromText(text));
    EXPECT_EQ(box.State(), state) << text;
  }
}

TEST(KonfigFields, ChoicesAndSlidersStayWithinTheirItems) {
  KonfigChoice unit("radiounit", 0, {"mm", "inch", "feet"});
  EXPECT_TRUE(unit.SetFromText("2"));
  EXPECT_EQ(unit.ItemIndex(), 2);
  unit.SetItemIndex(1);
  // Only listed items: none (-1) or an index past the list would leave the
  // readers without a unit.
  for (const char* bad : {"", "1.5", "one", "99999999999", "-1", "3", "7", "-9"}) {
    // Each bad text returns false and leaves index 1 in place.
    EXPECT_FALSE(unit.SetFromText(bad)) << bad;
    EXPECT_EQ(unit.ItemIndex(), 1) << bad;
  }

  KonfigSlider dxf("sbRozdzKrzywychDXF", 1, 1, 8);
  // A slider clamps a number outside 1 to 8 into that range and accepts it; text that is not a
  // number is refused.
  EXPECT_TRUE(dxf.SetFromText("12"));
  EXPECT_EQ(dxf.Position(), 8);
  EXPECT_TRUE(dxf.SetFromText("0"));
  EXPECT_EQ(dxf.Position(), 1);
  EXPECT_FALSE(dxf.SetFromText("x"));
}

TEST(KonfigFields, TextIsKeptAsWrittenOnOneLine) {
  KonfigEdit edit("txtPrnLabelTemplate", "ks_2");
  EXPECT_TRUE(edit.SetFromText("  a := b "));
  EXPECT_EQ(edit.Text(), "  a := b ");
  EXPECT_EQ(edit.ValueText(), "  a := b ");
  // A line break would start a line of its own in the file; no control
  // character is kept, whichever way the text comes.
  for (const char* bad : {"x\nskala := 999", "x\r", "a\tb", "\x7f", "\x01"}) {
    EXPECT_FALSE(edit.SetFromText(bad)) << bad;
    EXPECT_FALSE(edit.SetText(bad)) << bad;
    EXPECT_EQ(edit.Text(), "  a := b ");
  }
  edit.ResetToDefault();
  EXPECT_EQ(edit.Text(), "ks_2");
}

// Empty text and blank lines count as a configuration, and one odd line among known fields is
// passed over. An unknown name, text with no fields, or control bytes after a field (the length 16
// keeps the NUL) make it none.
TEST(KonfigFields, AConfigurationIsTextNamingItsFields) {
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  const TDlgkonfig k(std::filesystem::temp_directory_path(), facts, messages);
  struct Case {
    std::string text;
    bool konfig;
  };
  const Case cases[] = {{"", true},
                        {"\r\n\r\n", true},
                        {"skala := 150\r\n", true},
                        {"skala:=150\r\nMode := 1\r\n", true},  // an odd line among fields
                        {"IN;SP1;PA0,0;PD400,0;", false},
                        {"Unknown := 5\r\n", false},
                        {std::string("skala := 150\r\n\0\x01", 16), false}};
  for (const Case& c : cases) EXPECT_EQ(k.IsKonfig(c.text), c.konfig) << c.text;
}

}  // namespace
}  // namespace tresmont
