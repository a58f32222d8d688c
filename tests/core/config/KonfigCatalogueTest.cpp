// The settings' reference page is written from the field catalogue and the
// committed page stays equal to it.
#include <gtest/gtest.h>

#include "KonfigTestSupport.h"
#include "config/KonfigCatalogue.h"

namespace tresmont::testing {
namespace {

TEST(KonfigCatalogue, EveryFieldIsDescribed) {
  KonfigFixture f;
  for (const KonfigField* field : f.konfig.Fields())
    EXPECT_FALSE(FieldInfo(field->Name()).meaning.empty()) << field->Name();
}

TEST(KonfigCatalogue, TheCommittedReferencePageIsTheGeneratedOne) {
  KonfigFixture f;
  const std::string page = KonfigFieldsMarkdown(f.konfig);
  EXPECT_NE(page.find("| 4 | `szybkoscObrobki` | TFltEditU | mm/min | 20 .. 3000 | 1000 |"),
            std::string::npos);
  EXPECT_NE(page.find("| `feuStolik_Yf` | TFltEditU | mm | -128 .. 127 |"), std::string::npos);
  const auto committed = std::filesystem::path(TRESMONT_SOURCE_DIR) / "docs" / "configuration.md";
  EXPECT_EQ(ReadAll(committed), page) << "docs/configuration.md is out of date: run tresmont-cli config "
                                         "fields --markdown > docs/configuration.md";
}

}  // namespace
}  // namespace tresmont::testing
