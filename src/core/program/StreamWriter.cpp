/*
 * Turns plotting calls into controller command bytes in a program file. save opens the file, sets
 * the start positions and writes the header: speeds, power and heating for the kind of save. Each
 * move converts millimetres to steps relative to absol, and every move that is written or recorded
 * advances absol, so the next move's delta starts where the last one ended. While SaveToList is
 * set, moves, pauses, speeds and power go into ListaKomend instead of the file. On the K models
 * ObliczSzybkosci then rewrites the list's limits, and saveListToFile writes the list out. Other
 * machines write out whatever the list holds before each of their moves. closewrite writes the
 * program's ending, drops the list and closes the file.
 */
#include "program/StreamWriter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "controller/SpeedPeriod.h"
#include "geometry/Units.h"

namespace tresmont {

namespace {
// One pause command is 'p' plus one byte. Longer pauses are split: 600 goes out as 250, 250, 100.
constexpr int32_t kLongestPause = 250;
// Settings in a K-model stream are zero-padded to 16 bytes.
constexpr std::size_t kPaddedSetting = 16;  // "s" in a K-model stream
}  // namespace

// Fixed for the writer's life: on the Qq45 family with a turntable, turns of the table travel as
// the w distance.
ThpglWriter::ThpglWriter(WriterMachine machine, WriterSettings settings, ImmediateSender sendImmediate)
    : machine_(std::move(machine)),
      settings_(settings),
      send_(std::move(sendImmediate)),
      turntableOnW_(machine_.hasTurntable && IsQq45Family(machine_.model)) {}

PlannerParams ThpglWriter::Planner() const {
  return PlannerParamsFor(machine_.params, machine_.model);
}

// ---------------------------------------------------------------- file

std::error_code ThpglWriter::save(const std::filesystem::path& name) {
  // Spindle and table saves start X or Y at their rotary entry point, converted to steps.
  // WriteHeader can move them further.
  SaveToList = false;
  absol = tPlotPos{};
  if (saveindex == kSaveTurningSpindle) absol[XF] = absol[XB] = StepsX(rotaryStart.firstEntryX);
  if (saveindex == kSaveTurningTable) absol[YF] = absol[YB] = StepsY(rotaryStart.firstEntryY);
  if (saveindex == kSaveRotarySpindle) absol[XF] = absol[XB] = StepsX(rotaryStart.wireX);
  const std::error_code ec = file_.Open(name);
  last_pen = 0;
  ListaKomend.clear();
  // Returns right after opening, with the open's error code.
  if (saveindex == kSaveHpgl) return ec;  // a drawing: no controller setting, no header

  // The wire output is sent to the controller at once and not into the file. The O5 family picks 0
  // or 5 by KeyFront; other models use PowerOutput.
  if (send_) {
    const int64_t output = IsO5Family(machine_.model) ? (machine_.KeyFront ? 0 : 5) : settings_.PowerOutput;
    send_(BuildSetting(setting::kWireOutput, output, false));
  }
  WriteHeader();
  if (machine_.params.IndependentY) aktywneRamie(true, true);
  return file_.Error();
}

// Picks the power set and start position for each save kind. An unknown kind writes no header at
// all. Speed sets 0, 1 and 3 are written first, then power and heating on the chosen set.
void ThpglWriter::WriteHeader() {
  const int32_t startHeight = StepsY(rotaryStart.startHeight);
  const int32_t tableX = StepsX(rotaryStart.tableStartX);
  bool known = true;
  switch (saveindex) {
    case kSaveTurningSpindle:
      selected_power = 3;
      absol[YF] = absol[YB] = startHeight;
      break;
    case kSaveRotarySpindle:
      selected_power = 1;
      absol[YF] = absol[YB] = startHeight;
      break;
    case kSaveRotaryTable:
      selected_power = 1;
      absol[YF] = absol[YB] = startHeight;
      absol[XF] = absol[XB] = tableX;
      break;
    case kSaveTurningTable:
      selected_power = 3;
      absol[XF] = absol[XB] = tableX;
      break;
    case kSaveSerialTable:
      selected_power = 1;
      break;
    case kSaveCut:
      selected_power = settings_.PowerOutput == 1 ? 3 : 1;
      break;
    default:
      known = false;
  }
  if (!known) return;
  ustawSpeed(0, settings_.PrzeSpeed);
  ustawSpeed(1, settings_.szybkoscObrobki);
  ustawSpeed(3, settings_.szybkoscNaProstych);
  ustawPowerek(selected_power, Round(calcPwr(settings_.work_power)));
  WriteCommand(BuildHeat(true, selected_power, true));
  if (saveindex == kSaveSerialTable) WriteCommand(BuildSelectSpeed(1, true));
  if (saveindex == kSaveCut) {
    WritePauseNow(1);
    WriteCommand(BuildSelectSpeed(1, true));
    // The last cut speed is kept in step-multiplied units, as ustawSpeed scales it.
    FLastCutSpeed = settings_.szybkoscObrobki * machine_.params.StepMultiplier;
    FLastCutPower = settings_.work_power;
  }
  HeatUpPending = true;
}

// The serial-table return moves both X targets to ±(d+h) and both Y targets to 0. Half width 5 and
// diameter 30 give d=15 and x=20, and an odd series number goes to -20.
std::error_code ThpglWriter::closewrite() {
  SaveToList = false;
  if (saveindex != kSaveHpgl) {
    if (saveindex == kSaveSerialTable && serialReturn) {
      const double h = serialReturn->halfWidthMm;
      const double d = std::max(h, settings_.Srednicamaterialu / 2);
      const double x = (serialReturn->seriesNumber % 2 != 0) ? -(d + h) : d + h;
      WriteMove(gotoxyz(x, x, 0, 0, 0, 0, 0, 0, kStopAtEnd));
    }
    // Heating goes off on set 2 after a short pause, unless the rotation is to be left on.
    if (!settings_.cbZostawObrotyWlaczone) {
      WritePauseNow(1);
      WriteCommand(BuildHeat(false, 2, true));
    }
    if (KFamily() && programEnd) {
      Bytes end = BuildEndOfProgram();
      end.resize(std::max(end.size(), kPaddedSetting), 0);
      WriteCommand(end);
    }
  }
  // The list is dropped even for a drawing, so entries never carry over into the next save.
  UsunListeKomend();
  return file_.Close();
}

void ThpglWriter::WriteCommand(std::span<const uint8_t> bytes) {
  file_.Write(bytes);
}

void ThpglWriter::WriteMove(const MoveCommand& move) {
  for (const Bytes& part : move.parts) WriteCommand(part);
}

void ThpglWriter::WriteSetting(uint8_t code, int64_t value) {
  Bytes b = BuildSetting(code, value, true);
  if (KFamily()) b.resize(std::max(b.size(), kPaddedSetting), 0);
  WriteCommand(b);
}

// ---------------------------------------------------------------- moves

// A start position in steps, as the moves count them from it.
int32_t ThpglWriter::StepsX(double mm) const {
  // Steps are ScaleX × mm × 100, rounded and clamped to int32: ScaleX 2 and 12.5 mm give 2500.
  return static_cast<int32_t>(
      std::clamp<int64_t>(Round64(machine_.params.ScaleX * mm * 100), INT32_MIN, INT32_MAX));
}

int32_t ThpglWriter::StepsY(double mm) const {
  return static_cast<int32_t>(
      std::clamp<int64_t>(Round64(machine_.params.ScaleY * mm * 100), INT32_MIN, INT32_MAX));
}

// skala is a percentage: 150 turns 1000 into 1500.
int32_t ThpglWriter::Scaled(int32_t p) const {
  return Round(settings_.skala * p / 100.0);
}

// Linear axes are absolute targets, turned into deltas from absol. The rotary s, w and g are
// relative turns, multiplied by their steps per revolution. With the table on W a nonzero s is
// used for w, so d.s stays 0.
ThpglWriter::Steps ThpglWriter::StepsTo(double xf, double xb, double yf, double yb, double s, double w,
                                        double z, double g) const {
  const MachineParams& mp = machine_.params;
  Steps d;
  d.xf = Round64(mp.ScaleX * xf * 100) - absol[XF];
  d.xb = Round64(mp.ScaleX * xb * 100) - absol[XB];
  d.yf = Round64(mp.ScaleY * yf * 100) - absol[YF];
  d.yb = Round64(mp.ScaleY * yb * 100) - absol[YB];
  d.z = Round64(mp.ScaleZ * z * 100) - absol[Z];
  if (turntableOnW_) {
    d.w = s != 0 ? Round64(s * mp.StepsPerRevS) : Round64(w * mp.StepsPerRevW);
  } else {
    d.s = Round64(s * mp.StepsPerRevS);
    d.w = Round64(w * mp.StepsPerRevW);
  }
  d.g = Round64(g * mp.StepsPerRevG);
  return d;
}

// The S position takes the w delta when the table is on W, matching StepsTo. Sums wrap to int32.
void ThpglWriter::Advance(const Steps& d) {
  auto add = [](int32_t& field, int64_t delta) { field = static_cast<int32_t>(field + delta); };
  add(absol[XF], d.xf);
  add(absol[XB], d.xb);
  add(absol[YF], d.yf);
  add(absol[YB], d.yb);
  add(absol[Z], d.z);
  add(absol[S], turntableOnW_ ? d.w : d.s);
  add(absol[W], d.w);
  add(absol[G], d.g);
}

// The list keeps only the front arm's deltas and the limit; the back arm is not stored.
void ThpglWriter::Record(const Steps& d, uint16_t ograniczenie) {
  TKomenda k;
  k.rodzaj = komenda::kMove;
  k.dx = static_cast<int32_t>(d.xf);
  k.dy = static_cast<int32_t>(d.yf);
  k.ograniczenie = ograniczenie;
  ListaKomend.push_back(k);
}

// On the K models the third distance is z plus the table turn.
MoveCommand ThpglWriter::gotoxyz(double xf, double xb, double yf, double yb, double s, double w, double z,
                                 double g, uint16_t ograniczenie) {
  const MachineParams& mp = machine_.params;
  Steps d = StepsTo(xf, xb, yf, yb, s, w, z, g);
  MoveCommand move;
  if (KFamily()) {
    // The move's third distance is the turntable's: a turn of the table
    // goes with it; a machine without a table, or the spindle, is not turned.
    if (!machine_.hasTurntable) d.s = 0;
    if (!turntableOnW_) d.w = 0;
    const int64_t table = turntableOnW_ ? d.w : d.s;
    move = BuildMove('a', mp.StepMultiplier, d.xf, d.yf, d.z + table, ograniczenie,
                     MoveFormat{machine_.hasTurntable, mp.Firmware});
    if (SaveToList && move.n > 0) Record(d, ograniczenie);
  } else {
    CompositeDistances c;
    c.xFront = d.xf;
    c.xBack = d.xb;
    c.yFront = d.yf;
    c.yBack = d.yb;
    c.turntable = d.s;
    c.w = d.w;
    c.slot7 = d.z;
    c.slot8 = d.g;
    move = BuildCompositeMove('a', mp.StepMultiplier, c);
  }
  // An empty move returns nothing and leaves absol unchanged, so its distance is carried into the
  // next move.
  if (move.n <= 0) return MoveCommand{};
  Advance(d);
  return move;
}

void ThpglWriter::FlushListBeforeMove() {
  // Machines without end-of-move limits need no planning: what the list
  // holds goes out before the move, keeping the program order.
  for (const TKomenda& k : ListaKomend) WriteEntry(k);
  ListaKomend.clear();
}

// Plot units are scaled by skala and then converted to millimetres.
void ThpglWriter::lineto(int32_t px, int32_t py, bool armFront, bool armBack, uint16_t ograniczenie) {
  const double x = JednostkiNaMm(Scaled(px));
  const double y = JednostkiNaMm(Scaled(py));
  MoveCommand move;
  if (KFamily()) {
    // The K models' linear move takes both towers along: the back tower's
    // place follows the front's, so that an independent move after it
    // starts from where the back tower is.
    if (!SaveToList) {
      WriteMove(gotoxyz(x, x, y, y, 0, 0, 0, 0, ograniczenie));
      return;
    }
    // List mode: the recorded entry stands for the move, which is built
    // only when the list is written.
    const Steps d = StepsTo(x, x, y, y, 0, 0, 0, 0);
    // A zero delta, or a StepMultiplier of 0, records nothing and does not advance absol.
    if ((d.xf != 0 || d.yf != 0 || d.z != 0) && machine_.params.StepMultiplier > 0) {
      Record(d, ograniczenie);
      Advance(d);
    }
    return;
  }
  // Moving both arms together always stops at the end, whatever limit the caller gave.
  if (armFront && armBack) {
    move = gotoxyz(x, x, y, y, 0, 0, 0, 0, kStopAtEnd);
  } else if (armFront) {
    move = gotoxyz(x, 0, y, 0, 0, 0, 0, 0, ograniczenie);
  } else if (armBack) {
    move = gotoxyz(0, x, 0, y, 0, 0, 0, 0, ograniczenie);
  } else {
    return;
  }
  // The move is built first, which advances absol, but the list goes into the file ahead of it.
  if (SaveToList) FlushListBeforeMove();
  WriteMove(move);
}

void ThpglWriter::linetoIndepended(int32_t pxf, int32_t pxb, int32_t pyf, int32_t pyb) {
  const double xf = JednostkiNaMm(Scaled(pxf)), xb = JednostkiNaMm(Scaled(pxb));
  const double yf = JednostkiNaMm(Scaled(pyf)), yb = JednostkiNaMm(Scaled(pyb));
  if (!KFamily()) {
    const MoveCommand move = gotoxyz(xf, xb, yf, yb, 0, 0, 0, 0, kStopAtEnd);
    if (SaveToList) FlushListBeforeMove();
    WriteMove(move);
    return;
  }
  // The K models' linear move carries one X and one Y: the arms' own
  // points go as a composite move, recorded in its place in the list so
  // that it is written once, in program order.
  const Steps d = StepsTo(xf, xb, yf, yb, 0, 0, 0, 0);
  // A move with all four deltas zero writes and records nothing.
  if (d.xf == 0 && d.xb == 0 && d.yf == 0 && d.yb == 0) return;
  if (SaveToList) {
    TKomenda k;
    k.rodzaj = komenda::kIndependentMove;
    k.dx = static_cast<int32_t>(d.xf);
    k.dy = static_cast<int32_t>(d.yf);
    k.dxb = static_cast<int32_t>(d.xb);
    k.dyb = static_cast<int32_t>(d.yb);
    ListaKomend.push_back(k);
    Advance(d);
    return;
  }
  WriteMove(IndependentMove(d.xf, d.xb, d.yf, d.yb));
  Advance(d);
}

// Only the X and Y slots of both arms are filled; the rest keep their defaults.
MoveCommand ThpglWriter::IndependentMove(int64_t dxf, int64_t dxb, int64_t dyf, int64_t dyb) const {
  CompositeDistances c;
  c.xFront = dxf;
  c.xBack = dxb;
  c.yFront = dyf;
  c.yBack = dyb;
  return BuildCompositeMove('a', machine_.params.StepMultiplier, c);
}

// Unlike setabsolAt, no machine scale is applied here. S and W take z as given, and G and Z are
// reset.
void ThpglWriter::setabsol(int32_t x, int32_t y, int32_t z) {
  absol[XF] = absol[XB] = Round(JednostkiNaMm(x) * 100);
  absol[YF] = absol[YB] = Round(JednostkiNaMm(y) * 100);
  absol[S] = absol[W] = z;
  absol[G] = absol[Z] = 0;
}

// Every axis is zeroed first; then both arms are placed at the scaled plot point in machine steps.
void ThpglWriter::setabsolAt(int32_t px, int32_t py) {
  const MachineParams& mp = machine_.params;
  const auto steps = [](double scale, int32_t units) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(Round64(scale * JednostkiNaMm(units) * 100), INT32_MIN, INT32_MAX));
  };
  absol = tPlotPos{};
  absol[XF] = absol[XB] = steps(mp.ScaleX, Scaled(px));
  absol[YF] = absol[YB] = steps(mp.ScaleY, Scaled(py));
}

// The heavy-material setting goes out before any real turn. The current absol is converted back to
// millimetres, so only s and w produce a delta.
void ThpglWriter::obroc(double s, double w) {
  if (settings_.Heavy && (s != 0 || w != 0)) {
    WritePauseNow(1);
    WriteSetting(setting::kHeavy, 1);
  }
  const MachineParams& mp = machine_.params;
  const MoveCommand move =
      gotoxyz(absol[XF] / 100.0 / mp.ScaleX, absol[XB] / 100.0 / mp.ScaleX, absol[YF] / 100.0 / mp.ScaleY,
              absol[YB] / 100.0 / mp.ScaleY, s, w, 0, 0, kStopAtEnd);
  // On the K models in list mode gotoxyz has already put the move into the list, so writing it
  // here would repeat it.
  if (SaveToList && KFamily()) return;
  if (SaveToList) FlushListBeforeMove();
  WriteMove(move);
}

// ---------------------------------------------------------------- pauses, speed, power

void ThpglWriter::WritePauseNow(int32_t tx) {
  while (tx > kLongestPause) {
    WriteCommand(Bytes{'p', static_cast<uint8_t>(kLongestPause)});
    tx -= kLongestPause;
  }
  WriteCommand(Bytes{'p', static_cast<uint8_t>(std::max(tx, 0))});
}

void ThpglWriter::pause(int32_t tx) {
  if (SaveToList) {
    pauseToList(tx);
  } else {
    WritePauseNow(tx);
  }
}

void ThpglWriter::pauseToList(int32_t tx) {
  TKomenda k;
  k.rodzaj = komenda::kPause;
  while (tx > kLongestPause) {
    k.czas = kLongestPause;
    ListaKomend.push_back(k);
    tx -= kLongestPause;
  }
  k.czas = std::max(tx, 0);
  ListaKomend.push_back(k);
}

// Does nothing unless enabled. Heating goes off, the layer-stop setting follows, and HeatUpPending
// is set as WriteHeader sets it.
void ThpglWriter::wstrzymaj() {
  if (!settings_.Wstrzymaj) return;
  WritePauseNow(1);
  WriteCommand(BuildHeat(false, 2, true));
  WritePauseNow(1);
  WriteSetting(setting::kLayerStop, 0);
  HeatUpPending = true;
}

// Turns a percentage into controller units. With ramped heating 50 gives 127.5 on a 0–255 scale,
// on the K models it gives 0.5, and otherwise it gives 500.
double ThpglWriter::calcPwr(double wePwr) const {
  if (machine_.params.RampedHeating) return wePwr * 255 / 100;
  if (KFamily()) return wePwr / 100;
  return wePwr * 10;
}

void ThpglWriter::ustawPowerek(uint8_t typMocy, int32_t mocZadana) {
  WriteCommand(BuildPower(typMocy, mocZadana, machine_.params.Firmware.major, true));
}

void ThpglWriter::ustawPowerekToList(uint8_t typMocy, int32_t mocZadana) {
  TKomenda k;
  k.rodzaj = komenda::kPower;
  k.zestawMocy = typMocy;
  k.moc = mocZadana;
  ListaKomend.push_back(k);
}

// The speed is multiplied by StepMultiplier before it becomes a period. Outside the K family the
// period has only 16 bits; OnSpeedTooSlow is told only the first time, since the flag is set here.
void ThpglWriter::ustawSpeed(uint8_t ASpeedType, double ASpeedValue) {
  const MachineParams& mp = machine_.params;
  const int32_t period = SpeedToPeriod(mp, Round64(ASpeedValue * mp.StepMultiplier));
  if (!KFamily() && period > 0xFFFF && !speedTooSlowTold_) {
    // The 16-bit period is cut to its slowest value: say so, with the speed
    // the machine will really run at.
    speedTooSlowTold_ = true;
    if (OnSpeedTooSlow)
      OnSpeedTooSlow(ASpeedValue, static_cast<double>(PeriodToSpeed(mp, 0xFFFF)) /
                                      std::max<int32_t>(mp.StepMultiplier, 1));
  }
  WriteCommand(
      BuildSpeedPeriod(ASpeedType, period, KFamily() ? PeriodWidth::Bits32 : PeriodWidth::Bits16, true));
}

// Only the rounded speed is stored; the multiplier is applied when WriteEntry passes it to
// ustawSpeed.
void ThpglWriter::ustawSpeedToList(uint8_t ASpeedType, double ASpeedValue) {
  TKomenda k;
  k.rodzaj = komenda::kSpeed;
  k.zestaw = ASpeedType;
  k.predkosc = Round(ASpeedValue);
  ListaKomend.push_back(k);
}

// Arm mask: front 1, back 2. This setting is padded on every model, not only the K models.
void ThpglWriter::aktywneRamie(bool AFront, bool ABack) {
  WritePauseNow(1);
  Bytes b = BuildSetting(setting::kFrontBack, (AFront ? 1 : 0) + (ABack ? 2 : 0), true);
  b.resize(std::max(b.size(), kPaddedSetting), 0);
  WriteCommand(b);
}

// ---------------------------------------------------------------- list

void ThpglWriter::ObliczSzybkosci() {
  tresmont::ObliczSzybkosci(ListaKomend, Planner());
}

void ThpglWriter::WriteEntry(const TKomenda& k) {
  const MachineParams& mp = machine_.params;
  switch (k.rodzaj) {
    case komenda::kPause:
      WritePauseNow(k.czas);
      break;
    case komenda::kSpeed:
      // Speed and power entries each get a short pause before them.
      WritePauseNow(1);
      ustawSpeed(k.zestaw, k.predkosc);
      break;
    case komenda::kPower:
      WritePauseNow(1);
      ustawPowerek(static_cast<uint8_t>(k.zestawMocy), k.moc);
      break;
    case komenda::kIndependentMove:
      WriteMove(IndependentMove(k.dx, k.dxb, k.dy, k.dyb));
      break;
    case komenda::kMove: {
      // The limit is clamped to 16 bits. A negative N from the in-place encoder means the move is
      // too long, and BuildMove splits it.
      const auto limit = static_cast<uint16_t>(std::clamp(k.ograniczenie, 0, 0xFFFF));
      const MoveFormat format{machine_.hasTurntable, mp.Firmware};
      // The common move is encoded in place; only a move too long for one
      // command goes through the splitting builder.
      std::array<uint8_t, kMoveBytes> single;
      MoveCommand move;
      move.n = EncodeMoveInto('a', mp.StepMultiplier, k.dx, k.dy, 0, limit, format, single);
      if (move.n < 0) move = BuildMove('a', mp.StepMultiplier, k.dx, k.dy, 0, limit, format);
      // Major×100+minor, so 7.16 gives 716, which passes the test.
      const bool fw = mp.Firmware.major * 100 + mp.Firmware.minor > 715;
      if (fw && settings_.cbSzybkoscNaProstych) {
        // The threshold in steps times the multiplier: 20 mm with ScaleX 2 and multiplier 2 gives
        // 8000. Longer moves use set 3 and others set 1, and a select is written only when the set
        // changes.
        const double longLine = settings_.feuGranicznaDlugoscProstej * mp.ScaleX * 100 * mp.StepMultiplier;
        if (static_cast<double>(move.n) > longLine) {
          if (listSpeedSelection_ != 3) {
            WriteCommand(BuildSelectSpeed(3, true));
            listSpeedSelection_ = 3;
          }
        } else if (listSpeedSelection_ != 1) {
          WriteCommand(BuildSelectSpeed(1, true));
          listSpeedSelection_ = 1;
        }
      }
      // An N of 0 from the in-place encoder leaves parts empty, so nothing is written.
      if (move.n > 0 && move.parts.empty()) {
        WriteCommand(single);
      } else {
        WriteMove(move);
      }
      break;
    }
    default:
      break;
  }
}

void ThpglWriter::saveListToFile() {
  // Reset to 0 so the first move of the list always selects its set explicitly. The list itself is
  // kept until closewrite.
  listSpeedSelection_ = 0;
  for (const TKomenda& k : ListaKomend) WriteEntry(k);
}

void ThpglWriter::UsunListeKomend() {
  // Swapping with an empty list also frees the storage, which clear would keep.
  TKomendaList().swap(ListaKomend);
}

}  // namespace tresmont
