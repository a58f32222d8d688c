/*
 * Encodes motion as controller commands. BuildMove and EncodeMoveInto make the 15-byte linear
 * command, whose N is the rounded length of the step vector times the step multiplier. Distances
 * go into it as magnitudes with sign flags, and the power-or-speed parameter is packed by firmware
 * version. BuildCompositeMove makes one command of six-byte records for up to eight distance
 * slots. Both builders cut an oversized move into k near-equal shares from Share and raise k until
 * every piece's N fits, so the pieces add up to the requested distances exactly.
 */
#include "controller/Moves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "geometry/Units.h"

namespace tresmont {

namespace {

// Squares in double so that the sum of squares of large distances cannot overflow int64 before the
// square root.
double Sq(int64_t v) {
  return static_cast<double>(v) * static_cast<double>(v);
}

// Meant for a >= 0 and b > 0, as callers pass magnitudes and field limits.
int64_t CeilDiv(int64_t a, int64_t b) {
  return (a + b - 1) / b;
}

// Part i of k near-equal parts of d; the parts add up to d exactly.
int64_t Share(int64_t d, int64_t k, int64_t i) {
  // Example: d = -7, k = 3 gives m = 7, and parts 3, 2, 2 for i = 0, 1, 2, returned as -3, -2, -2.
  const int64_t m = std::llabs(d);
  const int64_t part = m / k + (i < m % k ? 1 : 0);
  return d < 0 ? -part : part;
}

// ---- linear move ----

int64_t LinearN(int32_t multiplier, int64_t dX, int64_t dY, int64_t dR, bool hasTurntable) {
  // dR counts only with a turntable. dX = dY = 1 with no turntable gives sqrt(2) + 0.5, about
  // 1.91, which rounds to 2, so N = 4 with multiplier 2.
  const int64_t n = (hasTurntable && dR != 0) ? Round64(std::sqrt(Sq(dX) + Sq(dY) + Sq(dR) + 0.5))
                                              : Round64(std::sqrt(Sq(dX) + Sq(dY)) + 0.5);
  return n * multiplier;
}

void EncodeLinearInto(char letter, int64_t n, int64_t dX, int64_t dY, int64_t dR, uint16_t p,
                      const FirmwareVersion& fw, uint8_t* b) {
  // A zero distance sets its flag just as a negative one does; only the magnitudes go into the
  // fields.
  uint32_t flags = (dX <= 0 ? 1u : 0u) | (dY <= 0 ? 2u : 0u) | (dR <= 0 ? 4u : 0u);
  uint32_t rField = static_cast<uint32_t>(std::llabs(dR)) & 0xFFFFF;
  uint8_t last = 0;
  // Before firmware 6, byte 14 holds the top eight of p's twelve bits and saturates at 255 from
  // 4096; p = 1000 gives 62.
  if (fw.major < 6) {
    last = p >= 4096 ? 255 : static_cast<uint8_t>(p >> 4);
  } else {
    // From firmware 6 the low byte of p goes to byte 14 and bits 8 to 11 go above the 20 turntable
    // bits of the R field. From firmware 7, bits 12 to 15 also go into the flags' high nibble. For
    // example, p = 0x1234 on 7.34 gives byte 14 = 0x34, R nibble 2 and flags nibble 1. Firmware 6
    // has no place for bits 12 to 15, hence its cap at 4095.
    uint32_t packed = p;
    if (fw.major == 6) {
      packed = std::min<uint32_t>(packed, 4095);
    } else if (fw.AtLeast(7, 34) && p != kNoMoveParameter && p > 39999) {
      packed = 39999;
    }
    last = static_cast<uint8_t>(packed & 0xFF);
    rField |= ((packed >> 8) & 0xF) << 20;
    if (fw.major >= 7) flags |= ((packed >> 12) & 0xF) << 4;
  }
  // Writes the low 24 bits little-endian and drops the rest, so callers keep N and the distances
  // within kMove24BitMax.
  auto put24 = [](uint8_t* at, uint64_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
  };
  b[0] = static_cast<uint8_t>(letter);
  b[1] = static_cast<uint8_t>(flags);
  put24(b + 2, static_cast<uint64_t>(n));
  put24(b + 5, static_cast<uint64_t>(std::llabs(dX)));
  put24(b + 8, static_cast<uint64_t>(std::llabs(dY)));
  put24(b + 11, rField);
  b[14] = last;
}

Bytes EncodeLinear(char letter, int64_t n, int64_t dX, int64_t dY, int64_t dR, uint16_t p,
                   const FirmwareVersion& fw) {
  Bytes b(kMoveBytes);
  EncodeLinearInto(letter, n, dX, dY, dR, p, fw, b.data());
  return b;
}

// ---- composite move ----

struct Slot {
  int64_t value;
  uint8_t code;
};

constexpr uint8_t kCompositeStart = 0xFF;
constexpr uint8_t kCompositeEnd = 0xFE;
constexpr int64_t kInt32Max = 0x7FFFFFFF;
constexpr std::size_t kCompositeRecord = 6;

// Array order is record order; turntable and slot8 both carry code 7.
std::array<Slot, 8> SlotsOf(const CompositeDistances& d) {
  return {{{d.xFront, 0},
           {d.xBack, 4},
           {d.yFront, 1},
           {d.yBack, 5},
           {d.turntable, 7},
           {d.w, 6},
           {d.slot7, 3},
           {d.slot8, 7}}};
}

// N is the longest of four diagonals: the front or the back X/Y pair, each with the turntable or
// the w distance. slot7 and slot8 do not count. With xFront = 3, yFront = 4 and the rest 0,
// sqrt(25.5) is about 5.05 and rounds to 5.
int64_t CompositeN(int32_t multiplier, const std::array<Slot, 8>& s) {
  const int64_t pairs[2][2] = {{s[0].value, s[2].value}, {s[1].value, s[3].value}};
  const int64_t rotary[2] = {s[4].value, s[5].value};
  int64_t longest = 0;
  for (const auto& xy : pairs) {
    for (int64_t r : rotary) {
      longest = std::max(longest, Round64(std::sqrt(Sq(xy[0]) + Sq(xy[1]) + Sq(r) + 0.5)));
    }
  }
  return longest * multiplier;
}

// Each record is six bytes: the letter, the code byte and a four-byte value.
void AppendRecord(Bytes& out, char letter, uint8_t code, int64_t value) {
  out.push_back(static_cast<uint8_t>(letter));
  out.push_back(code);
  AppendLittleEndian(out, value, 4);
}

}  // namespace

MoveCommand BuildMove(char letter, int32_t multiplier, int64_t dX, int64_t dY, int64_t dR, uint16_t p,
                      const MoveFormat& format) {
  MoveCommand move;
  move.n = LinearN(multiplier, dX, dY, dR, format.hasTurntable);
  // A length of zero or less returns parts empty, meaning nothing is sent.
  if (move.n <= 0) return move;
  // Starts at the fewest pieces that bring each distance and the whole N under its field, with dR
  // held to the 20-bit turntable limit.
  int64_t k =
      std::max({int64_t{1}, CeilDiv(std::llabs(dX), kMove24BitMax), CeilDiv(std::llabs(dY), kMove24BitMax),
                CeilDiv(std::llabs(dR), kMoveTurntableMax), CeilDiv(move.n, kMove24BitMax)});
  // Rounding can still push one piece's N over the limit, so k grows by one until every piece
  // fits; a piece whose N is 0 is left out.
  for (;; ++k) {
    std::vector<Bytes> parts;
    bool fits = true;
    for (int64_t i = 0; i < k && fits; ++i) {
      const int64_t x = Share(dX, k, i), y = Share(dY, k, i), r = Share(dR, k, i);
      const int64_t n = LinearN(multiplier, x, y, r, format.hasTurntable);
      if (n > kMove24BitMax) fits = false;
      if (fits && n > 0) parts.push_back(EncodeLinear(letter, n, x, y, r, p, format.firmware));
    }
    if (fits) {
      move.parts = std::move(parts);
      return move;
    }
  }
}

int64_t EncodeMoveInto(char letter, int32_t multiplier, int64_t dX, int64_t dY, int64_t dR, uint16_t p,
                       const MoveFormat& format, std::array<uint8_t, kMoveBytes>& out) {
  const int64_t n = LinearN(multiplier, dX, dY, dR, format.hasTurntable);
  // These are the same limits BuildMove starts from; -1 tells the caller to use BuildMove, which
  // splits.
  if (n <= 0) return 0;
  if (n > kMove24BitMax || std::llabs(dX) > kMove24BitMax || std::llabs(dY) > kMove24BitMax ||
      std::llabs(dR) > kMoveTurntableMax)
    return -1;
  EncodeLinearInto(letter, n, dX, dY, dR, p, format.firmware, out.data());
  return n;
}

MoveCommand BuildCompositeMove(char letter, int32_t multiplier, const CompositeDistances& d) {
  MoveCommand move;
  const auto slots = SlotsOf(d);
  // Nothing moving sends nothing, even though the length formula gives 1.
  if (std::none_of(slots.begin(), slots.end(), [](const Slot& s) { return s.value != 0; })) return move;
  move.n = CompositeN(multiplier, slots);
  if (move.n <= 0) return move;

  // Every moving slot travels in the same command, so all axes arrive
  // together and the wire runs straight. Only distances or an N beyond the
  // 32-bit fields cut the move into equal pieces, each again with every slot.
  int64_t k = std::max<int64_t>(1, CeilDiv(move.n, kInt32Max));
  // Each slot's magnitude must also fit the 32-bit value field.
  for (const Slot& s : slots) k = std::max(k, CeilDiv(std::llabs(s.value), kInt32Max));
  for (;; ++k) {
    std::vector<Bytes> parts;
    bool fits = true;
    for (int64_t piece = 0; piece < k && fits; ++piece) {
      std::array<Slot, 8> part = slots;
      for (auto& s : part) s.value = Share(s.value, k, piece);
      const int64_t n = CompositeN(multiplier, part);
      if (n > kInt32Max) fits = false;
      const bool moving = std::any_of(part.begin(), part.end(), [](const Slot& s) { return s.value != 0; });
      // A piece that moves nothing or has N <= 0 is skipped; a piece that is too long ends this k,
      // and the next k is tried.
      if (!fits || n <= 0 || !moving) continue;
      Bytes b;
      // The start record, at most eight slot records and the end record make ten records, or sixty
      // bytes.
      b.reserve(kCompositeRecord * 10);
      AppendRecord(b, letter, kCompositeStart, 0);
      for (const Slot& s : part)
        if (s.value != 0) AppendRecord(b, letter, s.code, s.value);
      // The end record carries this piece's own N, not the N of the whole move.
      AppendRecord(b, letter, kCompositeEnd, n);
      parts.push_back(std::move(b));
    }
    if (fits) {
      move.parts = std::move(parts);
      return move;
    }
  }
}

}  // namespace tresmont
