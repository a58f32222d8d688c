/*
 * Splits a program byte stream into commands the way the controller receives them, decodes each
 * one into fields, totals them, and prints them as text. DecodeStream walks the stream from offset
 * 0. At each offset CommandLengthAt finds the command's length from the machine's length table, or
 * from its records for a composite move, and Decode unpacks that slice using the firmware version.
 * It stops at the first byte it cannot split, but keeps the commands decoded before it. Summarise
 * follows speed-set periods and the active set to add up path and time. FormatDecode prints one
 * line per command, then that summary. DecodeMachineFor builds the parameters and length table
 * that all of these read.
 */
#include "program/StreamDecoder.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "controller/SpeedPeriod.h"

namespace tresmont {

namespace {

// A composite move is a chain of 6-byte records: the letter, a code byte (0xFF start, 0xFE end,
// otherwise a slot code), then a little-endian 32-bit value.
constexpr uint8_t kCompositeStart = 0xFF;
constexpr uint8_t kCompositeEnd = 0xFE;
constexpr std::size_t kRecord = 6;
// Start, eight slots, end: a longer run is no command the writer makes, and
// no more than the link carries in one command.
constexpr std::size_t kMaxCompositeRecords = 10;

// Little-endian, width bytes from at: bytes 0x34 0x12 with width 2 give 0x1234. The caller must
// keep at+width inside the span.
int64_t Unsigned(std::span<const uint8_t> b, std::size_t at, int width) {
  uint64_t v = 0;
  for (int i = 0; i < width; ++i) v |= static_cast<uint64_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
  return static_cast<int64_t>(v);
}

// Reads the 4 bytes as two's complement, so FF FF FF FF gives -1 rather than 4294967295.
int64_t Signed32(std::span<const uint8_t> b, std::size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(Unsigned(b, at, 4)));
}

// Clearing bit 0x20 folds lower case onto upper case, so both 'a' (0x61) and 'A' (0x41) match 'A'.
bool IsLetter(uint8_t b, char letter) {
  return (b & ~0x20) == static_cast<uint8_t>(letter);
}

// Needs two bytes: the letter, then the 0xFF start marker right after it.
bool StartsComposite(std::span<const uint8_t> s, std::size_t offset) {
  return offset + 1 < s.size() && IsLetter(s[offset], 'A') && s[offset + 1] == kCompositeStart;
}

// Uppercase byte pairs separated by spaces; the trailing space is dropped, and an empty span gives
// an empty string.
std::string Hex(std::span<const uint8_t> bytes) {
  std::string out;
  char buf[4];
  for (uint8_t b : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", b);
    out += buf;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Inverse of the writer's ustawSpeed, which multiplies the speed by StepMultiplier before turning
// it into a period. A multiplier below 1 is read as 1, so this never divides by zero.
double MmPerMin(const DecodeMachine& m, int64_t period) {
  return static_cast<double>(PeriodToSpeed(m.params, period)) / std::max(1, m.params.StepMultiplier);
}

}  // namespace

// Base scales double as the current scales, with no calibration. State64 needs firmware 9.13 or
// later. Only KSU, KSX and KTU get an independent Y, and only KSX a turntable kind. The length
// table is widened for the K family, and for long power values when the firmware major is above 5.
DecodeMachine DecodeMachineFor(std::string_view model, const FirmwareVersion& firmware) {
  DecodeMachine m;
  m.model = std::string(model);
  MachineParams& p = m.params;
  p.Firmware = firmware;
  p.KFamily = IsKFamilyModel(model);
  p.State64 = firmware.AtLeast(9, 13);
  const BaseScales scales = ModelBaseScales(model);
  p.BaseScaleX = p.ScaleX = scales.x;
  p.BaseScaleY = p.ScaleY = scales.y;
  p.BaseScaleZ = p.ScaleZ = scales.z;
  ApplyModelSpeeds(model, firmware, p);
  const std::string code = ModelCode(model);
  p.IndependentY = code == "KSU" || code == "KSX" || code == "KTU";
  if (code == "KSX") p.TurntableKind = 2;
  if (p.KFamily) m.lengths.ApplyKFamily();
  if (firmware.major > 5) m.lengths.ApplyLongPower();
  return m;
}

namespace {

// "s", the code byte, then a 32-bit value.
constexpr int kValuedSettingBytes = 6;

// "s" codes followed by a 32-bit value.
bool CarriesValue(uint8_t code) {
  switch (code) {
    case setting::kHeavy:
    case setting::kLayerStop:
    case setting::kWireOutput:
    case setting::kUnits:
    case setting::kPanelStatus:
    case setting::kSetStateBits:
    case setting::kClearStateBits:
      return true;
    default:
      return false;
  }
}

}  // namespace

// A composite move is read record by record at a 6-byte stride, and each record must start with A
// or a. Its length runs through the 0xFE record: a start record, two slots and an end record stop
// at r=3 and give 24 bytes. No end within ten records, or a record past the stream's end, gives
// nullopt.
std::optional<std::size_t> CommandLengthAt(std::span<const uint8_t> s, std::size_t offset,
                                           const StreamLengthTable& lengths) {
  if (offset >= s.size()) return std::nullopt;
  if (StartsComposite(s, offset)) {
    for (std::size_t r = 0; r < kMaxCompositeRecords; ++r) {
      const std::size_t at = offset + r * kRecord;
      if (at + kRecord > s.size() || !IsLetter(s[at], 'A')) return std::nullopt;
      if (s[at + 1] == kCompositeEnd) return (r + 1) * kRecord;
    }
    return std::nullopt;
  }
  // A length of zero or less means the table does not know this first byte.
  int length = lengths.Length(s[offset]);
  if (length <= 0) return std::nullopt;
  // Outside the K family the table gives "s" two bytes, but a program's hold
  // point and heavy-material setting carry a 32-bit value after the code;
  // split there, the controller would get the value as commands of its own.
  if (s[offset] == 's' && length < kValuedSettingBytes && offset + 1 < s.size() &&
      CarriesValue(s[offset + 1]))
    length = kValuedSettingBytes;
  // The command is known but the stream ends inside it.
  if (offset + static_cast<std::size_t>(length) > s.size()) return std::nullopt;
  return static_cast<std::size_t>(length);
}

namespace {

// Dispatches on the case-folded first byte and the slice length. A slice too short for its letter,
// or an unlisted letter, stays Other with only its bytes.
DecodedCommand Decode(std::span<const uint8_t> c, std::size_t offset, const FirmwareVersion& fw) {
  DecodedCommand d;
  d.offset = offset;
  d.bytes.assign(c.begin(), c.end());
  const uint8_t letter = c[0] & ~0x20;
  const std::size_t len = c.size();
  if (letter == 'A' && len >= 2 && c[1] == kCompositeStart) {
    d.kind = CommandKind::CompositeMove;
    // The start record is skipped. Each later record adds a slot of code and signed value, except
    // the 0xFE record, whose value is N.
    for (std::size_t at = kRecord; at + kRecord <= len; at += kRecord) {
      const int64_t v = Signed32(c, at + 2);
      if (c[at + 1] == kCompositeEnd) {
        d.n = v;
      } else {
        d.distances.push_back({c[at + 1], v});
      }
    }
  } else if (letter == 'A' && len >= 15) {
    // 15-byte move: flags, then 24-bit N, dX and dY, then a 24-bit field whose low 20 bits are dR.
    // The flag bits 1, 2 and 4 negate dX, dY and dR.
    d.kind = CommandKind::Move;
    d.flags = c[1];
    d.n = Unsigned(c, 2, 3);
    d.dX = Unsigned(c, 5, 3);
    d.dY = Unsigned(c, 8, 3);
    const int64_t r = Unsigned(c, 11, 3);
    d.dR = r & 0xFFFFF;
    if (d.flags & 1) d.dX = -d.dX;
    if (d.flags & 2) d.dY = -d.dY;
    if (d.flags & 4) d.dR = -d.dR;
    const uint32_t low = c[14];
    // Before firmware 6 the limit byte is scaled by 16 (0x12 gives 0x120). From 6 on it gains bits
    // 8–11 from the top nibble of the R field. From 7 on it also gains bits 12–15 from the flags'
    // high nibble, so FF with both nibbles at F gives 0xFFFF.
    if (fw.major < 6) {
      d.limit = low << 4;
    } else {
      d.limit = low | static_cast<uint32_t>((r >> 20) & 0xF) << 8;
      if (fw.major >= 7) d.limit |= static_cast<uint32_t>(d.flags >> 4) << 12;
    }
  } else if (letter == 'P' && len >= 2) {
    d.kind = CommandKind::Pause;
    d.value = c[1];
  } else if (letter == 'V' && len >= 4) {
    d.kind = CommandKind::Speed;
    d.set = c[1];
    // Two-byte period in short commands, four-byte in commands of 6 bytes or more.
    d.value = Unsigned(c, 2, len >= 6 ? 4 : 2);
  } else if (letter == 'F' && len >= 2) {
    d.kind = CommandKind::SelectSpeed;
    d.set = c[1];
  } else if (letter == 'T' && len >= 3) {
    d.kind = CommandKind::Power;
    d.set = c[1];
    d.value = len >= 6 ? Unsigned(c, 2, 4) : c[2];
  } else if (letter == 'R' && len >= 3) {
    d.kind = CommandKind::Heat;
    d.on = c[1] != 0;
    d.set = c[2];
  } else if (letter == 'S' && len >= 2 && c[0] == 'S' && c[1] == 'E') {
    d.kind = CommandKind::End;
  } else if (letter == 'S' && len >= 2) {
    d.kind = CommandKind::Setting;
    d.set = c[1];
    // Commands shorter than 6 bytes carry no value, and the value reads as 0.
    d.value = len >= 6 ? Signed32(c, 2) : 0;
  }
  return d;
}

}  // namespace

DecodeResult DecodeStream(std::span<const uint8_t> stream, const DecodeMachine& machine) {
  DecodeResult result;
  std::size_t offset = 0;
  while (offset < stream.size()) {
    const auto length = CommandLengthAt(stream, offset, machine.lengths);
    if (!length) {
      result.errorOffset = offset;
      char buf[96];
      const int table = machine.lengths.Length(stream[offset]);
      // A byte the table knows, or a composite start, is reported as running past the end. Any
      // other byte is reported as unknown.
      if (table > 0 || StartsComposite(stream, offset)) {
        std::snprintf(buf, sizeof buf, "command 0x%02X at offset %zu runs past the end of the file",
                      stream[offset], offset);
      } else {
        std::snprintf(buf, sizeof buf, "unknown first byte 0x%02X at offset %zu", stream[offset], offset);
      }
      result.error = buf;
      break;
    }
    result.commands.push_back(Decode(stream.subspan(offset, *length), offset, machine.params.Firmware));
    offset += *length;
  }
  return result;
}

// Steps divided by scale and by 100 give mm, and a zero scale counts as 1. With scale 10, dX 3000
// and dY 4000 give 3 mm and 4 mm, so hypot gives 5 mm. A composite sums slot codes 0/1 as the
// front arm and 4/5 as the back arm, and returns the longer arm.
double DecodedMoveMm(const DecodedCommand& c, const MachineParams& p) {
  auto mm = [](double steps, double scale) { return steps / (scale != 0 ? scale : 1.0) / 100.0; };
  if (c.kind == CommandKind::Move) return std::hypot(mm(c.dX, p.ScaleX), mm(c.dY, p.ScaleY));
  double xf = 0, yf = 0, xb = 0, yb = 0;
  for (const auto& s : c.distances) {
    if (s.code == 0) xf += s.value;
    if (s.code == 1) yf += s.value;
    if (s.code == 4) xb += s.value;
    if (s.code == 5) yb += s.value;
  }
  return std::max(std::hypot(mm(xf, p.ScaleX), mm(yf, p.ScaleY)),
                  std::hypot(mm(xb, p.ScaleX), mm(yb, p.ScaleY)));
}

// Each set keeps the period of its latest Speed command, and a move is timed at the active set's
// period. At 600 mm/min a 100 mm move adds 10 s. A move whose set has no period yet adds no time
// and is counted instead. Pause values count as milliseconds.
DecodeSummary Summarise(const DecodeResult& result, const DecodeMachine& machine) {
  DecodeSummary s;
  std::map<int32_t, int64_t> periods;
  int32_t active = 1;  // the work set until the program selects another
  for (const DecodedCommand& c : result.commands) {
    ++s.commands;
    switch (c.kind) {
      case CommandKind::Move:
      case CommandKind::CompositeMove: {
        ++s.moves;
        const double mm = DecodedMoveMm(c, machine.params);
        s.pathMm += mm;
        const auto it = periods.find(active);
        if (it == periods.end()) {
          ++s.movesWithoutSpeed;
        } else if (mm > 0) {
          s.machineSeconds += mm / MmPerMin(machine, it->second) * 60.0;
        }
        break;
      }
      case CommandKind::Pause:
        ++s.pauses;
        s.pauseMs += static_cast<double>(c.value);
        s.machineSeconds += static_cast<double>(c.value) / 1000.0;
        break;
      case CommandKind::Speed:
        periods[c.set] = c.value;
        break;
      case CommandKind::SelectSpeed:
        active = c.set;
        break;
      default:
        break;
    }
  }
  return s;
}

std::string FormatDecode(const DecodeResult& result, const DecodeMachine& machine) {
  std::string out;
  for (const DecodedCommand& c : result.commands) {
    char head[32];
    // The offset is right-aligned in 8 columns, followed by the raw first byte as a character.
    std::snprintf(head, sizeof head, "%8zu  %c  ", c.offset, static_cast<char>(c.bytes[0]));
    std::string line = head;
    switch (c.kind) {
      case CommandKind::Move: {
        char buf[160];
        std::snprintf(buf, sizeof buf, "move flags=0x%02X N=%lld dX=%lld dY=%lld dR=%lld limit=%u", c.flags,
                      static_cast<long long>(c.n), static_cast<long long>(c.dX), static_cast<long long>(c.dY),
                      static_cast<long long>(c.dR), c.limit);
        line += buf;
        // 0xFFFF is the standstill limit.
        if (c.limit == 0xFFFF) line += " (stop)";
        break;
      }
      case CommandKind::CompositeMove:
        line += "composite move N=" + std::to_string(c.n);
        for (const auto& s : c.distances)
          line += " [" + std::to_string(s.code) + "]=" + std::to_string(s.value);
        break;
      case CommandKind::Pause:
        line += "pause " + std::to_string(c.value) + " ms";
        break;
      case CommandKind::Speed:
        line += "speed set " + std::to_string(c.set) + " period " + std::to_string(c.value) + " (" +
                Fixed(MmPerMin(machine, c.value), 0) + " mm/min)";
        break;
      case CommandKind::SelectSpeed:
        line += "select speed set " + std::to_string(c.set);
        break;
      case CommandKind::Power:
        line += "power set " + std::to_string(c.set) + " value " + std::to_string(c.value);
        break;
      case CommandKind::Heat:
        line += std::string("heating ") + (c.on ? "on" : "off") + " set " + std::to_string(c.set);
        break;
      case CommandKind::Setting: {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%02X", c.set);
        line += std::string("s ") + buf + " value " + std::to_string(c.value) + " (" +
                std::to_string(c.bytes.size()) + " bytes)";
        break;
      }
      case CommandKind::End:
        line += "end of program (" + std::to_string(c.bytes.size()) + " bytes)";
        break;
      case CommandKind::Other:
        line += "command " + Hex(c.bytes);
        break;
    }
    out += line + "\n";
  }
  const DecodeSummary s = Summarise(result, machine);
  out += "commands: " + std::to_string(s.commands) + "\n";
  out += "moves: " + std::to_string(s.moves) + "\n";
  out += "path: " + Fixed(s.pathMm, 2) + " mm\n";
  out += "pauses: " + std::to_string(s.pauses) + " (" + Fixed(s.pauseMs, 0) + " ms)\n";
  out += "estimated machine time: " + Fixed(s.machineSeconds, 1) + " s (programmed speeds, no acceleration)";
  if (s.movesWithoutSpeed > 0) out += ", " + std::to_string(s.movesWithoutSpeed) + " moves without a speed";
  out += "\n";
  // The error line is printed only when the decode stopped early.
  if (result.errorOffset) out += "error: " + result.error + "\n";
  return out;
}

}  // namespace tresmont
