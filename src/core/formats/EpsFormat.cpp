// Adobe Illustrator / EPS: the drawing part (after "%%EndSetup") read one
// operator per line. Paths (moveto, lineto, the three Bezier forms) become
// figures, ended by a painting operator; a CMYK stroke colour in one of four
// spellings gives the colour code. Everything else is passed over.
//
// Each subpath of a path (each "m") is a figure of its own: a letter with a
// counter or a plate with holes is several contours, not one joined by
// straight segments. "h"/"H" closes the current subpath; the closing painting
// operators close it too ("s") or close every subpath ("f", "b": a fill is
// bounded by closed contours). A path marked as a clipping path ("W") only
// masks what is drawn, so it is no figure.
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Text.h"
#include "formats/FormatReader.h"
#include "formats/HPGL.h"
#include "formats/LineReader.h"
#include "geometry/Units.h"
#include "geometry/matma.h"

namespace tresmont {
namespace {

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

// Painting operators, with their even-odd forms ("f*", "b*", "B*").
bool IsPainting(std::string_view c) {
  return (c.size() == 1 || (c.size() == 2 && c[1] == '*')) &&
         std::string_view("bBsSfFnN").find(c[0]) != std::string_view::npos;
}

// Painting operators that close the path first.
bool IsClosingPainting(std::string_view c) {
  return IsPainting(c) && std::string_view("sfb").find(c[0]) != std::string_view::npos;
}

// Closes a subpath by returning to its start. A single segment has no inside
// and stays as it is.
void CloseSubpath(std::vector<TPoint>& p) {
  if (p.size() >= 3 && p.front() != p.back()) p.push_back(p.front());
}

// A figure of the path painted last, waiting for its turn to be handed over.
struct ReadyFigure {
  std::vector<TPoint> p;
  uint8_t colour = 0;
};

class EpsReader final : public FormatReader {
 public:
  int Open(ReaderContext& ctx) override;
  void ReadFigure(ReaderContext& ctx, tfigura& fig) override;

 private:
  void Parse(std::string_view line);
  bool Append(tfigura& fig, double xMm, double yMm);
  bool Curve(tfigura& fig, trealpoint p1, trealpoint p2, trealpoint p3);
  void StartSubpath(tfigura& fig);
  void Paint(tfigura& fig, std::string_view op);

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
  // The path being read: its finished subpaths (the current one grows in the
  // figure) and whether it is a clipping path.
  std::vector<std::vector<TPoint>> subpaths_;
  bool clip_ = false;
  // Subpaths of a painted path not yet handed over; the input may have
  // ended already, but the file ends for the caller only once they are out.
  std::deque<ReadyFigure> ready_;
  bool inputEnded_ = false;
};

int EpsReader::Open(ReaderContext& ctx) {
  ctx_ = &ctx;
  lines_ = std::make_unique<LineReader>(ctx.in, &ctx.line);
  lines_->Read(line_);
  if (line_.find("%!PS") == std::string::npos) return kOpenNotPostScript;
  lastPen_ = 1;
  drawing_ = false;
  subpaths_.clear();
  ready_.clear();
  clip_ = false;
  inputEnded_ = false;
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
  if (!ctx_->AddPoint(fig, p)) return false;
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
  const size_t before = fig.p.size();
  for (double t = 0.01; t < 1.0; t += 0.01) {
    const double u = 1.0 - t;
    const double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
    if (!Append(fig, b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x,
                b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y))
      return false;
  }
  if (!Append(fig, p3.x, p3.y)) return false;
  const size_t sampled = fig.p.size();
  RedukujPunkty(fig, MmNaJednostki(ctx_->settings.EpsChordLength / 2.0));
  // Only what the reduction kept counts towards the file's points.
  if (fig.p.size() < sampled) ctx_->ReturnPoints(std::min(sampled - fig.p.size(), sampled - before));
  return true;
}

// A moveto inside a path ends the current subpath; the next one starts afresh
// (its first point is never taken for a repeat of the last one).
void EpsReader::StartSubpath(tfigura& fig) {
  if (!fig.p.empty()) {
    subpaths_.push_back(std::move(fig.p));
    fig.p.clear();
  }
  haveLast_ = false;
}

// The painting operator ends the path: a clipping path is dropped, the others
// are closed as the operator says; subpaths of one point are dropped. The
// first subpath becomes this figure, the others wait for the next calls.
void EpsReader::Paint(tfigura& fig, std::string_view op) {
  ctx_->EndOfFig = true;
  subpaths_.push_back(std::move(fig.p));
  fig.p.clear();
  if (IsClosingPainting(op)) {
    if (op[0] == 's')
      CloseSubpath(subpaths_.back());
    else
      for (auto& sp : subpaths_) CloseSubpath(sp);
  }
  if (!clip_) {
    for (auto& sp : subpaths_)
      if (sp.size() > 1) ready_.push_back({std::move(sp), fig.org_color});
  }
  subpaths_.clear();
  clip_ = false;
  if (!ready_.empty()) {
    fig.p = std::move(ready_.front().p);
    ready_.pop_front();
  }
}

void EpsReader::ReadFigure(ReaderContext& ctx, tfigura& fig) {
  ctx_ = &ctx;
  if (!ready_.empty()) {
    fig.p = std::move(ready_.front().p);
    fig.org_color = ready_.front().colour;
    ready_.pop_front();
    ctx.EndOfFig = true;
    ctx.EndOfFile = inputEnded_ && ready_.empty();
    return;
  }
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
    } else if (c == "m") {
      StartSubpath(fig);
      if (!Append(fig, a.x, a.y)) return;
    } else if (c == "L" || c == "l") {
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
    } else if (c == "h" || c == "H") {
      CloseSubpath(fig.p);
      if (!fig.p.empty()) last_ = fig.p.back();
    } else if (c == "W" || c == "W*") {
      clip_ = true;
    } else if (IsPainting(c)) {
      Paint(fig, c);
    }
  }
  if (ctx.error) return;
  // A path the file ends in, unpainted, is handed over as it stands.
  if (!ctx.EndOfFig && !subpaths_.empty()) {
    StartSubpath(fig);
    for (auto& sp : subpaths_)
      if (!sp.empty()) ready_.push_back({std::move(sp), fig.org_color});
    subpaths_.clear();
    if (!ready_.empty()) {
      fig.p = std::move(ready_.front().p);
      ready_.pop_front();
    }
  }
  if (!ready_.empty()) {
    inputEnded_ = ctx.EndOfFile;
    ctx.EndOfFile = false;
  }
}

}  // namespace

std::unique_ptr<FormatReader> MakeEpsReader() {
  return std::make_unique<EpsReader>();
}

}  // namespace tresmont
