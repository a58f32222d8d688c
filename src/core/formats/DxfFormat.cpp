// DXF (ASCII): the ENTITIES section read as group-code / value line pairs.
// Each supported entity (LINE, CIRCLE, ARC, ELLIPSE, SPLINE, POLYLINE,
// LWPOLYLINE) becomes one figure, curves flattened into points; everything
// else is passed over line by line. Coordinates are in the display unit.
//
// A block reference (INSERT) gives the figures of its block, kept from the
// BLOCKS section, put in place: each array cell read by a reader of its own
// over the block's entities. Entities drawn with their extrusion direction
// pointing down (mirrored in CAD programs) are mapped into the drawing's
// plane as CAD programs show them.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/Numbers.h"
#include "app/Text.h"
#include "formats/DxfCurves.h"
#include "formats/DxfFormat.h"
#include "formats/DxfPlacement.h"
#include "formats/FormatReader.h"
#include "formats/LineReader.h"
#include "geometry/Units.h"
#include "geometry/matma.h"

namespace tresmont {
namespace {

// Farthest a point may lie from the origin, plotter units (2.5 km), as for
// every cut file.
constexpr int kNoCode = -1;
// Blocks inside blocks deeper than this are not drawn.
constexpr int kMaxBlockDepth = 16;
// Array cells and figures that block references may give in all; beyond
// this a drawing is no cutting job (a few references can ask for billions).
constexpr int64_t kMaxBlockOutput = 10'000'000;

// A block definition: its base point and its entities as the file has them.
struct DxfBlock {
  trealpoint base;
  std::string entities;  // the lines of an ENTITIES section
};
using DxfBlocks = std::unordered_map<std::string, DxfBlock>;

// What the readers of one drawing share with the readers of its blocks.
struct DxfDrawing {
  DxfBlocks blocks;
  int64_t blockOutput = 0;
};

class DxfReader;

// One block reference being expanded, cell by cell.
struct DxfInsert {
  const DxfBlock* block = nullptr;
  std::string name;
  DxfPlacement parent;  // where the reference itself lands
  trealpoint insertion, columnRow;
  double sx = 1, sy = 1, rotation = 0;
  DxfPlacement ocs;
  int32_t columns = 1, rows = 1;
  int32_t next = 0;  // the next cell, row by row
  std::unique_ptr<DxfReader> reader;
  ReaderContext ctx;
};

class DxfReader final : public FormatReader {
 public:
  DxfReader();
  // A reader of a block's entities, `chain` the blocks it is inside.
  DxfReader(std::shared_ptr<DxfDrawing> drawing, const DxfPlacement& place, std::vector<std::string> chain,
            int32_t pen);
  ~DxfReader() override;
  int Open(ReaderContext& ctx) override;
  void ReadFigure(ReaderContext& ctx, tfigura& fig) override;
  const DxfEntityCounts& Counts() const { return counts_; }

 private:
  // Line input. Next reads one line; false at the end of the file, which
  // also ends the reading. NextC also takes colour groups met on the way.
  bool Next();
  bool NextC();
  bool TakeColour();
  bool IsCode(int code) const { return code_ == code; }
  bool Real(double& v);
  bool Integer(int32_t& v);
  // Reads until the current line is one of the codes (colour taken on the
  // way); the current line is tested first. False at the end of the file.
  template <typename Pred>
  bool SkipUntil(Pred pred);
  bool SkipToLine(std::string_view a, std::string_view b = {});
  // Skips to the group code and reads its value.
  bool Take(int code, double& v);
  bool TakeInt(int code, int32_t& v);

  // Blocks.
  void ReadBlocks();
  void ReadInsert();
  bool StartCell();
  bool FromInsert(tfigura& fig);
  void Note(std::string text);

  // Points go through Emit: the entity's own coordinate system, the block
  // reference's placement, the line-type scale (where it applies), plotter
  // units. Each point's coordinates as read are kept so that the entity can
  // be placed again once its extrusion direction is known (it may come last).
  struct RawPoint {
    double x, y;
    bool scaled;  // the line-type scale applies
  };
  DxfPlacement emitPlace_;
  bool Emit(const RawPoint& r, TPoint& out);
  void BeginEntity();
  void FinishEntity(bool objectCoordinates, const DxfPlacement* own = nullptr);
  double LengthScale() const { return place_.LengthScale(); }

  // Points.
  bool ToUnits(double x, double y, TPoint& out);
  bool DodajPunktDXF(double x, double y);
  bool AppendArcPoints(const std::vector<trealpoint>& pts);
  bool LukDXF(const trealpoint& c, double r, double start, double sweep);
  bool BulgeArc(const trealpoint& s, const trealpoint& e, double bulge);

  // Entities.
  void ReadLineEntity();
  void ReadCircle();
  void ReadArc();
  void ReadEllipse();
  void ReadSpline();
  void ReadPolyline(std::string name);
  void ReadCurveFitVertices(bool lw, bool closed);
  void ReadVertices(bool lw, bool closed);
  void ReadLtScale();
  void SetColour(int32_t c);
  bool TakeXY(bool lw, trealpoint& v);
  // Where the reading of a vertex's process values (81..84) stops: at their
  // end, or where the vertex or the entity ends without them.
  bool DadoStop() const {
    return IsCode(84) || IsCode(81) || IsCode(82) || IsCode(83) || IsCode(0) || IsCode(10) || IsCode(42) ||
           line_ == "SEQEND";
  }

  DxfCurveParams Curve() const {
    return {ctx_->settings.DisplayUnit, ctx_->settings.DxfCurveStep, ctx_->settings.SplineSwitch,
            LengthScale(), double(ctx_->PointsLeft())};
  }

  ReaderContext* ctx_ = nullptr;
  tfigura* fig_ = nullptr;
  std::unique_ptr<LineReader> lines_;
  std::string line_;
  DxfEntityCounts counts_;
  bool prevZero_ = false;  // the previous line was a group code 0
  int code_ = kNoCode;     // group code of the current line when it is a code line
  bool parity_ = true;     // true after a value line
  bool entities_ = false;
  int64_t lineCount_ = 0;
  int32_t lastPen_ = 1;
  std::string polyKind_;  // kind of the last polyline read; kept between figures
  int32_t polyFlags_ = 0;
  // Per figure.
  TPoint last_;
  bool haveLast_ = false;
  double pause_ = 0, power_ = 0, speed_ = 0;
  // The entity being read: its points as read, its extrusion direction and
  // elevation (taken from codes 210/220/230 and 30/38 wherever they come).
  std::vector<RawPoint> raw_;
  double extrusion_[3] = {0, 0, 1};
  double elevation_ = 0;
  int watched_ = kNoCode;  // the code line just read is one of those
  // Blocks: the drawing's definitions, where this reader's points land, the
  // blocks it is inside, and the reference being expanded.
  std::shared_ptr<DxfDrawing> drawing_;
  DxfPlacement place_;
  std::vector<std::string> chain_;
  std::unique_ptr<DxfInsert> insert_;
  bool inputEnded_ = false;  // the file ended while a reference was expanded
};

DxfReader::DxfReader() : drawing_(std::make_shared<DxfDrawing>()) {}

DxfReader::DxfReader(std::shared_ptr<DxfDrawing> drawing, const DxfPlacement& place,
                     std::vector<std::string> chain, int32_t pen)
    : lastPen_(pen), drawing_(std::move(drawing)), place_(place), chain_(std::move(chain)) {}

DxfReader::~DxfReader() = default;

int DxfReader::Open(ReaderContext& ctx) {
  ctx_ = &ctx;
  lines_ = std::make_unique<LineReader>(ctx.in);
  if (chain_.empty()) lastPen_ = 1;  // a block's reader starts with its reference's colour
  parity_ = true;
  entities_ = false;
  lineCount_ = 0;
  code_ = kNoCode;
  // A drawing with per-point process values comes from the part-program
  // import, which writes millimetres whatever unit the operator works in.
  if (ctx.DadoRozDxfFormat) ctx.settings.DisplayUnit = 0;
  ctx.EndOfFile = lines_->AtEnd();
  return 0;
}

bool DxfReader::Next() {
  if (ctx_->EndOfFile && ctx_->error) return false;
  prevZero_ = Trim(line_) == "0";
  if (!lines_->Read(line_)) {
    ctx_->EndOfFile = true;
    code_ = kNoCode;
    return false;
  }
  ++lineCount_;
  if (lines_->AtEnd()) ctx_->EndOfFile = true;
  parity_ = !parity_;
  code_ = kNoCode;
  if (parity_ && watched_ != kNoCode) {
    // A value of the extrusion direction or the elevation; a malformed one
    // is left to whoever reads it as a number.
    const std::string_view t = Trim(line_);
    double v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (ec == std::errc() && p == t.data() + t.size() && std::isfinite(v)) {
      if (watched_ >= 210)
        extrusion_[(watched_ - 210) / 10] = v;
      else
        elevation_ = v;
    }
  }
  watched_ = kNoCode;
  if (!parity_) {
    // A code line: its trimmed text as a group code number.
    const std::string_view t = Trim(line_);
    int v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec == std::errc() && p == t.data() + t.size() && !t.empty() && t[0] != '-' && t[0] != '+' &&
        (t.size() == 1 || t[0] != '0'))
      code_ = v;
    if (code_ == 210 || code_ == 220 || code_ == 230 || code_ == 30 || code_ == 38) watched_ = code_;
  }
  return true;
}

bool DxfReader::TakeColour() {
  while (IsCode(62)) {
    if (!Next()) return false;
    int32_t c = 0;
    if (!Integer(c)) return false;
    SetColour(c);
    if (!Next()) return false;
  }
  return true;
}

bool DxfReader::NextC() {
  return Next() && TakeColour();
}

void DxfReader::SetColour(int32_t c) {
  lastPen_ = c == 1 ? 3 : c == 2 ? 6 : c == 3 ? 4 : 0;
  fig_->org_color = uint8_t(lastPen_);
}

bool DxfReader::Real(double& v) {
  const std::string_view t = Trim(line_);
  if (t.empty()) return true;  // an empty value leaves the target as it was
  const char* b = t.data();
  const char* e = b + t.size();
  if (*b == '+') ++b;
  double r = 0;
  if (t.find(',') == std::string_view::npos) {
    auto [p, ec] = std::from_chars(b, e, r, std::chars_format::general);
    if (ec == std::errc() && p == e && std::isfinite(r)) {
      v = r;
      return true;
    }
  } else if (auto parsed = ParseReal(t)) {
    v = *parsed;
    return true;
  }
  ctx_->Fail(ReadErrorKind::MalformedNumber, std::string(t),
             "line " + std::to_string(lineCount_) + ": \"" + std::string(t) + "\" is not a valid number");
  return false;
}

bool DxfReader::Integer(int32_t& v) {
  const std::string_view t = Trim(line_);
  if (t.empty()) return true;
  if (auto parsed = ParseInt32(t)) {
    v = *parsed;
    return true;
  }
  ctx_->Fail(ReadErrorKind::MalformedNumber, std::string(t),
             "line " + std::to_string(lineCount_) + ": \"" + std::string(t) + "\" is not a valid integer");
  return false;
}

template <typename Pred>
bool DxfReader::SkipUntil(Pred pred) {
  for (;;) {
    if (!TakeColour()) return false;
    if (pred()) return true;
    if (!Next()) return false;
  }
}

bool DxfReader::SkipToLine(std::string_view a, std::string_view b) {
  for (;;) {
    if (!Next()) return false;
    if (line_ == a || (!b.empty() && line_ == b)) return true;
  }
}

bool DxfReader::ToUnits(double x, double y, TPoint& out) {
  const int32_t unit = ctx_->settings.DisplayUnit;
  const double ux = DoMm(x, unit) * kUnitsPerMm, uy = DoMm(y, unit) * kUnitsPerMm;
  if (!(std::fabs(ux) <= kMaxCoordinate) || !(std::fabs(uy) <= kMaxCoordinate)) {
    ctx_->Fail(ReadErrorKind::OutOfRange, line_,
               "line " + std::to_string(lineCount_) + ": coordinate out of range");
    return false;
  }
  out = TPoint{MmNaJednostki(DoMm(x, unit)), MmNaJednostki(DoMm(y, unit))};
  return true;
}

bool DxfReader::Emit(const RawPoint& r, TPoint& out) {
  trealpoint q = emitPlace_(r.x, r.y);
  if (r.scaled) q = trealpoint{q.x * 25.4, q.y * 25.4};
  return ToUnits(q.x, q.y, out);
}

bool DxfReader::DodajPunktDXF(double x, double y) {
  const RawPoint r{x, y, std::fabs(ctx_->memory->DxfLineTypeScale - 0.000394) < 1e-6};
  TPoint p;
  if (!Emit(r, p)) return false;
  if (haveLast_ && p == last_) return true;
  if (!ctx_->AddPoint(*fig_, p)) return false;
  raw_.push_back(r);
  last_ = p;
  haveLast_ = true;
  return true;
}

// Arc points are appended as they come, repeats included.
bool DxfReader::AppendArcPoints(const std::vector<trealpoint>& pts) {
  for (const trealpoint& q : pts) {
    const RawPoint r{q.x, q.y, false};
    TPoint p;
    if (!Emit(r, p) || !ctx_->AddPoint(*fig_, p)) return false;
    raw_.push_back(r);
  }
  return true;
}

void DxfReader::BeginEntity() {
  raw_.clear();
  extrusion_[0] = extrusion_[1] = 0;
  extrusion_[2] = 1;
  elevation_ = 0;
  emitPlace_ = place_;
}

// Once the entity has been read to its end: an entity in object coordinates
// whose extrusion direction is not +Z (or one with its own mapping) is put
// where the CAD program shows it.
void DxfReader::FinishEntity(bool objectCoordinates, const DxfPlacement* own) {
  if (ctx_->error) return;
  DxfPlacement ocs;
  if (own)
    ocs = *own;
  else if (objectCoordinates)
    ocs = DxfObjectToWorld(extrusion_[0], extrusion_[1], extrusion_[2], elevation_);
  if (ocs.Identity()) return;
  emitPlace_ = place_.After(ocs);
  const size_t n = std::min(raw_.size(), fig_->p.size());
  for (size_t i = 0; i < n; ++i)
    if (!Emit(raw_[i], fig_->p[i])) return;
}

bool DxfReader::LukDXF(const trealpoint& c, double r, double start, double sweep) {
  std::vector<trealpoint> pts;
  if (!DxfArcPoints(c, r, start, sweep, Curve(), pts)) {
    ctx_->FailCurve(line_, "line " + std::to_string(lineCount_) + ": arc too large");
    return false;
  }
  return AppendArcPoints(pts);
}

bool DxfReader::BulgeArc(const trealpoint& s, const trealpoint& e, double bulge) {
  const double theta = 4.0 * std::atan(bulge);
  const double p = theta > 0 ? (kPi - theta) / 2 : -(theta + kPi) / 2;
  const double h = std::hypot(e.x - s.x, e.y - s.y) / 2;
  const double d = std::fabs(std::fabs(p) - kPi / 2) < 1e-15 ? 2147483647.0 : h * std::tan(p);
  const double r = std::sqrt(d * d + h * h);
  const double dir = KatWektoraR(s, e) + p;
  const trealpoint c{s.x + r * std::cos(dir), s.y + r * std::sin(dir)};
  return LukDXF(c, r, dir - kPi, theta);
}

// LINE: the four coordinates, in whatever order they come.
void DxfReader::ReadLineEntity() {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int got = 0;
  while (got < 4) {
    if (!NextC()) return;
    double* target = IsCode(10) ? &x1 : IsCode(20) ? &y1 : IsCode(11) ? &x2 : IsCode(21) ? &y2 : nullptr;
    if (!target) continue;
    if (!Next() || !Real(*target)) return;
    ++got;
  }
  ctx_->EndOfFig = true;
  if (polyKind_ == "POLYLINE") {
    while (Next() && line_ != "SEQEND" && !IsCode(0)) {
    }
  } else {
    while (Next() && !IsCode(0)) {
    }
  }
  if (ctx_->error) return;
  DodajPunktDXF(x1, y1) && DodajPunktDXF(x2, y2);
}

bool DxfReader::Take(int code, double& v) {
  return SkipUntil([&] { return IsCode(code); }) && Next() && Real(v);
}

bool DxfReader::TakeInt(int code, int32_t& v) {
  return SkipUntil([&] { return IsCode(code); }) && Next() && Integer(v);
}

void DxfReader::ReadCircle() {
  trealpoint c;
  double r = 0;
  if (!NextC() || !Take(10, c.x) || !Take(20, c.y) || !Take(40, r)) return;
  ctx_->EndOfFig = true;
  const int64_t n = DxfCircleSegments(DoMm(2 * kPi * r * LengthScale(), ctx_->settings.DisplayUnit),
                                      ctx_->settings.DxfCurveStep);
  if (n < 0) {
    ctx_->Fail(ReadErrorKind::OutOfRange, line_, "line " + std::to_string(lineCount_) + ": circle too large");
    return;
  }
  if (!ctx_->RoomFor(uint64_t(n) + 1, line_)) return;
  for (int64_t i = 0; i <= n; ++i) {
    const double a = double(i) * 2 * kPi / double(n);
    if (!DodajPunktDXF(c.x + r * std::cos(a), c.y + r * std::sin(a))) return;
  }
  // Read to the entity's end (its extrusion direction may come last);
  // nothing of a polyline can follow a circle.
  while (Next() && line_ != "SEQEND" && !IsCode(0)) {
  }
}

void DxfReader::ReadArc() {
  trealpoint c;
  double r = 0, a1 = 0, a2 = 0;
  if (!NextC() || !Take(10, c.x) || !Take(20, c.y) || !Take(40, r) || !Take(50, a1)) return;
  if (!Next() || !Next() || !Real(a2)) return;
  ctx_->EndOfFig = true;
  a1 = a1 * kPi / 180;
  a2 = a2 * kPi / 180;
  double sweep = a2 - a1;
  if (sweep < 0) sweep += 2 * kPi;
  // Angles beyond a turn describe the same arc; never go round more than once.
  if (sweep > 2 * kPi) {
    sweep = std::fmod(sweep, 2 * kPi);
    if (sweep == 0) sweep = 2 * kPi;
  }
  if (!LukDXF(c, r, a1, sweep)) return;
  while (Next() && line_ != "SEQEND" && !IsCode(0)) {
  }
}

void DxfReader::ReadEllipse() {
  trealpoint c, major;
  double ratio = 0, t1 = 0, t2 = 0;
  if (!NextC() || !Take(10, c.x) || !Take(20, c.y) || !Take(11, major.x) || !Take(21, major.y) ||
      !Take(40, ratio) || !Take(41, t1) || !Take(42, t2))
    return;
  ctx_->EndOfFig = true;
  // The parameter runs counter-clockwise from start to end, across 0 when
  // the end is the smaller.
  if (t2 < t1) t2 += 2 * kPi;
  const double a = std::hypot(major.x, major.y);
  const double b = ratio * a;
  const double rho = KatWektoraR(c, trealpoint{c.x + major.x, c.y + major.y});
  const int64_t n = DxfCircleSegments(
      DoMm(std::fabs(t2 - t1) * a * LengthScale(), ctx_->settings.DisplayUnit), ctx_->settings.DxfCurveStep);
  if (n < 0 || !std::isfinite(t1) || !std::isfinite(t2)) {
    ctx_->Fail(ReadErrorKind::OutOfRange, line_,
               "line " + std::to_string(lineCount_) + ": ellipse too large");
    return;
  }
  if (!ctx_->RoomFor(uint64_t(n) + 1, line_)) return;
  const double cr = std::cos(rho), sr = std::sin(rho);
  for (int64_t i = 0; i <= n; ++i) {
    const double th = t1 + (t2 - t1) * double(i) / double(n);
    const double u = a * std::cos(th), v = b * std::sin(th);
    if (!DodajPunktDXF(c.x + u * cr - v * sr, c.y + u * sr + v * cr)) return;
  }
  while (Next() && line_ != "SEQEND" && !IsCode(0)) {
  }
  // Centre and axis are world coordinates; an extrusion pointing down only
  // makes the parameter run the other way round, mirroring the ellipse
  // across its major axis.
  if (extrusion_[2] < 0) {
    const DxfPlacement flip = DxfReflection(c, rho);
    FinishEntity(false, &flip);
  }
}

void DxfReader::ReadSpline() {
  DxfSpline s;
  if (!NextC() || !TakeInt(71, s.degree) || !TakeInt(72, s.knotCount) || !TakeInt(73, s.controlCount)) return;
  // Collect until the entity ends; the lists only grow with the file.
  bool pendingControl = false;
  for (;;) {
    if (!NextC()) break;
    if (line_ == "SEQEND" || IsCode(0)) break;
    if (IsCode(40) || IsCode(41) || IsCode(10) || IsCode(20) || IsCode(11) || IsCode(21)) {
      const int code = code_;
      double x = 0;
      if (!Next() || !Real(x)) return;
      switch (code) {
        case 40:
          s.knots.push_back(x);
          break;
        case 41:
          s.weights.push_back(x);
          break;
        case 10:
          s.controls.push_back({x, 0.0});
          pendingControl = true;
          break;
        case 20:
          if (pendingControl) s.controls.back().y = x;
          pendingControl = false;
          break;
        default:
          break;  // fit points (11, 21) are read and not used
      }
    }
  }
  if (ctx_->error) return;
  ctx_->EndOfFig = true;
  if (DxfSplineDefect(s)) return;  // an unusable spline gives an empty figure
  if (s.weights.size() < s.controls.size()) s.weights.resize(s.controls.size(), 1.0);
  TPoint probe;
  for (const trealpoint& p : s.controls)
    if (!Emit({p.x, p.y, false}, probe)) return;
  std::vector<trealpoint> pts;
  if (!DxfSplinePoints(s, Curve(), pts)) {
    ctx_->FailCurve(line_, "line " + std::to_string(lineCount_) + ": spline too large");
    return;
  }
  for (const trealpoint& p : pts)
    if (!DodajPunktDXF(p.x, p.y)) return;
}

// The coordinates of one vertex: codes 10 and 20, not beyond the vertex.
bool DxfReader::TakeXY(bool lw, trealpoint& v) {
  if (!SkipUntil([&] { return IsCode(10) || IsCode(0) || line_ == "SEQEND"; })) return false;
  if (!IsCode(10)) return false;
  if (!Next() || !Real(v.x)) return false;
  if (!SkipUntil([&] { return IsCode(20) || IsCode(0) || line_ == "SEQEND"; })) return false;
  if (!IsCode(20)) return false;
  return Next() && Real(v.y);
}

void DxfReader::ReadPolyline(std::string name) {
  const bool lw = name == "LWPOLYLINE";
  if (lw) {
    if (!Next()) return;
    if (line_ == "  2") return;  // not a drawing entity: leave it to the main loop
  } else if (!Next()) {
    return;
  }
  polyKind_ = name;
  ctx_->EndOfFig = true;
  int32_t flags = 0;
  // The flags come before the vertices; a light polyline may leave them out.
  if (!SkipUntil([&] { return IsCode(70) || IsCode(0) || (lw && IsCode(10)); })) return;
  if (IsCode(70) && (!Next() || !Integer(flags))) return;
  polyFlags_ = flags;
  const bool closed = (flags & 1) != 0;
  if (flags & 6)
    ReadCurveFitVertices(lw, closed);
  else
    ReadVertices(lw, closed);
}

void DxfReader::ReadVertices(bool lw, bool closed) {
  if (!lw && !SkipToLine("VERTEX", "SEQEND")) return;
  if (!lw && line_ == "SEQEND") return;
  trealpoint first, arcStart;
  bool haveFirst = false, arcPending = false;
  double bulge = 0;
  for (;;) {
    trealpoint v;
    const bool got = TakeXY(lw, v);
    if (ctx_->error) return;
    if (got) {
      if (!haveFirst) first = v;
      haveFirst = true;
      if (ctx_->DadoRozDxfFormat) {
        // Process values of the vertex: a value replaces the pending one only
        // when positive, and stays in force for the vertices after it.
        if (!SkipUntil([&] { return DadoStop(); })) return;
        while (IsCode(81) || IsCode(82) || IsCode(83)) {
          const int code = code_;
          double x = 0;
          if (!Next() || !Real(x)) return;
          if (x > 0) {
            if (code == 81) pause_ = x * 1000.0;
            if (code == 82) power_ = x;
            if (code == 83) speed_ = x;
          }
          if (!Next() || !SkipUntil([&] { return DadoStop(); })) return;
        }
      }
      if (arcPending) {
        if (!BulgeArc(arcStart, v, bulge)) return;
        arcPending = false;
      }
      if (!(IsCode(0) || IsCode(10) || IsCode(42)) &&
          !SkipUntil([&] { return IsCode(0) || IsCode(10) || IsCode(42) || line_ == "SEQEND"; }))
        return;
      bool bulged = false;
      if (IsCode(42)) {
        if (!Next() || !Real(bulge)) return;
        // A bulge of (nearly) zero is a straight segment.
        bulged = std::fabs(bulge) >= 1e-9;
      }
      if (bulged) {
        arcPending = true;
        arcStart = v;
      } else if (ctx_->DadoRozDxfFormat) {
        TPoint p;
        const RawPoint r{v.x, v.y, std::fabs(ctx_->memory->DxfLineTypeScale - 0.000394) < 1e-6};
        if (!Emit(r, p) || !ctx_->AddPoint(*fig_, p)) return;
        raw_.push_back(r);
        fig_->ListaPPS.push_back(TParamPPS{pause_, power_, speed_});
        last_ = p;
        haveLast_ = true;
        pause_ = 0;
      } else if (!DodajPunktDXF(v.x, v.y)) {
        return;
      }
    }
    if (lw) {
      // The next vertex begins at its code 10; the entity ends at code 0.
      if (IsCode(10)) continue;
      if (!SkipUntil([&] { return IsCode(10) || IsCode(0); })) return;
      if (IsCode(0)) break;
    } else {
      if (line_ != "VERTEX" && line_ != "SEQEND" && !SkipToLine("VERTEX", "SEQEND")) return;
      if (line_ == "SEQEND") break;
    }
  }
  if (closed && haveFirst) {
    if (arcPending)
      BulgeArc(arcStart, first, bulge);
    else
      DodajPunktDXF(first.x, first.y);
  }
}

// Curve-fit and spline-fit polylines: the kept vertices are smoothed by
// cubics through four neighbours at a time.
void DxfReader::ReadCurveFitVertices(bool lw, bool closed) {
  if (!lw && !SkipToLine("VERTEX", "SEQEND")) return;
  std::vector<trealpoint> V;
  if (lw || line_ != "SEQEND") {
    for (;;) {
      trealpoint v;
      const bool got = TakeXY(lw, v);
      if (ctx_->error) return;
      if (got) {
        if (!SkipUntil([&] { return IsCode(70) || IsCode(0) || (lw && IsCode(10)) || line_ == "SEQEND"; }))
          return;
        int32_t flag = 0;
        if (IsCode(70) && (!Next() || !Integer(flag))) return;
        if (flag == 8 || flag == 32) V.push_back(v);
      }
      if (lw) {
        if (!IsCode(0) && !SkipUntil([&] { return IsCode(10) || IsCode(0); })) return;
        if (IsCode(0)) break;
      } else {
        if (line_ != "VERTEX" && line_ != "SEQEND" && !SkipToLine("VERTEX", "SEQEND")) return;
        if (line_ == "SEQEND") break;
      }
    }
  }
  const size_t m = V.size();
  if (m <= 3) {
    for (const trealpoint& v : V)
      if (!DodajPunktDXF(v.x, v.y)) return;
    return;
  }
  const DxfCurveParams cp = Curve();
  std::vector<trealpoint> pts;
  auto curve = [&](size_t i0, int from, int to) {
    const trealpoint P[4] = {V[i0 % m], V[(i0 + 1) % m], V[(i0 + 2) % m], V[(i0 + 3) % m]};
    DxfCurveThrough4(P, from, to, cp, pts);
  };
  // Curve points go in as they come; the vertices through DodajPunktDXF.
  auto flush = [&] {
    const bool ok = AppendArcPoints(pts);
    pts.clear();
    return ok;
  };
  if (!DodajPunktDXF(V[0].x, V[0].y)) return;
  if (!closed) {
    if (m == 4) {
      curve(0, 0, 3);
    } else {
      curve(0, 0, 2);
      for (size_t j = 1; j + 5 <= m; ++j) {
        curve(j, 1, 2);
        if (!flush() || !DodajPunktDXF(V[j + 2].x, V[j + 2].y)) return;
      }
      curve(m - 4, 1, 3);
    }
    if (!flush()) return;
    DodajPunktDXF(V[m - 1].x, V[m - 1].y);
  } else {
    curve(0, 0, 2);
    for (size_t j = 1; j + 4 <= m; ++j) {
      curve(j, 1, 2);
      const trealpoint& v = V[(j + 2) % m];
      if (!flush() || !DodajPunktDXF(v.x, v.y)) return;
    }
    curve(m - 3, 1, 3);
    if (!flush()) return;
    DodajPunktDXF(V[0].x, V[0].y);
  }
}

void DxfReader::ReadLtScale() {
  double v = ctx_->memory->DxfLineTypeScale;
  if (!Next() || !Next() || !Real(v)) return;
  ctx_->memory->DxfLineTypeScale = v;
  Next();
}

void DxfReader::Note(std::string text) {
  ctx_->Note(std::move(text));
}

// BLOCKS: each block's base point and the lines of its entities, kept for
// the references to it.
void DxfReader::ReadBlocks() {
  for (;;) {
    if (!Next()) return;
    if (!prevZero_ || !parity_) continue;
    if (line_ == "ENDSEC") return;
    if (line_ != "BLOCK") continue;
    std::string name;
    trealpoint base;
    for (;;) {
      if (!Next()) return;
      if (IsCode(0)) break;
      const int code = code_;
      if (!Next()) return;
      if (code == 2) name = std::string(Trim(line_));
      if ((code == 10 && !Real(base.x)) || (code == 20 && !Real(base.y))) return;
    }
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    // At a code 0: the next line names an entity, or ends the block.
    while (Next() && line_ != "ENDBLK") {
      text += "0\n";
      text += line_;
      text += '\n';
      while (Next() && !IsCode(0)) {
        text += line_;
        text += '\n';
      }
      if (!IsCode(0)) break;
    }
    text += "0\nENDSEC\n0\nEOF\n";
    drawing_->blocks.try_emplace(name, DxfBlock{base, std::move(text)});
    if (ctx_->EndOfFile) return;
  }
}

// INSERT: the reference's values up to the next entity; its block is then
// expanded cell by cell over the following calls.
void DxfReader::ReadInsert() {
  std::string name;
  trealpoint insertion, spacing;
  double sx = 1, sy = 1, rotation = 0;
  int32_t columns = 1, rows = 1;
  for (;;) {
    if (!Next() || IsCode(0)) break;
    const int code = code_;
    if (!Next()) break;
    bool ok = true;
    switch (code) {
      case 2:
        name = std::string(Trim(line_));
        break;
      case 62: {
        int32_t c = 0;
        ok = Integer(c);
        if (ok) SetColour(c);
        break;
      }
      case 10:
        ok = Real(insertion.x);
        break;
      case 20:
        ok = Real(insertion.y);
        break;
      case 41:
        ok = Real(sx);
        break;
      case 42:
        ok = Real(sy);
        break;
      case 50:
        ok = Real(rotation);
        break;
      case 44:
        ok = Real(spacing.x);
        break;
      case 45:
        ok = Real(spacing.y);
        break;
      case 70:
        ok = Integer(columns);
        break;
      case 71:
        ok = Integer(rows);
        break;
      default:
        break;
    }
    if (!ok) return;
  }
  if (ctx_->error) return;
  const auto found = drawing_->blocks.find(name);
  if (found == drawing_->blocks.end()) {
    Note("line " + std::to_string(lineCount_) + ": block \"" + name + "\" is not defined in the drawing");
    return;
  }
  for (const std::string& outer : chain_) {
    if (outer == name) {
      Note("block \"" + name + "\" inserts itself: that reference is not drawn");
      return;
    }
  }
  if (int(chain_.size()) >= kMaxBlockDepth) {
    Note("blocks nested deeper than " + std::to_string(kMaxBlockDepth) + " levels: block \"" + name +
         "\" is not drawn there");
    return;
  }
  if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(rotation)) return;
  auto in = std::make_unique<DxfInsert>();
  in->block = &found->second;
  in->name = name;
  in->parent = place_;
  in->insertion = insertion;
  in->columnRow = spacing;
  in->sx = sx;
  in->sy = sy;
  in->rotation = rotation;
  in->ocs = DxfObjectToWorld(extrusion_[0], extrusion_[1], extrusion_[2], elevation_);
  in->columns = std::max(columns, 1);
  in->rows = std::max(rows, 1);
  insert_ = std::move(in);
  StartCell();
}

// Opens the reader of the next array cell that has anything to read.
bool DxfReader::StartCell() {
  DxfInsert& in = *insert_;
  while (int64_t(in.next) < int64_t(in.columns) * in.rows) {
    if (++drawing_->blockOutput > kMaxBlockOutput) {
      ctx_->Fail(ReadErrorKind::OutOfRange, in.name,
                 "block references give more than " + std::to_string(kMaxBlockOutput) + " figures");
      insert_.reset();
      return false;
    }
    const int32_t column = in.next % in.columns, row = in.next / in.columns;
    ++in.next;
    const trealpoint offset{column * in.columnRow.x, row * in.columnRow.y};
    const DxfPlacement cell = in.parent.After(
        in.ocs.After(DxfBlockReference(in.block->base, in.sx, in.sy, offset, in.rotation, in.insertion)));
    std::vector<std::string> chain = chain_;
    chain.push_back(in.name);
    in.reader = std::make_unique<DxfReader>(drawing_, cell, std::move(chain), lastPen_);
    in.ctx = ReaderContext{};
    in.ctx.settings = ctx_->settings;
    in.ctx.memory = ctx_->memory;
    in.ctx.DadoRozDxfFormat = ctx_->DadoRozDxfFormat;
    in.ctx.nested = true;
    in.ctx.sharedPoints = &ctx_->Points();
    in.ctx.in.OpenBytes(in.block->entities);
    in.reader->Open(in.ctx);
    if (!in.ctx.EndOfFile) return true;
  }
  insert_.reset();
  return false;
}

// The next figure of the reference being expanded; false when it has none.
bool DxfReader::FromInsert(tfigura& fig) {
  while (insert_) {
    DxfInsert& in = *insert_;
    in.reader->ReadFigure(in.ctx, fig);
    for (std::string& n : in.ctx.notes) Note(std::move(n));
    in.ctx.notes.clear();
    if (in.ctx.error) {
      ctx_->Fail(in.ctx.error.kind, in.ctx.error.text, "block \"" + in.name + "\": " + in.ctx.error.message);
      insert_.reset();
      return false;
    }
    const bool produced = in.ctx.EndOfFig;
    if (produced && ++drawing_->blockOutput > kMaxBlockOutput) {
      ctx_->Fail(ReadErrorKind::OutOfRange, in.name,
                 "block references give more than " + std::to_string(kMaxBlockOutput) + " figures");
      insert_.reset();
      return false;
    }
    if (in.ctx.EndOfFile) StartCell();
    if (produced) return true;
  }
  return false;
}

void DxfReader::ReadFigure(ReaderContext& ctx, tfigura& fig) {
  ctx_ = &ctx;
  fig_ = &fig;
  fig.org_color = uint8_t(lastPen_);
  ctx.EndOfFig = false;
  haveLast_ = false;
  pause_ = ctx.settings.PauseInCorner;
  power_ = ctx.settings.WorkPower;
  speed_ = ctx.settings.CuttingSpeed;
  // Figures of a block reference come first; the file may have ended after it.
  auto fromInsert = [&] {
    if (FromInsert(fig)) ctx.EndOfFig = true;
    if (!insert_ && inputEnded_) ctx.EndOfFile = true;
    return ctx.EndOfFig || ctx.EndOfFile;
  };
  if (insert_ && fromInsert()) return;
  while (!ctx.EndOfFig && !ctx.EndOfFile) {
    if (!Next()) break;
    if (lineCount_ == 1 && line_.starts_with("AutoCAD Binary DXF")) {
      ctx.Fail(ReadErrorKind::MalformedNumber, "AutoCAD Binary DXF",
               "\"AutoCAD Binary DXF\": binary DXF cannot be read, save the drawing as ASCII DXF");
      return;
    }
    if (line_ == "ENTITIES") {
      entities_ = true;
      parity_ = true;
      code_ = kNoCode;
    }
    if (line_ == "OBJECTS") ctx.EndOfFile = true;
    if (!entities_ && parity_ && line_ == "BLOCKS" && !ctx.EndOfFile) {
      ReadBlocks();
      continue;
    }
    if (!entities_ || ctx.EndOfFile) continue;
    if (line_ == "$LTSCALE") {
      ReadLtScale();
      continue;
    }
    // An entity starts after a group code 0, never inside another's values
    // (a text or a layer may well be called LINE).
    if (!prevZero_) continue;
    size_t* count = nullptr;
    BeginEntity();
    if (line_ == "LINE") {
      ReadLineEntity();
      count = &counts_.LINE;
    } else if (line_ == "CIRCLE") {
      ReadCircle();
      FinishEntity(true);
      count = &counts_.CIRCLE;
    } else if (line_ == "ARC") {
      ReadArc();
      FinishEntity(true);
      count = &counts_.ARC;
    } else if (line_ == "ELLIPSE") {
      ReadEllipse();
      count = &counts_.ELLIPSE;
    } else if (line_ == "SPLINE") {
      ReadSpline();
      count = &counts_.SPLINE;
    } else if (line_ == "POLYLINE" || line_ == "LWPOLYLINE") {
      count = line_ == "POLYLINE" ? &counts_.POLYLINE : &counts_.LWPOLYLINE;
      polyFlags_ = 0;
      ReadPolyline(line_);
      // 3-D polylines and meshes have world coordinates.
      FinishEntity((polyFlags_ & (8 | 16 | 64)) == 0);
    } else if (line_ == "INSERT") {
      ReadInsert();
      if (insert_) {
        inputEnded_ = ctx.EndOfFile;
        ctx.EndOfFile = false;
        if (fromInsert()) return;
      }
    }
    if (count && ctx.EndOfFig) ++*count;
  }
}

}  // namespace

std::unique_ptr<FormatReader> MakeDxfReader() {
  return std::make_unique<DxfReader>();
}

DxfEntityCounts CountDxfEntities(std::string bytes, const ReaderSettings& settings, ReadError* error) {
  ReaderContext ctx;
  ReaderMemory memory;
  ctx.settings = settings;
  ctx.memory = &memory;
  ctx.in.OpenBytes(std::move(bytes));
  DxfReader reader;
  reader.Open(ctx);
  while (!ctx.EndOfFile) {
    tfigura fig;
    reader.ReadFigure(ctx, fig);
  }
  if (error) *error = ctx.error;
  return reader.Counts();
}

}  // namespace tresmont
