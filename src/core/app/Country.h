#pragma once
// The country number (telephone country code) that chooses the interface
// language, taken on Linux from the locale's territory.
#include <string_view>

#include "app/Folders.h"

namespace tresmont {

// "pl_PL.UTF-8" -> 48; unknown territory or no locale -> 1.
int CountryFromLocaleName(std::string_view locale);
// The first set of LC_ALL, LC_MESSAGES, LANG.
int SystemCountry(const EnvironmentLookup& env);

}  // namespace tresmont
