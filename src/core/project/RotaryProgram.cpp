// The rotary, turning and serial spindle programs (see RotaryProgram.h).
#include "project/RotaryProgram.h"

#include <algorithm>
#include <cmath>

#include "config/konfig.h"
#include "geometry/Units.h"
#include "project/CutProgram.h"
#include "project/okno_plt.h"

namespace tresmont {

namespace {

// The tolerance, in millimetres, that RotaryHeadCheck allows between the head height and the
// spindle height.
constexpr double kHeadTolerance = 0.05;  // mm

enum class Passes { Rotary, TurningSpindle, TurningTable };

// The first profile with at least two points; -1 when there is none.
int FirstProfile(const TMDIChild& prj) {
  for (int i = 0; i < prj.FigCount(); ++i)
    if (prj.Fig(i).profil && prj.Fig(i).p.size() >= 2) return i;
  return -1;
}

double ScaledMm(const TMDIChild& prj, double units) {
  // For example, 1 mm of plotter units at skala 50 gives 0.5 mm.
  return JednostkiNaMm(units) * prj.settings().skala / 100.0;
}

// The pass planning shared by the three pass writers.
class PassWriter {
 public:
  PassWriter(TMDIChild& prj, ThpglWriter& w, Passes kind) : prj_(prj), w_(w), kind_(kind) {}

  void Write(int first, int last) {
    const TDlgkonfig& k = prj_.konfig();
    const int catDir = k.CatDir.ItemIndex();
    // Item 1 of KierunekObrotow reverses the rotation sense. With dopasujKierunek checked,
    // reversed passes also reverse it.
    const int sense = k.KierunekObrotow.ItemIndex() == 1 ? -1 : 1;
    const bool match = k.dopasujKierunek.Checked();
    const double steps = k.ilosckrokow.Value();
    // catDir 0 always cuts forward, catDir 1 always backward, and catDir 2 alternates direction
    // from one pass to the next.
    const auto advance = [catDir](bool forward) {
      return catDir == 0 ? true : catDir == 1 ? false : !forward;
    };
    bool forward = catDir != 1;
    // The last end point, in the profiles' own units.
    TPoint lastEnd{0, 0};
    // The nearest-end choice starts from the start height, in profile units: along x on the
    // turntable and along y on the spindle. The rotary plan starts from the origin.
    const int32_t h0 = MmNaJednostki(w_.rotaryStart.startHeight);
    if (kind_ == Passes::TurningTable) lastEnd = {h0, 0};
    if (kind_ == Passes::TurningSpindle) lastEnd = {0, h0};
    // The requested figure range is clamped to the project's figures.
    first = std::max(first, 0);
    last = std::min(last, prj_.FigCount() - 1);
    for (int i = first; i <= last; ++i) {
      const tfigura& f = prj_.Fig(i);
      if (!f.profil) continue;
      // Turning skips profiles whose kolejnosc is 0.
      if (kind_ != Passes::Rotary && f.kolejnosc == 0) continue;
      // With more than one step, every profile is cut in n passes, pass s beginning at (s-1)/n.
      // For example, steps 3 gives starts 0, 1/3 and 2/3. The direction restarts for each profile,
      // and wstrzymaj is called between passes but not after the last.
      if (steps > 1) {
        const int n = Round(steps);
        forward = catDir != 1;
        for (int s = 1; s <= n; ++s) {
          const double start = double(s - 1) / n;
          if (catDir == 0 || (catDir == 2 && forward)) {
            Forward(i, start, sense);
          } else {
            Reversed(i, catDir == 1 ? start : endkat_ + 1.0 / n, match ? -sense : sense);
          }
          forward = advance(forward);
          if (s < n) w_.wstrzymaj();
        }
        forward = advance(forward);
      } else if (catDir == 0) {
        Forward(i, endkat_, sense);
      } else if (catDir == 1) {
        Reversed(i, endkat_, match ? -sense : sense);
      } else {
        // With alternating feed and a single pass, the profile is cut from whichever end lies
        // nearer to where the previous profile ended. For example, from (0,0) with front (10,0)
        // and back (100,0), toLast is 100 and toFirst is 10, so the cut goes forward and ends at
        // the back. A tie also goes forward.
        const TPoint a = f.p.front(), b = f.p.back();
        const double toLast = std::hypot(double(b.X) - lastEnd.X, double(b.Y) - lastEnd.Y);
        const double toFirst = std::hypot(double(a.X) - lastEnd.X, double(a.Y) - lastEnd.Y);
        if (toLast >= toFirst) {
          Forward(i, endkat_, sense);
          lastEnd = b;
        } else {
          Reversed(i, endkat_, match ? -sense : sense);
          lastEnd = a;
        }
      }
    }
  }

 private:
  void Forward(int i, double kat, int dir) { w_.write_figura(prj_.Fig(i), true, kat, endkat_, dir); }
  // The figure is reversed only while it is written and then turned back, so the project keeps its
  // planned direction.
  void Reversed(int i, double kat, int dir) {
    prj_.OdwrocKierunek(i);
    w_.write_figura(prj_.Fig(i), true, kat, endkat_, dir);
    prj_.OdwrocKierunek(i);
  }

  TMDIChild& prj_;
  ThpglWriter& w_;
  Passes kind_;
  double endkat_ = 0;
};

// save starts the file; the passes are written only when that succeeded. The status is cleared,
// closewrite is called and the busy cursor is dropped in every case. The error from save wins over
// the error from closing.
std::error_code WritePasses(TMDIChild& prj, const std::filesystem::path& fname, int first, int last,
                            const CutProgramTarget& target, Passes kind) {
  ProjectHost& host = prj.host();
  host.ShowMainStatus("Write file " + fname.string());
  host.SetBusy(true);
  ThpglWriter w(target.machine, target.settings, target.send);
  w.saveindex = target.saveindex;
  w.rotaryStart = target.rotaryStart;
  w.OnSpeedTooSlow = target.speedTooSlow;
  w.programEnd = target.programEnd;
  std::error_code ec = w.save(fname);
  if (!ec) PassWriter(prj, w, kind).Write(first, last);
  host.ShowMainStatus("");
  const std::error_code closed = w.closewrite();
  host.SetBusy(false);
  return ec ? ec : closed;
}

}  // namespace

// Modes 1 and 3 write a rotary program on the spindle or the turntable; mode 2 does so only on the
// spindle.
bool IsRotaryProgram(int workMode, int StolikSwitch) {
  if (workMode == 1) return StolikSwitch == 0 || StolikSwitch == 1;
  if (workMode == 3) return StolikSwitch == 0 || StolikSwitch == 1;
  if (workMode == 2) return StolikSwitch == 0;
  return false;
}

std::error_code TMDIChild::Save_ciecie_obrotowe(const std::filesystem::path& fname, int figura_start,
                                                int figura_end, const CutProgramTarget& target) {
  return WritePasses(*this, fname, figura_start, figura_end, target, Passes::Rotary);
}

std::error_code TMDIChild::Save_toczenie_wrzeciono(const std::filesystem::path& fname, int figura_start,
                                                   int figura_end, const CutProgramTarget& target) {
  return WritePasses(*this, fname, figura_start, figura_end, target, Passes::TurningSpindle);
}

std::error_code TMDIChild::Save_toczenie_stolik(const std::filesystem::path& fname, int figura_start,
                                                int figura_end, const CutProgramTarget& target) {
  return WritePasses(*this, fname, figura_start, figura_end, target, Passes::TurningTable);
}

std::error_code TMDIChild::save_ciecie_seryjne_wrzeciono(const std::filesystem::path& fname, int figura_start,
                                                         int figura_end, double kat, int dir,
                                                         const CutProgramTarget& target,
                                                         const tPlotPos& start, tPlotPos& end) {
  host_.ShowMainStatus("Write file " + fname.string());
  host_.SetBusy(true);
  ThpglWriter w(target.machine, target.settings, target.send);
  w.saveindex = target.saveindex;
  w.rotaryStart = target.rotaryStart;
  w.OnSpeedTooSlow = target.speedTooSlow;
  w.programEnd = target.programEnd;
  std::error_code ec = w.save(fname);
  if (!ec) {
    // The linear axes go on from where the previous window's program left
    // them; the spindle counts from here, its earlier turns being done.
    w.absol = tPlotPos{};
    // absol is reset first, so every axis other than the four linear ones starts at zero.
    for (const Axis axis : {XF, XB, YF, YB}) w.absol[axis] = start[axis];
    double endkat = 0;
    for (int i = std::max(figura_start, 0); i <= std::min(figura_end, FigCount() - 1); ++i) {
      if (!Fig(i).profil) continue;
      // The same endkat goes in as both the start and the end angle of each profile.
      w.write_figura(Fig(i), true, endkat, endkat, dir);
    }
    // After all profiles the spindle turns by kat, the fraction of a turn chosen for serial
    // cutting.
    w.obroc(0, kat);
    // The final position is handed back for the next window's program.
    end = w.absol;
  }
  host_.ShowMainStatus("");
  const std::error_code closed = w.closewrite();
  host_.SetBusy(false);
  return ec ? ec : closed;
}

// The first profile's first point, scaled to millimetres: its x on the spindle, its y on the
// turntable. The axis is skipped. The result is 0 for any other StolikSwitch or when there is no
// profile.
double DajPoz1szegoWjazduWmat(const TMDIChild& prj) {
  const int sw = prj.settings().StolikSwitch;
  if (sw != 0 && sw != 1) return 0;
  for (int i = 0; i < prj.FigCount(); ++i) {
    const tfigura& f = prj.Fig(i);
    if (i == prj.os || !f.profil || f.p.empty()) continue;
    return ScaledMm(prj, sw == 0 ? f.p.front().X : f.p.front().Y);
  }
  return 0;
}

RotaryStartValues RotaryStartFor(const TMDIChild& prj, const WriterSettings& s, double headX) {
  RotaryStartValues v;
  const int mode = prj.settings().WorkMode;
  const bool spindle = prj.settings().StolikSwitch == 0;
  // R is the larger of the project's extent and the material radius, so the head starts clear of
  // the stock.
  const double radius = s.Srednicamaterialu / 2;
  bool inRange = true;
  if (mode == 1 && spindle) {
    const double H = ScaledMm(prj, prj.size_y), R = std::max(H, radius);
    // os_ponad starts below the spindle, otherwise above it. For example, with Ywrzeciona 300, H
    // 100 and radius 250, R is 250: os_ponad gives a start height of 50 and a top of 200,
    // otherwise 550 and 400.
    const double startHeight = prj.os_ponad ? s.Ywrzeciona - R : s.Ywrzeciona + R;
    const double top = prj.os_ponad ? s.Ywrzeciona - H : s.Ywrzeciona + H;
    inRange = startHeight >= 0 && top >= 0;
    v.saveindex = kSaveRotarySpindle;
    v.start.startHeight = startHeight;
    v.start.wireX = headX;
    v.wireX = headX;
    v.wireY = startHeight;
  } else if (mode == 1) {
    // After the rotary table plan the axis is at x 0, so profiles left of it give a negative pp.X
    // and A is their reach. For example, pp.X at -150 mm with Xstolika 400 and radius 250 gives
    // startX 150 and innerX 250.
    const double A = -ScaledMm(prj, prj.pp.X), R = std::max(A, radius);
    const double startX = s.Xstolika - R, innerX = s.Xstolika - A;
    inRange = startX >= 0 && innerX >= 0;
    v.saveindex = kSaveRotaryTable;
    v.start.startHeight = s.Ystolika;
    v.start.tableStartX = startX;
    v.wireX = startX;
    v.wireY = s.Ystolika;
  } else if (mode == 3 && spindle) {
    const double H = ScaledMm(prj, prj.size_y), R = std::max(H, radius);
    // In turning the tool offsets are subtracted from the spindle position.
    const double startHeight = s.Ywrzeciona + R - s.Ynarzedzia, top = s.Ywrzeciona + H - s.Ynarzedzia;
    inRange = startHeight >= 0 && top >= 0;
    v.saveindex = kSaveTurningSpindle;
    v.start.startHeight = startHeight;
    v.start.firstEntryX = s.Xwrzeciona + DajPoz1szegoWjazduWmat(prj) - s.Xnarzedzia;
    v.wireX = v.start.firstEntryX;
    v.wireY = startHeight;
  } else if (mode == 3) {
    const double A = ScaledMm(prj, prj.size_x), R = std::max(A, radius);
    const double startX = s.Xstolika - R - s.Xnarzedzia, innerX = s.Xstolika - A - s.Xnarzedzia;
    inRange = startX >= 0 && innerX >= 0;
    v.saveindex = kSaveTurningTable;
    v.start.tableStartX = startX;
    v.start.firstEntryY = s.Ystolika + DajPoz1szegoWjazduWmat(prj) - s.Ynarzedzia;
    v.wireX = startX;
    v.wireY = v.start.firstEntryY;
  } else {
    // Serial cutting on the spindle.
    v.saveindex = kSaveRotarySpindle;
    v.start.startHeight = s.Ywrzeciona + radius;
    v.start.wireX = s.Xwrzeciona;
    v.wireX = s.Xwrzeciona;
    v.wireY = v.start.startHeight;
  }
  const bool finite = std::isfinite(v.wireX) && std::isfinite(v.wireY) && std::isfinite(v.start.startHeight);
  // A start outside the range, or a value that is not finite, refuses the program with this key.
  if (!inRange || !finite) v.refusal = "projektZaDuzaWysokosc";
  return v;
}

std::string RotaryHeadCheck(const TMDIChild& prj, const WriterSettings& s, double headY) {
  // Only the spindle is checked. For example, with Ywrzeciona 300, a headY of 299.96 passes the
  // lower check, while 299.9 is refused.
  if (prj.settings().StolikSwitch != 0) return {};
  const int mode = prj.settings().WorkMode;
  if (mode == 2) return headY < s.Ywrzeciona - kHeadTolerance ? "ploterPonizejPunktuStart" : "";
  if (mode != 1) return {};
  if (prj.os_ponad && headY > s.Ywrzeciona + kHeadTolerance) return "ploterPowyzejPunktuStart";
  if (!prj.os_ponad && headY < s.Ywrzeciona - kHeadTolerance) return "ploterPonizejPunktuStart";
  return {};
}

SerialSpindlePass LoneSerialPass(const TMDIChild& prj, const RotaryStartValues& start, double scaleX,
                                 double scaleY) {
  const TDlgkonfig& k = prj.konfig();
  SerialSpindlePass pass;
  // kat is a fraction of a turn: item 1 of rgKatObrotu uses katObrotuSeryjnego in degrees, so 90
  // gives 0.25; otherwise it is a full turn.
  pass.kat = k.rgKatObrotu.ItemIndex() == 1 ? prj.katObrotuSeryjnego / 360 : 1.0;
  pass.dir = k.CatDir.ItemIndex() == 1 ? -1 : 1;
  // The start is in millimetres times 100, scaled, and is the same for the front and back axes.
  pass.start[XF] = pass.start[XB] = Round(scaleX * start.wireX * 100);
  pass.start[YF] = pass.start[YB] = Round(scaleY * start.wireY * 100);
  return pass;
}

RotaryProgramResult WriteRotaryProgram(TMDIChild& prj, const std::filesystem::path& fname,
                                       CutProgramTarget target, const RotaryStartValues& start,
                                       const SerialSpindlePass& serial) {
  RotaryProgramResult r;
  const int profile = FirstProfile(prj);
  // The checks run in order: a finished plan with a profile, then the start values' refusal, then
  // the writer's refusal for the first profile. Only then is a file written.
  if (!prj.polaczony || prj.planRefused || profile < 0) {
    r.status = RotaryProgramStatus::NoProfile;
    return r;
  }
  if (!start.refusal.empty()) {
    r.status = RotaryProgramStatus::Refused;
    r.refusal = start.refusal;
    return r;
  }
  target.saveindex = start.saveindex;
  target.rotaryStart = start.start;
  {
    // The probe writer gets no send target and goes out of scope before the real program is
    // written.
    ThpglWriter probe(target.machine, target.settings);
    probe.saveindex = target.saveindex;
    r.refusal = probe.RotaryRefusal(prj.Fig(profile));
  }
  if (!r.refusal.empty()) {
    r.status = RotaryProgramStatus::Refused;
    return r;
  }
  const int last = prj.FigCount() - 1;
  const int mode = prj.settings().WorkMode;
  const bool spindle = prj.settings().StolikSwitch == 0;
  // Mode 2 writes the serial spindle pass; mode 3 writes turning on the spindle or the turntable;
  // any other mode writes the rotary passes.
  if (mode == 2) {
    r.error = prj.save_ciecie_seryjne_wrzeciono(fname, 0, last, serial.kat, serial.dir, target, serial.start,
                                                r.end);
  } else if (mode == 3) {
    r.error = spindle ? prj.Save_toczenie_wrzeciono(fname, 0, last, target)
                      : prj.Save_toczenie_stolik(fname, 0, last, target);
  } else {
    r.error = prj.Save_ciecie_obrotowe(fname, 0, last, target);
  }
  if (r.error) r.status = RotaryProgramStatus::FileError;
  return r;
}

}  // namespace tresmont
