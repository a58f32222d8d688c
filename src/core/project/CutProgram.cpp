// TMDIChild::save_ciecie and the entries around it (see CutProgram.h).
#include "project/CutProgram.h"

#include <algorithm>

#include "config/konfig.h"
#include "geometry/Units.h"
#include "geometry/matma.h"
#include "project/okno_plt.h"

namespace tresmont {

namespace {

constexpr int32_t kLongestCornerPause = 10000;  // ms, the configuration's range
// A vertex's own pause is a value from the file: an hour at most keeps a
// wild value from filling memory with 250 ms pause commands.
constexpr double kLongestVertexPause = 3600000;
constexpr int64_t kO5FrontOutput = 0;
constexpr int64_t kO5BackOutput = 5;

// The cut path into the writer's command list.
class WriterSink final : public CutPathSink {
 public:
  WriterSink(ThpglWriter& w, int32_t cornerPause, bool front, bool back)
      : w_(w), cornerPause_(cornerPause), front_(front), back_(back) {}

  void CornerPause() override { w_.pause(cornerPause_); }

  void Move(int /*f*/, int /*v*/, TPoint at, uint16_t ograniczenie) override {
    w_.lineto(at.X, at.Y, front_, back_, ograniczenie);
  }

  void MoveIndependent(int /*v*/, TPoint front, TPoint back) override {
    w_.linetoIndepended(front.X, back.X, front.Y, back.Y);
  }

  // A change is issued only when the rounded value differs from the one in
  // force, so a drawing of equal values changes each of them once at most.
  void VertexValues(const TParamPPS& pps) override {
    if (Round(pps.Speed) != Round(w_.LastCutSpeed())) {
      w_.SetLastCutSpeed(pps.Speed);
      w_.ustawSpeedToList(1, pps.Speed);
    }
    if (Round(pps.Power) != Round(w_.LastCutPower())) {
      w_.SetLastCutPower(pps.Power);
      w_.ustawPowerekToList(1, Round(w_.calcPwr(pps.Power)));
    }
    if (pps.Pause > 0) w_.pause(Round(std::min(pps.Pause, kLongestVertexPause)));
  }

 private:
  ThpglWriter& w_;
  const int32_t cornerPause_;
  const bool front_, back_;
};

}  // namespace

CutProgramTarget CutProgramTargetFrom(const TDlgkonfig& konfig, WriterMachine machine, ImmediateSender send,
                                      bool keyFront, bool keyBack) {
  CutProgramTarget t;
  t.machine = std::move(machine);
  t.settings = WriterSettingsFrom(konfig);
  t.send = std::move(send);
  t.KeyFront = keyFront;
  t.KeyBack = keyBack;
  t.Pauza_w_kacie = std::clamp(Round(konfig.CornerPause()), 0, kLongestCornerPause);
  t.StolikSwitch = konfig.StolikSwitch.ItemIndex();
  return t;
}

// ---------------------------------------------------------------- phases

CutProgramWriter::CutProgramWriter(TMDIChild& prj, const CutProgramTarget& target)
    : prj_(prj), target_(target) {}

CutProgramWriter::~CutProgramWriter() = default;

std::error_code CutProgramWriter::Open(const std::filesystem::path& fname) {
  if (IsO5Family(target_.machine.model) && target_.send) {
    if (target_.KeyFront) target_.send(BuildSetting(setting::kWireOutput, kO5FrontOutput));
    if (target_.KeyBack) target_.send(BuildSetting(setting::kWireOutput, kO5BackOutput));
  }
  writer_ = std::make_unique<ThpglWriter>(target_.machine, target_.settings, target_.send);
  ThpglWriter& w = *writer_;
  w.OnSpeedTooSlow = target_.speedTooSlow;
  w.saveindex = target_.saveindex;
  w.serialReturn = target_.serialReturn;
  w.programEnd = target_.programEnd;
  if (auto ec = w.save(fname)) return ec;
  w.front = target_.KeyFront;
  w.back = target_.KeyBack;

  prj_.brek = false;
  if (prj_.fig_start >= 0 && prj_.fig_start < prj_.FigCount()) {
    const tfigura& s = prj_.Fig(prj_.fig_start);
    const auto& pts = prj_.Independed ? s.pRzut : s.p;
    if (!pts.empty()) {
      const TPoint e = pts[size_t(std::clamp<int32_t>(s.entry, 0, int32_t(pts.size()) - 1))];
      // Exactly where lineto puts the entry vertex, so that the program,
      // which returns to it, ends on the step it started from.
      w.setabsolAt(Clamp32(int64_t(e.X) - prj_.pp.X), Clamp32(int64_t(e.Y) - prj_.pp.Y));
    }
  }
  return {};
}

CutPathOutcome CutProgramWriter::Walk() {
  ThpglWriter& w = *writer_;
  w.SaveToList = true;
  WriterSink sink(w, target_.Pauza_w_kacie, w.front, w.back);
  return WalkCutPath(prj_, sink);
}

void CutProgramWriter::PlanSpeeds() {
  writer_->ObliczSzybkosci();
}

void CutProgramWriter::WriteList() {
  writer_->SaveToList = false;
  writer_->saveListToFile();
}

std::error_code CutProgramWriter::Close(double kat) {
  ThpglWriter& w = *writer_;
  w.SaveToList = false;
  if (target_.saveindex != kSaveHpgl) {
    // The holder turns by its own axis: the turntable S (which the writer
    // puts on W where the table runs on W), the spindle W.
    if (target_.StolikSwitch == 1)
      w.obroc(kat, 0);
    else
      w.obroc(0, kat);
  }
  const std::error_code ec = w.closewrite();
  writer_.reset();
  return ec;
}

// ---------------------------------------------------------------- the write

std::error_code TMDIChild::save_ciecie(const std::filesystem::path& fname, double kat,
                                       const CutProgramTarget& target, CutPathOutcome* walked) {
  host_.SetBusy(true);
  CutProgramWriter program(*this, target);
  const std::error_code opened = program.Open(fname);
  if (!opened) {
    const CutPathOutcome w = program.Walk();
    if (walked) *walked = w;
    program.PlanSpeeds();
    program.WriteList();
  }
  host_.ShowMainStatus("");
  const std::error_code closed = program.Close(kat);
  host_.SetBusy(false);
  return opened ? opened : closed;
}

namespace {

CutProgramStatus Check(const TMDIChild& prj) {
  if (prj.fig_start < 0 || prj.fig_start >= prj.FigCount()) return CutProgramStatus::NoPlan;
  if (prj.niepolaczone > 0) return CutProgramStatus::Unjoined;
  // The two figures of an independent cut are walked as one.
  if (prj.Independed) return CutProgramStatus::Written;
  for (int i = 0; i < prj.FigCount(); ++i)
    if (i != prj.fig_start && prj.Fig(i).z < 0) return CutProgramStatus::Unjoined;
  return CutProgramStatus::Written;
}

CutProgramResult Write(TMDIChild& prj, const std::filesystem::path& fname, const CutProgramTarget& target,
                       double kat) {
  CutProgramResult r;
  r.status = Check(prj);
  if (r.status != CutProgramStatus::Written) return r;
  r.error = prj.save_ciecie(fname, kat, target, &r.walk);
  if (r.error) r.status = CutProgramStatus::FileError;
  return r;
}

}  // namespace

CutProgramResult WriteCutProgram(TMDIChild& prj, const std::filesystem::path& fname, CutProgramTarget target,
                                 const CutProgramRequest& request) {
  const int mode = prj.settings().WorkMode;
  if (PlanForMode(mode, prj.settings().StolikSwitch) != PlanKind::Cut)
    return {CutProgramStatus::NotACutPlan, {}, {}};
  const bool serialOnTable = mode == 2 && prj.settings().StolikSwitch == 1;
  target.saveindex = serialOnTable ? kSaveSerialTable : kSaveCut;
  prj.obrys = !(prj.jest_obrys && prj.obrys_dodany_aut) || request.cutFrame;
  return Write(prj, fname, target, serialOnTable ? request.kat : 0);
}

CutProgramResult SaveProgramAs(TMDIChild& prj, const std::filesystem::path& fname, CutProgramTarget target,
                               int saveindex) {
  target.saveindex = saveindex == kSaveHpgl ? kSaveHpgl : kSaveCut;
  prj.obrys = true;
  return Write(prj, fname, target, 0);
}

}  // namespace tresmont
