// Plan builders whose work is still to be written. Until then a project of
// their work modes opens unplanned: every figure keeps stat 1 (not joined)
// and polaczony stays false, so the window draws it and the can-cut checks
// refuse to cut it. Each builder moves to its own file when it is written.
#include "project/okno_plt.h"

namespace tresmont {

void TMDIChild::ciecie_obrotowe() {}
void TMDIChild::toczenie() {}

}  // namespace tresmont
