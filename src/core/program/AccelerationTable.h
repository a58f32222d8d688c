#pragma once
// The acceleration table of the K-model controllers: entry k is the period
// value the machine reaches after k steps of acceleration from standstill
// (larger is slower). The speed planner reads it to decide how fast a move
// may end so that the moves after it can still slow down in time.
#include <array>
#include <cstdint>

namespace tresmont {

inline constexpr int kAccelerationTableSize = 65536;
using AccelerationTable = std::array<uint16_t, kAccelerationTableSize>;

// The table, built once on first use and never changed afterwards. It is
// non-increasing and passes through the measured points of the controllers'
// acceleration ramp.
const AccelerationTable& TablicaPrzyspieszen();

}  // namespace tresmont
