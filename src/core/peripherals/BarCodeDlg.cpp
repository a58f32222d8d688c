/*
 * Holds the state of the barcode job window, kept by the window and read back through its
 * accessors. FillList reloads the stored codes from the data folder. lbKodyKreskoweClick sets the
 * selection and loads that code's job file, bar pattern and cutting parameters. Each edit changes
 * only the in-memory job and enables Save, and Save writes it to aktualnyPlik. Delete removes the
 * file and then refills the list with nothing selected.
 */
#include "peripherals/BarCodeDlg.h"

#include <algorithm>

#include "peripherals/Ean13.h"
#include "peripherals/JobRecall.h"
#include "peripherals/JobStore.h"

namespace tresmont {

namespace fs = std::filesystem;

TfBarCodDlg::TfBarCodDlg(fs::path dataDir, TextLookup txt)
    : dataDir_(std::move(dataDir)), txt_(std::move(txt)) {}

const std::string& TfBarCodDlg::selectedCode() const {
  // A static empty string lets the reference stay valid when nothing is selected.
  static const std::string kNone;
  return selected_ >= 0 ? codes_[std::size_t(selected_)] : kNone;
}

void TfBarCodDlg::FillList() {
  codes_ = StoredJobCodes(dataDir_);
}

std::optional<std::string> TfBarCodDlg::FormShow() {
  FillList();
  int index = -1;
  if (!kodDoWyszukania.empty()) {
    // Only an exact match selects; an unknown or empty search code leads to the "nothing selected"
    // path.
    auto it = std::find(codes_.begin(), codes_.end(), kodDoWyszukania);
    if (it != codes_.end()) index = int(it - codes_.begin());
  }
  return lbKodyKreskoweClick(index);
}

void TfBarCodDlg::Clear() {
  job_ = {};
  cfgOnLabel = {};
  saveEnabled_ = false;
}

std::optional<std::string> TfBarCodDlg::lbKodyKreskoweClick(int index) {
  // The job is cleared before anything is read, so a failed read leaves an empty job and empty
  // cutting parameters. An index outside the list counts as nothing selected.
  Clear();
  selected_ = index >= 0 && index < int(codes_.size()) ? index : -1;
  if (selected_ < 0) {
    aktualnyPlik.clear();
    kodKreskowyZerojedynkowo.clear();
    return std::nullopt;
  }
  const fs::path path = JobFilePath(dataDir_, selectedCode());
  // The path and bar pattern are set before the read, so they describe the selected code even when
  // its file turns out missing or corrupt.
  aktualnyPlik = path.string();
  kodKreskowyZerojedynkowo = Ean13BarPattern(selectedCode());
  const JobFileRead read = ReadJobFile(path);
  if (read.status != JobFileStatus::Read) return JobFileErrorText(read, path, txt_);
  job_ = read.job;
  cfgOnLabel = JobCuttingParameters(job_.configFileName, txt_);
  return std::nullopt;
}

void TfBarCodDlg::SetTitle(const std::string& title) {
  job_.title = title;
  saveEnabled_ = true;
}

void TfBarCodDlg::SetLabelLine(int line, const std::string& text) {
  if (line < 0 || line >= int(job_.label.size())) return;
  // A line outside 0 .. 3 is ignored and does not enable Save; text longer than kLabelLineLength
  // (27) is cut.
  job_.label[std::size_t(line)] = text.substr(0, kLabelLineLength);
  saveEnabled_ = true;
}

void TfBarCodDlg::SetKonfig(const std::string& file) {
  job_.configFileName = file;
  cfgOnLabel = JobCuttingParameters(file, txt_);
  saveEnabled_ = true;
}

void TfBarCodDlg::AddProject(const std::string& file) {
  job_.projects.push_back(file);
  saveEnabled_ = true;
}

void TfBarCodDlg::RemoveProject(int index) {
  if (index < 0 || index >= int(job_.projects.size())) return;
  job_.projects.erase(job_.projects.begin() + index);
  saveEnabled_ = true;
}

std::error_code TfBarCodDlg::Save() {
  // With no selected file there is nowhere to write; on any failure Save stays enabled.
  if (aktualnyPlik.empty()) return std::make_error_code(std::errc::invalid_argument);
  const std::error_code ec = SaveJobFile(aktualnyPlik, job_);
  if (!ec) saveEnabled_ = false;
  return ec;
}

std::optional<std::string> TfBarCodDlg::Delete() {
  if (aktualnyPlik.empty()) return std::nullopt;
  const fs::path path = aktualnyPlik;
  std::optional<std::string> error;
  std::error_code ec;
  // A file already gone is reported, not treated as deleted. A failed remove adds the system error
  // text.
  if (!fs::exists(path, ec))
    error = txt_("Universal", "BrakPlikuDoUsuniecia") + "\n\r" + path.string();
  else if (!fs::remove(path, ec) || ec)
    error = txt_("Universal", "BladUsuwaniaPliku") + "\n\r" + "\n\r" + txt_("Universal", "SzczegolyBledu") +
            ec.message();
  // Only a successful delete refreshes the list and drops the selection; after a failure the job
  // stays shown.
  if (!error) {
    FillList();
    lbKodyKreskoweClick(-1);
  }
  return error;
}

}  // namespace tresmont
