#pragma once
// Faults the virtual cutter can be given, as "KIND[@WHEN]": during a cut
// (tresmont-cli cut --virtual --fault) what goes wrong and when, counted in
// the reports the program's stream sends; during a controller program
// upgrade (tresmont-cli machine --virtual --fault ... upgrade) counted in
// the program words.
#include <optional>

#include <string>
#include <string_view>
#include "sim/VirtualCutter.h"

namespace tresmont {

enum class FaultKind {
  Write,          // "write": that report's write fails
  Unplug,         // "unplug": the cable is pulled after that report
  Reads,          // "reads": the next answer block cannot be read at all
  WireBreak,      // "wire": the wire breaks
  SafetyCircuit,  // "safety": the safety circuit opens
  DriveStall,     // "stall": the wire drive never reaches its speed
  MemoryReserve,  // "memory": memory full raised only when less than 64 bytes are free
  Stop,           // "stop": the operator stops the transmission
  EraseNotBlank,  // "erase": the program memory's erase leaves it as it was
  LostWrite,      // "lost": a program word's write never reaches the memory
};

struct FaultWhen {
  enum class Mark { Start, Middle, End, Report, Percent } mark = Mark::Start;
  int value = 0;  // the report number, or the percentage
};

struct VirtualFault {
  FaultKind kind = FaultKind::Write;
  FaultWhen when;
};

// "write", "stop@40%", "unplug@middle", "wire@120"; nullopt when not one.
std::optional<VirtualFault> ParseVirtualFault(std::string_view text);
// The kinds and marks, for the help text and error messages.
std::string VirtualFaultSyntax();

// The report (1-based) at which a fault comes in a stream of reports reports.
int FaultReport(const FaultWhen& when, int reports);
// The percentage of the program file after which a stop comes.
int FaultPercent(const FaultWhen& when);

// The fault as one of the program memory protocol: "erase", "lost@W"
// (word W's write lost), "write@W" (its report fails), "reads@W" (reading
// word W back fails), "unplug@W" (the cable is pulled at word W's write);
// W counts the program words like reports. nullopt for the other kinds.
std::optional<VirtualCutter::ProgramMemoryFault> ProgramMemoryFaultOf(const VirtualFault& fault);

// Makes the fault happen now (every kind but Write and Stop, which belong to
// the report write and to the transmission).
void InjectFault(VirtualCutter& cutter, FaultKind kind);

}  // namespace tresmont
