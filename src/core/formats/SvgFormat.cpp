// SVG: the whole drawing is read on the first call (XML has no figure
// boundaries to stop at), every subpath a figure; the calls hand them out
// one by one.
#include <deque>
#include <string>

#include "formats/FormatReader.h"
#include "formats/SvgDocument.h"

namespace tresmont {
namespace {

class SvgReader final : public FormatReader {
 public:
  int Open(ReaderContext& ctx) override {
    read_ = false;
    figures_.clear();
    ctx.EndOfFile = ctx.in.AtEnd();
    return 0;
  }

  void ReadFigure(ReaderContext& ctx, tfigura& fig) override {
    if (!read_) {
      read_ = true;
      std::string bytes;
      if (!Load(ctx, bytes)) return;
      ReadSvgDocument(bytes, ctx, figures_);
      if (ctx.error) return;
    }
    ctx.EndOfFig = true;
    if (!figures_.empty()) {
      SvgFigure& f = figures_.front();
      fig.p.insert(fig.p.end(), f.p.begin(), f.p.end());
      fig.org_color = f.colour;
      figures_.pop_front();
    }
    ctx.EndOfFile = figures_.empty();
  }

 private:
  // The file into memory, refused past kMaxSvgBytes before any of it is parsed.
  static bool Load(ReaderContext& ctx, std::string& bytes) {
    for (std::string_view chunk = ctx.in.Available(); !chunk.empty(); chunk = ctx.in.Available()) {
      if (chunk.size() > kMaxSvgBytes - bytes.size()) {
        ctx.Fail(ReadErrorKind::OutOfRange, "",
                 "SVG file larger than " + std::to_string(kMaxSvgBytes >> 20) + " MB, the most that is read");
        return false;
      }
      bytes.append(chunk);
      ctx.in.Skip(chunk.size());
    }
    return !ctx.in.Failed();
  }

  bool read_ = false;
  std::deque<SvgFigure> figures_;
};

}  // namespace

std::unique_ptr<FormatReader> MakeSvgReader() {
  return std::make_unique<SvgReader>();
}

}  // namespace tresmont
