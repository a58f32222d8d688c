#pragma once
// Where the manual, the sample projects and the catalogue are installed in
// the program folder, with their fallbacks to the English ones.
#include <filesystem>
#include <string_view>

namespace tresmont {

struct DocumentLookup {
  std::filesystem::path path;  // the file or folder found, else the last one tried
  bool found = false;
};

// The manual's base name: "Tresmont_manual", or the roof-panel family's own
// manual for machine types beginning with "KSX".
std::string ManualBaseName(std::string_view machineTypeName);

// <base>_<language>.pdf, else <base>_US.pdf.
DocumentLookup FindManual(const std::filesystem::path& programDir, std::string_view language,
                          std::string_view machineTypeName);
// "Samples" for Polish; other languages "Projekty probne", falling back to "Samples".
DocumentLookup FindSamplesFolder(const std::filesystem::path& programDir, std::string_view language);
// Catalogue_<language>.pdf, else Catalogue_US.pdf.
DocumentLookup FindCatalogue(const std::filesystem::path& programDir, std::string_view language);

}  // namespace tresmont
