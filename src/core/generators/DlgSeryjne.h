#pragma once
// The serial cutting parameters (TfDlgSeryjne), without its window: the
// turn after each window of a serial series, and the repeated runs lowered
// by an offset. The serial start shows it when the turn is given per run.
//
//   TfDlgSeryjne dlg(series);                 // one row per window, 180 / n each
//   dlg.rows[2].angle = "30";
//   const SerialParametersCheck r = dlg.Wykonaj(konfig.Ystolika.Value(), ctl.PlotState.info1);
//   if (r.ok) ... // every window's katObrotuSeryjnego set; Runs(), Offset()
#include <string>
#include <string_view>
#include <vector>

namespace tresmont {

class TMDIChild;

// The lowest the table may be lowered to by the repeated runs, mm.
inline constexpr double kLowestTableJ45 = 5;
inline constexpr double kLowestTable = 239;

struct SerialParametersRow {
  std::string file;   // the window caption's file part
  std::string angle;  // the turn after the window, degrees, as typed
};

struct SerialParametersCheck {
  bool ok = false;
  int badRow = -1;       // "poprawKat": the row (0-based) whose angle is not a number in -360 ... 360
  bool badRuns = false;  // "poprawIloscPowtorzen": the runs would lower the table too far
};

class TfDlgSeryjne {
 public:
  // captions: each window's caption, in the order of windows.
  TfDlgSeryjne(std::vector<TMDIChild*> windows, const std::vector<std::string>& captions);

  std::vector<SerialParametersRow> rows;
  double felloscPowtorzenSer = 0;  // 0 ... 999999
  double feuY_Przesuniecie = 0;    // mm, 0 ... 9999999

  // "Param. domyślne": 180 / number of windows in every row.
  void DefaultParameters();
  // "Wykonaj": the angles read row by row, each valid one stored in its
  // window until an invalid one; then the runs checked against the
  // table's height (model: the controller's model name).
  SerialParametersCheck Wykonaj(double Ystolika, std::string_view model);

  int Runs() const { return runs_; }
  double Offset() const { return offset_; }

  static std::string FilePart(std::string_view caption);

 private:
  std::vector<TMDIChild*> windows_;
  int runs_ = 0;
  double offset_ = 0;
};

}  // namespace tresmont
