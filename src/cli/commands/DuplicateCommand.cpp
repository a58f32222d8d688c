// tresmont-cli duplicate FILE: repeats the cut file's drawing in a grid of
// rows and columns joined by the serpentine connector, writes the result as
// HPGL and prints how the cut plan joins it.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "commands/CliTexts.h"
#include "commands/Commands.h"
#include "commands/GeneratorSource.h"
#include "generators/Dupl_Plt.h"
#include "generators/DuplicationParameters.h"
#include "project/okno_plt.h"

namespace tresmont::cli {
namespace {

// Unset optionals mean "keep the value read from the .dpl file or its defaults". Type 0 leaves the
// file type to the extension.
struct DuplicateOptions {
  std::string file;
  std::string out;
  int type = 0;
  std::string config;
  std::optional<int32_t> rows, cols;
  std::optional<double> gap, rowGap, connectorV, connectorH;
  bool overlap = false;
  bool saveParams = false;
  uint64_t maxPoints = kDefaultMaxPoints;
};

// The parameters file next to the pattern, then the options over it.
DuplicationParameters ParametersFor(const DuplicateOptions& o, const DuplicatePattern& pat,
                                    const CliTexts& texts) {
  const double w = pat.WidthMm(), h = pat.HeightMm();
  const std::filesystem::path dpl = DplName(o.file);
  const DplRead read = ReadDuplicationParameters(dpl, w, h);
  // Only a corrupt file prints a note, and its read.params are still used as the base. Other read
  // states print nothing.
  if (read.state == DplState::Corrupt)
    std::cerr << "note: " << texts.Text("Duplication_parameters", "BledneParametryPliku") << " "
              << dpl.string() << "\n";
  DuplicationParameters p = read.params;
  if (o.rows) p.iloscWierszy = *o.rows;
  if (o.cols) p.iloscElWwierszu = *o.cols;
  // The element pitch is the pattern width plus the gap. For example, a 40 mm wide pattern with
  // --gap 10 gives przesMdzyEl 50.
  if (o.gap) p.przesMdzyEl = w + *o.gap;
  // The row pitch is the height plus --row-gap, or plus --gap when no row gap is given. A 30 mm
  // high pattern with --gap 10 gives 40. --row-gap alone leaves the element pitch as read.
  if (o.rowGap || o.gap) p.przesMdzyWier = h + (o.rowGap ? *o.rowGap : *o.gap);
  // Runs in the middle of the gaps unless given or read.
  if (o.gap || o.rowGap) {
    // Both distances are recomputed when either gap is given, each from its current pitch. Pitch
    // 50 and width 40 leave a 10 mm gap, so the run lies 5 mm from each element.
    p.odlElOdLaczPion = (p.przesMdzyEl - w) / 2;
    p.odlElOdLaczPoziom = (p.przesMdzyWier - h) / 2;
  }
  // Explicit connector distances are applied after the centring, so they override it.
  if (o.connectorV) p.odlElOdLaczPion = *o.connectorV;
  if (o.connectorH) p.odlElOdLaczPoziom = *o.connectorH;
  return p;
}

int RunDuplicate(const DuplicateOptions& o) {
  GeneratorSource in(o.config);
  // Load returns an exit code when it fails and nothing when it succeeds.
  if (const auto failed = in.Load(o.file, o.type, o.maxPoints)) return *failed;
  TMDIChild& pattern = in.drawing();
  const CliTexts& texts = in.texts();

  const DuplicatePattern pat = DuplicatePatternOf(pattern);
  const DuplicationParameters p = ParametersFor(o, pat, texts);
  const DuplicationCheck check = CheckDuplicationParameters(p, pat.WidthMm(), pat.HeightMm(), o.overlap);
  if (check != DuplicationCheck::Ok) {
    std::cerr << "error: " << texts.Text("Duplication_parameters", DuplicationCheckKey(check));
    // Only the overlap refusal mentions --overlap, since that flag is passed to the check.
    if (check == DuplicationCheck::ElNachodzaNaSiebie) std::cerr << " (--overlap accepts it)";
    std::cerr << "\n";
    return 1;
  }

  // The copies go into a fresh project built on the same configuration and host, with work mode 0
  // and the pattern's import type and point limit.
  TMDIChild copies(in.konfig(), in.host());
  ProjectSettings s = in.settings();
  s.WorkMode = 0;
  copies.SetSettings(s);
  copies.ImportFileType = pattern.ImportFileType;
  copies.MaxPoints = o.maxPoints;
  // All three outcomes are handled, and only Built continues to the writes.
  switch (AddDuplicate(pat, DuplicateGridFrom(p), copies)) {
    case DuplicateOutcome::Built:
      break;
    case DuplicateOutcome::NoFigures:
      std::cerr << "error: " << texts.Text("Project_window", "zbiorPusty") << "\n";
      return 1;
    case DuplicateOutcome::TooLarge:
      std::cerr << "error: " << texts.Text("Duplication_parameters", "siatkaZaDuza") << "\n";
      return 1;
  }
  // The .dpl file is written only after the grid has built, so refused parameters never replace
  // it. It is written before the HPGL, so a failed HPGL write still leaves the new .dpl behind.
  if (o.saveParams) {
    if (const std::error_code ec = WriteDuplicationParameters(DplName(o.file), p)) {
      std::cerr << "error: cannot write " << DplName(o.file).string() << ": " << ec.message() << "\n";
      return 3;
    }
  }
  if (const std::error_code ec = copies.ZapiszHpgl(o.out)) {
    std::cerr << "error: cannot write " << o.out << ": " << ec.message() << "\n";
    return 3;
  }
  // ciecie runs after the HPGL is written. The niepolaczone count read afterwards is printed and
  // decides the exit code.
  copies.ciecie();
  std::cout << "copies " << p.iloscWierszy << " x " << p.iloscElWwierszu << ", figures " << copies.FigCount()
            << ", unjoined " << copies.niepolaczone << "\n";
  // Unjoined figures give exit code 1 even though the HPGL file has already been written.
  return copies.niepolaczone > 0 ? 1 : 0;
}

}  // namespace

void AddDuplicateCommand(CLI::App& app, Context& context) {
  auto* cmd = app.add_subcommand(
      "duplicate",
      "Repeat a cut file's drawing in a grid of rows and columns joined by one serpentine connector and "
      "write "
      "it as HPGL. Parameters not given come from the pattern's .dpl file, else the defaults (2 columns, 1 "
      "row, 10 mm gaps). Exit code 1 for refused parameters or figures left unjoined");
  // The options are shared with the callback so that they outlive this function.
  auto o = std::make_shared<DuplicateOptions>();
  cmd->add_option("FILE", o->file, "the pattern's cut file")->required();
  cmd->add_option("-o,--output", o->out, "the HPGL file to write")->required();
  cmd->add_option("--rows", o->rows, "rows of copies");
  cmd->add_option("--cols", o->cols, "copies in a row");
  cmd->add_option("--gap", o->gap, "gap between the elements in mm (also between the rows unless --row-gap)");
  cmd->add_option("--row-gap", o->rowGap, "gap between the rows in mm");
  cmd->add_option("--connector-v", o->connectorV,
                  "distance of the vertical connecting runs from the elements, mm");
  cmd->add_option("--connector-h", o->connectorH,
                  "distance of the horizontal connecting runs from the elements, mm");
  cmd->add_flag("--overlap", o->overlap, "accept elements closer than their width");
  cmd->add_flag("--save-params", o->saveParams, "write the parameters to the pattern's .dpl file");
  cmd->add_option("--type", o->type,
                  "file type: 1 HPGL, 2 DXF, 3 AI/EPS, 4 G-code, 5 SVG (default: by extension)")
      ->check(CLI::Range(0, 5));
  cmd->add_option("--config", o->config, "machine configuration file (Tresmont.tcf)");
  AddMaxPointsOption(*cmd, o->maxPoints);
  cmd->callback([&context, o] { context.exitCode = RunDuplicate(*o); });
}

}  // namespace tresmont::cli
