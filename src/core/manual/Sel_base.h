#pragma once
// Base points: positions of the front tower the operator stores and goes
// back to, kept in "base.txt" in the data folder between runs.
//
// base.txt holds one point per line, CR LF: "X=", the X value, three
// spaces, "Y=", the Y value, a space and the unit ("mm", "in" or "ft"); the
// values have three decimals and are padded on the left to 9 characters:
//   X=  100.000   Y=   50.000 mm
// A line without a unit (as older files have) is read in the display unit
// in force when it is used. Numbers are written with "." and read with "."
// or ",". The file is written whole and atomically after every change, so
// a stored point survives a crash. A line that cannot be read is skipped
// and reported; the others are kept.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "manual/ManualMoves.h"

namespace tresmont {

struct BasePoint {
  double x = 0, y = 0;          // in unit
  std::optional<int32_t> unit;  // none: the display unit at use
};

// One line of the file (without CR LF).
std::string FormatBasePoint(const BasePoint& point);
std::optional<BasePoint> ParseBasePoint(std::string_view line);

struct BasePointsFile {
  bool found = false;
  std::vector<std::string> items;
  std::vector<int> skippedLines;  // 1-based numbers of unreadable lines
  std::error_code error;          // the file exists but could not be read
};
// Reads the file; points stored in another unit than displayUnit are
// converted to it.
BasePointsFile LoadBasePoints(const std::filesystem::path& file, int32_t displayUnit);
std::error_code SaveBasePoints(const std::filesystem::path& file, const std::vector<std::string>& items);

// The base points dialog's model.
class TPunkty_bazowe {
 public:
  static constexpr const char* kFileName = "base.txt";
  static constexpr const char* kInitialItem = "X=    1.000   Y=    1.000";

  TPunkty_bazowe(ManualMoves& moves, std::filesystem::path dataDir);

  std::vector<std::string> lista{kInitialItem};
  int ItemIndex = -1;  // the current item; -1 none
  bool usunEnabled = false, ustawEnabled = false;
  double gx = 0, gy = 0;  // the current item in millimetres

  std::filesystem::path FilePath() const { return dataDir_ / kFileName; }

  // Creation: the list from base.txt when it exists.
  void FormCreate();
  // Program end: the list back to base.txt.
  void FormDestroy();

  // Opening (BaseClick): true when the dialog may show (machine homed).
  bool BaseClick();
  void listaClick(int index);
  void DodajClick();
  void usunClick();
  // The current item into gx, gy; false (reported) when it cannot be read.
  bool PrzepiszClick();
  // Set (and a double click): false keeps the dialog open (empty list, or
  // the item could not be read); true closes it with OK after the move to
  // the point was started or refused with a message.
  bool ustawClick(std::function<void()> onTerminate = {});
  // The move to (gx, gy).
  MotionOutcome MoveToBase(std::function<void()> onTerminate = {});

 private:
  void Save();

  ManualMoves& moves_;
  std::filesystem::path dataDir_;
};

}  // namespace tresmont
