#pragma once
// A barcode job: the machine configuration to cut with and the cut files to
// open, kept in the data folder as "<13-digit code>.cod", an ini-style text
// file:
//   [Configuration]  Title=...  ConfigFileName=<configuration file>
//   [Projects]       Prj1=<cut file>  Prj2=...   (read up to the first gap)
//   [Label]          Line1=... Line4=...         (extra lines of the job sheet)
// Files are written whole to a temporary file and renamed into place. A file
// that is not such a text (a line that is neither a [section], a key=value
// pair nor a ";" comment, control bytes, oversize) is refused as a whole with
// the number of its first bad line: a job is never half-loaded.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace tresmont {

struct BarCodeJob {
  std::string title;
  std::string configFileName;         // empty: the configuration in use stays
  std::vector<std::string> projects;  // cut files, in opening order
  std::array<std::string, 4> label;
  bool hasConfiguration = false;  // the file has the Configuration section
  bool hasProjects = false;       // the file has the Projects section
};

// The ini text of a job file, keeping sections it does not know (and their
// order) so that saving a job changes only what the job owns.
class JobFileText {
 public:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  // Nullopt when the text is not a job file; badLine then names its first bad line (1-based).
  static std::optional<JobFileText> Parse(std::string_view text, int& badLine);
  std::string Text() const;

  const Section* Find(std::string_view section) const;
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  void Erase(std::string_view section);
  void Set(std::string_view section, std::string_view key, std::string_view value);

 private:
  std::vector<Section> sections_;
};

enum class JobFileStatus {
  Read,
  Missing,     // no such file
  Unreadable,  // it exists but could not be read (error in ec)
  Corrupt,     // not a job file (first bad line in badLine)
};

struct JobFileRead {
  JobFileStatus status = JobFileStatus::Read;
  BarCodeJob job;
  std::error_code ec;
  int badLine = 0;
};

constexpr std::string_view kJobFileExtension = ".cod";
constexpr std::size_t kMaxJobFileBytes = 64 * 1024;
constexpr std::size_t kLabelLineLength = 27;  // the window's limit

// A value as one line of the file: control characters become blanks.
std::string JobFileValue(std::string_view value);

// data folder + code + ".cod"
std::filesystem::path JobFilePath(const std::filesystem::path& dataDir, std::string_view code);

// The job from its text (see the header); fields absent from the file stay empty.
BarCodeJob JobFromText(const JobFileText& text);

JobFileRead ReadJobFile(const std::filesystem::path& path);

// "Save" of the management window: the sections Configuration, Projects and
// Label are replaced, other sections of an existing file stay.
std::error_code SaveJobFile(const std::filesystem::path& path, const BarCodeJob& job);

}  // namespace tresmont
