#pragma once
// TfBarCodDlg: the barcode job management window's state ("BarCode
// management"). The list of stored codes on the left; the selected job on
// the right (title, configuration file, bar pattern, cutting parameters,
// four label lines, cut files); Save writes the job back, Delete removes
// its file. TfBarCodDlgWindow shows it; the job sheet is built from it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "peripherals/BarCodeJob.h"
#include "peripherals/JobParameters.h"

namespace tresmont {

class TfBarCodDlg {
 public:
  TfBarCodDlg(std::filesystem::path dataDir, TextLookup txt);

  // ---- Fields of the window ----
  std::string kodDoWyszukania;           // the code to select on showing (may be empty)
  std::string aktualnyPlik;              // the selected job file, empty when none
  std::string kodKreskowyZerojedynkowo;  // the selected code's 95 modules
  cfgNaEtykiecie cfgOnLabel;

  // ---- The job being edited ----
  const BarCodeJob& job() const { return job_; }
  const std::vector<std::string>& codes() const { return codes_; }
  int selected() const { return selected_; }
  const std::string& selectedCode() const;
  bool saveEnabled() const { return saveEnabled_; }
  // "Delete", "Print Preview", the configuration and project buttons.
  bool codeSelected() const { return selected_ >= 0; }

  // Showing: every stored code, kodDoWyszukania selected, then as a click.
  // The error text of a job file that could not be read, if any.
  std::optional<std::string> FormShow();
  // A click on the code list (-1: nothing selected).
  std::optional<std::string> lbKodyKreskoweClick(int index);

  // Edits; each enables Save.
  void SetTitle(const std::string& title);
  void SetLabelLine(int line, const std::string& text);  // 0 .. 3
  void SetKonfig(const std::string& file);               // a chosen configuration file
  void AddProject(const std::string& file);
  void RemoveProject(int index);

  // Writes the job; Save is disabled again when it succeeded.
  std::error_code Save();
  // Deletes the selected job file; the error text when it failed. The list is filled again.
  std::optional<std::string> Delete();

 private:
  void FillList();
  void Clear();

  std::filesystem::path dataDir_;
  TextLookup txt_;
  std::vector<std::string> codes_;
  int selected_ = -1;
  BarCodeJob job_;
  bool saveEnabled_ = false;
};

}  // namespace tresmont
