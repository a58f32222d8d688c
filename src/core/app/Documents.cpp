/*
 * Finds installed documents by testing candidate paths in order and taking the first that exists
 * as the expected kind, file or folder.
 */
#include "app/Documents.h"

#include <string>
#include <system_error>

#include "app/Text.h"

namespace tresmont {

namespace {
DocumentLookup FirstExisting(std::initializer_list<std::filesystem::path> candidates, bool folder) {
  DocumentLookup r;
  for (const auto& c : candidates) {
    std::error_code ec;
    // Set before the test so that, when nothing exists, the last candidate is reported. A
    // file-system error counts as not existing.
    r.path = c;
    if (folder ? std::filesystem::is_directory(c, ec) : std::filesystem::is_regular_file(c, ec)) {
      r.found = true;
      return r;
    }
  }
  return r;
}
}  // namespace

std::string ManualBaseName(std::string_view machineTypeName) {
  // The "KSX" prefix is matched ignoring letter case, so "ksx-2" also gets its own manual.
  return StartsWithIgnoreCase(machineTypeName, "KSX") ? "Tresmont_KSX_manual" : "Tresmont_manual";
}

DocumentLookup FindManual(const std::filesystem::path& programDir, std::string_view language,
                          std::string_view machineTypeName) {
  const std::string base = ManualBaseName(machineTypeName);
  // For language "DE" this tries Tresmont_manual_DE.pdf, then Tresmont_manual_US.pdf.
  return FirstExisting(
      {programDir / (base + "_" + std::string(language) + ".pdf"), programDir / (base + "_US.pdf")}, false);
}

DocumentLookup FindSamplesFolder(const std::filesystem::path& programDir, std::string_view language) {
  if (language == "PL") return FirstExisting({programDir / "Samples"}, true);
  return FirstExisting({programDir / "Projekty probne", programDir / "Samples"}, true);
}

DocumentLookup FindCatalogue(const std::filesystem::path& programDir, std::string_view language) {
  return FirstExisting(
      {programDir / ("Catalogue_" + std::string(language) + ".pdf"), programDir / "Catalogue_US.pdf"}, false);
}

}  // namespace tresmont
