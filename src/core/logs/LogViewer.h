#pragma once
// What the journal viewer shows: the text journals of the Logs folder, the
// newest last, and one journal's text. A damaged journal shows what can be
// read of it; a file that cannot be read is an error for the window to say.
#include <string>
#include <vector>

#include "logs/JournalFile.h"
#include "logs/LogManager.h"

namespace tresmont {

class TFormLogViewer {
 public:
  explicit TFormLogViewer(TLogManager& manager) : LogManager(manager) {}

  // The text journals, sorted by name (by date).
  std::vector<std::string> JournalList();
  // The journal's text, line ends made '\n', unprintable bytes '?'. An
  // empty name loads nothing.
  JournalText Load(const std::string& name) const;

  TLogManager& LogManager;
};

}  // namespace tresmont
