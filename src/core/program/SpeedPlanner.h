#pragma once
// Speed planning for the K-model controllers. A queued move runs at the
// active speed and ends no faster than its end-of-move limit (a period value:
// larger is slower, 0xFFFF is standstill). ObliczSzybkosci walks the command
// list backwards and raises each move's limit to what the moves after it
// need, so the machine can always slow down for a corner, a pause or the end.
#include <cstdint>
#include <string_view>

#include "controller/Firmware.h"
#include "controller/MachineParams.h"
#include "program/TKomenda.h"

namespace tresmont {

struct PlannerParams {
  int32_t AccelerationFactor = 4;  // the factor sent with "SA", 1..14
  int32_t StepMultiplier = 2;
  FirmwareVersion Firmware;
  int32_t KrokTablicy = 1;  // table stride; used from firmware 7.34
};

// 2 on the K models whose speed factor doubles from firmware 7.34, else 1.
int32_t KrokTablicyFor(std::string_view model);
PlannerParams PlannerParamsFor(const MachineParams& params, std::string_view model);

// The fastest period with which a move may end so that the next move, of
// len interpolation steps, can still end at period b.
uint16_t DopuszczalnyOkres(int64_t len, int32_t b, const PlannerParams& p);

// Rewrites the limits of the list's moves: the last move and every move
// before a pause, a speed or a power entry stops (0xFFFF); every other move
// takes the larger of its own limit and what the next move allows.
void ObliczSzybkosci(TKomendaList& lista, const PlannerParams& p);

}  // namespace tresmont
