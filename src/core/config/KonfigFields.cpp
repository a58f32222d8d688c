/*
 * Implements the field objects the configuration store is made of. Each one converts between its
 * value and the one-line text form of the file, keeps its default and limits, and describes its
 * range for listings. Numbers go through FormatKonfigNumber and ParseKonfigNumber, while the other
 * kinds read and write integers or fixed words. Values set from file text are clamped into range,
 * except choices, whose out-of-list indexes are refused.
 */
#include "config/KonfigFields.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/Numbers.h"
#include "app/NumericField.h"

namespace tresmont {

const char* FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::TFltEdit:
      return "TFltEdit";
    case FieldKind::TFltEditU:
      return "TFltEditU";
    case FieldKind::TCheckBox:
      return "TCheckBox";
    case FieldKind::TRadioGroup:
      return "TRadioGroup";
    case FieldKind::TScrollBar:
      return "TScrollBar";
    case FieldKind::TEdit:
      return "TEdit";
  }
  return "";
}

const char* CheckStateName(CheckState state) {
  switch (state) {
    case CheckState::Unchecked:
      return "cbUnchecked";
    case CheckState::Checked:
      return "cbChecked";
    case CheckState::Grayed:
      return "cbGrayed";
  }
  return "cbUnchecked";
}

std::string FormatKonfigNumber(double value) {
  // NaN and infinities are written as "0"; negative zero becomes plain 0 so the file never shows
  // "-0".
  if (!std::isfinite(value)) return "0";
  if (value == 0) value = 0;  // no "-0"
  // Fixed notation: a reader that stops at the first letter must never meet
  // an exponent.
  char buf[400];
  // With no precision given, to_chars writes the shortest fixed form that reads back exactly, so
  // 150 gives "150" and 0.1 gives "0.1"; 400 bytes hold the longest fixed double.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buf, p);
}

// Takes only the leading run of digits, signs, dots and commas, so "150mm" hands ParseReal "150"
// and "abc" hands it an empty text.
std::optional<double> ParseKonfigNumber(std::string_view text) {
  size_t n = 0;
  while (n < text.size()) {
    char c = text[n];
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ',')) break;
    ++n;
  }
  return ParseReal(text.substr(0, n));
}

namespace {
std::string RangeOf(double lo, double hi) {
  // Equal limits mean unbounded, matching the KonfigNumber rule.
  if (lo == hi) return "unbounded";
  return FormatKonfigNumber(lo) + " .. " + FormatKonfigNumber(hi);
}
}  // namespace

KonfigNumber::KonfigNumber(std::string name, FieldKind kind, double defaultValue, double minValue,
                           double maxValue, double increment, bool persisted)
    : KonfigField(std::move(name), kind, persisted),
      value_(defaultValue),
      default_(defaultValue),
      min_(minValue),
      max_(maxValue),
      increment_(increment) {}

void KonfigNumber::SetValue(double v) {
  // NaN and infinities leave the value unchanged; any other value is clamped by BoundValue between
  // the current limits.
  if (std::isfinite(v)) value_ = Bound(v);
}

double KonfigNumber::Bound(double v) const {
  return BoundValue(v, min_, max_);
}

std::string KonfigNumber::ValueText() const {
  return FormatKonfigNumber(value_);
}

bool KonfigNumber::SetFromText(std::string_view text) {
  auto v = ParseKonfigNumber(text);
  if (!v) return false;
  SetValue(*v);
  return true;
}

std::string KonfigNumber::DefaultText() const {
  return FormatKonfigNumber(default_);
}
std::string KonfigNumber::RangeText() const {
  return RangeOf(min_, max_);
}

KonfigCheck::KonfigCheck(std::string name, CheckState defaultState)
    : KonfigField(std::move(name), FieldKind::TCheckBox, true),
      state_(defaultState),
      default_(defaultState) {}

// Never fails: "cbUnchecked" and any unknown text alike give Unchecked.
bool KonfigCheck::SetFromText(std::string_view text) {
  if (text == "cbChecked")
    state_ = CheckState::Checked;
  else if (text == "cbGrayed")
    state_ = CheckState::Grayed;
  else
    state_ = CheckState::Unchecked;
  return true;
}

KonfigChoice::KonfigChoice(std::string name, int defaultIndex, std::vector<std::string> items)
    : KonfigField(std::move(name), FieldKind::TRadioGroup, true),
      index_(defaultIndex),
      default_(defaultIndex),
      items_(std::move(items)) {}

void KonfigChoice::SetItemIndex(int index) {
  const int last = int(items_.size()) - 1;
  // Clamps into -1 .. count - 1: with three items, 5 becomes 2 and -4 becomes -1; with no items,
  // every index becomes -1.
  index_ = index < -1 ? -1 : (index > last ? last : index);
}

bool KonfigChoice::SetFromText(std::string_view text) {
  // Only a listed item: an index past the list (or -1, none) would leave
  // the readers without a unit or a mode.
  auto v = ParseInt32(text);
  // Unlike SetItemIndex, reading refuses instead of clamping: "3" with three items fails and the
  // old index stays.
  if (!v || *v < 0 || *v >= int(items_.size())) return false;
  SetItemIndex(*v);
  return true;
}

std::string KonfigChoice::RangeText() const {
  std::string r;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i) r += ", ";
    r += std::to_string(i) + " " + items_[i];
  }
  return r;
}

KonfigSlider::KonfigSlider(std::string name, int defaultPosition, int minPosition, int maxPosition)
    : KonfigField(std::move(name), FieldKind::TScrollBar, true),
      position_(defaultPosition),
      default_(defaultPosition),
      min_(minPosition),
      max_(maxPosition) {}

void KonfigSlider::SetPosition(int p) {
  position_ = p < min_ ? min_ : (p > max_ ? max_ : p);
}

bool KonfigSlider::SetFromText(std::string_view text) {
  auto v = ParseInt32(text);
  if (!v) return false;
  SetPosition(*v);
  return true;
}

std::string KonfigSlider::RangeText() const {
  return std::to_string(min_) + " .. " + std::to_string(max_);
}

KonfigEdit::KonfigEdit(std::string name, std::string defaultText)
    : KonfigField(std::move(name), FieldKind::TEdit, true),
      text_(defaultText),
      default_(std::move(defaultText)) {}

bool KonfigEdit::SetText(std::string t) {
  const bool control = std::any_of(t.begin(), t.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes below 0x20, tab included, and DEL count as control characters; any one of them refuses
    // the whole text and keeps the old one.
    return b < 0x20 || b == 0x7F;
  });
  if (control) return false;
  text_ = std::move(t);
  return true;
}

bool KonfigEdit::SetFromText(std::string_view text) {
  return SetText(std::string(text));
}

}  // namespace tresmont
