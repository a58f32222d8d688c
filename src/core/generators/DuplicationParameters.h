#pragma once
// The grid of a duplicate as the operator sets it (millimetres), its
// defaults for a pattern, the checks before a run and the parameter file
// "<pattern>.dpl" kept next to the pattern file.
//
// The file is a classic ini file, section "Duplication_parameters", six
// keys; numbers are written with "." and read with "." or ",". It is
// written whole to a temporary file and renamed over the old one, so a
// crash never leaves half a file. A file that is there but cannot be read
// as parameters gives the defaults, and the caller says so.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace tresmont {

struct DuplicationParameters {
  int32_t iloscElWwierszu = 2;   // elements in a row (columns)
  int32_t iloscWierszy = 1;      // rows
  double przesMdzyEl = 0;        // spacing between elements, mm (width + gap)
  double przesMdzyWier = 0;      // spacing between rows, mm (height + gap)
  double odlElOdLaczPion = 0;    // element to vertical connector run, mm
  double odlElOdLaczPoziom = 0;  // element to horizontal connector run, mm
};

// Spacings 10 mm above the pattern's size, connector runs in the middle of the gaps.
DuplicationParameters DefaultDuplicationParameters(double widthMm, double heightMm);

// The pattern file's name with the extension ".dpl".
std::filesystem::path DplName(const std::filesystem::path& patternFile);

enum class DplState {
  Missing,  // no file, or no section: the defaults, nothing to say
  Loaded,   // every key read
  Corrupt,  // a file that is not parameters (unreadable values, counts
            // below 1, distances below 0): the defaults, and the
            // operator is told ("Duplication_parameters"/"BledneParametryPliku")
};

struct DplRead {
  DuplicationParameters params;
  DplState state = DplState::Missing;
};

// Files larger than this are not parameter files.
inline constexpr std::uintmax_t kLargestDplFile = 64 * 1024;

DplRead ReadDuplicationParameters(const std::filesystem::path& dpl, double widthMm, double heightMm);
std::error_code WriteDuplicationParameters(const std::filesystem::path& dpl, const DuplicationParameters& p);

// The checks of a run, in their order. OverlapQuestion is a question: the
// run goes on only when the operator accepts overlapping elements.
enum class DuplicationCheck {
  Ok,
  BlednaIloscElem,          // elements in a row below 1
  BlednaIloscWierszy,       // rows below 1
  ElNachodzaNaSiebie,       // spacing between elements below the width: ask
  BlednePrzesMdzyWier,      // spacing between rows below the height
  OdlLacznikaPionZaDuza,    // vertical run not inside the gap between columns
  OdlLacznikaPoziomZaDuza,  // horizontal run not inside the gap between rows
};
DuplicationCheck CheckDuplicationParameters(const DuplicationParameters& p, double widthMm, double heightMm,
                                            bool overlapAccepted);
// The language-file key of a check's message ("" for Ok).
const char* DuplicationCheckKey(DuplicationCheck c);

}  // namespace tresmont
