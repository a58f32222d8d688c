#pragma once
// The support request page: an HTML form, pre-filled with what the maker's
// support needs (program version, operating system, the machine's identity
// and counters, the names of the files offered for attachment), that the
// operator completes and sends from the browser.
//
// Every value is HTML-escaped: device strings and file names are outside
// input and never become markup or script. The form posts over https. The
// page is written to the data folder, never beside the program.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tresmont {

constexpr const char* kSupportRequestFileName = "SupportRequest.html";
constexpr const char* kSupportFormAction = "https://www.quorvant.com/test/NotifyError.php";
constexpr const char* kNoMachineData = "!!! no data !!!";

// What the controller told about itself; nullopt fields when it never did.
struct SupportMachine {
  std::string info0, info1, info2;     // vendor, product, serial number strings
  int32_t info_time = 0;               // working time, minutes
  int32_t info_ilpl = 0;               // programs run
  double LimitX = 0, LimitY = 0;       // travel, mm
  std::optional<double> FrameSpacing;  // mm
};

struct SupportRequestData {
  std::string softVersion;
  std::string operationSystem;
  bool controllerPresent = false;
  std::string ploterManufacturer, ploterModel, ploterWorkingArea, ploterWidth, ploterWorkingTime,
      ploterNumberOfFiles, ploterDesigned;
  std::vector<std::string> attachedFiles;  // full paths; the page shows the names
};

// "2 h 5 min." for 125 minutes.
std::string WorkingTimeText(int32_t minutes);

// The values of the page; without a machine every machine value is kNoMachineData.
// displayUnit 0 mm, 1 inch, 2 foot.
SupportRequestData MakeSupportRequestData(std::string softVersion, std::string operationSystem,
                                          const std::optional<SupportMachine>& machine, int displayUnit,
                                          std::vector<std::string> attachedFiles);

std::string HtmlEscape(std::string_view text);

std::string SupportRequestPage(const SupportRequestData& data);

// Writes the page to folder/SupportRequest.html whole; its path, or the error.
std::error_code WriteSupportRequestPage(const std::filesystem::path& folder, const SupportRequestData& data,
                                        std::filesystem::path& written);

}  // namespace tresmont
