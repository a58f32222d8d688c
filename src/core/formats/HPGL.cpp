#include "formats/HPGL.h"

#include <cerrno>

#include "app/Text.h"

namespace tresmont {
namespace {

std::unique_ptr<FormatReader> MakeReader(int type) {
  switch (type) {
    case kFileHpgl:
      return MakeHpglReader();
    case kFileDxf:
      return MakeDxfReader();
    case kFileEps:
      return MakeEpsReader();
    case kFileGcode:
      return MakeGcodeReader();
    case kFileSvg:
      return MakeSvgReader();
    default:
      return nullptr;
  }
}

// The finishing every figure gets, whatever its file type.
void FinishFigure(tfigura& fig) {
  if (fig.p.empty()) {
    fig.valid = false;
    return;
  }
  fig.ObliczObwiednie();
  fig.poziom = 0;
  fig.otwarta = !(fig.p.size() > 2 && fig.p.front() == fig.p.back());
  fig.valid = true;
}

}  // namespace

int FileTypeFromExtension(const std::filesystem::path& name) {
  const std::string ext = ToUpperAscii(name.extension().string());
  if (ext == ".PLT") return kFileHpgl;
  if (ext == ".DXF") return kFileDxf;
  if (ext == ".AI" || ext == ".EPS") return kFileEps;
  if (ext == ".NC" || ext == ".CNC") return kFileGcode;
  if (ext == ".SVG") return kFileSvg;
  return 0;
}

Thpgl::Thpgl() = default;

Thpgl::Thpgl(const ReaderSettings& settings) {
  ctx_.settings = settings;
}

Thpgl::Thpgl(const ReaderSettings& settings, ReaderMemory& memory) : memory_(&memory) {
  ctx_.settings = settings;
}

Thpgl::~Thpgl() = default;

int Thpgl::open(const std::filesystem::path& name, int ImportFileType) {
  close();
  fileType_ = ImportFileType;
  if (!MakeReader(ImportFileType)) return kOpenNoReader;
  if (int rc = ctx_.in.OpenFile(name); rc != 0) return rc;
  return Start(ImportFileType);
}

int Thpgl::openBytes(std::string bytes, int ImportFileType) {
  close();
  fileType_ = ImportFileType;
  if (!MakeReader(ImportFileType)) return kOpenNoReader;
  ctx_.in.OpenBytes(std::move(bytes));
  return Start(ImportFileType);
}

int Thpgl::Start(int ImportFileType) {
  ctx_.DadoRozDxfFormat = DadoRozDxfFormat;
  ctx_.memory = memory_ ? memory_ : &ownMemory_;
  ctx_.EndOfFile = false;
  ctx_.EndOfFig = false;
  ctx_.error = ReadError{};
  ctx_.notes.clear();
  ctx_.ownPoints = 0;
  ctx_.line = 0;
  ctx_.heldBack = 0;
  format_ = MakeReader(ImportFileType);
  const int rc = format_->Open(ctx_);
  if (rc != 0) close();
  return rc;
}

bool Thpgl::get_figura(tfigura& newfig) {
  if (format_ && !ctx_.EndOfFile) {
    // Points grow in a buffer that is reused from figure to figure; the figure
    // then gets them in a list of its exact size (projects keep hundreds of
    // thousands of figures, so growth slack would multiply their memory).
    scratch_.clear();
    scratch_.insert(scratch_.end(), newfig.p.begin(), newfig.p.end());
    newfig.p.swap(scratch_);
    format_->ReadFigure(ctx_, newfig);
    newfig.p.swap(scratch_);
    newfig.p.assign(scratch_.begin(), scratch_.end());
    if (ctx_.in.Failed()) ctx_.Fail(ReadErrorKind::Io, "", "the file could not be read to its end");
  }
  if (ctx_.error) {
    // A figure cut short by bad input is not handed on as if it were whole.
    newfig.valid = false;
    return false;
  }
  FinishFigure(newfig);
  return true;
}

void Thpgl::close() {
  ctx_.in.Close();
  ctx_.EndOfFile = true;
}

double Thpgl::PenWidth(int pen) const {
  return format_ ? format_->PenWidth(pen) : 0.0;
}

}  // namespace tresmont
