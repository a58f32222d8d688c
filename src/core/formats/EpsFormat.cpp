// Adobe Illustrator / EPS: the drawing part (after "%%EndSetup") read one
// operator per line. Paths (moveto, lineto, the three Bezier forms) become
// figures, ended by a painting operator; a CMYK stroke colour in one of four
// spellings gives the colour code. Everything else is passed over.
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "app/Text.h"
#include "formats/FormatReader.h"
#include "formats/HPGL.h"
#include "formats/LineReader.h"
#include "geometry/Units.h"
#include "geometry/matma.h"

namespace tresmont {
namespace {

constexpr double kMaxCoordinate = 1e8;  // plotter units, as for every cut file
constexpr double kPointsToMm = 127.0 / 360.0;
constexpr size_t kMaxParams = 16;

bool InOperatorList(std::string_view c) {
  static constexpr std::string_view kOps[] = {"m", "L", "l", "c", "C", "v", "V", "y",
                                              "Y", "b", "B", "K", "f", "F", "n", "N"};
  for (std::string_view op : kOps)
    if (c == op) return true;
  return false;
}

// Operators whose numbers are coordinates in points.
bool TakesPoints(std::string_view c) {
  return c.size() == 1 && std::string_view("mMlLcCvVyY").find(c[0]) != std::string_view::npos;
}

bool IsPainting(std::string_view c) {
  return c.size() == 1 && std::string_view("bBsSfFnN").find(c[0]) != std::string_view::npos;
}

class EpsReader final : public FormatReader {
 public:
  int Open(ReaderContext& ctx) override;
  void ReadFigure(ReaderContext& ctx, tfigura& fig) override;

 private:
  void Parse(std::string_view line);
  bool Append(tfigura& fig, double xMm, double yMm);
  bool Curve(tfigura& fig, trealpoint p1, trealpoint p2, trealpoint p3);

  ReaderContext* ctx_ = nullptr;
  std::unique_ptr<LineReader> lines_;
  std::string line_;
  std::string command_;
  std::array<double, kMaxParams> param_{};
  size_t il_param_ = 0;
  bool drawing_ = false;  // "%%EndSetup" has been met
  int32_t lastPen_ = 1;
  TPoint last_;
  bool haveLast_ = false;
};

int EpsReader::Open(ReaderContext& ctx) {
  ctx_ = &ctx;
  lines_ = std::make_unique<LineReader>(ctx.in);
  lines_->Read(line_);
  if (line_.find("%!PS") == std::string::npos) return kOpenNotPostScript;
  lastPen_ = 1;
  drawing_ = false;
  ctx.EndOfFile = lines_->AtEnd();
  return 0;
}

// One line: the operator is the last word (its first two characters); the
// words before it are its numbers when the operator is one of ours.
void EpsReader::Parse(std::string_view line) {
  il_param_ = 0;
  if (line.size() <= 2) {
    command_.assign(line);
    return;
  }
  const size_t space = line.rfind(' ');
  const size_t wordStart = space == std::string_view::npos ? 0 : space + 1;
  const std::string_view word = line.substr(wordStart);
  command_.assign(word.substr(0, 2));
  if (!InOperatorList(command_)) return;
  std::string_view rest = line.substr(0, wordStart);
  const bool points = TakesPoints(command_);
  while (!rest.empty()) {
    const size_t end = rest.find(' ');
    const std::string_view w = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (w.empty()) continue;             // runs of blanks separate like one
    if (il_param_ == kMaxParams) break;  // surplus numbers are ignored
    const char* b = w.data();
    const char* e = b + w.size();
    if (*b == '+') ++b;
    double v = 0;
    auto [p, ec] = std::from_chars(b, e, v, std::chars_format::general);
    if (ec != std::errc() || p != e || !std::isfinite(v)) v = 0;  // a malformed word counts as 0
    param_[il_param_++] = points ? v * kPointsToMm : v;
  }
}

bool EpsReader::Append(tfigura& fig, double xMm, double yMm) {
  if (!(std::fabs(xMm * kUnitsPerMm) <= kMaxCoordinate) ||
      !(std::fabs(yMm * kUnitsPerMm) <= kMaxCoordinate)) {
    ctx_->Fail(ReadErrorKind::OutOfRange, line_, "coordinate out of range: \"" + line_ + "\"");
    return false;
  }
  const TPoint p{MmNaJednostki(xMm), MmNaJednostki(yMm)};
  if (haveLast_ && p == last_) return true;
  fig.dodajPunkt(p);
  last_ = p;
  haveLast_ = true;
  return true;
}

bool EpsReader::Curve(tfigura& fig, trealpoint p1, trealpoint p2, trealpoint p3) {
  if (!haveLast_) {
    ctx_->Fail(ReadErrorKind::OutOfRange, line_, "curve without a start point: \"" + line_ + "\"");
    return false;
  }
  const trealpoint p0{JednostkiNaMm(last_.X), JednostkiNaMm(last_.Y)};
  for (double t = 0.01; t < 1.0; t += 0.01) {
    const double u = 1.0 - t;
    const double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
    if (!Append(fig, b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x,
                b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y))
      return false;
  }
  if (!Append(fig, p3.x, p3.y)) return false;
  RedukujPunkty(fig, MmNaJednostki(ctx_->settings.EpsChordLength / 2.0));
  return true;
}

void EpsReader::ReadFigure(ReaderContext& ctx, tfigura& fig) {
  ctx_ = &ctx;
  fig.org_color = uint8_t(lastPen_);
  haveLast_ = false;
  ctx.EndOfFig = false;
  while (!ctx.EndOfFig && !ctx.EndOfFile) {
    if (!lines_->Read(line_)) {
      ctx.EndOfFile = true;
      break;
    }
    ctx.EndOfFile = lines_->AtEnd();
    const std::string_view line = Trim(line_);
    if (line == "%%EndSetup") drawing_ = true;
    if (line == "%%EOF") ctx.EndOfFile = true;
    if (!drawing_ || line.empty() || line[0] == '%') continue;
    Parse(line);
    const std::string& c = command_;
    const trealpoint a{param_[0], param_[1]}, b{param_[2], param_[3]}, d{param_[4], param_[5]};
    if (c == "K") {
      lastPen_ = line == "0 0 1 0 K" ? 6 : line == "1 0 1 0 K" ? 4 : line == "0 1 1 0 K" ? 3 : 0;
      fig.org_color = uint8_t(lastPen_);
    } else if (c == "m" || c == "L" || c == "l") {
      if (!Append(fig, a.x, a.y)) return;
    } else if (c == "C" || c == "c") {
      if (!Curve(fig, a, b, d)) return;
    } else if (c == "V" || c == "v") {
      if (!haveLast_) {
        Curve(fig, a, a, b);  // reports the missing start point
        return;
      }
      if (!Curve(fig, {JednostkiNaMm(last_.X), JednostkiNaMm(last_.Y)}, a, b)) return;
    } else if (c == "Y" || c == "y") {
      if (!Curve(fig, a, b, b)) return;
    } else if (IsPainting(c)) {
      ctx.EndOfFig = true;
      if (fig.p.size() == 1) fig.p.clear();
    }
  }
}

}  // namespace

std::unique_ptr<FormatReader> MakeEpsReader() {
  return std::make_unique<EpsReader>();
}

}  // namespace tresmont
