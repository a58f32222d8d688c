#pragma once
// Storing the current configuration and open cut files as a new barcode job
// ("Zapis bieżącej konfiguracji"), and the codes stored in the data folder.
//
// Codes are "590", a 9-digit serial number and the EAN-13 check digit. The
// next serial is one more than the largest found in characters 4 to 12 of
// the data folder's "*.cod" names that are 13 characters long; names whose
// characters there are not digits take no part. 999999999 is the last.
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace tresmont {

constexpr const char* kJobCodePrefix = "590";
constexpr long kLastJobSerial = 999999999;

// "590" + serial with leading zeros + check digit; empty outside 1 .. 999999999.
std::string JobCodeOfSerial(long serial);

// The code the next stored job gets; nullopt when the last serial is taken.
std::optional<std::string> NextJobCode(const std::filesystem::path& dataDir);

// The names without extension of the data folder's "*.cod" files, in order.
std::vector<std::string> StoredJobCodes(const std::filesystem::path& dataDir);

struct JobStoreResult {
  enum class Status {
    Written,
    Exists,      // "Taki kod kreskowy już istnieje": nothing written
    NoFreeCode,  // every serial is taken
    Failed,      // the file could not be written (ec)
  };
  Status status = Status::Written;
  std::string code;
  std::filesystem::path path;
  std::error_code ec;
};

// Writes Configuration/ConfigFileName and the Projects section (Prj1 ... in
// the given order) under the next free code.
JobStoreResult StoreJob(const std::filesystem::path& dataDir, const std::filesystem::path& konfigFile,
                        const std::vector<std::filesystem::path>& projects);

}  // namespace tresmont
