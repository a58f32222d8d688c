/*
 * Picks a language code from a table of country numbers and command-line words, then loads that
 * language's XML file from the program folder, falling back to the US file. It checks the root
 * element's name and version and then serves texts from the file. The constructor runs
 * chooseLanguage before load. wInterfejs is set only when every check passes, so after a failed
 * load dajTxt answers "error".
 */
#include "app/Interfejs.h"

#include <array>

#include "app/Text.h"
#include "app/Version.h"

namespace tresmont {

namespace fs = std::filesystem;

namespace {
// A row holds a country number, the code used in the file name, and up to three command-line
// words, with nullptr in unused slots.
struct LanguageRow {
  int country;
  const char* code;
  std::array<const char*, 3> words;
};
// Rows in this order; a later row present on the command line wins.
constexpr std::array<LanguageRow, 12> kLanguages{{
    {1, "US", {"USA", "US", "GB"}},
    {48, "PL", {"POLSKA", "PL", nullptr}},
    {49, "DE", {"DE", nullptr, nullptr}},
    {7, "RU", {"RU", nullptr, nullptr}},
    {86, "CN", {"CN", nullptr, nullptr}},
    {421, "SK", {"SK", nullptr, nullptr}},
    {39, "IT", {"ITALY", "IT", nullptr}},
    {34, "ES", {"SPAIN", "ESPANOL", "ES"}},
    {966, "SA", {"SA", nullptr, nullptr}},
    {36, "HU", {"HU", nullptr, nullptr}},
    {40, "RO", {"RO", nullptr, nullptr}},
    {33, "FR", {"FR", nullptr, nullptr}},
}};
// Larger files are reported as corrupt without being parsed.
constexpr size_t kMaxLanguageFileBytes = 16u << 20;
}  // namespace

tInterfejs::tInterfejs(const CommandLine& cmd, int systemCountry, const fs::path& programDir,
                       std::string_view versionMajorMinor) {
  arabski = false;
  chooseLanguage(cmd, systemCountry);
  langOk = load(programDir, versionMajorMinor);
}

void tInterfejs::chooseLanguage(const CommandLine& cmd, int systemCountry) {
  country = 1;
  skrotJez = "US";
  for (const auto& row : kLanguages)
    if (row.country == systemCountry) {
      country = row.country;
      skrotJez = row.code;
    }
  // With no parameters the system's country stands. A country not in the table leaves US.
  if (cmd.Parameters().empty()) return;
  // Every word of every row is tested and there is no break, so with both PL and IT on the command
  // line the later row, IT, is chosen.
  for (const auto& row : kLanguages)
    for (const char* word : row.words)
      if (word && cmd.CmdLineSwitch(word)) {
        country = row.country;
        skrotJez = row.code;
      }
}

bool tInterfejs::load(const fs::path& programDir, std::string_view versionMajorMinor) {
  const std::string title = kApplicationTitle;
  std::error_code ec;
  path_ = programDir / (title + "_" + skrotJez + ".xml");
  if (!fs::exists(path_, ec)) {
    path_ = programDir / (title + "_US.xml");
    if (!fs::exists(path_, ec)) {
      // failure_ names the last path tried, the US file.
      failure_ = "Application could't work without file: \r\n" + path_.string();
      return false;
    }
  }
  const auto size = fs::file_size(path_, ec);
  pugi::xml_parse_result parsed;
  if (!ec && size <= kMaxLanguageFileBytes) parsed = document_.load_file(path_.c_str());
  // An unreadable size, an oversize file, a parse error and a document without a root element all
  // give the same corruption message.
  if (ec || size > kMaxLanguageFileBytes || !parsed || !document_.document_element()) {
    failure_ = "Corruption detected in file: \r\n" + path_.string();
    return false;
  }
  const pugi::xml_node root = document_.document_element();
  if (std::string_view(root.name()) != "interface" || !root.attribute("name") || !root.attribute("version")) {
    failure_ = "Invalid file structure: \r\n" + path_.string();
    return false;
  }
  // The name compares without letter case, but the version must match exactly, so "2.1" against
  // "2.10" fails.
  if (!EqualsIgnoreCase(root.attribute("name").value(), title) ||
      std::string_view(root.attribute("version").value()) != versionMajorMinor) {
    failure_ = "Incompatibile file version: \r\n" + path_.string();
    return false;
  }
  wInterfejs = root;
  return true;
}

std::string tInterfejs::dajTxt(std::string_view wezel, std::string_view nzw) const {
  if (!wInterfejs) return "error";
  pugi::xml_node section;
  for (auto child : wInterfejs.children())
    if (child.type() == pugi::node_element && wezel == child.name()) {
      section = child;
      break;
    }
  if (!section) return "error";
  // Only element children count, and the first matching section and the first matching key are
  // used. A key without a str attribute gives an empty string.
  for (auto child : section.children())
    if (child.type() == pugi::node_element && nzw == child.name()) return child.attribute("str").value();
  return "error";
}

std::string tInterfejs::caption(std::string_view section, std::string_view controlName) const {
  return dajTxt(section, std::string(controlName) + ".Caption");
}

}  // namespace tresmont
