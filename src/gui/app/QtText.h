#pragma once
// Texts and file paths as the windows show them.
#include <QString>
#include <filesystem>
#include <string>

namespace tresmont {

inline QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

inline QString ToQ(const std::filesystem::path& p) {
  return QString::fromStdString(p.string());
}

}  // namespace tresmont
