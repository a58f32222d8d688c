/*
 * Builds the cut-plan listing as one string. A first pass counts the added joins (figures with
 * orginal false) and the unjoined figures (stat != 0). Then come a header line with the start
 * figure and three flags, one snprintf-formatted row per figure, and the totals, with
 * total_lenwork converted by JednostkiNaMm. Each line is formatted into a 200-byte buffer before
 * it is appended.
 */
#include "project/CutPlanListing.h"

#include <cstdio>

#include "geometry/Units.h"
#include "project/okno_plt.h"

namespace tresmont {

std::string CutPlanListing(const TMDIChild& prj) {
  std::string out;
  char line[200];
  int joins = 0, unjoined = 0;
  for (int i = 0; i < prj.FigCount(); ++i) {
    joins += !prj.Fig(i).orginal;
    unjoined += prj.Fig(i).stat != 0;
  }
  std::snprintf(line, sizeof line, "start %d  outline %s  frame added %s  complete %s\n", prj.fig_start,
                prj.jest_obrys ? "yes" : "no", prj.obrys_dodany_aut ? "yes" : "no",
                prj.polaczony ? "yes" : "no");
  out += line;
  out += "fig  kind    level  z      from   entry  points\n";
  for (int i = 0; i < prj.FigCount(); ++i) {
    const tfigura& f = prj.Fig(i);
    // Only an automatically added start outline is shown as frame. The start figure's z and from
    // are printed as -1 whatever they hold.
    const bool frame = i == prj.fig_start && prj.obrys_dodany_aut;
    std::snprintf(line, sizeof line, "%-4d %-7s %-6d %-6d %-6d %-6d %zu%s\n", i,
                  frame ? "frame" : (f.orginal ? (f.typ == 1 ? "closed" : "open") : "join"), f.poziom,
                  i == prj.fig_start ? -1 : f.z, i == prj.fig_start ? -1 : f.from, f.entry, f.p.size(),
                  f.stat != 0 ? "  unjoined" : "");
    out += line;
  }
  std::snprintf(line, sizeof line, "joins added: %d\nunjoined: %d\ntotal_lenwork: %.3f mm\n", joins, unjoined,
                JednostkiNaMm(prj.total_lenwork));
  out += line;
  return out;
}

}  // namespace tresmont
