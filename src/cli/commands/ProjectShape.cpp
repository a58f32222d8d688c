/*
 * Registers the shape options and builds the project to be written from them. LoadShapedProject
 * takes one of three paths. With --mix it loads the file twice, once per face colour, into two
 * independent-mode projects and mixes them into a new one. With --layers it loads the whole
 * drawing once and stacks it with BuildLayers; otherwise the loaded drawing is handed out as it
 * is. MaterialOf and PutOnMaterial serve the mix afterwards, when the caller places the block
 * between the towers.
 */
#include "commands/ProjectShape.h"

#include <iostream>

#include "commands/ProjectInput.h"
#include "config/konfig.h"
#include "project/LayerCut.h"
#include "project/Pomieszaj.h"
#include "project/ProjectSettings.h"
#include "project/okno_plt.h"

namespace tresmont::cli {

namespace {
// Colour filters of the two mix loads, one for the front face and one for the back; yellow figures
// pass either filter.
constexpr uint8_t kFrontColour = 4;
constexpr uint8_t kBackColour = 3;
}  // namespace

void AddShapeOptions(CLI::App& cmd, ShapeOptions& o) {
  auto* layers = cmd.add_option("--layers", o.layers,
                                "cut the drawing once per layer of material, raised by these offsets in mm "
                                "(up to 20, comma separated, each layer at least the drawing's height above "
                                "the one below), joined by a comb on the left")
                     ->delimiter(',')
                     ->expected(1, 20);
  auto* mix = cmd.add_flag("--mix", o.mix,
                           "independent cutting: the green figures are the front face, the red ones the back "
                           "face, yellow ones common to both; the two faces are mixed into one program of "
                           "the two towers");
  cmd.add_option("--material", o.material,
                 "with --mix: the block's width and its distance from the front tower, mm (default: the "
                 "whole space between the towers, each face on its tower's plane)")
      ->delimiter(',')
      ->expected(2)
      ->needs(mix);
  // --layers and --mix cannot be given together; --material needs --mix and exactly two numbers.
  layers->excludes(mix);
}

MaterialPlacement MaterialOf(const ShapeOptions& o, double frameSpacing) {
  // With --material 300,50 the block is 300 mm wide and 50 mm from the front tower; without it the
  // block spans frameSpacing from distance 0.
  if (o.material.size() == 2) return {o.material[0], o.material[1]};
  return {frameSpacing, 0};
}

std::optional<int> LoadShapedProject(std::unique_ptr<TMDIChild>& out, TDlgkonfig& konfig, ProjectHost& host,
                                     const std::string& file, int type, uint64_t maxPoints,
                                     const ShapeOptions& o) {
  const auto load = [&](TMDIChild& prj, uint8_t colour, const ProjectSettings* s) {
    // MaxPoints is set on the project itself, so the point cap holds for the plain and layered
    // loads too, which pass no settings.
    prj.MaxPoints = maxPoints;
    return LoadCutFile(prj, file, type, s, colour);
  };
  if (o.mix) {
    ProjectSettings s = ProjectSettingsFrom(konfig);
    s.WorkMode = kModeIndependent;
    s.reader.MaxPoints = maxPoints;
    TMDIChild front(konfig, host), back(konfig, host);
    if (const auto failed = load(front, kFrontColour, &s)) return failed;
    if (const auto failed = load(back, kBackColour, &s)) return failed;
    out = std::make_unique<TMDIChild>(konfig, host);
    // The mixed project is not loaded from a file, so it takes the front project's file type.
    out->ImportFileType = front.ImportFileType;
    if (pomieszaj(front, back, *out) != MixOutcome::Mixed) {
      std::cerr << "error: the front (green) and back (red) faces need the same number of figures\n";
      return 1;
    }
    return std::nullopt;
  }
  auto pattern = std::make_unique<TMDIChild>(konfig, host);
  if (const auto failed = load(*pattern, 255, nullptr)) return failed;
  if (o.layers.empty()) {
    out = std::move(pattern);
    return std::nullopt;
  }
  int bad = 0;
  // On failure BuildLayers returns null and reports through bad which layer broke the rule; that
  // is exit code 2.
  out = BuildLayers(*pattern, o.layers, host, &bad);
  if (!out) {
    std::cerr << "error: layer " << bad << ": its offset must be at least the drawing's height above the "
              << "layer below (and some layer above 0)\n";
    return 2;
  }
  return std::nullopt;
}

std::optional<int> PutOnMaterial(TMDIChild& prj, const FigNaMatStart& r) {
  // Refused counts as bad input (2). A face larger than the travel, or one the towers cannot
  // follow from where they stand, counts as a project problem (1).
  switch (r.outcome) {
    case FigNaMatOutcome::Ok:
      return std::nullopt;
    case FigNaMatOutcome::Refused:
      std::cerr << "error: the block does not lie between the towers (" << r.messageKey << ")\n";
      return 2;
    case FigNaMatOutcome::TooLarge:
      std::cerr << "error: the faces projected onto the towers are larger than the travel:\n"
                << FigNaMatSizeLines(r.W, r.H, 0) << "\n";
      return 1;
    case FigNaMatOutcome::Outside:
      std::cerr << "error: the towers cannot follow the projected faces from where they stand\n";
      return 1;
  }
  return 1;
}

}  // namespace tresmont::cli
