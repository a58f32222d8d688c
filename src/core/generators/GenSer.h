#pragma once
// Serial cutting from 3-D (TfGenSer): the rules the generator window and the
// command line share around the outline computation (SerialOutlineRun.h).
//
//   RawRead r = ReadRawMesh(file, konfig.DisplayUnit(), maxPoints);
//   SerialSizeRefusal s = SprawdzRozmiarModelu(r.model.bounds, ...);   // machine
//   auto grid = SerialGridFor(r.model.bounds, maxGridCells);            // memory
//   ... TSerialOutlineRun, then for every step in order:
//   TMDIChild& prj = <new project window>;
//   WypelnijProjektSerii(prj, WindowFigures(step.figures, keepClosed), step.step);
#include <optional>
#include <string>
#include <vector>

#include "config/KonfigMessages.h"
#include "generators/RawMesh.h"
#include "geometry/figury.h"
#include "project/ProjectHost.h"

namespace tresmont {

class TMDIChild;

inline constexpr int32_t kSerialStepsMin = 1;
inline constexpr int32_t kSerialStepsMax = 180;
inline constexpr int32_t kSerialStepsDefault = 18;

enum class SerialSizeRefusal {
  None,
  ZaDuzy,          // wider or higher than the machine: Main_window/"projektZaDuzy"
  ZaDuzaWysokosc,  // higher than the room above the table: Main_window/"projektZaDuzaWysokosc"
                   // + SerialCutFrom3D/"obnizYstolika"
};
// The model scaled by skala (per cent) against the machine's range and the
// table's height Ystolika (mm). Without a known range nothing is refused.
SerialSizeRefusal SprawdzRozmiarModelu(const RawBounds& bounds, double skala,
                                       const std::optional<WorkingRange>& range, double Ystolika);

// The refusal of the pixel grid: SerialCutFrom3D/"modelZaDuzyDlaSiatki".
TextKey GridTooLargeText();

// A step's window caption: the mesh's name without extension + " [12.50 st]".
std::string SerialStepCaption(const std::string& meshStem, double angle);

// What a step's project window receives: every open outline, and the
// closed ones (holes seen through the model) only when keepClosed.
std::vector<tfigura> WindowFigures(const std::vector<tfigura>& outlines, bool keepClosed);

// Fills an empty project with a step's figures (a window with more than one
// figure is first put to the operator) and plans it: box, the first
// figure's start at the lower-left corner, one line with two ends when it is
// a single open figure, the series number, the cut plan.
void WypelnijProjektSerii(TMDIChild& prj, std::vector<tfigura> figures, int32_t step);

}  // namespace tresmont
