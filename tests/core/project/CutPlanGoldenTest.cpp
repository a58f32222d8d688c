// The cut plans of real sample drawings, pinned as plan listings in
// tests/data/project/<sample>.plan.txt (default configuration, work mode 0;
// the ".frame" files with AddFrame on).
//
// After a deliberate change of the plan, regenerate them with
//   TRESMONT_UPDATE_GOLDEN=1 build/dev/bin/test_core_project --gtest_filter='CutPlanGolden*'
// and review the difference before committing. `tresmont-cli plan FILE`
// (with --frame for the frame files) prints the same text.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ProjectFixture.h"
#include "geometry/matma.h"
#include "project/CutPlanListing.h"
#include "project/CutPlanner.h"

namespace tresmont::test {
namespace {

struct Sample {
  const char* file;  // under the corpus folder
  bool frame;
  const char* golden;  // under tests/data/project
};

const Sample kSamples[] = {
    {"hpgl/GL-C-O.plt", false, "GL-C-O.plan.txt"},
    {"hpgl/GL-C-O.plt", true, "GL-C-O.frame.plan.txt"},
    {"hpgl/Anca01.hpg", false, "Anca01.plan.txt"},
    {"hpgl/demo_space_separated.hpgl", false, "demo_space_separated.plan.txt"},
    {"eps/tcpdf_box.ai", false, "tcpdf_box.plan.txt"},
};

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CutPlanGoldenTest : public ProjectFixture {};

TEST_F(CutPlanGoldenTest, SamplePlansMatchTheirListings) {
  const std::filesystem::path corpus = TRESMONT_CORPUS_DIR;
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "corpus folder absent: " << corpus;
  const bool update = std::getenv("TRESMONT_UPDATE_GOLDEN") != nullptr;
  const std::filesystem::path data = std::filesystem::path(TRESMONT_TEST_DATA_DIR) / "project";
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.golden);
    const auto file = corpus / s.file;
    if (!std::filesystem::exists(file)) {
      std::cout << "sample absent, not checked: " << file << "\n";
      continue;
    }
    konfig_->AddFrame.SetChecked(s.frame);
    auto prj = std::make_unique<TMDIChild>(*konfig_, host_);
    prj->ImportFileType = FileTypeFromExtension(file);
    if (prj->ImportFileType == 0) prj->ImportFileType = kFileHpgl;  // .hpg and the like
    ProjectSettings settings = ProjectSettingsFrom(*konfig_);
    settings.WorkMode = 0;
    ASSERT_EQ(prj->Load(file, 255, settings), LoadOutcome::Loaded);
    const std::string listing = CutPlanListing(*prj);
    if (update) {
      std::ofstream(data / s.golden, std::ios::binary) << listing;
      continue;
    }
    EXPECT_EQ(listing, ReadText(data / s.golden));
    // Whatever the listing says: every figure is reached from the start
    // figure, and no join is longer than the drawing is wide or high.
    const int64_t reach = std::max(prj->size_x, prj->size_y);
    for (int i = 0; i < prj->FigCount(); ++i) {
      const tfigura& f = prj->Fig(i);
      EXPECT_EQ(f.stat, 0) << "figure " << i;
      int k = i, steps = 0;
      while (k != prj->fig_start && k >= 0 && steps++ <= prj->FigCount()) k = prj->Fig(k).z;
      EXPECT_EQ(k, prj->fig_start) << "figure " << i;
      if (!f.orginal && f.p.size() == 2) {
        EXPECT_LE(Odleglosc(f.p[0], f.p[1]), reach) << "join " << i;
      }
    }
  }
}

}  // namespace
}  // namespace tresmont::test
