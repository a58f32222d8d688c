#pragma once
// Recalling a barcode job by its code, as a scanner typing 13 digits into
// the main window does: every project window is closed, the job's
// configuration is loaded and its cut files are opened.
//
// The job file is read and checked first: a missing or unreadable job, or
// one that is not a job file, is reported and nothing else changes.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "peripherals/BarCodeJob.h"

namespace tresmont {

class TDlgkonfig;

// What recalling a job asks of the main window (or the command line).
class JobRecallHost {
 public:
  virtual ~JobRecallHost() = default;
  virtual std::string Txt(std::string_view section, std::string_view key) const = 0;
  virtual void ShowError(const std::string& text) = 0;
  virtual void CloseAllProjects() = 0;
  // Status panel 1 in the colour kJobStatusColour.
  virtual void ShowJobStatus(const std::string& text) = 0;
  // Loads the configuration file and makes it the one in use; false when it was not loaded.
  virtual bool LoadKonfig(const std::filesystem::path& file) = 0;
  // Opens one cut file (searching from the data folder); false when no window opened.
  virtual bool OpenCutFile(const std::filesystem::path& file) = 0;
  virtual void TileProjects() = 0;
};

constexpr uint32_t kJobStatusColour = 0xFE7901;  // as the desktop's BGR colour value

struct JobRecallResult {
  JobFileStatus status = JobFileStatus::Read;
  bool konfigLoaded = false;
  int projectsOpened = 0;
};

// The error text of a job file that could not be used: "txtPlikuBrak" for a
// missing one, "zbioruNieMoznaOtworzyc" for an unreadable one,
// "nieprawidlowyFormatPliku" with the bad line for one that is no job file.
std::string JobFileErrorText(const JobFileRead& read, const std::filesystem::path& path,
                             const std::function<std::string(std::string_view, std::string_view)>& txt);

JobRecallResult RecallJob(const std::filesystem::path& dataDir, std::string_view code, JobRecallHost& host);

// Loads a configuration file the way the configuration window's "Open" does:
// it becomes the file in use and this machine's limits and work-mode rules
// still hold. False when the file is not a configuration (nothing changed).
bool LoadJobKonfig(TDlgkonfig& konfig, const std::filesystem::path& file);

}  // namespace tresmont
