#pragma once
// The two move commands: the linear move "A" of up to three axes (15 bytes)
// and the composite move of six-byte records, one per moving axis.
#include <array>
#include <cstdint>
#include <vector>

#include "controller/Commands.h"
#include "controller/Firmware.h"

namespace tresmont {

// The commands of one move, in sending order, and its number of
// interpolation steps N. A move too long for the command's fields is cut into
// equal sub-moves that fit (never truncated), so parts may hold several
// commands; no parts means nothing is to be sent.
struct MoveCommand {
  std::vector<Bytes> parts;
  int64_t n = 0;
  bool Empty() const { return parts.empty(); }
};

// Field widths of "A".
inline constexpr int64_t kMove24BitMax = 0xFFFFFF;
inline constexpr int64_t kMoveTurntableMax = 0xFFFFF;  // 20 bits of the R field
// Immediate moves carry no power or speed parameter.
inline constexpr uint16_t kNoMoveParameter = 0xFFFF;

struct MoveFormat {
  bool hasTurntable = false;  // dR counts in N
  FirmwareVersion firmware;   // packing of the parameter p
};

// letter "A" or "a"; distances in steps (dR: turntable steps); p a 16-bit
// power-or-speed parameter.
MoveCommand BuildMove(char letter, int32_t multiplier, int64_t dX, int64_t dY, int64_t dR, uint16_t p,
                      const MoveFormat& format);

// The common case of BuildMove without allocating: a move that fits one
// command is encoded into out. Returns N; 0 for an empty move (nothing to
// send) and -1 for a move that BuildMove must split.
inline constexpr int kMoveBytes = 15;
int64_t EncodeMoveInto(char letter, int32_t multiplier, int64_t dX, int64_t dY, int64_t dR, uint16_t p,
                       const MoveFormat& format, std::array<uint8_t, kMoveBytes>& out);

// Distance slots of the composite move, in record order.
struct CompositeDistances {
  int64_t xFront = 0;     // code 0
  int64_t xBack = 0;      // code 4
  int64_t yFront = 0;     // code 1
  int64_t yBack = 0;      // code 5
  int64_t turntable = 0;  // code 7
  int64_t w = 0;          // code 6
  int64_t slot7 = 0;      // code 3
  int64_t slot8 = 0;      // code 7
};

// One command: the start record, one record per moving slot in slot order,
// the end record with N; up to 60 bytes, which the link sends over as many
// reports as it needs. A distance or N beyond 32 bits cuts the move into
// equal pieces, each carrying every moving slot, so the path stays straight.
MoveCommand BuildCompositeMove(char letter, int32_t multiplier, const CompositeDistances& d);

}  // namespace tresmont
