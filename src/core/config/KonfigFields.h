#pragma once
// The headless fields of the configuration dialog. Each field keeps the name
// the configuration file and every reader use, its kind (which decides how
// the value is written and read back), its default and its limits. The
// window of the dialog shows and edits these objects; it holds no values of
// its own.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tresmont {

// The six kinds of persisted fields, named after the dialog controls.
enum class FieldKind { TFltEdit, TFltEditU, TCheckBox, TRadioGroup, TScrollBar, TEdit };
const char* FieldKindName(FieldKind kind);

enum class CheckState { Unchecked, Checked, Grayed };
// "cbUnchecked", "cbChecked", "cbGrayed".
const char* CheckStateName(CheckState state);

class KonfigField {
 public:
  KonfigField(std::string name, FieldKind kind, bool persisted)
      : name_(std::move(name)), kind_(kind), persisted_(persisted) {}
  virtual ~KonfigField() = default;
  KonfigField(const KonfigField&) = delete;
  KonfigField& operator=(const KonfigField&) = delete;

  const std::string& Name() const { return name_; }
  FieldKind Kind() const { return kind_; }
  // False for the fields that live in the controller's memory: they are
  // never written to the configuration file.
  bool Persisted() const { return persisted_; }

  // The value as the configuration file holds it.
  virtual std::string ValueText() const = 0;
  // Sets the value from a configuration file's value text. False when the
  // text does not convert; the field then keeps its value.
  virtual bool SetFromText(std::string_view text) = 0;
  // The default a fresh installation starts with, in file form.
  virtual std::string DefaultText() const = 0;
  // Range or items in words, for listings ("20 .. 3000", "0 mm, 1 inch").
  virtual std::string RangeText() const = 0;
  virtual void ResetToDefault() = 0;

 private:
  std::string name_;
  FieldKind kind_;
  bool persisted_;
};

// TFltEdit and TFltEditU: a number bounded by MinValue and MaxValue (equal
// limits leave it unbounded). A unit field holds millimetres or mm/min; the
// window shows it in the display unit.
class KonfigNumber final : public KonfigField {
 public:
  KonfigNumber(std::string name, FieldKind kind, double defaultValue, double minValue, double maxValue,
               double increment = 1, bool persisted = true);

  double Value() const { return value_; }
  // Stores the value bounded by the current limits; NaN and infinities are refused.
  void SetValue(double v);
  double Bound(double v) const;

  double MinValue() const { return min_; }
  double MaxValue() const { return max_; }
  // Changing the limits leaves the value as it is (as the dialog's fields do).
  void SetMinValue(double v) { min_ = v; }
  void SetMaxValue(double v) { max_ = v; }
  double Increment() const { return increment_; }
  void SetIncrement(double v) { increment_ = v; }
  double DefaultValue() const { return default_; }
  bool IsUnitField() const { return Kind() == FieldKind::TFltEditU; }

  std::string ValueText() const override;
  bool SetFromText(std::string_view text) override;
  std::string DefaultText() const override;
  std::string RangeText() const override;
  void ResetToDefault() override { value_ = default_; }

 private:
  double value_;
  double default_;
  double min_;
  double max_;
  double increment_;
};

// TCheckBox: three states. Any text other than the three words reads as
// unchecked.
class KonfigCheck final : public KonfigField {
 public:
  KonfigCheck(std::string name, CheckState defaultState);

  CheckState State() const { return state_; }
  bool Checked() const { return state_ == CheckState::Checked; }
  void SetState(CheckState s) { state_ = s; }
  void SetChecked(bool on) { state_ = on ? CheckState::Checked : CheckState::Unchecked; }

  std::string ValueText() const override { return CheckStateName(state_); }
  bool SetFromText(std::string_view text) override;
  std::string DefaultText() const override { return CheckStateName(default_); }
  std::string RangeText() const override { return "cbUnchecked, cbChecked, cbGrayed"; }
  void ResetToDefault() override { state_ = default_; }

 private:
  CheckState state_;
  CheckState default_;
};

// TRadioGroup: the index of the chosen item, -1 for none. Items are short
// descriptions for listings; the window takes its captions from the texts.
class KonfigChoice final : public KonfigField {
 public:
  KonfigChoice(std::string name, int defaultIndex, std::vector<std::string> items);

  int ItemIndex() const { return index_; }
  // Indexes outside the list are brought to -1 .. count - 1.
  void SetItemIndex(int index);
  const std::vector<std::string>& Items() const { return items_; }
  int DefaultIndex() const { return default_; }

  std::string ValueText() const override { return std::to_string(index_); }
  bool SetFromText(std::string_view text) override;
  std::string DefaultText() const override { return std::to_string(default_); }
  std::string RangeText() const override;
  void ResetToDefault() override { index_ = default_; }

 private:
  int index_;
  int default_;
  std::vector<std::string> items_;
};

// TScrollBar: a slider position within Min .. Max.
class KonfigSlider final : public KonfigField {
 public:
  KonfigSlider(std::string name, int defaultPosition, int minPosition, int maxPosition);

  int Position() const { return position_; }
  void SetPosition(int p);
  int Min() const { return min_; }
  int Max() const { return max_; }

  std::string ValueText() const override { return std::to_string(position_); }
  bool SetFromText(std::string_view text) override;
  std::string DefaultText() const override { return std::to_string(default_); }
  std::string RangeText() const override;
  void ResetToDefault() override { position_ = default_; }

 private:
  int position_;
  int default_;
  int min_;
  int max_;
};

// TEdit: free text, kept exactly as written. It is one line of the
// configuration file, so a text with a line break or another control
// character is refused and the old text kept.
class KonfigEdit final : public KonfigField {
 public:
  KonfigEdit(std::string name, std::string defaultText);

  const std::string& Text() const { return text_; }
  bool SetText(std::string t);

  std::string ValueText() const override { return text_; }
  bool SetFromText(std::string_view text) override;
  std::string DefaultText() const override { return default_; }
  std::string RangeText() const override { return {}; }
  void ResetToDefault() override { text_ = default_; }

 private:
  std::string text_;
  std::string default_;
};

// Number text as the configuration file holds it: "." as separator, no
// exponent, shortest form that reads back to the same value.
std::string FormatKonfigNumber(double value);
// The leading run of "+", "-", digits, "." and "," converted; nullopt when
// that run is not a number ("", "1-2", "1.2.3").
std::optional<double> ParseKonfigNumber(std::string_view text);

}  // namespace tresmont
