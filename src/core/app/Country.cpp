/*
 * Maps the territory of a POSIX locale name to a telephone country code through a fixed table,
 * giving 1 for anything not covered.
 */
#include "app/Country.h"

#include <array>
#include <utility>

#include "app/Text.h"

namespace tresmont {

namespace {
// ISO 3166 territory -> country calling code.
constexpr std::array<std::pair<std::string_view, int>, 40> kTerritories{{
    {"US", 1},   {"CA", 1},  {"GB", 44},  {"IE", 353}, {"AU", 61},  {"NZ", 64},  {"PL", 48},  {"DE", 49},
    {"AT", 43},  {"CH", 41}, {"RU", 7},   {"KZ", 7},   {"CN", 86},  {"SK", 421}, {"CZ", 420}, {"IT", 39},
    {"ES", 34},  {"MX", 52}, {"AR", 54},  {"SA", 966}, {"AE", 971}, {"EG", 20},  {"HU", 36},  {"RO", 40},
    {"FR", 33},  {"BE", 32}, {"NL", 31},  {"LU", 352}, {"DK", 45},  {"SE", 46},  {"NO", 47},  {"FI", 358},
    {"PT", 351}, {"BR", 55}, {"UA", 380}, {"TR", 90},  {"JP", 81},  {"KR", 82},  {"IN", 91},  {"GR", 30},
}};
}  // namespace

int CountryFromLocaleName(std::string_view locale) {
  const auto underscore = locale.find('_');
  // "C" or "POSIX" has no territory and gives 1.
  if (underscore == std::string_view::npos) return 1;
  auto territory = locale.substr(underscore + 1);
  // "pl_PL.UTF-8" keeps "PL" and gives 48; "de_AT@euro" keeps "AT" and gives 43.
  territory = territory.substr(0, territory.find_first_of(".@"));
  for (const auto& [code, number] : kTerritories)
    if (EqualsIgnoreCase(code, territory)) return number;
  return 1;
}

int SystemCountry(const EnvironmentLookup& env) {
  // Only the first variable that has a value is used: LC_ALL=C gives 1 without looking at LANG.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (auto v = env(name)) return CountryFromLocaleName(*v);
  return 1;
}

}  // namespace tresmont
