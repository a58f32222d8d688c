#pragma once
// Text listing of a project's cut plan: the start figure, then for every
// figure its parent z, from and entry vertices, level and kind, the joins the
// plan added and total_lenwork in millimetres. For tools and golden tests.
#include <string>

namespace tresmont {

class TMDIChild;

std::string CutPlanListing(const TMDIChild& prj);

}  // namespace tresmont
