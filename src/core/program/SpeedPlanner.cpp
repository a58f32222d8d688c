#include "program/SpeedPlanner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "geometry/Units.h"
#include "program/AccelerationTable.h"

namespace tresmont {

namespace {

constexpr int64_t kLastIndex = kAccelerationTableSize - 1;

bool TableStrideFrom734(const PlannerParams& p) {
  return p.Firmware.AtLeast(7, 34);
}

int64_t RoundUpTo(int64_t v, int64_t stride) {
  return (v + stride - 1) / stride * stride;
}

}  // namespace

int32_t KrokTablicyFor(std::string_view model) {
  std::string code(model.substr(0, 3));
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* m : {"KLP", "KNP", "KSP", "KTP", "KSX", "KSU", "KTU"})
    if (code == m) return 2;
  return 1;
}

PlannerParams PlannerParamsFor(const MachineParams& params, std::string_view model) {
  return PlannerParams{params.AccelerationFactor, params.StepMultiplier, params.Firmware,
                       KrokTablicyFor(model)};
}

namespace {

// First step of the ramp at or below the period b, for every period the
// ramp passes through; built once. The planner asks this for every move, so
// a lookup replaces a search of the 65536 steps.
class FirstStepIndex {
 public:
  explicit FirstStepIndex(const AccelerationTable& table) : first_(std::size_t{table[0]} + 1) {
    // The table never rises: as b grows, the first step at or below it moves
    // toward standstill.
    int64_t at = kAccelerationTableSize;
    for (int64_t b = 0; b < static_cast<int64_t>(first_.size()); ++b) {
      while (at > 0 && table[static_cast<std::size_t>(at - 1)] <= b) --at;
      first_[static_cast<std::size_t>(b)] = static_cast<int32_t>(at);
    }
  }
  int64_t operator()(int32_t b) const {
    if (b < 0) return kAccelerationTableSize;
    if (static_cast<std::size_t>(b) >= first_.size()) return 0;
    return first_[static_cast<std::size_t>(b)];
  }

 private:
  std::vector<int32_t> first_;
};

const FirstStepIndex& FirstStepAtOrBelow() {
  static const FirstStepIndex index(TablicaPrzyspieszen());
  return index;
}

uint16_t PeriodAfter(int64_t len, int64_t firstAtOrBelow, const PlannerParams& p) {
  const auto& table = TablicaPrzyspieszen();
  const bool from734 = TableStrideFrom734(p);
  const int64_t stride = from734 ? std::max(1, p.KrokTablicy) : 1;
  const double divisor = std::max(0, p.AccelerationFactor) + 1.0;
  int64_t n = Round64(static_cast<double>(len) / divisor);
  n = Round64(static_cast<double>(n) / std::max(1, p.StepMultiplier));
  if (from734) n *= std::max(1, p.KrokTablicy);
  if (n > kLastIndex - 1) return table[kLastIndex];
  if (n < 0) return table[0];

  // The ramp is scanned from standstill, stride by stride, for the first step
  // f that is at or below b; the scan also ends once f + n reaches the last
  // entry.
  const int64_t found = RoundUpTo(firstAtOrBelow, stride);
  const int64_t cap = RoundUpTo(kLastIndex - n, stride);
  const int64_t f = std::min(found, cap);
  return table[static_cast<std::size_t>(std::min(f + n, kLastIndex))];
}

}  // namespace

uint16_t DopuszczalnyOkres(int64_t len, int32_t b, const PlannerParams& p) {
  return PeriodAfter(len, FirstStepAtOrBelow()(b), p);
}

void ObliczSzybkosci(TKomendaList& lista, const PlannerParams& p) {
  if (lista.empty()) return;
  auto stopsBefore = [](char next) {
    // Pauses, speed and power entries (written after a 1 ms pause) and
    // independent moves (which have no end-of-move limit) start at standstill.
    return next == komenda::kPause || next == komenda::kSpeed || next == komenda::kPower ||
           next == komenda::kIndependentMove;
  };
  if (lista.back().rodzaj == komenda::kMove) lista.back().ograniczenie = kStopAtEnd;
  const FirstStepIndex& firstStep = FirstStepAtOrBelow();
  for (std::size_t i = lista.size() - 1; i-- > 0;) {
    TKomenda& k = lista[i];
    if (k.rodzaj != komenda::kMove) continue;
    const TKomenda& next = lista[i + 1];
    int32_t c = 0;
    if (next.rodzaj == komenda::kMove) {
      const double dx = next.dx, dy = next.dy;
      c = PeriodAfter(Round64(std::sqrt(dx * dx + dy * dy)), firstStep(next.ograniczenie), p);
    } else if (stopsBefore(next.rodzaj)) {
      c = kStopAtEnd;
    }
    k.ograniczenie = std::max(k.ograniczenie, c);
  }
}

}  // namespace tresmont
