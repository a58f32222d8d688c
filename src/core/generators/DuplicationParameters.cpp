/*
 * Reads, writes, defaults and checks the duplication grid parameters kept in a .dpl ini file.
 * Reading starts from defaults derived from the pattern's size and reads the counts and spacings.
 * It then recomputes the connector distances from the spacings read before reading their own keys.
 * Writing builds the whole section as CR LF lines and stores it through WriteFileAtomically.
 * CheckDuplicationParameters tests values in a fixed order, and DuplicationCheckKey names each
 * result's message key.
 */
#include "generators/DuplicationParameters.h"

#include <cmath>
#include <optional>

#include "app/AtomicFile.h"
#include "app/IniFile.h"
#include "app/Numbers.h"
#include "app/RegularFile.h"

namespace tresmont {
namespace {

constexpr const char* kSection = "Duplication_parameters";
constexpr const char* kColumns = "Number of elements in a row";
constexpr const char* kRows = "Number of rows";
constexpr const char* kSpacingX = "Space between the elements";
constexpr const char* kSpacingY = "Space between the rows";
constexpr const char* kVertical = "Space between the elements and the vertical connecting line";
constexpr const char* kHorizontal = "Space between the elements and the horizontal connecting line";

// A key that is there must hold a finite number; a missing key keeps its default.
bool ReadReal(const IniFile& ini, const char* key, double& value) {
  // A missing key keeps the default and counts as success; text that does not parse, is not finite
  // or is negative fails the whole read.
  const auto text = ini.ReadString(kSection, key);
  if (!text) return true;
  const auto v = ParseReal(*text);
  if (!v || !std::isfinite(*v) || *v < 0) return false;
  value = *v;
  return true;
}

bool ReadCount(const IniFile& ini, const char* key, int32_t& value) {
  const auto text = ini.ReadString(kSection, key);
  if (!text) return true;
  const auto v = ParseInt32(*text);
  // Counts must be at least 1: 0 or -2 makes the file corrupt.
  if (!v || *v < 1) return false;
  value = *v;
  return true;
}

std::optional<DuplicationParameters> Parse(const IniFile& ini, double widthMm, double heightMm) {
  DuplicationParameters p = DefaultDuplicationParameters(widthMm, heightMm);
  // Counts and spacings are read first, because the distance defaults depend on the spacings.
  if (!ReadCount(ini, kColumns, p.iloscElWwierszu) || !ReadCount(ini, kRows, p.iloscWierszy) ||
      !ReadReal(ini, kSpacingX, p.przesMdzyEl) || !ReadReal(ini, kSpacingY, p.przesMdzyWier))
    return std::nullopt;
  // The distances' defaults follow the spacings read.
  p.odlElOdLaczPion = (p.przesMdzyEl - widthMm) / 2;
  // Example: width 40 with a spacing of 60 read gives a vertical distance of 10, unless the file
  // gives its own.
  p.odlElOdLaczPoziom = (p.przesMdzyWier - heightMm) / 2;
  if (!ReadReal(ini, kVertical, p.odlElOdLaczPion) || !ReadReal(ini, kHorizontal, p.odlElOdLaczPoziom))
    return std::nullopt;
  return p;
}

}  // namespace

DuplicationParameters DefaultDuplicationParameters(double widthMm, double heightMm) {
  DuplicationParameters p;
  p.przesMdzyEl = widthMm + 10;
  p.przesMdzyWier = heightMm + 10;
  // With spacings of size plus 10, each distance is 5 mm, the middle of the gap.
  p.odlElOdLaczPion = (p.przesMdzyEl - widthMm) / 2;
  p.odlElOdLaczPoziom = (p.przesMdzyWier - heightMm) / 2;
  return p;
}

std::filesystem::path DplName(const std::filesystem::path& patternFile) {
  std::filesystem::path p = patternFile;
  // The last extension is replaced, or .dpl is appended when there is none: part.plt becomes
  // part.dpl.
  p.replace_extension(".dpl");
  return p;
}

DplRead ReadDuplicationParameters(const std::filesystem::path& dpl, double widthMm, double heightMm) {
  DplRead r{DefaultDuplicationParameters(widthMm, heightMm), DplState::Missing};
  std::error_code ec;
  // No file, or an exists call that fails into ec, gives Missing with the defaults.
  if (!std::filesystem::exists(dpl, ec)) return r;
  const auto text = ReadRegularFile(dpl, kLargestDplFile, ec);
  const IniFile ini = text ? IniFile::Parse(*text) : IniFile{};
  // Without a columns key in the section no parse is tried, and when no text came back the same
  // happens; both give Corrupt.
  const bool hasSection = text && ini.ReadString(kSection, kColumns).has_value();
  const auto p = hasSection ? Parse(ini, widthMm, heightMm) : std::nullopt;
  if (!p) {
    // A failed read keeps the defaults already in r.
    r.state = DplState::Corrupt;
    return r;
  }
  r.params = *p;
  r.state = DplState::Loaded;
  return r;
}

std::error_code WriteDuplicationParameters(const std::filesystem::path& dpl, const DuplicationParameters& p) {
  std::string text = std::string("[") + kSection + "]\r\n";
  auto line = [&text](const char* key, const std::string& value) {
    text += key;
    text += '=';
    text += value;
    text += "\r\n";
  };
  line(kColumns, std::to_string(p.iloscElWwierszu));
  line(kRows, std::to_string(p.iloscWierszy));
  line(kSpacingX, FormatReal(p.przesMdzyEl));
  line(kSpacingY, FormatReal(p.przesMdzyWier));
  line(kVertical, FormatReal(p.odlElOdLaczPion));
  line(kHorizontal, FormatReal(p.odlElOdLaczPoziom));
  // Keys are written in the same order they are read, and the whole text is handed over in one
  // call.
  return WriteFileAtomically(dpl, text);
}

DuplicationCheck CheckDuplicationParameters(const DuplicationParameters& p, double widthMm, double heightMm,
                                            bool overlapAccepted) {
  // Checks return at the first failure, so the result names only the earliest problem.
  if (p.iloscElWwierszu <= 0) return DuplicationCheck::BlednaIloscElem;
  if (p.iloscWierszy <= 0) return DuplicationCheck::BlednaIloscWierszy;
  // Each test is written as "not within", so a value that is not a number
  // (from the command line) is refused instead of passing every comparison.
  if (!(p.przesMdzyEl >= widthMm) && !overlapAccepted) return DuplicationCheck::ElNachodzaNaSiebie;
  if (!(p.przesMdzyWier >= heightMm)) return DuplicationCheck::BlednePrzesMdzyWier;
  // The run must lie strictly inside the gap: width 40 with spacing 50 allows distances below 10.
  if (!(p.odlElOdLaczPion < p.przesMdzyEl - widthMm)) return DuplicationCheck::OdlLacznikaPionZaDuza;
  if (!(p.odlElOdLaczPoziom < p.przesMdzyWier - heightMm)) return DuplicationCheck::OdlLacznikaPoziomZaDuza;
  return DuplicationCheck::Ok;
}

const char* DuplicationCheckKey(DuplicationCheck c) {
  switch (c) {
    case DuplicationCheck::Ok:
      // Ok has no message, hence the empty key.
      return "";
    case DuplicationCheck::BlednaIloscElem:
      return "BlednaIloscElem";
    case DuplicationCheck::BlednaIloscWierszy:
      return "BlednaIloscWierszy";
    case DuplicationCheck::ElNachodzaNaSiebie:
      return "ElNachodzaNaSiebie";
    case DuplicationCheck::BlednePrzesMdzyWier:
      return "BlednePrzesMdzyWier";
    case DuplicationCheck::OdlLacznikaPionZaDuza:
      return "OdlLacznikaPionZaDuza";
    case DuplicationCheck::OdlLacznikaPoziomZaDuza:
      return "OdlLacznikaPoziomZaDuza";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

}  // namespace tresmont
