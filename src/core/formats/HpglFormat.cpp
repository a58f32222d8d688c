// HPGL: plotter commands read character by character without regard to
// lines. Coordinates are plotter units already (40 per millimetre). The
// reader stays one command ahead: a figure ends with the command that ends
// it already read, and that command starts the next figure.
//
// Only the commands that move the pen move it: PA, PR, PD, PU (and the
// plotter-specific C and M), the arcs AA and AR, the circle CI and the
// encoded polyline PE. The numbers of every other command (PW, SP, IP, SC,
// VS, ...) are read as its parameters and never taken for a position.
// Arcs and circles are flattened as DXF curves are.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include <numbers>
#include <vector>

#include "formats/DxfCurves.h"
#include "formats/FormatReader.h"
#include "formats/HpglEncoded.h"
#include "geometry/Units.h"

namespace tresmont {
namespace {

// Pens 0 to 256 have a width; colours are bytes.
constexpr int kPenCount = 257;
// Longer number tokens cannot be plotter values; keeping them whole would let
// one endless run of digits take unbounded memory.
constexpr size_t kMaxNumberText = 64;
// Coordinates beyond this many plotter units (2.5 km) are treated as garbage.

// Commands are kept as a code of their one or two letters.
constexpr uint16_t Cmd(char a, char b = 0) {
  return uint16_t(uint8_t(a) << 8 | uint8_t(b));
}
constexpr uint16_t kPW = Cmd('P', 'W'), kSP = Cmd('S', 'P'), kPR = Cmd('P', 'R'), kPD = Cmd('P', 'D'),
                   kPA = Cmd('P', 'A'), kPU = Cmd('P', 'U'), kC = Cmd('C'), kM = Cmd('M'),
                   kCI = Cmd('C', 'I'), kAA = Cmd('A', 'A'), kAR = Cmd('A', 'R'), kPE = Cmd('P', 'E');

// Commands whose numbers are coordinate pairs, each pair repeating the
// command; every other command takes its numbers as plain parameters.
bool TakesPairs(uint16_t c) {
  return c == kPA || c == kPD || c == kPU || c == kPR || c == kC || c == kM;
}

bool IsLetter(int c) {
  return c >= 'A' && c <= 'Z';
}
bool IsNumberChar(int c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

struct Pen {
  double unused = 500.0;  // kept by plotters, read by nothing here
  double width = 0.0;
};

class HpglReader final : public FormatReader {
 public:
  int Open(ReaderContext& ctx) override;
  void ReadFigure(ReaderContext& ctx, tfigura& fig) override;
  double PenWidth(int pen) const override {
    return pen >= 0 && pen < kPenCount ? pens_[size_t(pen)].width : 0.0;
  }

 private:
  // At the end of the file ch becomes a blank; letters are upper-cased.
  void ReadChar() {
    const int c = ctx_->in.Get();
    ctx_->heldBack = c < 0 ? 0 : 1;
    if (c < 0) {
      inputEnded_ = true;
      ch_ = ' ';
      rawCh_ = -1;
    } else {
      rawCh_ = c;
      ch_ = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
    }
  }
  bool HasToken() const { return iscommand_ || isdigit_; }
  void ReadToken();
  void SkipToSignificant();
  bool ReadCommand();
  void ReadParameters();
  void ReadEncoded();
  bool Interpret(tfigura& fig);
  bool RealParam(double& out);
  bool IntegerParam(double& out) {
    if (plainInteger_ && integerValue_ >= -2147483648LL && integerValue_ <= 2147483647LL) {
      out = double(integerValue_);
      return true;
    }
    return OtherIntegerParam(out);
  }
  bool OtherIntegerParam(double& out);
  bool SetPosition();
  // The position a pair of the current command names: relative pairs are
  // offsets from the pen. False (the file then fails) when out of reach.
  bool Target(bool relative, TPoint& out);
  bool InReach(double x, double y, TPoint& out, const char* what);
  // Pen down from where it stands to p.
  // False once the file's point limit is reached.
  bool DrawTo(tfigura& fig, const TPoint& p);
  // Arcs and circles are flattened as the DXF reader's, in millimetres.
  DxfCurveParams CurveParams() const {
    DxfCurveParams cp{kUnitMillimetre, ctx_->settings.DxfCurveStep, false};
    cp.maxPoints = double(ctx_->PointsLeft());
    return cp;
  }
  // Pen up at the end of a figure.
  void Lift();
  bool Arc(tfigura& fig, const trealpoint& centre, double sweepDegrees);
  bool Circle(tfigura& fig);
  bool Encoded(tfigura& fig);
  static uint8_t ColourOf(int32_t pen) { return pen >= 0 && pen <= 255 ? uint8_t(pen) : 0; }

  ReaderContext* ctx_ = nullptr;
  int ch_ = ' ';
  int rawCh_ = -1;  // ch_ as it stands in the file (PE data is case-sensitive)
  bool inputEnded_ = false;
  uint16_t command_ = 0;
  bool isdigit_ = false;
  bool iscommand_ = false;
  bool overlong_ = false;  // the number token was longer than kMaxNumberText
  TPoint xy_;              // the pair read last
  std::array<double, 16> param_{};
  int valcod_ = 0;
  int il_param_ = 0;
  // Text of the last number token (at most kMaxNumberText characters kept).
  std::string_view Element() const { return std::string_view(number_.data(), numberLength_); }
  std::string ElementText() const { return std::string(Element()); }
  std::array<char, kMaxNumberText> number_{};
  size_t numberLength_ = 0;
  bool plainInteger_ = false;  // the number token is a sign and digits only
  int64_t integerValue_ = 0;   // its value when plainInteger_
  uint16_t letters_ = 0;       // letters of the last command token
  TPoint pos_;                 // where the pen stands
  bool isdown_ = false;
  bool relativ_ = false;
  int32_t last_pen_ = 0;
  std::array<Pen, kPenCount> pens_{};
  // The command read ahead and not yet carried out; a command that draws a
  // figure of its own (CI) or several (PE) is carried on into the next call.
  bool pending_ = false;
  bool resumeDown_ = false;  // the pen stays down into the next figure
  std::vector<HpglEncodedStep> encoded_;
  size_t encodedNext_ = 0;
  std::vector<trealpoint> arc_;
};

int HpglReader::Open(ReaderContext& ctx) {
  ctx_ = &ctx;
  inputEnded_ = false;
  ReadChar();
  command_ = 0;
  relativ_ = false;
  numberLength_ = 0;
  xy_ = pos_ = TPoint{0, 0};
  last_pen_ = 0;
  pending_ = resumeDown_ = false;
  encoded_.clear();
  ctx.EndOfFile = ctx.in.AtEnd();
  pens_.fill(Pen{});
  return 0;
}

void HpglReader::ReadToken() {
  iscommand_ = isdigit_ = overlong_ = false;
  if (IsLetter(ch_)) {
    letters_ = Cmd(char(ch_));
    ReadChar();
    if (IsLetter(ch_)) {
      letters_ = Cmd(char(letters_ >> 8), char(ch_));
      ReadChar();
    }
    iscommand_ = true;
  } else if (IsNumberChar(ch_)) {
    // Plain integers (a sign, then up to 18 digits) are valued on the way;
    // anything else is converted from its text when it is used.
    // Scanned straight from the input buffer: numbers are most of a file.
    size_t length = 0;
    int digits = 0;
    int64_t value = 0;
    bool plain = true;
    bool negative = false;
    auto take = [&](char c) {
      if (length < kMaxNumberText)
        number_[length] = c;
      else
        overlong_ = true;
      if (c >= '0' && c <= '9' && digits < 18) {
        value = value * 10 + (c - '0');
        ++digits;
      } else if (length == 0 && (c == '-' || c == '+')) {
        negative = c == '-';
      } else {
        plain = false;
      }
      ++length;
    };
    take(char(ch_));
    for (;;) {
      const std::string_view buf = ctx_->in.Available();
      if (buf.empty()) {
        inputEnded_ = true;
        ch_ = ' ';
        rawCh_ = -1;
        ctx_->heldBack = 0;
        break;
      }
      size_t i = 0;
      while (i < buf.size() && IsNumberChar(buf[i])) take(buf[i++]);
      if (i < buf.size()) {
        const int c = static_cast<unsigned char>(buf[i]);
        ctx_->in.Skip(i + 1);
        ctx_->heldBack = 1;
        rawCh_ = c;
        ch_ = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
        break;
      }
      ctx_->in.Skip(i);
    }
    numberLength_ = std::min(length, kMaxNumberText);
    plainInteger_ = plain && !(length == 1 && (number_[0] == '-' || number_[0] == '+'));
    integerValue_ = negative ? -value : value;
    isdigit_ = true;
  } else {
    ReadChar();
  }
}

void HpglReader::SkipToSignificant() {
  // Separators are passed over here, one byte each, without a whole token.
  while (!IsLetter(ch_) && !IsNumberChar(ch_)) {
    iscommand_ = isdigit_ = false;
    ReadChar();
    if (inputEnded_) return;
  }
  ReadToken();
}

// A number following a command letter: a malformed one counts as 0.
bool HpglReader::RealParam(double& out) {
  if (overlong_) {
    ctx_->Fail(ReadErrorKind::OutOfRange, ElementText(), "number too long: \"" + ElementText() + "...\"");
    return false;
  }
  valcod_ = 0;
  if (plainInteger_) {
    out = double(integerValue_);
    return true;
  }
  const char* b = number_.data();
  const char* e = b + numberLength_;
  if (b != e && *b == '+' && !(b + 1 != e && b[1] == '-')) ++b;
  double v = 0.0;
  auto [p, ec] = std::from_chars(b, e, v, std::chars_format::fixed);
  valcod_ = 0;
  if (ec == std::errc::result_out_of_range) {
    ctx_->Fail(ReadErrorKind::OutOfRange, ElementText(), "number out of range: \"" + ElementText() + "\"");
    return false;
  }
  if (ec != std::errc() || p != e) {
    valcod_ = int(p - number_.data()) + 1;
    v = 0.0;
  }
  out = v;
  return true;
}

// A number where the command needs an integer; "." alone counts as 0.
bool HpglReader::OtherIntegerParam(double& out) {
  if (overlong_) {
    ctx_->Fail(ReadErrorKind::OutOfRange, ElementText(), "number too long: \"" + ElementText() + "...\"");
    return false;
  }
  if (plainInteger_) {
    if (integerValue_ < -2147483648LL || integerValue_ > 2147483647LL) {
      ctx_->Fail(ReadErrorKind::MalformedNumber, ElementText(),
                 "\"" + ElementText() + "\" is not a valid integer");
      return false;
    }
    out = double(integerValue_);
    return true;
  }
  if (Element() == ".") {
    out = 0.0;
    return true;
  }
  const char* b = number_.data();
  const char* e = b + numberLength_;
  bool negative = false;
  if (b != e && (*b == '+' || *b == '-')) negative = *b++ == '-';
  uint64_t v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  if (b == e || *b < '0' || *b > '9' || ec != std::errc() || p != e ||
      v > uint64_t(2147483647) + (negative ? 1 : 0)) {
    ctx_->Fail(ReadErrorKind::MalformedNumber, ElementText(),
               "\"" + ElementText() + "\" is not a valid integer");
    return false;
  }
  out = negative ? -double(v) : double(v);
  return true;
}

// The pair just read, checked for reach.
bool HpglReader::SetPosition() {
  for (int i = 0; i < 2; ++i) {
    const double r = RoundHalfEven(param_[size_t(i)]);
    if (!(std::fabs(r) <= kMaxCoordinate)) {
      const std::string text = ElementText();
      ctx_->Fail(ReadErrorKind::OutOfRange, text, "coordinate out of range near \"" + text + "\"");
      return false;
    }
  }
  xy_ = TPoint{Round(param_[0]), Round(param_[1])};
  return true;
}

bool HpglReader::Target(bool relative, TPoint& out) {
  if (!relative) {
    out = xy_;
    return true;
  }
  // Relative coordinates add up; the sum must stay a usable coordinate too.
  const int64_t x = int64_t(pos_.X) + xy_.X;
  const int64_t y = int64_t(pos_.Y) + xy_.Y;
  if (std::llabs(x) > int64_t(kMaxCoordinate) || std::llabs(y) > int64_t(kMaxCoordinate)) {
    ctx_->Fail(ReadErrorKind::OutOfRange, ElementText(), "relative position out of range");
    return false;
  }
  out = TPoint{int32_t(x), int32_t(y)};
  return true;
}

bool HpglReader::InReach(double x, double y, TPoint& out, const char* what) {
  if (!(std::fabs(x) <= kMaxCoordinate) || !(std::fabs(y) <= kMaxCoordinate)) {
    ctx_->Fail(ReadErrorKind::OutOfRange, ElementText(), std::string(what) + " out of range");
    return false;
  }
  out = TPoint{Round(x), Round(y)};
  return true;
}

// Numbers of a command that takes no coordinate pairs: all of them are its
// parameters (the first 16 kept), reals where the plotter allows them.
void HpglReader::ReadParameters() {
  while (isdigit_) {
    double v = 0;
    if (!RealParam(v)) return;
    if (il_param_ < int(param_.size())) param_[size_t(il_param_)] = v;
    ++il_param_;
    SkipToSignificant();
  }
}

// PE data is taken byte for byte up to its terminator ';'.
void HpglReader::ReadEncoded() {
  std::string data;
  for (int c = rawCh_; c >= 0 && c != ';'; c = ctx_->in.Get()) data.push_back(char(c));
  encoded_ = DecodePolylineEncoded(data);
  encodedNext_ = 0;
  iscommand_ = isdigit_ = false;
  ReadChar();
  if (!inputEnded_) SkipToSignificant();
}

// Reads the command at the current token with its numbers, and the token
// after them. False when there was no command to read.
bool HpglReader::ReadCommand() {
  il_param_ = 0;
  if (iscommand_) {
    command_ = letters_;
    if (command_ == kPE) {
      ReadEncoded();
      return true;
    }
    SkipToSignificant();
    if (!TakesPairs(command_)) {
      ReadParameters();
      return true;
    }
    if (!isdigit_) return true;
    if (!RealParam(param_[0])) return true;
    il_param_ = 1;
    SkipToSignificant();
    if (!isdigit_) return true;
  } else if (isdigit_) {
    // More numbers continue the previous command.
    if (!TakesPairs(command_)) {
      ReadParameters();
      il_param_ = 0;  // stray numbers, not the command's
      return true;
    }
    if (!IntegerParam(param_[0])) return true;
    il_param_ = 1;
    SkipToSignificant();
    if (!isdigit_) return true;
  } else {
    SkipToSignificant();
    return false;
  }
  if (!IntegerParam(param_[1])) return true;
  il_param_ = 2;
  if (!SetPosition()) return true;
  SkipToSignificant();
  return true;
}

bool HpglReader::DrawTo(tfigura& fig, const TPoint& p) {
  if (!isdown_ || fig.p.empty()) {
    fig.org_color = ColourOf(last_pen_);
    fig.org_width = PenWidth(last_pen_);
    if (!ctx_->AddPoint(fig, pos_)) return false;
  }
  isdown_ = true;
  if (fig.p.back() != p && !ctx_->AddPoint(fig, p)) return false;
  pos_ = p;
  return true;
}

void HpglReader::Lift() {
  if (isdown_) ctx_->EndOfFig = true;
  isdown_ = false;
}

// AA/AR: from the pen around the centre by the angle; drawn when the pen is
// down, otherwise the pen just goes to the arc's end.
bool HpglReader::Arc(tfigura& fig, const trealpoint& centre, double sweepDegrees) {
  const double dx = pos_.X - centre.x, dy = pos_.Y - centre.y;
  const double r = std::hypot(dx, dy);
  if (r == 0.0 || !std::isfinite(sweepDegrees)) return true;
  constexpr double kToMm = 1.0 / kUnitsPerMm;
  const double start = std::atan2(dy, dx);
  const double sweep = sweepDegrees * std::numbers::pi / 180.0;
  arc_.clear();
  if (!DxfArcPoints({centre.x * kToMm, centre.y * kToMm}, r * kToMm, start, sweep, CurveParams(), arc_)) {
    ctx_->FailCurve(ElementText(), "arc too large");
    return false;
  }
  for (size_t i = 1; i < arc_.size(); ++i) {
    TPoint p;
    if (!InReach(arc_[i].x * kUnitsPerMm, arc_[i].y * kUnitsPerMm, p, "arc")) return false;
    if (!isdown_)
      pos_ = p;
    else if (!DrawTo(fig, p))
      return false;
  }
  return true;
}

// CI: a figure of its own around the pen, whatever the pen's state; the
// pen then stands at the centre again as it stood before. A negative radius
// starts on the other side.
bool HpglReader::Circle(tfigura& fig) {
  if (il_param_ < 1 || param_[0] == 0.0) return true;
  if (!fig.p.empty()) {
    ctx_->EndOfFig = true;  // the circle starts the next figure
    return false;
  }
  const double r = std::fabs(param_[0]);
  const double start = param_[0] < 0 ? std::numbers::pi : 0.0;
  constexpr double kToMm = 1.0 / kUnitsPerMm;
  arc_.clear();
  if (!DxfArcPoints({pos_.X * kToMm, pos_.Y * kToMm}, r * kToMm, start, 2 * std::numbers::pi, CurveParams(),
                    arc_)) {
    ctx_->FailCurve(ElementText(), "circle too large");
    return false;
  }
  fig.org_color = ColourOf(last_pen_);
  fig.org_width = PenWidth(last_pen_);
  for (const trealpoint& q : arc_) {
    TPoint p;
    if (!InReach(q.x * kUnitsPerMm, q.y * kUnitsPerMm, p, "circle")) return false;
    if ((fig.p.empty() || fig.p.back() != p) && !ctx_->AddPoint(fig, p)) return false;
  }
  if (fig.p.size() > 1) fig.p.back() = fig.p.front();
  ctx_->EndOfFig = true;
  return true;
}

// PE: its steps in turn; a pen-up move or a pen change ends the figure, and
// the steps after it go on in the next call.
bool HpglReader::Encoded(tfigura& fig) {
  while (encodedNext_ < encoded_.size()) {
    const HpglEncodedStep& s = encoded_[encodedNext_++];
    if (s.kind == HpglEncodedStep::SelectPen) {
      last_pen_ = Round(s.x);
      Lift();
    } else {
      const double bx = s.absolute ? 0.0 : pos_.X, by = s.absolute ? 0.0 : pos_.Y;
      TPoint p;
      if (!InReach(bx + s.x, by + s.y, p, "encoded position")) return true;
      if (s.kind == HpglEncodedStep::Draw) {
        DrawTo(fig, p);
      } else {
        Lift();
        pos_ = p;
      }
    }
    if (ctx_->EndOfFig) return encodedNext_ == encoded_.size();
  }
  return true;
}

// Carries out the current command. False when it goes on into the next
// figure (the current one has ended).
bool HpglReader::Interpret(tfigura& fig) {
  const uint16_t c = command_;
  const bool pair = il_param_ == 2;
  TPoint p;
  if (c == kPW && il_param_ == 2) {
    const int32_t pen = Round(param_[1]);
    if (pen >= 0 && pen < kPenCount) pens_[size_t(pen)].width = param_[0];
  } else if (c == kSP) {
    last_pen_ = il_param_ > 0 ? Round(param_[0]) : 0;
    if (isdown_) ctx_->EndOfFig = true;
  } else if (c == kPA || c == kPR) {
    relativ_ = c == kPR;
    if (pair && Target(relativ_, p)) {
      if (isdown_)
        DrawTo(fig, p);
      else
        pos_ = p;
    }
  } else if (c == kPD) {
    if (pair) {
      if (Target(relativ_, p)) DrawTo(fig, p);
    } else if (!isdown_) {
      DrawTo(fig, pos_);
    }
  } else if (c == kPU) {
    Lift();
    if (pair && Target(relativ_, p)) pos_ = p;
  } else if (c == kC) {
    // Cut to an absolute position, every point kept.
    if (!isdown_ && !ctx_->AddPoint(fig, pos_)) return true;  // the file failed
    isdown_ = true;
    pos_ = pair ? xy_ : pos_;
    ctx_->AddPoint(fig, pos_);
  } else if (c == kM) {
    Lift();
    if (pair) pos_ = xy_;
  } else if (c == kAA && il_param_ >= 3) {
    Arc(fig, {param_[0], param_[1]}, param_[2]);
  } else if (c == kAR && il_param_ >= 3) {
    Arc(fig, {pos_.X + param_[0], pos_.Y + param_[1]}, param_[2]);
  } else if (c == kCI) {
    // The pen state before the circle holds after it, into the next figure.
    const bool down = isdown_;
    const bool done = Circle(fig);
    if (ctx_->EndOfFig) resumeDown_ = down;
    return done;
  } else if (c == kPE) {
    return Encoded(fig);
  }
  return true;
}

void HpglReader::ReadFigure(ReaderContext& ctx, tfigura& fig) {
  ctx_ = &ctx;
  fig.org_color = ColourOf(last_pen_);
  ctx.EndOfFig = false;
  isdown_ = resumeDown_;
  resumeDown_ = false;
  for (;;) {
    if (pending_) {
      if (!Interpret(fig)) {
        // The command goes on in the next figure, even past the file's end.
        if (!ctx.error) ctx.EndOfFile = false;
        return;
      }
      pending_ = false;
    }
    if (ctx.error || (!HasToken() && inputEnded_)) break;
    pending_ = ReadCommand();
    if (ctx.EndOfFig || ctx.error) break;
  }
  ctx.EndOfFile = ctx.error || (!pending_ && !HasToken() && inputEnded_);
}

}  // namespace

std::unique_ptr<FormatReader> MakeHpglReader() {
  return std::make_unique<HpglReader>();
}

}  // namespace tresmont
