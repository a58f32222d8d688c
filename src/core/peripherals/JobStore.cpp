/*
 * Hands out barcode job codes and writes new job files. NextJobCode scans the data folder through
 * StoredJobCodes, takes the largest serial SerialOfName finds, and builds the following code with
 * JobCodeOfSerial. StoreJob takes that code, refuses a file that already exists, and writes the
 * configuration and project entries atomically.
 */
#include "peripherals/JobStore.h"

#include <algorithm>

#include "app/AtomicFile.h"
#include "peripherals/BarCodeJob.h"
#include "peripherals/Ean13.h"

namespace tresmont {

namespace fs = std::filesystem;

namespace {

bool IsJobFileName(const fs::path& p) {
  return p.extension() == kJobFileExtension;
}

// Characters 4 to 12 of a 13-character name, when they are digits.
std::optional<long> SerialOfName(const std::string& stem) {
  // Only the nine serial characters are checked; the prefix and the last character can be
  // anything. A 13-character stem with "000000042" at indices 3 to 11 counts as serial 42.
  if (stem.size() != 13) return std::nullopt;
  long serial = 0;
  for (std::size_t i = 3; i < 12; ++i) {
    if (stem[i] < '0' || stem[i] > '9') return std::nullopt;
    serial = serial * 10 + (stem[i] - '0');
  }
  return serial;
}

}  // namespace

std::string JobCodeOfSerial(long serial) {
  if (serial < 1 || serial > kLastJobSerial) return {};
  std::string digits = std::to_string(serial);
  // The serial is padded to nine digits, so 42 gives "590000000042" before the check digit is
  // appended.
  const std::string twelve = kJobCodePrefix + std::string(9 - digits.size(), '0') + digits;
  return twelve + *Ean13CheckDigit(twelve);
}

std::vector<std::string> StoredJobCodes(const fs::path& dataDir) {
  std::vector<std::string> codes;
  std::error_code ec;
  // A missing or unreadable folder ends the listing quietly, giving no codes, so the next serial
  // is 1.
  for (fs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec))
    if (IsJobFileName(it->path())) codes.push_back(it->path().stem().string());
  std::sort(codes.begin(), codes.end());
  return codes;
}

std::optional<std::string> NextJobCode(const fs::path& dataDir) {
  long largest = 0;
  for (const std::string& stem : StoredJobCodes(dataDir))
    if (auto serial = SerialOfName(stem)) largest = std::max(largest, *serial);
  if (largest >= kLastJobSerial) return std::nullopt;
  return JobCodeOfSerial(largest + 1);
}

JobStoreResult StoreJob(const fs::path& dataDir, const fs::path& konfigFile,
                        const std::vector<fs::path>& projects) {
  JobStoreResult r;
  const auto code = NextJobCode(dataDir);
  if (!code) {
    r.status = JobStoreResult::Status::NoFreeCode;
    return r;
  }
  r.code = *code;
  r.path = JobFilePath(dataDir, r.code);
  std::error_code ec;
  if (fs::exists(r.path, ec)) {
    r.status = JobStoreResult::Status::Exists;
    return r;
  }
  JobFileText text;
  text.Set("Configuration", "ConfigFileName", JobFileValue(konfigFile.string()));
  for (std::size_t i = 0; i < projects.size(); ++i)
    text.Set("Projects", "Prj" + std::to_string(i + 1), JobFileValue(projects[i].string()));
  // A zero error code leaves the status at Written; any other code marks the result Failed and
  // keeps the code in r.ec.
  if ((r.ec = WriteFileAtomically(r.path, text.Text()))) r.status = JobStoreResult::Status::Failed;
  return r;
}

}  // namespace tresmont
