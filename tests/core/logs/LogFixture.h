#pragma once
// What the journal tests share: a virtual clock with a calendar on it, a
// fresh folder, the English texts, and reading a file back.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../app/TempFolder.h"
#include "app/CommandLine.h"
#include "app/Interfejs.h"
#include "app/Version.h"
#include "controller/Controller.h"
#include "logs/LocalTime.h"

namespace tresmont::testing {

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

struct LogClock {
  explicit LogClock(LocalTime at = MakeLocalTime(2024, 5, 17, 8, 9, 10)) : wall(clock, at) {}
  void Advance(std::chrono::milliseconds d) { clock.Advance(d); }
  VirtualClock clock;
  VirtualWallClock wall;
};

// The shipped English language file.
inline const tInterfejs& EnglishTexts() {
  static const tInterfejs texts(CommandLine({"US"}), 1, TRESMONT_PROGRAM_DIR, kProgramVersionMajorMinor);
  return texts;
}
inline TextLookup English() {
  return [](std::string_view s, std::string_view k) { return EnglishTexts().dajTxt(s, k); };
}

}  // namespace tresmont::testing
