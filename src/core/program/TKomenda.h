#pragma once
// The command list of the writer's list mode: moves, pauses, speed and power
// settings recorded in program order, so that the speed planner can set the
// end-of-move limits before the list is written.
#include <cstdint>
#include <vector>

namespace tresmont {

// Kinds of list entries.
namespace komenda {
inline constexpr char kMove = 'a';
// Front and back arms to points of their own (independent cutting): a
// composite move, at whose end the machine stops.
inline constexpr char kIndependentMove = 'A';
inline constexpr char kPause = 'p';
inline constexpr char kPower = 't';
inline constexpr char kSpeed = 'v';
}  // namespace komenda

// End-of-move limit meaning "the machine stops at the end of this move".
inline constexpr int32_t kStopAtEnd = 0xFFFF;

// One entry; fields a kind does not use stay 0. The two bytes lead so that
// a million-move list packs into 40 bytes an entry.
struct TKomenda {
  char rodzaj = 0;           // 'a' move, 'A' independent move, 'p' pause, 't' power, 'v' speed
  uint8_t zestaw = 0;        // 'v': speed set (1 cutting)
  int32_t czas = 0;          // 'p': milliseconds, 0..250
  int32_t dx = 0, dy = 0;    // 'a', 'A': front X and Y distance in machine steps
  int32_t dxb = 0, dyb = 0;  // 'A': back X and Y distance in machine steps
  int32_t predkosc = 0;      // 'v': mm/min, rounded
  int32_t zestawMocy = 0;    // 't': power set
  int32_t moc = 0;           // 't': power value in the controller's units
  int32_t ograniczenie = 0;  // 'a': end-of-move period limit, 0..0xFFFF

  bool operator==(const TKomenda&) const = default;
};

// Entries are held by value: a cut of a million moves stays one allocation.
using TKomendaList = std::vector<TKomenda>;

}  // namespace tresmont
