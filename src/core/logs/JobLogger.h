#pragma once
// The job record: with job logging on, every cut started from a project
// window has its own small XML file in the Jobs folder, rewritten as the cut
// goes on (at the start, every 10 seconds while it runs, at a pause, a
// continuation and the end) so that other programs can follow the machine.
// TCutJob holds the job and measures its cutting time; TJobLogger writes the
// file, always whole through a temporary file, so a reader never sees half
// a record.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/StopWatch.h"
#include "logs/LocalTime.h"

namespace tresmont {

class TCutJob {
 public:
  static constexpr int32_t kNew = 0, kInProgress = 1, kOnHold = 2, kCompleted = 3;

  TCutJob(const Clock& clock, const WallClock& wall);

  void RegisterNew(std::string machine, std::string projectFile, std::string configFile, float cuttingPower,
                   int32_t cuttingSpeed, int32_t cuttingAnglePause, int32_t estimatedCuttingTime,
                   double cuttingLength);
  void RegisterStart();
  void RegisterPause();
  void RegisterContinue();
  void RegisterFinish();
  // While the cut runs: the finish time and duration up to now.
  void UpdateDuration();

  static std::string StatusText(int32_t statusId);

  std::string FJobID;
  std::string FMachine;
  std::string FProjectFile;
  std::string FConfigFile;
  std::string FStatusStr;
  int32_t FStatusId = kNew;
  LocalTime FStartTime{}, FFinishTime{};
  Clock::Ms FDuration{0};
  float FCuttingPower = 0;
  int32_t FCuttingSpeed = 0;
  int32_t FCuttingAnglePause = 0;
  int32_t FEstimatedCuttingTime = 0;
  double FCuttingLenght = 0;

 private:
  void Reset();
  void SetStatus(int32_t id);

  const WallClock& wall_;
  TStopWatch FStopWatch;
};

// A new GUID in its usual text form, upper case, without braces.
std::string NewGuid();

class TJobLogger {
 public:
  TJobLogger(const TCutJob& job, std::filesystem::path storagePath = ".");

  bool Enabled = false;
  // "JOB_yyyy_mm_dd_hh_nn_ss_<id>.xml" of the job's start and ID.
  std::string JobFile() const;
  std::filesystem::path JobPath() const { return FStoragePath / JobFile(); }
  const std::filesystem::path& StoragePath() const { return FStoragePath; }
  // The job file's XML.
  std::string Render() const;
  // Writes the job file when enabled; nothing otherwise.
  std::error_code StoreJob() const;

 private:
  const TCutJob& FJob;
  std::filesystem::path FStoragePath;
};

}  // namespace tresmont
