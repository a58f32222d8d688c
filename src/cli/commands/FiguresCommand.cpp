// tresmont-cli figures FILE: reads a cut file and lists its figures.
#include <iostream>
#include <string>

#include "commands/Commands.h"
#include "formats/FigureListing.h"

namespace tresmont::cli {

void AddFiguresCommand(CLI::App& app, Context& context) {
  auto* cmd = app.add_subcommand("figures",
                                 "List the figures of a cut file (index, open/closed, points, "
                                 "colour, bounding box in mm) and a total");
  auto file = std::make_shared<std::string>();
  auto type = std::make_shared<int>(0);
  cmd->add_option("FILE", *file, "HPGL cut file")->required();
  cmd->add_option("--type", *type, "file type: 1 HPGL, 2 DXF, 3 AI/EPS, 4 G-code (default: by extension)")
      ->check(CLI::Range(0, 4));
  cmd->callback([&context, file, type] {
    const FigureListing listing = ListFigures(*file, *type, ReaderSettings{});
    std::cout << listing.text;
    if (!listing.error.empty()) std::cerr << "error: " << listing.error << "\n";
    context.exitCode = listing.exitCode;
  });
}

}  // namespace tresmont::cli
