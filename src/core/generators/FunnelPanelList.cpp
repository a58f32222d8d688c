// Reading the roof's panel list. Every record is checked field by field in
// the file's order; the first bad field ends the reading with its error and
// the record's line number, and nothing of that record is kept.
#include <cmath>
#include <sstream>

#include "app/Numbers.h"
#include "app/RegularFile.h"
#include "app/Text.h"
#include "generators/funnel_roofs.h"

namespace tresmont {
namespace {

// A roof of many thousand panels stays far below this.
constexpr std::uintmax_t kLongestPanelList = 16u << 20;

// The accepted sector letters. A record's sector is stored as the letter minus 64, so A is 1, K is
// 11 and P is 16, which SectorLetter turns back into letters.
constexpr std::string_view kSectorLetters = "ABCDKP";

}  // namespace

// Splits on ';' with double-quote quoting, so there is always at least one field. The quotes are
// dropped, and CR and LF are dropped outside quotes. Example: a;"b;c";"x""y" gives a, b;c and x"y.
std::vector<std::string> TCVSPanelDataLoader::Fields(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"')
        fields.back() += c;
      else if (i + 1 < line.size() && line[i + 1] == '"')
        fields.back() += '"', ++i;  // a doubled quote inside quotes
      else
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ';') {
      fields.emplace_back();
    } else if (c != '\r' && c != '\n') {
      fields.back() += c;
    }
  }
  return fields;
}

TPPError TCVSPanelDataLoader::ParseRecord(const std::vector<std::string>& f, TFRPanel& panel) {
  // Fields 0 to 9 are required, field 10 becomes Info when present, and any further fields are
  // ignored.
  if (f.size() < 10) return PP_CVS_NOT_ENOUGH_FIELDS_IN_RECORD;
  TPanelData& d = panel.PanelData;
  const auto type = ParseInt32(f[0]);
  const auto dimension = ParseInt32(f[1]);
  // A side of no length gives no panel: refused like a number that does
  // not read.
  if (!type || !dimension || *dimension <= 0) return PP_CVS_RECORD_CONVERSION_ERROR;
  d.PanelType = *type;
  d.Dimension = *dimension;
  d.PrinterLabel = std::string(Trim(f[2]));
  const auto slope = ParseReal(f[3]);
  if (!slope) return PP_CVS_RECORD_CONVERSION_ERROR;
  d.RoofSlope = *slope;

  const std::string sector = ToUpperAscii(Trim(f[4]));
  if (sector.size() != 1 || kSectorLetters.find(sector[0]) == std::string_view::npos)
    return PP_CVS_INVALID_ROOF_SECTOR;
  // With the letter checks above, this yields one of 1, 2, 3, 4, 11 or 16.
  d.Sector = sector[0] - 64;

  const std::string_view position = Trim(f[5]);
  // The position reads as column.row. Example: "3.2" is column 3, row 2. Without a dot the result
  // is INVALID_PANEL_POSITION; a number that does not read is a conversion error.
  const std::size_t dot = position.find('.');
  if (dot == std::string_view::npos) return PP_CVS_INVALID_PANEL_POSITION;
  const auto column = ParseInt32(position.substr(0, dot));
  const auto row = ParseInt32(position.substr(dot + 1));
  if (!column || !row) return PP_CVS_RECORD_CONVERSION_ERROR;
  // Columns and rows count from 1 at the funnel.
  if (*column < 1 || *row < 1) return PP_CVS_INVALID_PANEL_POSITION;
  d.Position_x = *column;
  d.Position_y = *row;

  // Fields 6 to 9 fill corners A to D in that order.
  double* corners[] = {&d.Corners.A, &d.Corners.B, &d.Corners.C, &d.Corners.D};
  for (int k = 0; k < 4; ++k) {
    const auto v = ParseReal(f[static_cast<std::size_t>(6 + k)]);
    if (!v) return PP_CVS_RECORD_CONVERSION_ERROR;
    *corners[k] = *v;
  }
  d.Info = f.size() > 10 ? f[10] : std::string();
  return PP_NO_ERROR;
}

TPPError TCVSPanelDataLoader::LoadFromStream(std::istream& in) {
  FError = PP_NO_ERROR;
  std::string line;
  while (std::getline(in, line)) {
    ++FCurentLine;
    // Lines after the blank line are not read. A blank first line gives an empty list without an
    // error.
    if (Trim(line).empty()) break;  // the list ends at a blank line
    TFRPanel panel;
    FError = ParseRecord(Fields(line), panel);
    // Records read before the bad one stay in FPanelList.
    if (FError != PP_NO_ERROR) return FError;
    FPanelList.AddPanel(panel);
  }
  return FError;
}

TPPError TCVSPanelDataLoader::LoadFromFile(const std::filesystem::path& FileName) {
  std::error_code ec;
  const auto text = ReadRegularFile(FileName, kLongestPanelList, ec);
  // Any read failure, including a file longer than kLongestPanelList, is reported as
  // PP_FILE_NOT_EXIST.
  if (!text) return FError = PP_FILE_NOT_EXIST;
  std::istringstream in(*text);
  return LoadFromStream(in);
}

// minOverTable comes third here but last in SetHWInfo, which passes it on in this order.
void THardwareInfo::SetValues(int32_t y1, int32_t y2, int32_t minOverTable, int32_t spaceBetweenWheels,
                              int32_t actuatorLenCorrection, int32_t wheelsDiameter,
                              int32_t distToWheelCenter, int32_t distToWire) {
  FTableToWireY1 = y1;
  FTableToWireY2 = y2;
  FMinOverTable = minOverTable;
  FSpaceBetweenWheels = spaceBetweenWheels;
  FActuatorLenCorrection = actuatorLenCorrection;
  FWheelsDiameter = wheelsDiameter;
  FDistTabRotPointToWeelCenter = distToWheelCenter;
  FDistTabRotPointToWire = distToWire;
}

void TFRPanelsProcessor::SetHWInfo(int32_t AOverTableY1, int32_t AOverTableY2, int32_t ASpaceBetweenWheels,
                                   int32_t AActuatorLenCorrection, int32_t AWheelsDiameter,
                                   int32_t ADistTabRotPointToWeelCenter, int32_t ADistTabRotPointToWire,
                                   int32_t AMinOverTable) {
  FHardwareInfo.SetValues(AOverTableY1, AOverTableY2, AMinOverTable, ASpaceBetweenWheels,
                          AActuatorLenCorrection, AWheelsDiameter, ADistTabRotPointToWeelCenter,
                          ADistTabRotPointToWire);
}

TPPError TFRPanelsProcessor::LoadFromStream(std::istream& in) {
  ClearList();
  FErrorRecord = 0;
  TCVSPanelDataLoader loader(FPanelList);
  const TPPError e = loader.LoadFromStream(in);
  // On an error, FErrorRecord takes the loader's line count, which is the line of the bad record.
  if (e != PP_NO_ERROR) FErrorRecord = loader.FCurentLine;
  return e;
}

TPPError TFRPanelsProcessor::LoadFromFile(const std::filesystem::path& FileName) {
  ClearList();
  FErrorRecord = 0;
  TCVSPanelDataLoader loader(FPanelList);
  const TPPError e = loader.LoadFromFile(FileName);
  // A missing file leaves FErrorRecord at 0, since no line was read.
  if (e != PP_NO_ERROR && e != PP_FILE_NOT_EXIST) FErrorRecord = loader.FCurentLine;
  return e;
}

}  // namespace tresmont
