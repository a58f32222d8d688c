#pragma once
// A configuration value as an operator types it (`tresmont-cli config set`):
// numbers in the usual notation, "yes"/"no" words for check boxes, item
// indexes for choices, one line of text for text fields.
#include <string>

#include "config/KonfigFields.h"

namespace tresmont {

// Sets the field from the typed value within its limits; false when the
// value does not fit the field's kind (the field is left as it was).
bool SetTypedValue(KonfigField& field, const std::string& value);

}  // namespace tresmont
