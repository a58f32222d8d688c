// HPGL: plotter commands read character by character without regard to
// lines. Coordinates are plotter units already (40 per millimetre). The
// reader stays one command ahead: a figure ends with the command that ends
// it already read, and that command starts the next figure.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/FormatReader.h"
#include "geometry/Units.h"

namespace tresmont {
namespace {

// Pens 0 to 256 have a width; colours are bytes.
constexpr int kPenCount = 257;
// Longer number tokens cannot be plotter values; keeping them whole would let
// one endless run of digits take unbounded memory.
constexpr size_t kMaxNumberText = 64;
// Coordinates beyond this many plotter units (2.5 km) are treated as garbage.
constexpr double kMaxCoordinate = 1e8;

// Commands are kept as a code of their one or two letters.
constexpr uint16_t Cmd(char a, char b = 0) {
  return uint16_t(uint8_t(a) << 8 | uint8_t(b));
}
constexpr uint16_t kPW = Cmd('P', 'W'), kSP = Cmd('S', 'P'), kPR = Cmd('P', 'R'), kPD = Cmd('P', 'D'),
                   kPA = Cmd('P', 'A'), kPU = Cmd('P', 'U'), kC = Cmd('C'), kM = Cmd('M');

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
    if (c < 0) {
      ctx_->EndOfFile = true;
      ch_ = ' ';
    } else {
      ch_ = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
    }
  }
  void ReadToken();
  void SkipToSignificant();
  void ReadCommand();
  void Interpret(tfigura& fig);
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
  bool MoveRelative();
  static uint8_t ColourOf(int32_t pen) { return pen >= 0 && pen <= 255 ? uint8_t(pen) : 0; }

  ReaderContext* ctx_ = nullptr;
  int ch_ = ' ';
  uint16_t command_ = 0;
  bool isdigit_ = false;
  bool iscommand_ = false;
  bool overlong_ = false;  // the number token was longer than kMaxNumberText
  TPoint xy_, lastxy_, lastpaxy_;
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
  bool isdown_ = false;
  bool relativ_ = false;
  TPoint rel_base_;
  int32_t last_pen_ = 0;
  std::array<Pen, kPenCount> pens_{};
};

int HpglReader::Open(ReaderContext& ctx) {
  ctx_ = &ctx;
  ReadChar();
  command_ = 0;
  relativ_ = false;
  numberLength_ = 0;
  xy_ = rel_base_ = TPoint{0, 0};
  last_pen_ = 0;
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
        ctx_->EndOfFile = true;
        ch_ = ' ';
        break;
      }
      size_t i = 0;
      while (i < buf.size() && IsNumberChar(buf[i])) take(buf[i++]);
      if (i < buf.size()) {
        const int c = static_cast<unsigned char>(buf[i]);
        ctx_->in.Skip(i + 1);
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
    if (ctx_->EndOfFile) return;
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

// The pair just read becomes the pen position.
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

// Relative coordinates add up; the sum must stay a usable coordinate too.
bool HpglReader::MoveRelative() {
  const int64_t x = int64_t(rel_base_.X) + xy_.X;
  const int64_t y = int64_t(rel_base_.Y) + xy_.Y;
  if (std::llabs(x) > int64_t(kMaxCoordinate) || std::llabs(y) > int64_t(kMaxCoordinate)) {
    ctx_->Fail(ReadErrorKind::OutOfRange, ElementText(), "relative position out of range");
    return false;
  }
  rel_base_ = TPoint{int32_t(x), int32_t(y)};
  xy_ = rel_base_;
  return true;
}

void HpglReader::ReadCommand() {
  il_param_ = 0;
  if (iscommand_) {
    command_ = letters_;
    SkipToSignificant();
    if (!isdigit_) {
      if (relativ_) xy_ = TPoint{0, 0};
      if (command_ == kPR) xy_ = lastpaxy_;
      return;
    }
    if (!RealParam(param_[0])) return;
    il_param_ = 1;
    SkipToSignificant();
    if (!isdigit_) return;
  } else if (isdigit_) {
    // More numbers continue the previous command.
    if (!IntegerParam(param_[0])) return;
    il_param_ = 1;
    SkipToSignificant();
    if (!isdigit_) return;
  } else {
    SkipToSignificant();
    return;
  }
  if (!IntegerParam(param_[1])) return;
  il_param_ = 2;
  if (!SetPosition()) return;
  SkipToSignificant();
}

void HpglReader::Interpret(tfigura& fig) {
  const uint16_t c = command_;
  if (c == kPW && il_param_ == 2) {
    const int32_t pen = Round(param_[1]);
    if (pen >= 0 && pen < kPenCount) pens_[size_t(pen)].width = param_[0];
  }
  if (c == kSP) {
    last_pen_ = il_param_ > 0 ? Round(param_[0]) : 0;
    if (isdown_) ctx_->EndOfFig = true;
  }
  if (c == kPR) {
    relativ_ = true;
    if (!MoveRelative()) return;
  }
  if (c == kPD || (c == kPA && isdown_)) {
    if (!isdown_) {
      fig.org_color = ColourOf(last_pen_);
      fig.org_width = PenWidth(last_pen_);
      fig.dodajPunkt(lastxy_);
    }
    isdown_ = true;
    if (relativ_ && !MoveRelative()) return;
    if (fig.p.empty() || fig.p.back() != xy_) fig.dodajPunkt(xy_);
    lastpaxy_ = xy_;
  }
  if (c == kPU && isdown_) {
    isdown_ = false;
    ctx_->EndOfFig = true;
    if (relativ_ && !MoveRelative()) return;
    lastpaxy_ = xy_;
    relativ_ = false;
  }
  if (c == kC) {
    if (!isdown_) fig.dodajPunkt(lastpaxy_);
    isdown_ = true;
    fig.dodajPunkt(xy_);
    lastpaxy_ = xy_;
  }
  if (c == kM) {
    if (isdown_) {
      isdown_ = false;
      ctx_->EndOfFig = true;
    }
    lastpaxy_ = xy_;
  }
  if (c == kPA && !isdown_) {
    lastpaxy_ = xy_;
    rel_base_ = TPoint{0, 0};
  }
}

void HpglReader::ReadFigure(ReaderContext& ctx, tfigura& fig) {
  ctx_ = &ctx;
  fig.org_color = ColourOf(last_pen_);
  ctx.EndOfFig = false;
  isdown_ = false;
  while (!ctx.EndOfFig && !ctx.EndOfFile) {
    Interpret(fig);
    lastxy_ = xy_;
    ReadCommand();
  }
}

}  // namespace

std::unique_ptr<FormatReader> MakeHpglReader() {
  return std::make_unique<HpglReader>();
}

}  // namespace tresmont
