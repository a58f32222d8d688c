#pragma once
// Localised texts: the language is chosen once at start-up from the system's
// country and the command line, its file "Tresmont_<code>.xml" is loaded from
// the program folder and validated, and every visible text is looked up by
// section and key.
#include <filesystem>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "app/CommandLine.h"

namespace tresmont {

class tInterfejs {
 public:
  // Chooses the language and loads its file; see langOk and failureText().
  tInterfejs(const CommandLine& cmd, int systemCountry, const std::filesystem::path& programDir,
             std::string_view versionMajorMinor);

  // The text of key nzw in section wezel; "error" when either is missing,
  // empty when the key has no str attribute.
  std::string dajTxt(std::string_view wezel, std::string_view nzw) const;
  // Shorthand for a control's caption: dajTxt(section, name + ".Caption").
  std::string caption(std::string_view section, std::string_view controlName) const;

  bool langOk = false;
  int country = 1;
  bool arabski = false;  // set by start-up for country 966
  std::string skrotJez = "US";

  // Why loading failed, to be shown as an error headed by failureHeader().
  const std::string& failureText() const { return failure_; }
  static constexpr const char* failureHeader() { return "Configuration error"; }
  const std::filesystem::path& languageFile() const { return path_; }

 private:
  void chooseLanguage(const CommandLine& cmd, int systemCountry);
  bool load(const std::filesystem::path& programDir, std::string_view versionMajorMinor);

  pugi::xml_document document_;
  pugi::xml_node wInterfejs;
  std::filesystem::path path_;
  std::string failure_;
};

}  // namespace tresmont
