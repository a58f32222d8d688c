/*
 * Looks up the operator's texts through a tInterfejs built from the command line and the program
 * folder, and falls back to a bracketed "[section/key]" so a missing text still shows which one
 * was meant. Message joins title, text and detail into one line, and PrintedProjectHost counts
 * each error it prints.
 */
#include "commands/CliTexts.h"

#include <iostream>

#include "app/Folders.h"
#include "app/Version.h"

namespace tresmont::cli {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, an empty folder goes to tInterfejs.
  if (ec) return {};
  return tresmont::ProgramFolder(exe.parent_path(), kInstalledDataFolder);
}

CliTexts::CliTexts(const CommandLine& cmd)
    : texts_(std::make_unique<tInterfejs>(cmd, 1, ProgramFolder(), kProgramVersionMajorMinor)) {}

std::string CliTexts::Text(std::string_view section, std::string_view key) const {
  if (texts_->langOk) {
    std::string text = texts_->dajTxt(section, key);
    // A text of "error" and an empty text both count as missing.
    if (text != "error" && !text.empty()) return text;
  }
  return "[" + std::string(section) + "/" + std::string(key) + "]";
}

std::string CliTexts::Message(const ProjectMessage& m) const {
  std::string line;
  if (!m.title.empty()) line = Text(m.title.section, m.title.key) + ": ";
  line += Text(m.text.section, m.text.key);
  if (!m.detail.empty()) line += " " + m.detail;
  return line;
}

void PrintedProjectHost::ShowError(const ProjectMessage& message) {
  ++errors;
  std::cerr << "error: " << texts_.Message(message) << "\n";
}

}  // namespace tresmont::cli
