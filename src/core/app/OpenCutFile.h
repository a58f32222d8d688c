#pragma once
// Opening a cut file into project windows according to the work mode
// (OtworzPlikPLT). The rules which files are opened, with which captions,
// colours and series numbers, live here; the main window supplies the dialog,
// the project windows and the messages through CutFileHost.
#include <filesystem>
#include <optional>
#include <string>

#include "app/CutFileTypes.h"
#include "app/SerialFolder.h"
#include "app/WorkMode.h"

namespace tresmont {

// Colour codes of figures as the readers set them.
inline constexpr int kColourGreen = 4;  // front arm
inline constexpr int kColourRed = 3;    // back arm

struct ChosenFile {
  std::filesystem::path file;
  int filterIndex = 1;  // 1-based row of kCutFileFilters
};

// One project window to create and load.
struct ProjectWindowRequest {
  std::filesystem::path file;
  std::string caption;
  CutFileType fileType = CutFileType::Hpgl;
  std::optional<int> onlyColour;  // nullopt: all colours; otherwise this code (yellow always comes along)
  int seriesNumber = -1;          // numer_serii; -1 when the mode has none
  bool DadoRozDxfFormat = false;  // a DXF with per-point process values
};

class CutFileHost {
 public:
  virtual ~CutFileHost() = default;
  virtual int ProjectWindowCount() const = 0;
  virtual void CloseAllProjectWindows() = 0;
  // The open dialog started in folder and titled by the text Main_window/titleKey.
  virtual std::optional<ChosenFile> AskForCutFile(const std::filesystem::path& folder,
                                                  const char* titleKey) = 0;
  // Creates and loads a window; true when it holds figures afterwards.
  virtual bool OpenProjectWindow(const ProjectWindowRequest& request) = 0;
  // The empty third window of independent cutting, built from front and back.
  virtual void OpenMixWindow(const std::string& caption, const std::filesystem::path& sourceFile) = 0;
  // An error message: the text section/key, followed by detail.
  virtual void ShowError(const char* section, const char* key, const std::string& detail) = 0;
  virtual void RememberOpenFolder(const std::filesystem::path& folder) = 0;
  virtual void TileProjectWindows(bool vertically) = 0;
  virtual void ShowFirstProjectWindow() = 0;
  // Fits the window opened last below the big-button bar when the window layout asks for it.
  virtual void FitLastProjectWindow() = 0;
  // Labels of the manual panel's front and back keys (cross cutting captions).
  virtual std::string FrontLabel() const = 0;
  virtual std::string BackLabel() const = 0;
};

// The side file that belongs to a front file in cross cutting: the same name
// with "_bok", or failing that "_side", before the extension; nullopt if neither exists.
std::optional<std::filesystem::path> FindSideFile(const std::filesystem::path& frontFile);

// The open dialog's title key for the mode and the number of open windows.
const char* OpenDialogTitleKey(int workMode, int openWindows);

class CutFileOpener {
 public:
  CutFileOpener(CutFileHost& host) : host_(host) {}

  // Opens nazwaPliku, or asks for a file starting in szukajWfolderze when it
  // is empty. zapisacLastDir: the file's folder becomes the remembered one.
  void OtworzPlikPLT(int workMode, const std::filesystem::path& szukajWfolderze,
                     const std::filesystem::path& nazwaPliku, bool zapisacLastDir);

  const SerialFileTable& serialTable() const { return serial_; }

 private:
  // One pass; true when cross cutting wants the dialog again for the side file.
  bool openOnce(int workMode, const std::filesystem::path& folder, const std::filesystem::path& name,
                bool remember);
  void openSerial(const std::filesystem::path& file, CutFileType type, bool remember);
  void openIndependent(const std::filesystem::path& file, CutFileType type, bool remember);
  bool openCross(const std::filesystem::path& file, CutFileType type, bool remember);

  CutFileHost& host_;
  SerialFileTable serial_;
};

}  // namespace tresmont
