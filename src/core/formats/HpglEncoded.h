#pragma once
// HP-GL/2 "PE" (polyline encoded): coordinates packed as base-64 (or, after
// the "7" flag, base-32) numbers, least significant digit first, the last
// digit marked by its range; the lowest bit of a decoded number is its sign.
// Flags before a value: ":" selects a pen, "<" makes the next pair a pen-up
// move, ">" sets the number of fractional bits, "=" makes the next pair
// absolute (pairs are relative to the pen by default).
#include <cstdint>
#include <string_view>
#include <vector>

namespace tresmont {

struct HpglEncodedStep {
  enum Kind { Draw, Move, SelectPen };
  Kind kind = Draw;
  bool absolute = false;  // Draw/Move: x, y are a position, not an offset
  double x = 0, y = 0;    // plotter units; x holds the pen for SelectPen
};

// Decodes the parameter bytes of one PE command (without the terminating
// ';'). Bytes that are neither a flag nor a digit are ignored, as plotters
// do; a number left unfinished at the end is dropped.
std::vector<HpglEncodedStep> DecodePolylineEncoded(std::string_view data);

}  // namespace tresmont
