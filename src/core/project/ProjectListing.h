#pragma once
// The figures of a cut file as a project sees them (after joining open ends
// and dropping duplicates), in the listing format of FigureListing.h.
#include <cstdint>
#include <filesystem>

#include "formats/FigureListing.h"
#include "project/ProjectHost.h"
#include "project/ProjectSettings.h"

namespace tresmont {

// fileType 0 takes the type from the file's extension, HPGL for unknown
// ones. LoadColor as for TMDIChild::Load. exitCode: 0 loaded, 1 malformed
// file (nothing listed) or no figure kept, 2 not opened. The project's
// messages go to host; without one, error holds the last of them.
FigureListing ListProjectFigures(const std::filesystem::path& file, int fileType, uint8_t LoadColor,
                                 const ProjectSettings& settings, ProjectHost& host);
FigureListing ListProjectFigures(const std::filesystem::path& file, int fileType, uint8_t LoadColor,
                                 const ProjectSettings& settings);

}  // namespace tresmont
