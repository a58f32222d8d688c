// Every text the code can ask for must exist in every shipped language file,
// and the files must offer the same keys, so no operator ever reads "error".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "app/CommandLine.h"
#include "app/Interfejs.h"
#include "app/Version.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;
using Key = std::pair<std::string, std::string>;

// Literal lookups in the sources: dajTxt("Section", "Key"), Txt(x, "Section", "Key", ...),
// caption("Section", "Control") for "<Control>.Caption", and the TextKey{"Section", "Key"}
// tables that name texts looked up later.
std::set<Key> KeysUsedInSources() {
  const std::regex lookup(
      R"re((?:dajTxt|Txt|TextKey)\s*[\(\{]\s*(?:[A-Za-z_][\w\.\->]*\s*,\s*)?"([^"]+)"\s*,\s*"([^"]+)")re");
  const std::regex caption(R"re(caption\s*\(\s*"([^"]+)"\s*,\s*"([^"]+)"\s*\))re");
  std::set<Key> keys;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(TRESMONT_SOURCE_DIR) / "src")) {
    const auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(e.path());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    for (std::sregex_iterator it(text.begin(), text.end(), lookup), end; it != end; ++it)
      keys.insert({(*it)[1], (*it)[2]});
    for (std::sregex_iterator it(text.begin(), text.end(), caption), end; it != end; ++it)
      keys.insert({(*it)[1], std::string((*it)[2]) + ".Caption"});
  }
  return keys;
}

std::set<Key> KeysInFile(const fs::path& file) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_file(file.c_str())) << file;
  std::set<Key> keys;
  for (auto section : doc.document_element().children())
    for (auto key : section.children())
      if (key.type() == pugi::node_element) keys.insert({section.name(), key.name()});
  return keys;
}

TEST(LanguageFiles, EveryLookupIsAnsweredInEveryLanguage) {
  const auto used = KeysUsedInSources();
  ASSERT_FALSE(used.empty());
  for (const char* language : {"US", "PL"}) {
    tInterfejs texts(CommandLine({language}), 1, TRESMONT_PROGRAM_DIR, kProgramVersionMajorMinor);
    ASSERT_TRUE(texts.langOk) << texts.failureText();
    ASSERT_EQ(texts.languageFile().filename(), std::string("Tresmont_") + language + ".xml");
    for (const auto& [section, key] : used)
      EXPECT_NE(texts.dajTxt(section, key), "error") << language << ": " << section << "/" << key;
  }
}

TEST(LanguageFiles, AllLanguagesOfferTheSameKeys) {
  const auto us = KeysInFile(fs::path(TRESMONT_PROGRAM_DIR) / "Tresmont_US.xml");
  const auto pl = KeysInFile(fs::path(TRESMONT_PROGRAM_DIR) / "Tresmont_PL.xml");
  for (const auto& k : us) EXPECT_TRUE(pl.count(k)) << "PL lacks " << k.first << "/" << k.second;
  for (const auto& k : pl) EXPECT_TRUE(us.count(k)) << "US lacks " << k.first << "/" << k.second;
}

}  // namespace
}  // namespace tresmont
