/*
 * Recalls a barcode job through a JobRecallHost. RecallJob builds the job file's path from the
 * code and reads the file. On any status but Read it shows JobFileErrorText and stops before
 * touching the open projects. Otherwise it closes every project, shows the code, loads the job's
 * configuration when one is named and present, opens each cut file, and tiles the windows when two
 * or more opened. LoadJobKonfig is a configuration step a host can use: read the file, reapply
 * this machine's limits, then refresh the window.
 */
#include "peripherals/JobRecall.h"

#include "config/konfig.h"

namespace tresmont {

namespace fs = std::filesystem;

std::string JobFileErrorText(const JobFileRead& read, const fs::path& path,
                             const std::function<std::string(std::string_view, std::string_view)>& txt) {
  switch (read.status) {
    case JobFileStatus::Read:
      return {};
    case JobFileStatus::Missing:
      return txt("Universal", "txtPlikuBrak") + " :" + "\n\r" + path.string();
    case JobFileStatus::Unreadable:
      return txt("Universal", "zbioruNieMoznaOtworzyc") + " :" + "\n\r" + path.string() + "\n\r" +
             read.ec.message();
    case JobFileStatus::Corrupt:
      return txt("Universal", "nieprawidlowyFormatPliku") + " :" + "\n\r" + path.string() + " (" +
             std::to_string(read.badLine) + ")";
  }
  return {};
}

JobRecallResult RecallJob(const fs::path& dataDir, std::string_view code, JobRecallHost& host) {
  JobRecallResult r;
  const fs::path path = JobFilePath(dataDir, code);
  const JobFileRead read = ReadJobFile(path);
  r.status = read.status;
  if (read.status != JobFileStatus::Read) {
    // The host's Txt is wrapped so the error text can look up captions without depending on the
    // host type.
    host.ShowError(JobFileErrorText(read, path, [&host](auto s, auto k) { return host.Txt(s, k); }));
    return r;
  }
  host.CloseAllProjects();
  host.ShowJobStatus("BarCod : " + std::string(code));
  const BarCodeJob& job = read.job;
  std::error_code ec;
  // is_regular_file with an error code does not throw, so an unreachable file just leaves
  // konfigLoaded false.
  if (job.hasConfiguration && !job.configFileName.empty() && fs::is_regular_file(job.configFileName, ec))
    r.konfigLoaded = host.LoadKonfig(job.configFileName);
  for (const std::string& file : job.projects)
    if (host.OpenCutFile(file)) ++r.projectsOpened;
  if (r.projectsOpened >= 2) host.TileProjects();
  return r;
}

bool LoadJobKonfig(TDlgkonfig& konfig, const fs::path& file) {
  if (konfig.Odczyt(file).status == KonfigLoadStatus::Failed) return false;
  // Another machine's file: this machine's limits still hold.
  konfig.ApplyControllerLimits();
  konfig.ApplyPowerLimits();
  konfig.updateactiv();
  return true;
}

}  // namespace tresmont
