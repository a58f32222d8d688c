/*
 * Lists the text journals and loads one as printable text through the shared log manager.
 */
#include "logs/LogViewer.h"

#include "logs/JournalReport.h"

namespace tresmont {

std::vector<std::string> TFormLogViewer::JournalList() {
  // The shared extension picks which journals LogFileList answers.
  LogManager.FileExtention = ".txt";
  return LogManager.LogFileList();
}

JournalText TFormLogViewer::Load(const std::string& name) const {
  if (name.empty()) return {};
  JournalText file = ReadJournalText(LogManager.LogsDir() / name);
  if (!file.error) file.text = PrintableJournalText(file.text);
  return file;
}

}  // namespace tresmont
