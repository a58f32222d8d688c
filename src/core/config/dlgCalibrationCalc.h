#pragma once
// TCalibration: the axis calibration dialog's figures. Per axis the operator
// gives a commanded distance and the distance the machine really travelled;
// the factor is measured / commanded. The controller keeps the factors
// (from firmware 5.66); the window (TCalibrationWindow) stores them there
// with WriteCalibrationFactors and then refreshes the program-wide ones.
//
// Distances are in the display unit, so a factor does not depend on it.
// The Z column is hidden in the window but carried through every
// computation, so its factor stays as it was unless its fields change.
#include <array>
#include <cstdint>
#include <optional>

namespace tresmont {

enum CalibrationAxis { kCalibX = 0, kCalibY = 1, kCalibZ = 2 };

// The six distance fields in the order the store checks them.
enum class CalibrationField { MeasuredX, MeasuredY, MeasuredZ, GivenX, GivenY, GivenZ };

class TCalibration {
 public:
  // Opening the dialog. The first time (recalc off) the commanded distances
  // come from the travels (mm) and the measured ones from the factors in
  // force; later openings keep what the operator typed. The factors are then
  // computed from the fields.
  void Activate(const std::array<float, 3>& factors, const std::array<double, 3>& travelMm, int32_t unit);

  // A distance typed into one of the six fields; nullopt for an empty field
  // (or one that holds no number). Recomputes the factors once active.
  void SetGiven(CalibrationAxis axis, std::optional<double> distance);
  void SetMeasured(CalibrationAxis axis, std::optional<double> distance);
  std::optional<double> Given(CalibrationAxis axis) const { return given_[axis]; }
  std::optional<double> Measured(CalibrationAxis axis) const { return measured_[axis]; }

  // calX, calY, calZ: the factors being edited.
  const std::array<float, 3>& Factors() const { return cal_; }
  bool recalc() const { return recalc_; }

  struct StoreCheck {
    bool ok = true;
    std::optional<CalibrationField> empty;   // the first empty field
    std::optional<CalibrationAxis> invalid;  // the first axis whose factor cannot be stored
  };
  // Before storing: every field filled, every factor finite and positive.
  StoreCheck CheckStore() const;

  // Back to 1.0 on every axis; the measured distances follow (commanded x 1).
  void Reset();

  // The commanded distance an axis opens with: its travel in the unit,
  // truncated, at most 1000 mm, 40 in or 3 ft.
  static double CommandedDistance(double travelMm, int32_t unit);
  // commanded x factor, rounded to two decimals.
  static double MeasuredDistance(double commanded, float factor);
  // measured / commanded when both are present and non-zero, else 1.0.
  static double Factor(std::optional<double> commanded, std::optional<double> measured);
  // A factor the controller can keep: finite and positive as a 32-bit float.
  static bool StorableFactor(double factor);

 private:
  void Recompute();
  void MeasuredFromFactors();

  std::array<std::optional<double>, 3> given_{};
  std::array<std::optional<double>, 3> measured_{};
  std::array<double, 3> exact_{1.0, 1.0, 1.0};  // before narrowing to float
  std::array<float, 3> cal_{1.0f, 1.0f, 1.0f};
  bool recalc_ = false;
};

}  // namespace tresmont
