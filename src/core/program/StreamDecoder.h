#pragma once
// Reading a program file back: the stream is split into commands the way the
// controller receives them (each length from the first byte through the
// stream length table; a composite move by its records) and each command is
// decoded into its fields. Used by `tresmont-cli decode`, by the tests and
// for support cases.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "controller/Commands.h"
#include "controller/Firmware.h"
#include "controller/MachineParams.h"
#include "controller/StreamLengths.h"

namespace tresmont {

// The machine a stream is read for.
struct DecodeMachine {
  std::string model;  // product string, e.g. "KSP", "KSX", "oZ"
  MachineParams params;
  StreamLengthTable lengths;
};

// Parameters, scales and length table of a model as its identification
// would set them (base scales, no calibration).
DecodeMachine DecodeMachineFor(std::string_view model, const FirmwareVersion& firmware);

// Length of the command starting at offset, or nullopt when the first byte
// is not a command or the stream ends inside the command. A queued "a"
// followed by 0xFF starts a composite move, which runs up to its 0xFE record.
std::optional<std::size_t> CommandLengthAt(std::span<const uint8_t> stream, std::size_t offset,
                                           const StreamLengthTable& lengths);

enum class CommandKind { Move, CompositeMove, Pause, Speed, SelectSpeed, Power, Heat, Setting, End, Other };

struct CompositeSlot {
  uint8_t code = 0;
  int64_t value = 0;
};

struct DecodedCommand {
  std::size_t offset = 0;
  Bytes bytes;
  CommandKind kind = CommandKind::Other;
  // Move: flags, N, signed distances (sign from the flags), the unpacked
  // end-of-move parameter. Composite: slots and N.
  uint8_t flags = 0;
  int64_t n = 0;
  int64_t dX = 0, dY = 0, dR = 0;
  uint32_t limit = 0;
  std::vector<CompositeSlot> distances;  // composite move: its slots in order
  // Pause: ms. Speed: set, period. SelectSpeed: set. Power: set, value.
  // Heat: on, set. Setting: code, value.
  int32_t set = 0;
  int64_t value = 0;
  bool on = false;
};

struct DecodeResult {
  std::vector<DecodedCommand> commands;
  // Set when the decode stopped early: the offset of the offending byte.
  std::optional<std::size_t> errorOffset;
  std::string error;
};

DecodeResult DecodeStream(std::span<const uint8_t> stream, const DecodeMachine& machine);

// Length of a decoded move in millimetres (a composite move: its longer
// arm), by the machine's scales.
double DecodedMoveMm(const DecodedCommand& c, const MachineParams& params);

// Totals over the decoded commands.
struct DecodeSummary {
  std::size_t commands = 0, moves = 0, pauses = 0;
  double pathMm = 0;  // front arm, or the longer arm of composite moves
  double pauseMs = 0;
  double machineSeconds = 0;          // moves at their programmed speed plus pauses
  std::size_t movesWithoutSpeed = 0;  // moves whose speed set was never given a period
};
DecodeSummary Summarise(const DecodeResult& result, const DecodeMachine& machine);

// One text line per command, then the summary (and the error, if any).
std::string FormatDecode(const DecodeResult& result, const DecodeMachine& machine);

}  // namespace tresmont
