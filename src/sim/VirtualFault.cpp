/*
 * Parses "KIND[@WHEN]" texts into a fault kind and a moment, then turns the moment into a 1-based
 * report number or a percentage. It also maps the program-memory kinds onto the cutter's
 * ProgramMemoryFault and triggers the kinds that act at once on a VirtualCutter. The kKinds table
 * drives both the parser and the syntax text, so a kind added there is both accepted and listed.
 * ParseVirtualFault comes first; the other functions read its result.
 */
#include "sim/VirtualFault.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "controller/usb.h"
#include "sim/VirtualCutter.h"

namespace tresmont {

namespace {

struct KindName {
  FaultKind kind;
  std::string_view name;
};
// Names are matched exactly and case-sensitively, and this order is the order VirtualFaultSyntax
// prints.
constexpr KindName kKinds[] = {
    {FaultKind::Write, "write"},          {FaultKind::Unplug, "unplug"},
    {FaultKind::Reads, "reads"},          {FaultKind::WireBreak, "wire"},
    {FaultKind::SafetyCircuit, "safety"}, {FaultKind::DriveStall, "stall"},
    {FaultKind::MemoryReserve, "memory"}, {FaultKind::Stop, "stop"},
    {FaultKind::EraseNotBlank, "erase"},  {FaultKind::LostWrite, "lost"},
};

// The reserve of the "memory" fault: smaller than the longest command.
constexpr std::size_t kSmallReserve = 64;

// Accepts only a whole decimal int: "12" gives 12, while "12x", "" or an overflow give nullopt,
// because from_chars must succeed and consume every character. A leading '-' is accepted, so
// callers range-check the result.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<VirtualFault> ParseVirtualFault(std::string_view text) {
  // Without '@', at is npos and substr(0, npos) takes the whole text as the name; with several
  // '@', the name ends at the first one.
  const auto at = text.find('@');
  const std::string_view name = text.substr(0, at);
  VirtualFault fault;
  const auto kind =
      std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindName& k) { return k.name == name; });
  if (kind == std::end(kKinds)) return std::nullopt;
  fault.kind = kind->kind;
  // No '@' keeps the default moment, Start.
  if (at == std::string_view::npos) return fault;
  const std::string_view when = text.substr(at + 1);
  using Mark = FaultWhen::Mark;
  if (when == "start") {
    fault.when = {Mark::Start, 0};
  } else if (when == "middle") {
    fault.when = {Mark::Middle, 0};
  } else if (when == "end") {
    fault.when = {Mark::End, 0};
  } else if (!when.empty() && when.back() == '%') {
    const auto percent = Number(when.substr(0, when.size() - 1));
    if (!percent || *percent < 0 || *percent > 100) return std::nullopt;
    fault.when = {Mark::Percent, *percent};
  } else {
    // Anything else must be a report number from 1 up, so "0" and "later" are refused.
    const auto report = Number(when);
    if (!report || *report < 1) return std::nullopt;
    fault.when = {Mark::Report, *report};
  }
  return fault;
}

std::string VirtualFaultSyntax() {
  std::string kinds;
  for (const KindName& k : kKinds) kinds += (kinds.empty() ? "" : "|") + std::string(k.name);
  return "KIND[@WHEN], KIND one of " + kinds + ", WHEN start|middle|end|N (the Nth report of the stream)|P%";
}

// Example with 7 reports: Middle gives (7+1)/2 = 4; Percent 40 gives lround(2.8) = 3, clamped to
// 1..7. A report count of zero or less counts as 1. A Report mark is returned as given, not
// clamped to the count.
int FaultReport(const FaultWhen& when, int reports) {
  reports = std::max(reports, 1);
  switch (when.mark) {
    case FaultWhen::Mark::Start:
      return 1;
    case FaultWhen::Mark::Middle:
      return std::max(1, (reports + 1) / 2);
    case FaultWhen::Mark::End:
      return reports;
    case FaultWhen::Mark::Report:
      return when.value;
    case FaultWhen::Mark::Percent:
      return std::clamp(static_cast<int>(std::lround(reports * when.value / 100.0)), 1, reports);
  }
  // Reached only when mark holds a value outside the enumeration.
  return 1;
}

// A Report mark has no percentage and gives 0, the same as Start.
int FaultPercent(const FaultWhen& when) {
  switch (when.mark) {
    case FaultWhen::Mark::Start:
      return 0;
    case FaultWhen::Mark::Middle:
      return 50;
    case FaultWhen::Mark::End:
      return 100;
    case FaultWhen::Mark::Percent:
      return when.value;
    case FaultWhen::Mark::Report:
      break;
  }
  return 0;
}

std::optional<VirtualCutter::ProgramMemoryFault> ProgramMemoryFaultOf(const VirtualFault& fault) {
  using Kind = VirtualCutter::ProgramMemoryFault::Kind;
  // The stream length here is the program word count, and the report number minus one gives a
  // 0-based word. For example, "lost@end" targets the last word, kProgramWords - 1. EraseNotBlank
  // ignores the word.
  const auto word = static_cast<std::size_t>(FaultReport(fault.when, VirtualCutter::kProgramWords) - 1);
  switch (fault.kind) {
    case FaultKind::EraseNotBlank:
      return VirtualCutter::ProgramMemoryFault{Kind::EraseNotBlank};
    case FaultKind::LostWrite:
      return VirtualCutter::ProgramMemoryFault{Kind::LostWrite, word};
    case FaultKind::Write:
      return VirtualCutter::ProgramMemoryFault{Kind::WriteFails, word};
    case FaultKind::Reads:
      return VirtualCutter::ProgramMemoryFault{Kind::ReadFails, word, true};
    case FaultKind::Unplug:
      return VirtualCutter::ProgramMemoryFault{Kind::Unplug, word};
    default:
      return std::nullopt;
  }
}

// Every enumerator is listed, so the kinds with no immediate effect fall into the empty case.
void InjectFault(VirtualCutter& cutter, FaultKind kind) {
  switch (kind) {
    case FaultKind::Unplug:
      // The system's notice reaches the program later, on its own thread.
      cutter.Unplug(false);
      break;
    case FaultKind::Reads:
      // The count of failed reads equals TfUsb's read-attempt count.
      cutter.FailReads(TfUsb::kReadAttempts);
      break;
    case FaultKind::WireBreak:
      cutter.BreakWire();
      break;
    case FaultKind::SafetyCircuit:
      cutter.OpenSafetyCircuit();
      break;
    case FaultKind::DriveStall:
      cutter.StallDrive(true);
      break;
    case FaultKind::MemoryReserve:
      // The reserve is kSmallReserve, 64 bytes.
      cutter.SetMemoryReserve(kSmallReserve);
      break;
    case FaultKind::Write:
    case FaultKind::Stop:
    case FaultKind::EraseNotBlank:
    case FaultKind::LostWrite:
      break;
  }
}

}  // namespace tresmont
