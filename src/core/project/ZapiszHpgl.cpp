// Export of a project's figures as HPGL text.
#include <string>

#include "app/AtomicFile.h"
#include "project/okno_plt.h"

namespace tresmont {
namespace {

// Writes raw integer plotter units with CRLF, e.g. "PD 40,-80;".
void Command(std::string& out, const char* name, const TPoint& q) {
  out += name;
  out += std::to_string(q.X);
  out += ',';
  out += std::to_string(q.Y);
  out += ";\r\n";
}

}  // namespace

// Text is buffered and flushed once it exceeds 64 KiB; on any write error the function returns
// before Commit.
std::error_code TMDIChild::ZapiszHpgl(const std::filesystem::path& name) const {
  AtomicFileWriter file(name);
  if (!file.IsOpen()) return std::make_error_code(std::errc::io_error);
  std::string chunk;
  for (const auto& f : fig) {
    if (f->p.empty()) continue;
    Command(chunk, "PA ", f->p.front());
    for (size_t i = 1; i < f->p.size(); ++i) Command(chunk, "PD ", f->p[i]);
    chunk += "PU;\r\n";
    if (chunk.size() > (1u << 16)) {
      if (auto ec = file.Write(chunk)) return ec;
      chunk.clear();
    }
  }
  if (auto ec = file.Write(chunk)) return ec;
  return file.Commit();
}

}  // namespace tresmont
