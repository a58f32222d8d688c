/*
 * Fills a JobSheet from a read job and its cutting parameters, copying every value as text, and
 * names the PDF that sits beside the job file.
 */
#include "peripherals/JobSheet.h"

namespace tresmont {

JobSheet MakeJobSheet(const std::string& code, const BarCodeJob& job, const cfgNaEtykiecie& parameters,
                      const std::filesystem::path& jobFile, const std::string& printedAt) {
  JobSheet s;
  s.code = code;
  s.pTitle = job.title;
  s.pConfigPath = job.configFileName;
  s.parameters = {parameters.tryb, parameters.szybkosc, parameters.moc, parameters.czasRozgrz,
                  parameters.pauza};
  s.pLabel = job.label;
  s.pProjectsCont = "Number of PLT/DXF projects : " + std::to_string(job.projects.size());
  s.pSourcePath = jobFile.string();
  s.projects = job.projects;
  s.printedAt = printedAt;
  return s;
}

std::filesystem::path JobSheetPdfPath(const std::filesystem::path& jobFile) {
  std::filesystem::path pdf = jobFile;
  // replace_extension swaps only the last extension, so "job.cod" gives "job.pdf", and a name
  // without an extension gets ".pdf" added.
  return pdf.replace_extension(".pdf");
}

}  // namespace tresmont
