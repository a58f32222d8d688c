/*
 * Opens cut files into project windows for each work mode, while a CutFileHost supplies the
 * dialog, the windows, the messages and the remembered folder. OtworzPlikPLT repeats openOnce
 * until it returns false. Each pass takes the given name or asks the dialog, settles the file
 * type, checks that the file exists and hands it to the handler for the mode. Serial mode opens
 * every numbered file of the folder, independent mode opens front, back and mix windows, and cross
 * mode opens a front and a side file. Only cross mode with one window open returns true, which
 * makes the loop ask again.
 */
#include "app/OpenCutFile.h"

#include <system_error>

namespace tresmont {

namespace {

bool FileExists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

// The kind of a file of unknown extension follows the dialog's filter row;
// the first row offers every kind and counts as HPGL.
CutFileType TypeOfFilterIndex(int filterIndex) {
  // Filter rows 2 to 6 map to enum values 1 to 5; for example, row 3 gives the value 2. Row 1 and
  // any index outside the range count as HPGL.
  if (filterIndex >= 2 && filterIndex <= 6) return static_cast<CutFileType>(filterIndex - 1);
  return CutFileType::Hpgl;
}

}  // namespace

std::optional<std::filesystem::path> FindSideFile(const std::filesystem::path& frontFile) {
  for (const char* suffix : {"_bok", "_side"}) {
    auto side = frontFile;
    // For example, "a/part.plt" is tried as "a/part_bok.plt" and then as "a/part_side.plt". When
    // both exist, the "_bok" file wins.
    side.replace_filename(frontFile.stem().string() + suffix + frontFile.extension().string());
    if (FileExists(side)) return side;
  }
  return std::nullopt;
}

const char* OpenDialogTitleKey(int workMode, int openWindows) {
  // Exactly one open window selects the first cross key. Any other count, including 0, selects the
  // second.
  if (workMode == work_mode::kCross) return openWindows == 1 ? "o5OtworzBoczny" : "o5OtworzPrzedni";
  return "otworz";
}

void CutFileOpener::OtworzPlikPLT(int workMode, const std::filesystem::path& szukajWfolderze,
                                  const std::filesystem::path& nazwaPliku, bool zapisacLastDir) {
  std::filesystem::path folder = szukajWfolderze;
  std::filesystem::path name = nazwaPliku;
  // Cross cutting asks again for the side file until two windows are open
  // or the operator cancels.
  while (openOnce(workMode, folder, name, zapisacLastDir)) {
    // Only a given name moves the dialog's start folder. After a pass through the dialog the
    // folder stays as it was. Clearing the name makes every later pass ask the dialog.
    if (!name.empty()) folder = name.parent_path();
    name.clear();
  }
}

bool CutFileOpener::openOnce(int workMode, const std::filesystem::path& folder,
                             const std::filesystem::path& name, bool remember) {
  std::filesystem::path file = name;
  CutFileType type = CutFileType::Hpgl;
  if (file.empty()) {
    // A complete cross pair is closed before asking, so the chosen file starts a new pair. The
    // count is read after closing, so the title sees 0.
    if (workMode == work_mode::kCross && host_.ProjectWindowCount() == 2) host_.CloseAllProjectWindows();
    auto chosen = host_.AskForCutFile(folder, OpenDialogTitleKey(workMode, host_.ProjectWindowCount()));
    if (!chosen) return false;
    file = chosen->file;
    type = TypeOfFilterIndex(chosen->filterIndex);
  }
  // A known extension overrides the filter row. A given name with an unknown extension keeps the
  // HPGL default.
  if (auto byExtension = CutFileTypeFromExtension(file); byExtension != CutFileType::Unknown)
    type = byExtension;

  // A missing file shows the error and returns false, which ends the loop even in cross mode.
  if (!FileExists(file)) {
    host_.ShowError("Universal", "zbioruNieMoznaOtworzyc", file.string());
    return false;
  }

  switch (workMode) {
    case work_mode::kSerial:
      openSerial(file, type, remember);
      return false;
    case work_mode::kIndependent:
      openIndependent(file, type, remember);
      return false;
    case work_mode::kCross:
      return openCross(file, type, remember);
    default:
      // Other modes open one window with all colours and no series number.
      host_.OpenProjectWindow({file, file.string(), type, std::nullopt, -1});
      if (remember) host_.RememberOpenFolder(file.parent_path());
      host_.FitLastProjectWindow();
      return false;
  }
}

void CutFileOpener::openSerial(const std::filesystem::path& file, CutFileType type, bool remember) {
  host_.CloseAllProjectWindows();
  serial_.Clear();
  if (remember) host_.RememberOpenFolder(file.parent_path());
  // The chosen file only supplies the folder and the extension. Only files whose names begin with
  // a number are opened, all with the chosen file's type.
  serial_.Fill(file.parent_path(), file.extension().string());
  for (const auto& entry : serial_.OpeningOrder())
    host_.OpenProjectWindow({entry.file, entry.file.string(), type, std::nullopt, entry.number});
  host_.TileProjectWindows(false);
}

void CutFileOpener::openIndependent(const std::filesystem::path& file, CutFileType type, bool remember) {
  host_.CloseAllProjectWindows();
  const std::string name = file.string();
  // The same file is loaded twice, once for green figures and once for red. A window left without
  // figures shows the error and closes everything, so the mix window and the remembered folder
  // follow only when both loads succeed.
  if (!host_.OpenProjectWindow({file, name + " FRONT", type, kColourGreen, -1})) {
    host_.ShowError("Main_window", "oZuzyjZielonyDlaFrontu", name);
    host_.CloseAllProjectWindows();
    return;
  }
  if (!host_.OpenProjectWindow({file, name + " BACK", type, kColourRed, -1})) {
    host_.ShowError("Main_window", "oZuzyjCzerwonyDlaTylu", name);
    host_.CloseAllProjectWindows();
    return;
  }
  host_.OpenMixWindow(name + " Mix", file);
  if (remember) host_.RememberOpenFolder(file.parent_path());
}

bool CutFileOpener::openCross(const std::filesystem::path& file, CutFileType type, bool remember) {
  const int before = host_.ProjectWindowCount();
  // The count before opening picks the caption and the series number. The first window gets the
  // front label and number 0; a later one gets the back label and the current count.
  const std::string label = before > 0 ? host_.BackLabel() : host_.FrontLabel();
  host_.OpenProjectWindow({file, file.string() + "   " + label, type, std::nullopt, before});
  if (remember) host_.RememberOpenFolder(file.parent_path());
  // The side file is looked for only when this window is the first. If found, it opens as window
  // 1, taking its type from its own extension or else the front file's type.
  if (host_.ProjectWindowCount() == 1) {
    if (auto side = FindSideFile(file)) {
      auto sideType = CutFileTypeFromExtension(*side);
      host_.OpenProjectWindow({*side, side->string() + "   " + host_.BackLabel(),
                               sideType == CutFileType::Unknown ? type : sideType, std::nullopt, 1});
    }
  }
  const int count = host_.ProjectWindowCount();
  if (count == 2) {
    host_.ShowFirstProjectWindow();
    host_.TileProjectWindows(true);
    return false;
  }
  // True only with one window open, so the loop asks for the side file. A count of 0 ends the
  // loop.
  return count == 1;
}

}  // namespace tresmont
