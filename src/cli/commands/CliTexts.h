#pragma once
// The language file's texts for the command-line tool's messages, and the
// project host of the commands that load a cut file: a project's errors go
// to the error output in the operator's words, never as bare keys.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "app/Interfejs.h"
#include "controller/ControllerMessages.h"
#include "project/ProjectHost.h"

namespace tresmont::cli {

// The folder of the program's files (its language files lie there): the
// running program's own, or the installed data folder.
std::filesystem::path ProgramFolder();

class CliTexts {
 public:
  // The language the command line chooses ("lang=" setting), else English.
  explicit CliTexts(const CommandLine& cmd = CommandLine());
  // The text of the key; "[section/key]" only when the language file is
  // missing or lacks it.
  std::string Text(std::string_view section, std::string_view key) const;
  // "text detail", with the title first when given, as one line.
  std::string Message(const ProjectMessage& m) const;
  // The loaded language file, or nullptr when it could not be read.
  const tInterfejs* Loaded() const { return texts_->langOk ? texts_.get() : nullptr; }

 private:
  std::unique_ptr<tInterfejs> texts_;
};

// Prints a project's errors to the error output; nothing else is shown.
class PrintedProjectHost final : public ProjectHost {
 public:
  std::string Txt(const std::string& section, const std::string& key) const override {
    return texts_.Text(section, key);
  }
  void ShowMainStatus(const std::string&) override {}
  void SetCaption(const std::string&) override {}
  void SetBusy(bool) override {}
  void ShowError(const ProjectMessage& message) override;
  void ProcessPending() override {}
  std::optional<WorkingRange> MachineRange() const override { return std::nullopt; }

  int errors = 0;

 private:
  CliTexts texts_;
};

// Prints the controller's errors in the operator's words, and its notices,
// to the error output.
class PrintedControllerMessages final : public ControllerMessages {
 public:
  void Error(std::string_view section, std::string_view key, std::string_view) override {
    std::cerr << "error: " << texts.Text(section, key) << "\n";
  }
  void Notice(std::string_view text) override { std::cerr << text << "\n"; }
  CliTexts texts;
};

}  // namespace tresmont::cli
