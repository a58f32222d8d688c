/*
 * Keeps the state of one cut job and writes it as an XML record. TCutJob's Register calls move its
 * status from New to In progress, between In progress and On hold, and finally to Completed. They
 * take wall-clock start and finish times and read the stop watch into FDuration. RegisterNew
 * resets the job, giving it a fresh ID and New status, before storing its settings. TJobLogger
 * reads the job by reference and renders its fields into one Job element.
 */
#include "logs/JobLogger.h"

#include <charconv>
#include <cstdio>
#include <random>
#include <sstream>

#include <pugixml.hpp>

#include "app/AtomicFile.h"

namespace tresmont {

namespace fs = std::filesystem;

std::string NewGuid() {
  std::random_device rd;
  // Two 32-bit draws from random_device seed the 64-bit generator; its next two outputs supply the
  // 128 bits.
  std::mt19937_64 gen((uint64_t(rd()) << 32) ^ rd());
  const uint64_t hi = gen(), lo = gen();
  // Version 4, variant 10xx.
  const uint64_t h = (hi & ~0xF000ull) | 0x4000ull;
  // The top two bits of lo become 10, so the fourth group starts with 8, 9, A or B.
  const uint64_t l = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);
  // The 36 characters and the terminator fit.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08llX-%04llX-%04llX-%04llX-%012llX", (unsigned long long)(h >> 32),
                (unsigned long long)((h >> 16) & 0xFFFF), (unsigned long long)(h & 0xFFFF),
                (unsigned long long)(l >> 48), (unsigned long long)(l & 0xFFFFFFFFFFFFull));
  return buf;
}

TCutJob::TCutJob(const Clock& clock, const WallClock& wall) : wall_(wall), FStopWatch(clock) {
  Reset();
}

std::string TCutJob::StatusText(int32_t statusId) {
  switch (statusId) {
    case kNew:
      return "New";
    case kInProgress:
      return "Cut in progress";
    case kOnHold:
      return "Cut on hold";
    case kCompleted:
      return "Cut completed";
  }
  // Any id other than the four constants.
  return "Invalid state";
}

void TCutJob::SetStatus(int32_t id) {
  FStatusId = id;
  FStatusStr = StatusText(id);
}

// Leaves the machine, project and config names alone; RegisterNew overwrites them right after.
void TCutJob::Reset() {
  FJobID = NewGuid();
  SetStatus(kNew);
  FStartTime = FFinishTime = wall_.Now();
  FCuttingPower = 0;
  FCuttingSpeed = FCuttingAnglePause = FEstimatedCuttingTime = 0;
  FDuration = Clock::Ms{0};
  FCuttingLenght = 0;
}

void TCutJob::RegisterNew(std::string machine, std::string projectFile, std::string configFile,
                          float cuttingPower, int32_t cuttingSpeed, int32_t cuttingAnglePause,
                          int32_t estimatedCuttingTime, double cuttingLength) {
  Reset();
  FMachine = std::move(machine);
  FProjectFile = std::move(projectFile);
  FConfigFile = std::move(configFile);
  FCuttingPower = cuttingPower;
  FCuttingSpeed = cuttingSpeed;
  FCuttingAnglePause = cuttingAnglePause;
  FEstimatedCuttingTime = estimatedCuttingTime;
  FCuttingLenght = cuttingLength;
}

void TCutJob::RegisterStart() {
  FStartTime = FFinishTime = wall_.Now();
  SetStatus(kInProgress);
  FStopWatch.Start();
}

void TCutJob::RegisterPause() {
  SetStatus(kOnHold);
  FFinishTime = wall_.Now();
  FStopWatch.Stop();
  // The duration is fixed at the pause and kept while on hold, since UpdateDuration skips jobs
  // that are not running.
  FDuration = FStopWatch.Elapsed();
}

void TCutJob::RegisterContinue() {
  SetStatus(kInProgress);
  FStopWatch.Resume();
}

void TCutJob::RegisterFinish() {
  FFinishTime = wall_.Now();
  FStopWatch.Stop();
  FDuration = FStopWatch.Elapsed();
  SetStatus(kCompleted);
}

void TCutJob::UpdateDuration() {
  // Only a running cut advances; a held or finished job keeps the times taken at its last pause or
  // finish.
  if (FStatusId != kInProgress) return;
  FFinishTime = wall_.Now();
  FDuration = FStopWatch.Elapsed();
}

TJobLogger::TJobLogger(const TCutJob& job, fs::path storagePath)
    : FJob(job), FStoragePath(std::move(storagePath)) {}

std::string TJobLogger::JobFile() const {
  // Built anew on each call from FStartTime, which RegisterStart resets, so the name follows the
  // latest start.
  return "JOB_" + FormatCompact(FJob.FStartTime, '_') + "_" + FJob.FJobID + ".xml";
}

namespace {
std::string Shortest(float v) {
  char buf[32];
  // The shortest text that reads back as the same float, independent of locale: 1.5f gives "1.5".
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
std::string FixedOneDecimal(double v) {
  char buf[64];
  // One fixed decimal, independent of locale: 1234.56 gives "1234.6".
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
  return std::string(buf, r.ptr);
}
}  // namespace

std::string TJobLogger::Render() const {
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  auto job = doc.append_child("Job");
  const auto add = [&job](const char* name, const std::string& value) {
    job.append_child(name).text() = value.c_str();
  };
  add("JobID", FJob.FJobID);
  add("Machine", FJob.FMachine);
  add("StatusId", std::to_string(FJob.FStatusId));
  add("Status", FJob.FStatusStr);
  add("StartTime", FormatDateTime(FJob.FStartTime));
  add("FinishTime", FormatDateTime(FJob.FFinishTime));
  add("Duration", FormatDuration(FJob.FDuration));
  add("ProjectFile", FJob.FProjectFile);
  add("ConfigFile", FJob.FConfigFile);
  add("CuttingPower", Shortest(FJob.FCuttingPower));
  add("CuttingSpeed", std::to_string(FJob.FCuttingSpeed));
  add("CuttingAnglePause", std::to_string(FJob.FCuttingAnglePause));
  add("EstimatedCuttingTime", std::to_string(FJob.FEstimatedCuttingTime));
  add("CuttingLenght", FixedOneDecimal(FJob.FCuttingLenght));
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

std::error_code TJobLogger::StoreJob() const {
  // Disabled logging returns an empty error code, not an error.
  if (!Enabled) return {};
  std::error_code ec;
  // The folder is created on demand; a failure to create it is returned without writing anything.
  fs::create_directories(FStoragePath, ec);
  if (ec) return ec;
  return WriteFileAtomically(JobPath(), Render());
}

}  // namespace tresmont
