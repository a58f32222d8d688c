/*
 * Sets a configuration field from text an operator typed, choosing the parse by the field's kind
 * and casting to the class that kind names. Numbers go through ParseReal, check boxes take a state
 * name or a boolean word, and choices and scroll bars need a 32-bit integer before SetFromText.
 */
#include "config/KonfigTypedValue.h"

#include "app/AppConfig.h"
#include "app/Numbers.h"

namespace tresmont {

bool SetTypedValue(KonfigField& field, const std::string& value) {
  switch (field.Kind()) {
    case FieldKind::TFltEdit:
    case FieldKind::TFltEditU: {
      auto v = ParseReal(value);
      if (!v) return false;
      static_cast<KonfigNumber&>(field).SetValue(*v);
      return true;
    }
    case FieldKind::TCheckBox: {
      auto& box = static_cast<KonfigCheck&>(field);
      // The three state names go straight to SetFromText, so only this route can set the grayed
      // state.
      if (value == "cbChecked" || value == "cbUnchecked" || value == "cbGrayed")
        return box.SetFromText(value);
      auto on = ParseBooleanWord(value);
      if (!on) return false;
      box.SetChecked(*on);
      return true;
    }
    case FieldKind::TRadioGroup:
    case FieldKind::TScrollBar:
      return ParseInt32(value).has_value() && field.SetFromText(value);
    case FieldKind::TEdit:
      return field.SetFromText(value);
  }
  return false;
}

}  // namespace tresmont
