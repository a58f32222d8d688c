#pragma once
// The printed job sheet of a barcode job: an A4 portrait page with the
// title, the configuration file, the cutting parameters beside the job's
// EAN-13 barcode, the four label lines, the number of cut files and their
// list, and a footer with the date and time, the job file and the page.
// Every value is plain text: the painter draws it as it stands.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "peripherals/BarCodeJob.h"
#include "peripherals/JobParameters.h"

namespace tresmont {

struct JobSheet {
  std::string code;  // thirteen digits, drawn as the barcode
  std::string pTitleCaption = "Title";
  std::string pTitle;
  std::string pConfigCaption = "Configuration";
  std::string pConfigPathCaption = "Configuration file";
  std::string pConfigPath;
  std::string pConfigParCaption = "Cutting parameters";
  std::array<std::string, 5> parameters;  // pMode, pSpeed, pPower, pPreheatingTime, pAnglePause
  std::string pExtendedInfoCaption = "Additional informations";
  std::array<std::string, 4> pLabel;
  std::string pProjectsCont;  // "Number of PLT/DXF projects : " + count
  std::string pSourcePath;    // the job file
  std::vector<std::string> projects;
  std::string printedAt;  // date and time of the footer
};

JobSheet MakeJobSheet(const std::string& code, const BarCodeJob& job, const cfgNaEtykiecie& parameters,
                      const std::filesystem::path& jobFile, const std::string& printedAt);

// The PDF written by "Eksport to PDF": the job file with the extension ".pdf".
std::filesystem::path JobSheetPdfPath(const std::filesystem::path& jobFile);

}  // namespace tresmont
