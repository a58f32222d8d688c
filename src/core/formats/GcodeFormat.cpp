// G-code cut files (".nc", ".cnc"): only the motion words of plain milling
// code are read, line by line: G0/G1/G2/G3 in the XY plane with I/J or R
// arc centres, and G20/G21. Consecutive moves of one kind make one figure;
// every change between rapid and cutting motion starts the next. Lengths are
// millimetres (the inch factor of G20 stays for later files too).
// Numbered parameters and bracketed expressions, as plotting converters
// write them ("#1003=0.025", "X[#1003*134.7]"), are carried out line by
// line by the part-program interpreter's evaluator before the words are taken.
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "formats/FormatReader.h"
#include "formats/LineReader.h"
#include "gcode/nc_parameters.h"
#include "geometry/Units.h"
#include "geometry/matma.h"

namespace tresmont {
namespace {

constexpr double kMaxArcSegments = 4.0e6;
constexpr double kNoPoint = 2147483647.0;

enum Mode { kNone = -1, kRapid = 0, kLine = 1, kClockwise = 2, kCounterClockwise = 3 };

bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

class GcodeReader final : public FormatReader {
 public:
  int Open(ReaderContext& ctx) override;
  void ReadFigure(ReaderContext& ctx, tfigura& fig) override;

 private:
  void Clean(const std::string& raw);
  // Takes the first word of the letter off the current line; false when the
  // line has none (or the number is malformed, which ends the reading).
  bool Word(char letter, double& value);
  bool Append(tfigura& fig, const trealpoint& p);
  bool Arc(tfigura& fig, bool clockwise);
  bool CentreFromRadius(double r, bool clockwise);
  // Parameters and expressions of the line ("#1003=0.025", "X[#1003*134.7]")
  // carried out, so that its words hold plain numbers; false on an error.
  bool ExpandLine();

  ReaderContext* ctx_ = nullptr;
  std::unique_ptr<LineReader> lines_;
  std::string raw_;
  std::string line_;  // what is left of the current line
  std::string last_;  // the cleaned line read last, whole
  int mode_ = kNone;
  int prevMode_ = kNone;
  trealpoint pos_, target_, centre_;
  bool seen_ = false;
  trealpoint lastGp_;
  std::unique_ptr<TGCParameters> params_;  // made when a file first uses one
};

int GcodeReader::Open(ReaderContext& ctx) {
  ctx_ = &ctx;
  lines_ = std::make_unique<LineReader>(ctx.in, &ctx.line);
  // Everything but the unit factor starts afresh with each file.
  mode_ = prevMode_ = kNone;
  line_.clear();
  last_.clear();
  pos_ = target_ = centre_ = trealpoint{0, 0};
  seen_ = false;
  ctx.EndOfFile = false;
  return 0;
}

// Blanks and control characters trimmed, comments ("(" or ";" to the end of
// the line) and every space removed.
void GcodeReader::Clean(const std::string& raw) {
  line_.clear();
  for (char c : raw) {
    if (c == '(' || c == ';') break;
    if (static_cast<unsigned char>(c) > ' ')
      line_ += c;
    else if (c != ' ' && !line_.empty())
      line_ += c;  // inner control characters stay, as a trim leaves them
  }
  while (!line_.empty() && static_cast<unsigned char>(line_.back()) <= ' ') line_.pop_back();
  last_ = line_;
}

bool GcodeReader::ExpandLine() {
  if (line_.find_first_of("#[") == std::string::npos) return true;
  if (!params_) params_ = std::make_unique<TGCParameters>();
  const std::string text = line_;
  const ExpressionResult r = ExpandParameters(line_, *params_);
  if (r.error != GCE_NO_ERROR) {
    ctx_->Fail(ReadErrorKind::MalformedNumber, text,
               "\"" + text + "\": error " + std::to_string(int(r.error)) + " " +
                   std::string(NCErrorName(r.error)) + " at column " + std::to_string(r.errorPos + 1) +
                   " (spaces removed)");
    return false;
  }
  last_ = line_;
  return true;
}

bool GcodeReader::Word(char letter, double& value) {
  const size_t at = line_.find(letter);
  if (at == std::string::npos) return false;
  size_t end = at + 1;
  while (end < line_.size() && IsNumberChar(line_[end])) ++end;
  const char* b = line_.data() + at + 1;
  const char* e = line_.data() + end;
  double v = 0;
  if (b != e) {
    const char* s = b;
    if (*s == '+' && s + 1 != e && s[1] != '-' && s[1] != '+') ++s;
    auto [p, ec] = std::from_chars(s, e, v, std::chars_format::fixed);
    if (ec != std::errc() || p != e || !std::isfinite(v)) {
      const std::string text(line_.data() + at, line_.data() + end);
      ctx_->Fail(ReadErrorKind::MalformedNumber, text, "\"" + text + "\" is not a valid number");
      return false;
    }
  }
  value = v;
  line_.erase(at, end - at);
  return true;
}

bool GcodeReader::Append(tfigura& fig, const trealpoint& p) {
  if (std::fabs(p.x - lastGp_.x) < 0.001 && std::fabs(p.y - lastGp_.y) < 0.001) return true;
  if (!(std::fabs(p.x * kUnitsPerMm) <= kMaxCoordinate) ||
      !(std::fabs(p.y * kUnitsPerMm) <= kMaxCoordinate)) {
    ctx_->Fail(ReadErrorKind::OutOfRange, last_, "coordinate out of range: \"" + last_ + "\"");
    return false;
  }
  if (!ctx_->AddPoint(fig, TPoint{Round(p.x * kUnitsPerMm), Round(p.y * kUnitsPerMm)})) return false;
  if (fig.p.size() > 1) {
    const double d = OdlegloscR(lastGp_, p) / 100.0;
    if (fig.Gprzestawcza)
      fig.lenPrzes += d;
    else
      fig.lenwork += d;
  }
  lastGp_ = p;
  return true;
}

// Centre of an arc given by its radius: the shorter way for a positive
// radius, the longer (more than half a turn) for a negative one.
bool GcodeReader::CentreFromRadius(double r, bool clockwise) {
  const double dx = target_.x - pos_.x, dy = target_.y - pos_.y;
  const double chord = std::hypot(dx, dy);
  if (!(chord > 0) || !std::isfinite(r) || r == 0) return false;
  const double half = chord / 2;
  const double h = std::sqrt(std::max(0.0, r * r - half * half));
  // Left of the chord for a short counter-clockwise arc.
  double side = clockwise ? -1.0 : 1.0;
  if (r < 0) side = -side;
  centre_ = trealpoint{pos_.x + dx / 2 - side * h * dy / chord, pos_.y + dy / 2 + side * h * dx / chord};
  return true;
}

bool GcodeReader::Arc(tfigura& fig, bool clockwise) {
  const trealpoint S = pos_, E = target_, C = centre_;
  const double a1 = KatWektoraR(C, S), a2 = KatWektoraR(C, E);
  double sweep;
  if (clockwise) {
    sweep = a1 - a2;
    if (sweep <= 0) sweep += 2 * kPi;
    sweep = -sweep;
  } else {
    sweep = a2 - a1;
    if (sweep <= 0) sweep += 2 * kPi;
  }
  const double r = (OdlegloscR(C, S) + OdlegloscR(C, E)) / 2;
  const double U = 2 * kPi * r;
  double step = U / 180;
  if (step > 5) step = 5;
  if (step < 0.1) step = 0.1;
  const double N = std::max(std::fabs(RoundHalfEven(U / step)), 12.0);
  const double nd = std::max(RoundHalfEven(std::fabs(N * sweep / (2 * kPi))), 3.0);
  if (!(nd <= kMaxArcSegments)) {
    ctx_->Fail(ReadErrorKind::OutOfRange, last_, "arc too large: \"" + last_ + "\"");
    return false;
  }
  // Refused whole, before a point of it is made.
  if (!ctx_->RoomFor(uint64_t(nd), last_)) return false;
  const int64_t n = int64_t(nd);
  for (int64_t i = 1; i < n; ++i) {
    const double a = a1 + double(i) * sweep / double(n);
    if (!Append(fig, {C.x + r * std::cos(a), C.y + r * std::sin(a)})) return false;
  }
  return Append(fig, E);
}

void GcodeReader::ReadFigure(ReaderContext& ctx, tfigura& fig) {
  ctx_ = &ctx;
  double& unit = ctx.memory->GcodeUnitFactor;
  lastGp_ = trealpoint{kNoPoint, kNoPoint};
  fig.lenwork = fig.lenPrzes = 0;
  ctx.EndOfFig = false;
  if (seen_ && !Append(fig, pos_)) return;
  line_ = last_;
  while (!ctx.EndOfFig && !ctx.EndOfFile) {
    if (line_.empty()) {
      if (!lines_->Read(raw_)) raw_.clear();
      Clean(raw_);
      ctx.EndOfFile = lines_->AtEnd();
      if (!ExpandLine()) return;
    }
    double v = 0;
    while (!line_.empty() && Word('G', v)) {
      switch (Round(v)) {
        case 0:
        case 1:
        case 2:
        case 3:
          mode_ = Round(v);
          break;
        case 20:
          unit = 25.4;
          break;
        case 21:
          unit = 1.0;
          break;
        default:
          mode_ = kNone;
      }
    }
    if (ctx.error) return;
    Word('S', v);
    bool positionGiven = false;
    if (Word('X', v)) target_.x = v * unit, seen_ = positionGiven = true;
    if (Word('Y', v)) target_.y = v * unit, seen_ = positionGiven = true;
    bool centreGiven = false;
    if (Word('I', v)) {
      centre_.x = ctx.settings.AbsoluteArcCentres ? v * unit : v * unit + pos_.x;
      seen_ = centreGiven = true;
    }
    if (Word('J', v)) {
      centre_.y = ctx.settings.AbsoluteArcCentres ? v * unit : v * unit + pos_.y;
      seen_ = centreGiven = true;
    }
    double r = 0;
    const bool radiusGiven = Word('R', r);
    Word('F', v);
    if (ctx.error) return;
    const bool rapid = mode_ == kRapid, prevRapid = prevMode_ == kRapid;
    const bool cutting = mode_ >= kLine, prevCutting = prevMode_ >= kLine;
    if (mode_ != prevMode_ && ((rapid && prevCutting) || (prevRapid && cutting))) {
      ctx.EndOfFig = true;
      prevMode_ = mode_;
      return;
    }
    if (mode_ == kRapid || mode_ == kLine) {
      if (!Append(fig, target_)) return;
    } else if ((mode_ == kClockwise || mode_ == kCounterClockwise) &&
               (positionGiven || centreGiven || radiusGiven)) {
      // A line that names no position (M5, F200) is no move, not another full circle.
      if (radiusGiven && !centreGiven) CentreFromRadius(r * unit, mode_ == kClockwise);
      if (!Arc(fig, mode_ == kClockwise)) return;
    }
    line_.clear();
    pos_ = target_;
    prevMode_ = mode_;
  }
}

}  // namespace

std::unique_ptr<FormatReader> MakeGcodeReader() {
  return std::make_unique<GcodeReader>();
}

}  // namespace tresmont
