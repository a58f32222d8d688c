/*
 * Loads a cut file into a throwaway project and lists the drawing's own figures, one line each,
 * followed by reader notes and a total line with the joint box. The project is built on a
 * configuration with no controller facts and on hosts that only record messages, so loading shows
 * nothing. The load outcome and the reader's error text then decide the error text and the exit
 * code. A reader error returns before anything is listed, with code 2. A read error or an empty
 * load still returns the listing, with code 1.
 */
#include "project/ProjectListing.h"

#include <algorithm>
#include <charconv>

#include "config/ConfigControllerFacts.h"
#include "config/konfig.h"
#include "formats/HPGL.h"
#include "geometry/Units.h"
#include "project/okno_plt.h"

namespace tresmont {

FigureListing ListProjectFigures(const std::filesystem::path& file, int fileType, uint8_t LoadColor,
                                 const ProjectSettings& settings) {
  FigureListing out;
  // 0 asks for the type by extension; an extension that gives no type still yields 0 and falls
  // back to HPGL.
  if (fileType == 0) fileType = FileTypeFromExtension(file);
  if (fileType == 0) fileType = kFileHpgl;

  // The project asks the configuration only for what settings already hold.
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  TDlgkonfig konfig(file.parent_path(), facts, messages);
  RecordedProjectHost host;
  TMDIChild prj(konfig, host);
  prj.ImportFileType = fileType;
  const LoadOutcome outcome = prj.Load(file, LoadColor, settings);
  if (outcome == LoadOutcome::ReaderError) {
    // The error key is the last message the project recorded while loading, or "?" when it
    // recorded none.
    out.error = "cannot open " + file.string() + " (" +
                (host.errors.empty() ? std::string("?") : host.errors.back().text.key) + ")";
    out.exitCode = 2;
    return out;
  }

  // The drawing's figures only: joins and outlines a plan added are not listed.
  size_t count = 0, closed = 0, points = 0;
  TPoint lo{}, hi{};
  for (int i = 0; i < prj.FigCount(); ++i) {
    const tfigura& f = prj.Fig(i);
    if (!f.orginal) continue;
    // The first kept figure seeds the joint box. Without this the zero-initialised lo and hi would
    // pull the origin in: a single figure boxed (10,10)-(20,20) would be reported as
    // (0,0)-(20,20).
    if (count++ == 0) {
      lo = f.fig_pp;
      hi = f.fig_pk;
    }
    lo = TPoint{std::min(lo.X, f.fig_pp.X), std::min(lo.Y, f.fig_pp.Y)};
    hi = TPoint{std::max(hi.X, f.fig_pk.X), std::max(hi.Y, f.fig_pk.Y)};
    points += f.p.size();
    if (!f.otwarta) ++closed;
    out.text += std::to_string(count) + (f.otwarta ? " open   " : " closed ") + std::to_string(f.p.size()) +
                " points colour " + std::to_string(unsigned(f.org_color)) + " box " +
                ListingBox(f.fig_pp, f.fig_pk) + "\n";
  }
  for (const std::string& note : prj.readerNotes) out.text += "note: " + note + "\n";
  out.text += "total " + std::to_string(count) + " figures, " + std::to_string(closed) + " closed, " +
              std::to_string(count - closed) + " open, " + std::to_string(points) + " points";
  if (count > 0) out.text += ", box " + ListingBox(lo, hi);
  if (prj.droppedDegenerate > 0)
    out.text += ", " + std::to_string(prj.droppedDegenerate) + " left out (fewer than two distinct points)";
  out.text += "\n";
  // The reader's error is checked before the empty outcome, so a malformed file reports the
  // reader's text even when no figure was kept.
  if (!prj.readError.empty()) {
    out.error = file.string() + ": " + prj.readError;
    out.exitCode = 1;
  } else if (outcome == LoadOutcome::Empty) {
    out.error = file.string() + ": no figure to cut";
    out.exitCode = 1;
  }
  return out;
}

}  // namespace tresmont
