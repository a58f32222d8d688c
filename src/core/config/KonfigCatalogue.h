#pragma once
// The field catalogue in words: each setting's unit and meaning, and the
// reference page of every setting (docs/configuration.md is this page, as
// `tresmont-cli config fields --markdown` writes it).
#include <string>
#include <string_view>

#include "config/konfig.h"

namespace tresmont {

struct KonfigFieldInfo {
  std::string_view unit;     // "mm", "mm/min", "ms", "%" ... or empty
  std::string_view meaning;  // one line
};
// Every field of the store has one; unknown names give empty texts.
KonfigFieldInfo FieldInfo(std::string_view name);

// The reference page: one table row per field with its kind, unit, range
// or items, default and meaning, the file's fields first in file order,
// then the controller-memory fields. Limits are those of a store without a
// controller and without switches; the page says which ones move.
std::string KonfigFieldsMarkdown(const TDlgkonfig& konfig);

}  // namespace tresmont
