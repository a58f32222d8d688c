/*
 * Keeps the calibration dialog's figures: per-axis commanded and measured distances as optionals,
 * the exact factor as a double, and the float factor the controller stores. Activate must come
 * first, because until it sets recalc_, SetGiven and SetMeasured only record their value.
 * Recompute derives every factor from the fields. An unstorable factor becomes NaN in the float
 * array, while its exact value stays for CheckStore to refuse.
 */
#include "config/dlgCalibrationCalc.h"

#include <cmath>
#include <limits>

#include "geometry/Units.h"

namespace tresmont {

double TCalibration::CommandedDistance(double travelMm, int32_t unit) {
  // The distance is truncated, then capped in the unit's own terms. An infinite or NaN result
  // gives 0.
  const double cap = unit == kUnitInch ? 40 : unit == kUnitFoot ? 3 : 1000;
  const double d = std::trunc(ZMm(travelMm, unit));
  if (!std::isfinite(d)) return 0;
  return d > cap ? cap : d;
}

double TCalibration::MeasuredDistance(double commanded, float factor) {
  // Rounding uses the float factor and keeps hundredths, halves going to even. For example, 1000
  // and a factor of about 1.0012 give 1001.2.
  return RoundHalfEven(commanded * double(factor) * 100.0) / 100.0;
}

double TCalibration::Factor(std::optional<double> commanded, std::optional<double> measured) {
  // A missing or zero distance gives the neutral factor 1.0, not a division by zero.
  if (!commanded || !measured || *commanded == 0 || *measured == 0) return 1.0;
  return *measured / *commanded;
}

bool TCalibration::StorableFactor(double factor) {
  // Values above the float range are refused before narrowing, because converting them to float is
  // undefined. The final test then rejects zero, negatives and values that underflow to zero.
  if (!std::isfinite(factor) || factor > std::numeric_limits<float>::max()) return false;
  return float(factor) > 0.0f;
}

void TCalibration::Activate(const std::array<float, 3>& factors, const std::array<double, 3>& travelMm,
                            int32_t unit) {
  cal_ = factors;
  // Only the first opening fills the fields; later ones keep what the operator typed.
  if (!recalc_) {
    for (int a = 0; a < 3; ++a) given_[a] = CommandedDistance(travelMm[a], unit);
    MeasuredFromFactors();
  }
  recalc_ = true;
  Recompute();
}

void TCalibration::MeasuredFromFactors() {
  for (int a = 0; a < 3; ++a) measured_[a] = MeasuredDistance(given_[a].value_or(0), cal_[a]);
}

void TCalibration::SetGiven(CalibrationAxis axis, std::optional<double> distance) {
  given_[axis] = distance;
  if (recalc_) Recompute();
}

void TCalibration::SetMeasured(CalibrationAxis axis, std::optional<double> distance) {
  measured_[axis] = distance;
  if (recalc_) Recompute();
}

void TCalibration::Recompute() {
  for (int a = 0; a < 3; ++a) {
    exact_[a] = Factor(given_[a], measured_[a]);
    // A factor a float cannot hold is kept exact for CheckStore to refuse.
    cal_[a] = StorableFactor(exact_[a]) ? float(exact_[a]) : std::numeric_limits<float>::quiet_NaN();
  }
}

TCalibration::StoreCheck TCalibration::CheckStore() const {
  StoreCheck c;
  // This order matches CalibrationField, so the index converts directly to the reported empty
  // field.
  const std::optional<double>* fields[] = {&measured_[0], &measured_[1], &measured_[2],
                                           &given_[0],    &given_[1],    &given_[2]};
  for (int i = 0; i < 6; ++i)
    if (!*fields[i]) {
      c.ok = false;
      c.empty = CalibrationField(i);
      return c;
    }
  for (int a = 0; a < 3; ++a)
    if (!StorableFactor(exact_[a])) {
      c.ok = false;
      c.invalid = CalibrationAxis(a);
      return c;
    }
  return c;
}

void TCalibration::Reset() {
  cal_ = {1.0f, 1.0f, 1.0f};
  exact_ = {1.0, 1.0, 1.0};
  MeasuredFromFactors();
  Recompute();
}

}  // namespace tresmont
