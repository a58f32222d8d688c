/*
 * Builds the cutting-parameter lines of a job label from a configuration file. The file is read up
 * to 1 MiB and split into key/value pairs. Each label line is a looked-up caption followed by the
 * value and its unit. Mode becomes a captioned mode name, and the speed is converted from
 * millimetres into the file's own length unit.
 */
#include "peripherals/JobParameters.h"

#include <array>
#include <cstdio>
#include <map>

#include "app/Numbers.h"
#include "app/RegularFile.h"

namespace tresmont {

namespace {

constexpr std::uintmax_t kMaxKonfigBytes = 1 << 20;

// The work-mode list of the configuration window, in item order.
constexpr std::array<const char*, 6> kModeKeys = {"mode.2D",       "mode.Obrotowe",   "mode.Seryjne",
                                                  "mode.Toczenie", "mode.Niezalezne", "mode.Prostopadle"};

bool Separator(char c) {
  return c == ' ' || c == ':' || c == '=';
}

// The key runs up to the first space, ':' or '='. The value is the rest of the line with every
// such character removed, so "speed = 1 200" gives "1200". A later line with the same key
// overwrites the earlier one.
std::map<std::string, std::string> KeyValues(std::string_view text) {
  std::map<std::string, std::string> values;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::size_t k = 0;
    while (k < line.size() && !Separator(line[k])) ++k;
    std::string value;
    for (char c : line.substr(k))
      if (!Separator(c)) value += c;
    values[std::string(line.substr(0, k))] = value;
  }
  return values;
}

std::string Caption(const TextLookup& txt, std::string_view key) {
  std::string caption = txt("Configuration", key);
  // Every '&' is removed before ': ' is appended.
  std::erase(caption, '&');
  return caption + ": ";
}

std::string Fixed(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

}  // namespace

cfgNaEtykiecie JobCuttingParametersOfText(std::string_view text, const TextLookup& txt) {
  const auto values = KeyValues(text);
  auto value = [&](const char* key) -> std::string {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  };
  cfgNaEtykiecie p;
  std::string mode;
  // A missing, unparsable or out-of-range Mode leaves the mode name empty but keeps its caption.
  if (auto index = ParseInt32(value("Mode")); index && *index >= 0 && *index < int(kModeKeys.size()))
    mode = txt("Configuration", kModeKeys[std::size_t(*index)]);
  p.tryb = Caption(txt, "Mode.caption") + mode;

  // Lengths are held in millimetres; the speed shows in the file's unit.
  static constexpr std::array<double, 3> kUnitMm = {1.0, 25.4, 304.8};
  static constexpr std::array<const char*, 3> kUnitName = {"mm", "in", "ft"};
  int unit = ParseInt32(value("radiounit")).value_or(0);
  // An out-of-range unit falls back to millimetres.
  if (unit < 0 || unit > 2) unit = 0;
  std::string speed;
  if (auto mmPerMin = ParseReal(value("szybkoscObrobki")))
    speed = Fixed(*mmPerMin / kUnitMm[std::size_t(unit)], unit + 1);
  p.szybkosc = Caption(txt, "Labelspeed.caption") + speed + " [" + kUnitName[std::size_t(unit)] +
               txt("Configuration", "naMinute") + "]";
  // Power and both times are shown as stored, with no check; a missing key leaves only caption and
  // unit.
  p.moc = Caption(txt, "Labelpower.caption") + value("work_power") + " [A]";
  p.czasRozgrz = Caption(txt, "Labelstarttime.caption") + value("CzasRozgrzewania") + " [ms]";
  p.pauza = Caption(txt, "Labelpauza.caption") + value("Pauza_w_kacie") + " [ms]";
  return p;
}

cfgNaEtykiecie JobCuttingParameters(const std::filesystem::path& konfigFile, const TextLookup& txt) {
  std::error_code ec;
  // No file gives empty parameters. A file that exists but cannot be read, or is too large, gives
  // captions with empty values.
  if (konfigFile.empty() || !std::filesystem::exists(konfigFile, ec)) return {};
  const auto text = ReadRegularFile(konfigFile, kMaxKonfigBytes, ec);
  return JobCuttingParametersOfText(text ? std::string_view(*text) : std::string_view(), txt);
}

}  // namespace tresmont
