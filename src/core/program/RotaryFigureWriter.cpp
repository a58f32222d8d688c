// ThpglWriter::write_figura for the rotary, turning and serial programs:
// one profile of a job whose material sits on the spindle (axis W) or the
// turntable (axis S). The holder is brought to the angle asked for the
// shorter way, the wire heats, the profile is followed while the holder
// turns in step with the travel, and the wire leaves to the start height.
//
// The holder's angle is carried exactly from move to move: each move turns
// it to the nearest step of the angle reached so far, so a long profile
// ends within half a step of its angle however many moves it has.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "controller/SpeedPeriod.h"
#include "geometry/Units.h"
#include "program/StreamWriter.h"

namespace tresmont {

namespace {

constexpr double kSlowestTurningSpeed = 20;  // mm/min
constexpr double kCornerCosine = 0.87;

bool Spindle(int saveindex) {
  return saveindex == kSaveTurningSpindle || saveindex == kSaveRotarySpindle;
}

bool RotaryKind(int saveindex) {
  return saveindex == kSaveTurningSpindle || saveindex == kSaveTurningTable ||
         saveindex == kSaveRotarySpindle || saveindex == kSaveRotaryTable || saveindex == kSaveSerialTable;
}

bool Positive(double v) {
  return std::isfinite(v) && v > 0;
}

}  // namespace

int32_t ThpglWriter::HolderStepsPerTurn() const {
  return Spindle(saveindex) ? machine_.params.StepsPerRevW : machine_.params.StepsPerRevS;
}

int32_t ThpglWriter::HolderPosition() const {
  return Spindle(saveindex) ? absol[W] : absol[S];
}

double ThpglWriter::AxisLengthMm(const tfigura& fig) const {
  const int32_t axis = Spindle(saveindex) ? fig.os_size_x : fig.os_size_y;
  return JednostkiNaMm(Scaled(axis));
}

double ThpglWriter::TravelPerTurn(const tfigura& fig) const {
  if (settings_.il_obr_rys == 0) return 0;
  return AxisLengthMm(fig) / settings_.il_obr_rys;
}

std::string ThpglWriter::RotaryRefusal(const tfigura& fig) const {
  if (!RotaryKind(saveindex)) return {};
  const MachineParams& mp = machine_.params;
  // The moves of the K-family machines carry the turntable, never the spindle.
  if (KFamily() && Spindle(saveindex)) return "wrzecionoNiedostepne";
  if (HolderStepsPerTurn() <= 0 || mp.StepMultiplier <= 0 || mp.MaxCutSpeed <= 0 ||
      !Positive(settings_.skala) || !Positive(mp.ScaleX) || !Positive(mp.ScaleY))
    return "parametryObrotuBledne";
  if (saveindex == kSaveSerialTable) return {};
  if (!std::isfinite(settings_.il_obr_rys) || settings_.il_obr_rys < 0) return "parametryObrotuBledne";
  // The turns along the axis are spread over its length, which must be there.
  if (settings_.il_obr_rys > 0 && !Positive(AxisLengthMm(fig))) return "parametryObrotuBledne";
  return {};
}

void ThpglWriter::write_figura(const tfigura& fig, bool /*dokladnosc*/, double kat, double& endkat, int dir) {
  endkat = kat;
  if (fig.p.size() < 2) return;
  if (saveindex == kSaveHpgl) {
    WriteHpglFigure(fig);
    return;
  }
  if (!RotaryKind(saveindex) || !RotaryRefusal(fig).empty()) return;
  WriteRotaryFigure(fig, kat, endkat, dir);
}

void ThpglWriter::MoveHolder(double xUnits, double yUnits, double turnSteps) {
  // turnSteps: the holder's target in steps; the move turns it there.
  const double n = HolderStepsPerTurn();
  const double turns = (Round64(turnSteps) - static_cast<int64_t>(HolderPosition())) / n;
  const double x = JednostkiNaMm(xUnits), y = JednostkiNaMm(yUnits);
  const bool spindle = Spindle(saveindex);
  WriteMove(gotoxyz(x, x, y, y, spindle ? 0 : turns, spindle ? turns : 0, 0, 0, kStopAtEnd));
}

void ThpglWriter::WriteRotaryFigure(const tfigura& fig, double kat, double& endkat, int dir) {
  const MachineParams& mp = machine_.params;
  const int mode = saveindex;
  const bool spindle = Spindle(mode);
  const bool turning = mode == kSaveTurningSpindle || mode == kSaveTurningTable;
  const double n = HolderStepsPerTurn();
  const auto U = [](double mm) { return static_cast<double>(MmNaJednostki(mm)); };
  const double h0 = U(rotaryStart.startHeight), x0 = U(rotaryStart.tableStartX);

  // Point positions, plotter units.
  struct Pos {
    double x, y, r;
  };
  std::vector<Pos> pos;
  pos.reserve(fig.p.size());
  for (const TPoint& p : fig.p) {
    const double sx = Scaled(p.X), sy = Scaled(p.Y);
    switch (mode) {
      // Along the axis the tool stands where the start put it: the axis's
      // end and the tool's offset count as they do for the first entry.
      case kSaveTurningSpindle:
        pos.push_back({sx + U(settings_.Xwrzeciona) - U(settings_.Xnarzedzia),
                       sy + U(settings_.Ywrzeciona) - U(settings_.Ynarzedzia), std::abs(JednostkiNaMm(sy))});
        break;
      case kSaveTurningTable:
        pos.push_back({sx + U(settings_.Xstolika) - U(settings_.Xnarzedzia),
                       sy + U(settings_.Ystolika) - U(settings_.Ynarzedzia), std::abs(JednostkiNaMm(sx))});
        break;
      case kSaveRotarySpindle:
        pos.push_back({sx + U(settings_.Xwrzeciona), sy + U(settings_.Ywrzeciona), 0});
        break;
      default:
        pos.push_back({sx + U(settings_.Xstolika), sy + U(settings_.Ystolika), 0});
        break;
    }
  }
  const auto xNow = [&] { return absol[XF] / 100.0 / mp.ScaleX * kUnitsPerMm; };
  const auto yNow = [&] { return absol[YF] / 100.0 / mp.ScaleY * kUnitsPerMm; };
  double holder = HolderPosition();  // the holder's exact target, steps
  const auto move = [&](double x, double y) { MoveHolder(x, y, holder); };
  const auto heavy = [&] {
    if (settings_.Heavy) WriteSetting(setting::kHeavy, 1);
  };

  // ---- approach ----
  const Pos& p0 = pos.front();
  if (mode != kSaveRotaryTable && mode != kSaveSerialTable) WriteCommand(BuildSelectSpeed(0, true));
  if (spindle) {
    move(p0.x, yNow());
    move(p0.x, h0);
  } else {
    move(xNow(), p0.y);
    move(x0, p0.y);
  }
  {
    const int64_t c = static_cast<int64_t>(HolderPosition()) % static_cast<int64_t>(n);
    double delta = (n - static_cast<double>(c)) / n + kat;
    if (delta >= 1) delta -= 1;
    if (delta > 0.5) delta -= 1;
    if (Round64(delta * n) != 0) {
      WritePauseNow(1);
      heavy();
      holder = static_cast<double>(HolderPosition()) + delta * n;
      if (spindle)
        move(p0.x, yNow());
      else
        move(mode == kSaveTurningTable ? xNow() : x0, p0.y);
    }
  }
  WritePauseNow(1);
  WriteCommand(BuildHeat(true, selected_power, true));
  if (HeatUpPending && !mp.RampedHeating) {
    WritePauseNow(std::max(settings_.CzasRozgrzewania, 0));
    HeatUpPending = false;
  }
  WritePauseNow(1);
  if (mode == kSaveTurningSpindle || mode == kSaveTurningTable) {
    move(p0.x, p0.y);
    WritePauseNow(1);
    WriteCommand(BuildSelectSpeed(1, true));
  } else {
    WriteCommand(BuildSelectSpeed(1, true));
    move(p0.x, p0.y);
  }

  // ---- cutting ----
  const double q = turning ? TravelPerTurn(fig) : 0;
  const double axisMm = AxisLengthMm(fig);
  const auto speedCommand = [&](double T, double dX, double dY, double L) {
    const double per = L / settings_.szybkoscObrobki;
    double v = per > 0 ? std::sqrt(std::pow(n * T / 100, 2) + dY * dY + dX * dX) / per : 0;
    if (!(v >= kSlowestTurningSpeed)) v = kSlowestTurningSpeed;
    v = std::min(v, static_cast<double>(mp.MaxCutSpeed));
    const int64_t period = SpeedToPeriod(mp, Round64(mp.StepMultiplier * v));
    WriteCommand(BuildSpeedPeriod(1, period, KFamily() ? PeriodWidth::Bits32 : PeriodWidth::Bits16, true));
  };
  for (size_t i = 1; i < pos.size(); ++i) {
    const Pos& a = pos[i - 1];
    const Pos& b = pos[i];
    const double dX = std::abs(JednostkiNaMm(b.x - a.x)), dY = std::abs(JednostkiNaMm(b.y - a.y));
    if (turning) {
      const double T = q > 0 ? (mode == kSaveTurningSpindle ? dX : dY) / q : 0;
      const double C = 2 * std::numbers::pi * b.r * T;
      const double L = std::sqrt(C * C + dX * dX + dY * dY);
      if (L > 0) {
        holder += dir * T * n;
        move(b.x, b.y);
        speedCommand(T, dX, dY, L);
      }
      if (i + 1 < pos.size() && q > 0) {
        const Pos& c = pos[i + 1];
        const double ux = b.x - a.x, uy = b.y - a.y, wx = c.x - b.x, wy = c.y - b.y;
        const double lu = std::hypot(ux, uy), lw = std::hypot(wx, wy);
        const double cosine = lu > 0 && lw > 0 ? (ux * wx + uy * wy) / (lu * lw) : 1;
        const double C1 = 2 * std::numbers::pi * b.r;
        if (cosine <= kCornerCosine && C1 > 0) {
          WritePauseNow(1);
          heavy();
          holder += dir * n;
          move(b.x, b.y);
          speedCommand(1, 0, 0, C1);
          WritePauseNow(1);
        }
      }
    } else if (std::hypot(dX, dY) > 0) {
      if (mode == kSaveRotarySpindle)
        holder += dir * settings_.il_obr_rys * dX / axisMm * n;
      else if (mode == kSaveRotaryTable)
        holder += dir * settings_.il_obr_rys * dY / axisMm * n;
      move(b.x, b.y);
    }
  }

  // ---- leaving ----
  const Pos& pl = pos.back();
  const auto remainder = [&](int32_t position, int32_t steps) {
    return steps > 0 ? static_cast<double>(position % steps) / steps : 0.0;
  };
  switch (mode) {
    case kSaveTurningSpindle:
      WritePauseNow(1);
      WriteCommand(BuildSelectSpeed(0, true));
      move(pl.x, h0);
      endkat = remainder(absol[W], mp.StepsPerRevW);
      break;
    case kSaveRotarySpindle:
      move(pl.x, h0);
      WritePauseNow(1);
      WriteCommand(BuildSelectSpeed(0, true));
      endkat = remainder(absol[W], mp.StepsPerRevW);
      break;
    case kSaveTurningTable:
      WritePauseNow(1);
      WriteCommand(BuildSelectSpeed(0, true));
      move(x0, pl.y);
      endkat = remainder(absol[S], mp.StepsPerRevS);
      break;
    case kSaveRotaryTable:
      move(x0, pl.y);
      WritePauseNow(1);
      endkat = turntableOnW_ ? remainder(absol[W], mp.StepsPerRevW) : remainder(absol[S], mp.StepsPerRevS);
      break;
    default:  // serial cutting on the table
      move(x0, pl.y);
      WritePauseNow(1);
      endkat = remainder(absol[S], mp.StepsPerRevS);
      holder = static_cast<double>(HolderPosition()) + kat * n;
      move(x0, pl.y);
      WritePauseNow(1);
      break;
  }
}

void ThpglWriter::WriteHpglFigure(const tfigura& fig) {
  std::string out;
  if (fig.org_color != last_pen || last_pen == 0) {
    out += "SP " + std::to_string(fig.org_color) + ";\r\n";
    last_pen = fig.org_color;
  }
  for (std::size_t i = 0; i < fig.p.size(); ++i) {
    out += i == 0 ? "PA " : "PD ";
    out += std::to_string(fig.p[i].X) + "," + std::to_string(fig.p[i].Y) + ";\r\n";
  }
  out += "PU;\r\n";
  file_.Write(out);
}

}  // namespace tresmont
