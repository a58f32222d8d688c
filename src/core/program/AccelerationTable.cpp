#include "program/AccelerationTable.h"

#include <cmath>
#include <vector>

#include "geometry/Units.h"

namespace tresmont {

namespace {

// Measured points of the ramp (step, period). The three half-step points
// pin where the ramp crosses the periods 1000, 500 and 200: the first
// step at or below them is 559, 4020 and 45972.
struct RampPoint {
  double step;
  double period;
};
constexpr RampPoint kRamp[] = {
    {0, 10234},      {1, 10234},       {2, 9213},       {3, 7668},    {4, 6875},
    {5, 6282},       {10, 4753},       {20, 3597},      {50, 2500},   {100, 1908},
    {200, 1464},     {500, 1042},      {558.5, 1000.5}, {1000, 811},  {2000, 636},
    {4019.5, 500.5}, {5000, 465},      {10000, 367},    {20000, 287}, {30000, 244},
    {40000, 215},    {45971.5, 200.5}, {50000, 191},    {60000, 171}, {65535, 159},
};

// The ramp follows a power law in step count closely, so it is fitted in
// log-log coordinates by a monotone cubic (Fritsch-Carlson): smooth, through
// every measured point, and never rising between them.
class MonotoneCubic {
 public:
  MonotoneCubic() {
    for (const auto& p : kRamp) {
      x_.push_back(std::log(p.step + 1.0));
      y_.push_back(std::log(p.period));
    }
    const std::size_t n = x_.size();
    std::vector<double> secant(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) secant[i] = (y_[i + 1] - y_[i]) / (x_[i + 1] - x_[i]);
    slope_.assign(n, 0.0);
    slope_[0] = secant[0];
    slope_[n - 1] = secant[n - 2];
    for (std::size_t i = 1; i + 1 < n; ++i) {
      const double a = secant[i - 1], b = secant[i];
      // Zero at a flat stretch or a turn; otherwise the weighted harmonic
      // mean, which keeps the cubic monotone.
      if (a * b <= 0) continue;
      const double h0 = x_[i] - x_[i - 1], h1 = x_[i + 1] - x_[i];
      const double w0 = 2 * h1 + h0, w1 = h1 + 2 * h0;
      slope_[i] = (w0 + w1) / (w0 / a + w1 / b);
    }
  }

  double At(double step) const {
    const double x = std::log(step + 1.0);
    std::size_t i = 0;
    while (i + 2 < x_.size() && x > x_[i + 1]) ++i;
    const double h = x_[i + 1] - x_[i];
    const double t = (x - x_[i]) / h;
    const double t2 = t * t, t3 = t2 * t;
    const double y = (2 * t3 - 3 * t2 + 1) * y_[i] + (t3 - 2 * t2 + t) * h * slope_[i] +
                     (-2 * t3 + 3 * t2) * y_[i + 1] + (t3 - t2) * h * slope_[i + 1];
    return std::exp(y);
  }

 private:
  std::vector<double> x_, y_, slope_;
};

AccelerationTable Build() {
  AccelerationTable table{};
  const MonotoneCubic ramp;
  for (int k = 0; k < kAccelerationTableSize; ++k)
    table[static_cast<std::size_t>(k)] = static_cast<uint16_t>(RoundHalfEven(ramp.At(k)));
  return table;
}

}  // namespace

const AccelerationTable& TablicaPrzyspieszen() {
  static const AccelerationTable table = Build();
  return table;
}

}  // namespace tresmont
