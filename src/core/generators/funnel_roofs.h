#pragma once
// Funnel roofs: the roof's panel list (a semicolon-separated file exported
// by the roof design program) and, for every panel, how the roof-panel
// machine cuts it: start position, table angles, wire inclination and up to
// five cutting moves, from the panel's grid position, the roof slope and
// the machine's geometry. CheckPanel compares the corners the cut produces
// with those the list states.
//
// Geometry, millimetres and degrees. The roof falls towards the funnel; a
// panel at column i, row j (from 1) has its corners at the distances ρ1 …
// ρ4 from the funnel, and a corner lies tan(slope) × ρ above the funnel's
// base height. The panel is cut on the rotary table: the table turns the
// block while the inclined wire moves along X.
//
//   TFRPanelsProcessor pp;
//   pp.SetHWInfo(...);                      // the controller's stored geometry
//   if (pp.LoadFromFile(list) != PP_NO_ERROR) ... pp.FErrorRecord ...
//   if (pp.CalculateAllPanels() != PP_NO_ERROR) ...
//   pp.GetPanel(0).CuttingData ...
//
// Nothing raises: every failure is a TPPError and the 1-based number of the
// record (line) that failed.
#include <array>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace tresmont {

enum TPPError : int32_t {
  PP_NO_ERROR = 0,
  PP_FILE_NOT_EXIST = 1,
  PP_CVS_NOT_ENOUGH_FIELDS_IN_RECORD = 2,
  PP_CVS_RECORD_CONVERSION_ERROR = 3,
  PP_CVS_INVALID_ROOF_SECTOR = 4,
  PP_CVS_INVALID_PANEL_POSITION = 5,
  PP_CHK_INVALID_MIN_CORNERS_HEIGHT = 6,
  PP_CHK_TOO_LOW_CORNERS = 7,
  PP_CHK_TOO_HIGH_CORNERS = 8,
  PP_CHK_INVALID_CORNERS_CALCULATION = 9,
};
// The operator's text of an error ("Brak błędu" …).
std::string PPErrorText(TPPError e);

struct TCornersHeight {
  double A = 0, B = 0, C = 0, D = 0;
};

inline constexpr int32_t kPanelTypePanel = 1;
inline constexpr int32_t kPanelTypeWedge = 2;
inline constexpr int32_t kPanelTypeSlab = 3;

struct TPanelData {
  int32_t PanelType = 0;  // 1 panel, 2 wedge, 3 slab
  double Dimension = 0;   // side length
  double RoofSlope = 0;   // per cent
  std::string PrinterLabel;
  int32_t Sector = 0;  // the sector letter's code − 64 (A 1 … P 16)
  int32_t Position_x = 0, Position_y = 0;
  TCornersHeight Corners;  // of the finished panel, as listed
  std::string Info;
};
// "Panel", "Klin", "Płyta", "Nieznany".
std::string PanelTypeName(int32_t type);
// The sector's letter ("A" for 1), "?" for a code no letter has.
std::string SectorLetter(int32_t sector);

struct TCutMove {
  double x = 0, y = 0, rot_angle = 0;
};

struct TCuttingData {
  double StartTableAngle = 0, StartPosition_x = 0, RotationAngle = 0, MoveDistance_x = 0, WireAngle = 0,
         StartPosition_y = 0;
  TCornersHeight Corners;  // those the cut produces
  int32_t CutMovesCount = 0;
  std::array<TCutMove, 5> CutMoves{};
};

struct TFRPanel {
  int32_t Status = 0;
  TPanelData PanelData;
  TCuttingData CuttingData;
};

// The panels of one list, in file order.
class TFRPanelList {
 public:
  void Clear() { FPanelList.clear(); }
  int GetCount() const { return static_cast<int>(FPanelList.size()); }
  TFRPanel& GetPanel(int Index) { return FPanelList.at(static_cast<std::size_t>(Index)); }
  const TFRPanel& GetPanel(int Index) const { return FPanelList.at(static_cast<std::size_t>(Index)); }
  void AddPanel(const TFRPanel& panel) { FPanelList.push_back(panel); }

 private:
  std::vector<TFRPanel> FPanelList;
};

// The semicolon format: type; dimension; label; slope; sector; column.row;
// corners A, B, C, D; optional information. A field may be enclosed in
// double quotes; numbers take "." or ",". A blank line ends the list.
class TCVSPanelDataLoader {
 public:
  explicit TCVSPanelDataLoader(TFRPanelList& list) : FPanelList(list) {}
  TPPError LoadFromFile(const std::filesystem::path& FileName);
  TPPError LoadFromStream(std::istream& in);
  // Lines read so far; after an error, the failing line.
  int32_t FCurentLine = 0;

  // One record's fields; Fields splits a line.
  static std::vector<std::string> Fields(std::string_view line);
  static TPPError ParseRecord(const std::vector<std::string>& fields, TFRPanel& panel);

 private:
  TFRPanelList& FPanelList;
  TPPError FError = PP_NO_ERROR;
};

// The machine's geometry, whole millimetres.
struct THardwareInfo {
  int32_t FTableToWireY1 = -10, FTableToWireY2 = -10;
  int32_t FMinOverTable = 20;
  int32_t FSpaceBetweenWheels = 2416;
  int32_t FActuatorLenCorrection = 50;
  int32_t FWheelsDiameter = 400;
  int32_t FDistTabRotPointToWeelCenter = 348;
  int32_t FDistTabRotPointToWire = 1325;
  void SetValues(int32_t y1, int32_t y2, int32_t minOverTable, int32_t spaceBetweenWheels,
                 int32_t actuatorLenCorrection, int32_t wheelsDiameter, int32_t distToWheelCenter,
                 int32_t distToWire);
};

class TFRPanelsProcessor {
 public:
  TFRPanelList FPanelList;
  THardwareInfo FHardwareInfo;
  double FWireCompensation = 1.0;
  int32_t FMinCornerHeight = 35;
  int32_t FMaxCornerHeight = 310;
  double FCalculationAccuracy = 0.5;
  int32_t FErrorRecord = 0;

  void SetHWInfo(int32_t AOverTableY1, int32_t AOverTableY2, int32_t ASpaceBetweenWheels,
                 int32_t AActuatorLenCorrection, int32_t AWheelsDiameter,
                 int32_t ADistTabRotPointToWeelCenter, int32_t ADistTabRotPointToWire, int32_t AMinOverTable);
  // Clears the list first.
  TPPError LoadFromFile(const std::filesystem::path& FileName);
  TPPError LoadFromStream(std::istream& in);
  TPPError CalculateAllPanels();
  // The cutting data of one panel by its type (other types: all zero).
  void CalculatePanel(TFRPanel& panel) const;
  TPPError CheckPanel(const TFRPanel& panel) const;

  int GetCount() const { return FPanelList.GetCount(); }
  TFRPanel& GetPanel(int Index) { return FPanelList.GetPanel(Index); }
  const TFRPanel& GetPanel(int Index) const { return FPanelList.GetPanel(Index); }
  void ClearList() { FPanelList.Clear(); }
};

}  // namespace tresmont
