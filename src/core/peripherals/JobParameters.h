#pragma once
// The cutting parameters a job's configuration file holds, as the
// management window and the job sheet show them: five texts, each headed by
// its caption from the configuration window.
//
// The file is read line by line without the configuration store: the key is
// what stands before the first blank, colon or equals sign; the value is the
// rest of the line without blanks, colons and equals signs. A missing file
// gives five empty texts; a missing or unusable value an empty value.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tresmont {

using TextLookup = std::function<std::string(std::string_view section, std::string_view key)>;

struct cfgNaEtykiecie {
  std::string tryb;        // work mode
  std::string szybkosc;    // cutting speed in the file's display unit
  std::string moc;         // work power
  std::string czasRozgrz;  // heat-up time
  std::string pauza;       // corner pause

  bool operator==(const cfgNaEtykiecie&) const = default;
};

cfgNaEtykiecie JobCuttingParameters(const std::filesystem::path& konfigFile, const TextLookup& txt);

// The same from the file's text.
cfgNaEtykiecie JobCuttingParametersOfText(std::string_view text, const TextLookup& txt);

}  // namespace tresmont
