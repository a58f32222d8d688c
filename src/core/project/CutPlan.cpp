// TMDIChild::ciecie: the cut plan of the window (see CutPlanner.h).
#include "project/CutPlanner.h"
#include "project/okno_plt.h"

namespace tresmont {

void TMDIChild::ciecie() {
  // A complete plan stays as it is.
  if (polaczony) return;
  CutPlanner(*this, pump).Run();
}

}  // namespace tresmont
