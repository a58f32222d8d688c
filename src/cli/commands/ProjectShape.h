#pragma once
// The options of "program" and "cut" that make another project of the cut
// file before it is written: its drawing stacked in layers (--layers), or
// its green front and red back faces mixed for independent cutting (--mix,
// with --material for the block between the towers).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "generators/FigNaMat.h"

namespace tresmont {
class ProjectHost;
class TDlgkonfig;
class TMDIChild;
}  // namespace tresmont

namespace tresmont::cli {

struct ShapeOptions {
  std::vector<double> layers;  // offsets, mm
  bool mix = false;
  std::vector<double> material;  // width, distance from the front tower, mm
  bool Mixed() const { return mix; }
};

void AddShapeOptions(CLI::App& cmd, ShapeOptions& o);

// Loads the cut file as the options ask: as it is, as layers of it, or as
// the mix of its faces (work mode 4 then). Returns the exit code when
// nothing could be made (the reason printed).
std::optional<int> LoadShapedProject(std::unique_ptr<TMDIChild>& out, TDlgkonfig& konfig, ProjectHost& host,
                                     const std::string& file, int type, uint64_t maxPoints,
                                     const ShapeOptions& o);

// The block between the towers for the mix: the options' width and
// distance, or the whole space between the towers (faces on their planes).
MaterialPlacement MaterialOf(const ShapeOptions& o, double frameSpacing);

// The exit code when the figures-on-material check did not pass (the
// reason printed); nullopt when it did.
std::optional<int> PutOnMaterial(TMDIChild& prj, const FigNaMatStart& r);

}  // namespace tresmont::cli
