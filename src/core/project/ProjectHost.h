#pragma once
// What a project (TMDIChild) asks of the window and the program around it
// while it loads: status texts, the busy cursor, messages, keeping the
// window responsive, and the machine's working range for the size check.
// The Qt window implements it; tools and tests use RecordedProjectHost.
#include <optional>
#include <string>
#include <vector>

#include "config/KonfigMessages.h"

namespace tresmont {

// A message by language-file section and key. The text is followed by
// detail (a file name, a number); an empty title means the usual title of
// an error message.
struct ProjectMessage {
  TextKey text;
  TextKey title;
  std::string detail;
};

// Working range of the machine, millimetres.
struct WorkingRange {
  double x = 0;
  double y = 0;
};

class ProjectHost {
 public:
  virtual ~ProjectHost() = default;
  // A text of the language file.
  virtual std::string Txt(const std::string& section, const std::string& key) const = 0;
  // Status panel 0 of the main window ("" clears it).
  virtual void ShowMainStatus(const std::string& text) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetBusy(bool busy) = 0;
  virtual void ShowError(const ProjectMessage& message) = 0;
  // Called every few hundred figures while a file loads, so that the window
  // can handle its pending events.
  virtual void ProcessPending() = 0;
  // The machine's working range; nullopt while it is not known.
  virtual std::optional<WorkingRange> MachineRange() const = 0;
};

// Keeps everything it is told; texts are "section/key". For tools and tests.
class RecordedProjectHost final : public ProjectHost {
 public:
  std::string Txt(const std::string& section, const std::string& key) const override {
    return section + "/" + key;
  }
  void ShowMainStatus(const std::string& text) override { mainStatus.push_back(text); }
  void SetCaption(const std::string& c) override { caption = c; }
  void SetBusy(bool b) override {
    busy = b;
    if (b) ++busyCount;
  }
  void ShowError(const ProjectMessage& m) override { errors.push_back(m); }
  void ProcessPending() override { ++pending; }
  std::optional<WorkingRange> MachineRange() const override { return range; }

  std::vector<std::string> mainStatus;
  std::string caption;
  bool busy = false;
  int busyCount = 0;
  std::vector<ProjectMessage> errors;
  int pending = 0;
  std::optional<WorkingRange> range;
};

}  // namespace tresmont
