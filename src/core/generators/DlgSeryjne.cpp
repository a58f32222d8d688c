/*
 * Holds the serial-series rows built from the window captions and fills each row's default turn.
 * Wykonaj checks every typed angle in row order and stores each valid one in its window, stopping
 * at the first invalid one. It then clamps the run count and offset and checks the table height
 * they leave. Runs and Offset only have meaning after Wykonaj.
 */
#include "generators/DlgSeryjne.h"

#include <algorithm>
#include <cmath>

#include "app/Numbers.h"
#include "geometry/Units.h"
#include "project/okno_plt.h"

namespace tresmont {

TfDlgSeryjne::TfDlgSeryjne(std::vector<TMDIChild*> windows, const std::vector<std::string>& captions)
    : windows_(std::move(windows)) {
  for (std::size_t i = 0; i < windows_.size(); ++i)
    rows.push_back({FilePart(i < captions.size() ? captions[i] : std::string()), {}});
  DefaultParameters();
}

std::string TfDlgSeryjne::FilePart(std::string_view caption) {
  const std::size_t slash = caption.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? caption : caption.substr(slash + 1));
}

void TfDlgSeryjne::DefaultParameters() {
  // With four windows each row gets 180 / 4 = 45; with no rows there is nothing to fill.
  const double angle = rows.empty() ? 0 : 180.0 / static_cast<double>(rows.size());
  for (SerialParametersRow& r : rows) r.angle = FormatReal(angle);
}

SerialParametersCheck TfDlgSeryjne::Wykonaj(double Ystolika, std::string_view model) {
  SerialParametersCheck r;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::optional<double> angle = ParseReal(rows[i].angle);
    if (!angle || !std::isfinite(*angle) || *angle < -360 || *angle > 360) {
      r.badRow = static_cast<int>(i);
      return r;
    }
    if (i < windows_.size() && windows_[i]) windows_[i]->katObrotuSeryjnego = *angle;
  }
  // The count is clamped before rounding, so a negative count becomes 0 runs.
  runs_ = static_cast<int>(Round64(std::clamp(felloscPowtorzenSer, 0.0, 999999.0)));
  offset_ = std::clamp(feuY_Przesuniecie, 0.0, 9999999.0);
  const double lowest = model == "J 45" ? kLowestTableJ45 : kLowestTable;
  // Example: a table at 400 mm with 3 runs of 60 mm leaves 220, which is below 239, so badRuns is
  // set and Runs and Offset keep the clamped values.
  if (Ystolika - runs_ * offset_ < lowest) {
    r.badRuns = true;
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace tresmont
