/*
 * Derives machine parameters from the product string and the firmware version. The first three
 * characters (ModelCode) pick the K-model rows, which are matched regardless of letter case,
 * except in ModelBaseScales, which compares exactly. The first two characters, or a leading 'J',
 * pick the older families. ApplyModelSpeeds overwrites fields of a MachineParams the caller has
 * already filled, so a string that no row matches leaves it as it was.
 */
#include "controller/MachineParams.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <initializer_list>

#include "geometry/Units.h"

namespace tresmont {

namespace {

bool AnyOf(std::string_view value, std::initializer_list<std::string_view> options) {
  return std::any_of(options.begin(), options.end(),
                     [&](std::string_view o) { return SameLetters(value, o); });
}

constexpr std::array<std::string_view, 11> kKModels = {"KAP", "KBP", "KEP", "KJP", "KLP", "KNP",
                                                       "KSP", "KTP", "KSX", "KSU", "KTU"};

// One row of the speed table, copied field for field onto MachineParams by Apply.
struct SpeedRow {
  int32_t stepsPerRevS;
  double speedFactor;
  int32_t maxRapid, maxCut, multiplier;
  int32_t sliderMax;  // 0: keep
};

void Apply(const SpeedRow& row, MachineParams& p) {
  p.StepsPerRevS = row.stepsPerRevS;
  p.SpeedFactor = row.speedFactor;
  p.MaxRapidSpeed = row.maxRapid;
  p.MaxCutSpeed = row.maxCut;
  p.StepMultiplier = row.multiplier;
  if (row.sliderMax > 0) p.SpeedSliderMax = row.sliderMax;
}

}  // namespace

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// A string shorter than three characters comes back whole, so a two-letter string matches none of
// the three-letter codes.
std::string ModelCode(std::string_view info1) {
  return std::string(info1.substr(0, 3));
}

bool IsKFamilyModel(std::string_view info1) {
  const std::string code = ModelCode(info1);
  return std::any_of(kKModels.begin(), kKModels.end(),
                     [&](std::string_view m) { return SameLetters(code, m); });
}

bool IsTiltableWireModel(std::string_view info1) {
  return AnyOf(ModelCode(info1), {"KSU", "KSX", "KTU"});
}

// A code that is unknown or cased differently gets the default {1.0, 1.0, 1.0} of BaseScales.
BaseScales ModelBaseScales(std::string_view info1) {
  const std::string code = ModelCode(info1);
  constexpr double k9_52 = 9.523809523809524;
  constexpr double k4_76 = 4.761904761904762;
  if (code == "KAP") return {0.979415, 1.0, 1.0};
  if (code == "KBP") return {1.0, 1.0, 1.0};
  if (code == "KEP") return {0.975609756, 0.975609756, 1.0};
  if (code == "KJP") return {9.75609756, 9.75609756, 1.0};
  if (code == "KLP" || code == "KNP") return {k9_52, k9_52, 1.0};
  if (code == "KSP" || code == "KTP" || code == "KSU") return {k9_52, k9_52, 2000000.0};
  if (code == "KSX" || code == "KTU") return {k4_76, k4_76, 2000000.0};
  return {};
}

void ApplyModelSpeeds(std::string_view info1, const FirmwareVersion& fw, MachineParams& p) {
  // No family prefix in the table starts with K, and the K-code sets do not overlap, so a product
  // string meets at most one row below.
  const std::string family(info1.substr(0, 2));
  const std::string code = ModelCode(info1);
  const bool from734 = fw.AtLeast(7, 34);
  // From firmware 7.34 this doubles SpeedFactor: "KLP" gets 0.125 before 7.34 and 0.25 from it,
  // while "KJP" doubles only from 7.42.
  const double doubled734 = from734 ? 2.0 : 1.0;

  if (AnyOf(family, {"oZ", "oV"})) Apply({8000, 0.0333, 5000, 1500, 2, 0}, p);
  if (AnyOf(family, {"o5"})) Apply({8000, 0.0333, 3000, 3000, 2, 0}, p);
  if (AnyOf(family, {"ZA"})) {
    Apply({8000, 0.0333, 2000, 2000, 3, 0}, p);
    // This function only sets RampedHeating and never clears it, so params that already had it set
    // keep it.
    p.RampedHeating = true;
  }
  if (AnyOf(family, {"QQ", "YG"}) ||
      (!info1.empty() && std::toupper(static_cast<unsigned char>(info1[0])) == 'J'))
    Apply({8000, 0.0333, 3000, 1500, 2, 0}, p);
  if (AnyOf(code, {"KAP", "KBP", "KEP"})) Apply({8000, 0.0333, 1800, 1800, 2, 198}, p);
  if (AnyOf(code, {"KJP"})) Apply({8000, 0.125 * (fw.AtLeast(7, 42) ? 2.0 : 1.0), 1800, 1800, 2, 198}, p);
  if (AnyOf(code, {"KLP", "KNP"})) Apply({8000, 0.125 * doubled734, 1800, 1800, 2, 198}, p);
  // State64 must be set before this call, since it picks 0.1388888 over 0.125; a "KSP" on 7.34 or
  // later with State64 gets 0.2777776.
  if (AnyOf(code, {"KSP", "KTP"}))
    Apply({2000000, (p.State64 ? 0.1388888 : 0.125) * doubled734, 5000, 5000, 2, 230}, p);
  if (AnyOf(code, {"KSX"})) Apply({2002500, 0.0694444 * doubled734, 10000, 10000, 2, 280}, p);
  if (AnyOf(code, {"KSU"})) Apply({2000000, 0.1388888 * doubled734, 5000, 5000, 2, 230}, p);
  if (AnyOf(code, {"KTU"})) Apply({2000000, 0.0694444 * doubled734, 10000, 10000, 2, 280}, p);
}

std::optional<int32_t> ModelDefaultAcceleration(std::string_view info1, const FirmwareVersion& fw) {
  const std::string code = ModelCode(info1);
  if (AnyOf(code, {"KAP"})) return 3;
  if (AnyOf(code, {"KBP", "KEP", "KJP"})) return 4;
  // Only the "KLP"/"KNP" default depends on the firmware; "KSX", "KSU" and models outside the K
  // list get nullopt.
  if (AnyOf(code, {"KLP", "KNP"})) return fw.AtLeast(7, 34) ? 5 : 14;
  if (AnyOf(code, {"KSP", "KTP"})) return 5;
  if (AnyOf(code, {"KTU"})) return 1;
  return std::nullopt;
}

std::optional<int32_t> CutAcceleration(double configured, std::string_view info1, const FirmwareVersion& fw) {
  constexpr int32_t kLowest = 1, kHighest = 14;
  // The configured value is held to 100 before rounding, then clamped to 1..14, so 20.0 gives 14
  // and 0.3 ends at 1 whatever it rounds to. NaN, infinity, zero and negative values fall through
  // to the model default.
  if (std::isfinite(configured) && configured > 0)
    return static_cast<int32_t>(std::clamp<int64_t>(Round64(std::min(configured, 100.0)), kLowest, kHighest));
  return ModelDefaultAcceleration(info1, fw);
}

}  // namespace tresmont
