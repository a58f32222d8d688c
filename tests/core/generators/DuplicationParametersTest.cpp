// The duplicate's parameters: defaults for a pattern, the checks of a run in
// their order, and the parameter file next to the pattern.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "generators/Dupl_Plt.h"
#include "generators/DuplicationParameters.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder under the temporary directory, named by process id and a counter,
// so tests in parallel processes or in sequence never share a .dpl file.
class DplFile : public ::testing::Test {
 protected:
  DplFile() {
    static int counter = 0;
    dir_ = fs::temp_directory_path() /
           ("tresmont_dpl_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    fs::create_directories(dir_);
  }
  ~DplFile() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(dir_, ec);
  }
  fs::path Write(const std::string& text) {
    // Written in binary so the CR LF line ends in the text reach the file unchanged.
    std::ofstream(dir_ / "pattern.dpl", std::ios::binary) << text;
    return dir_ / "pattern.dpl";
  }
  fs::path dir_;
};

// For a 100 x 50 mm pattern: two columns in one row, spacings the size plus a 10 mm gap, and each
// connector distance half that gap. The grid holds 40 units per millimetre: 110 mm is 4400, 60 mm
// is 2400 and 5 mm is 200.
TEST(DuplicationParameters, DefaultsFollowThePatternAndTheGridRoundsToUnits) {
  const DuplicationParameters p = DefaultDuplicationParameters(100, 50);
  EXPECT_EQ(p.iloscElWwierszu, 2);
  EXPECT_EQ(p.iloscWierszy, 1);
  EXPECT_DOUBLE_EQ(p.przesMdzyEl, 110);
  EXPECT_DOUBLE_EQ(p.przesMdzyWier, 60);
  EXPECT_DOUBLE_EQ(p.odlElOdLaczPion, 5);
  EXPECT_DOUBLE_EQ(p.odlElOdLaczPoziom, 5);
  const DuplicateGrid g = DuplicateGridFrom(p);
  EXPECT_EQ(g.sx, 4400);
  EXPECT_EQ(g.sy, 2400);
  EXPECT_EQ(g.u, 440);  // 11 mm, a tenth of the spacing
  EXPECT_EQ(g.dv, 200);
  EXPECT_EQ(g.dh, 200);

  // Distances that come to less than one unit, 0 or 0.001 mm (0.04 units), become 1 unit.
  DuplicationParameters zero = p;
  zero.odlElOdLaczPion = 0;
  zero.odlElOdLaczPoziom = 0.001;
  EXPECT_EQ(DuplicateGridFrom(zero).dv, 1);  // a run on the element would touch it
  EXPECT_EQ(DuplicateGridFrom(zero).dh, 1);
}

// Each case starts from the 100 x 50 defaults and changes one thing; the expected value is the
// first check that fails, so element count comes before rows and overlap before row spacing.
// Accepting overlap skips only that check: at 90 mm the column gap is -10, so the default 5 mm
// vertical distance cannot fit. A distance equal to the 10 mm gap fails, 9.9 passes. A NaN fails
// whichever comparison first reads it.
TEST(DuplicationParameters, ChecksComeInTheirOrder) {
  struct Case {
    const char* what;
    void (*change)(DuplicationParameters&);
    bool overlapAccepted;
    DuplicationCheck expected;
  };
  const Case cases[] = {
      {"defaults", [](DuplicationParameters&) {}, false, DuplicationCheck::Ok},
      {"no columns, no rows", [](DuplicationParameters& p) { p.iloscElWwierszu = 0, p.iloscWierszy = 0; },
       false, DuplicationCheck::BlednaIloscElem},
      {"no rows", [](DuplicationParameters& p) { p.iloscWierszy = -3; }, false,
       DuplicationCheck::BlednaIloscWierszy},
      {"overlap asked", [](DuplicationParameters& p) { p.przesMdzyEl = 90; }, false,
       DuplicationCheck::ElNachodzaNaSiebie},
      // Accepted, the run goes on to the next checks: the vertical run has no gap to lie in.
      {"overlap accepted", [](DuplicationParameters& p) { p.przesMdzyEl = 90; }, true,
       DuplicationCheck::OdlLacznikaPionZaDuza},
      {"overlap asked before rows",
       [](DuplicationParameters& p) { p.przesMdzyEl = 90, p.przesMdzyWier = 40; }, false,
       DuplicationCheck::ElNachodzaNaSiebie},
      {"rows too close", [](DuplicationParameters& p) { p.przesMdzyWier = 49.9; }, false,
       DuplicationCheck::BlednePrzesMdzyWier},
      {"vertical run at the gap's width", [](DuplicationParameters& p) { p.odlElOdLaczPion = 10; }, false,
       DuplicationCheck::OdlLacznikaPionZaDuza},
      {"horizontal run at the gap's width", [](DuplicationParameters& p) { p.odlElOdLaczPoziom = 10; }, false,
       DuplicationCheck::OdlLacznikaPoziomZaDuza},
      {"runs just inside", [](DuplicationParameters& p) { p.odlElOdLaczPion = p.odlElOdLaczPoziom = 9.9; },
       false, DuplicationCheck::Ok},
      // Not a number (as the command line can give): refused at the first check it meets.
      {"spacing not a number", [](DuplicationParameters& p) { p.przesMdzyEl = std::nan(""); }, false,
       DuplicationCheck::ElNachodzaNaSiebie},
      {"spacing not a number, overlap accepted",
       [](DuplicationParameters& p) { p.przesMdzyEl = std::nan(""); }, true,
       DuplicationCheck::OdlLacznikaPionZaDuza},
      {"row spacing not a number", [](DuplicationParameters& p) { p.przesMdzyWier = std::nan(""); }, false,
       DuplicationCheck::BlednePrzesMdzyWier},
      {"horizontal run not a number", [](DuplicationParameters& p) { p.odlElOdLaczPoziom = std::nan(""); },
       false, DuplicationCheck::OdlLacznikaPoziomZaDuza},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DuplicationParameters p = DefaultDuplicationParameters(100, 50);
    c.change(p);
    EXPECT_EQ(CheckDuplicationParameters(p, 100, 50, c.overlapAccepted), c.expected);
  }
}

// DplName swaps the pattern's .PLT extension for .dpl in the same folder; a file not yet written
// reads as Missing, and WriteDuplicationParameters returns false on success.
TEST_F(DplFile, ParametersReadBackAsWritten) {
  EXPECT_EQ(DplName("/a/b/wzor.PLT"), fs::path("/a/b/wzor.dpl"));
  const fs::path dpl = dir_ / "pattern.dpl";
  EXPECT_EQ(ReadDuplicationParameters(dpl, 100, 50).state, DplState::Missing);

  DuplicationParameters p{7, 3, 123.25, 61.5, 2.5, 0.75};
  ASSERT_FALSE(WriteDuplicationParameters(dpl, p));
  const DplRead r = ReadDuplicationParameters(dpl, 100, 50);
  ASSERT_EQ(r.state, DplState::Loaded);
  EXPECT_EQ(r.params.iloscElWwierszu, 7);
  EXPECT_EQ(r.params.iloscWierszy, 3);
  EXPECT_DOUBLE_EQ(r.params.przesMdzyEl, 123.25);
  EXPECT_DOUBLE_EQ(r.params.przesMdzyWier, 61.5);
  EXPECT_DOUBLE_EQ(r.params.odlElOdLaczPion, 2.5);
  EXPECT_DOUBLE_EQ(r.params.odlElOdLaczPoziom, 0.75);
  // Written again over the old one, whole, nothing left beside it.
  p.iloscWierszy = 4;
  ASSERT_FALSE(WriteDuplicationParameters(dpl, p));
  EXPECT_EQ(ReadDuplicationParameters(dpl, 100, 50).params.iloscWierszy, 4);
  // One entry means no temporary or backup file is left next to the .dpl.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  std::ifstream in(dpl, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file is INI text with CR LF line ends and point decimals.
  EXPECT_NE(text.find("[Duplication_parameters]\r\n"), std::string::npos);
  EXPECT_NE(text.find("Space between the elements=123.25\r\n"), std::string::npos);

  // A folder that is not there: the error comes back, nothing is written.
  EXPECT_TRUE(WriteDuplicationParameters(dir_ / "missing" / "p.dpl", p));
}

// Missing keys are filled from what was read: row spacing 50 + 10 = 60, the vertical distance half
// the 20.5 mm column gap (120.5 - 100), the horizontal half the 10 mm row gap.
TEST_F(DplFile, CommaDecimalsAndMissingKeysAreRead) {
  const fs::path dpl = Write(
      "[Duplication_parameters]\r\nNumber of elements in a row=4\r\nNumber of rows=2\r\n"
      "Space between the elements=120,5\r\n");
  const DplRead r = ReadDuplicationParameters(dpl, 100, 50);
  ASSERT_EQ(r.state, DplState::Loaded);
  EXPECT_EQ(r.params.iloscElWwierszu, 4);
  EXPECT_DOUBLE_EQ(r.params.przesMdzyEl, 120.5);
  EXPECT_DOUBLE_EQ(r.params.przesMdzyWier, 60);       // minimum + 10
  EXPECT_DOUBLE_EQ(r.params.odlElOdLaczPion, 10.25);  // middle of the gap read
  EXPECT_DOUBLE_EQ(r.params.odlElOdLaczPoziom, 5);
}

// Every body, whether without the section, with a word, a zero, an overflowing count, nan, a
// negative spacing or 1e999, gives Corrupt with the full defaults for 100 x 50, not the values it
// could read such as the 3 columns.
TEST_F(DplFile, ACorruptFileGivesTheDefaults) {
  const char* bodies[] = {
      "garbage\x01\x02 without a section",
      "[Other]\r\nx=1\r\n",
      "[Duplication_parameters]\r\nNumber of elements in a row=two\r\n",
      "[Duplication_parameters]\r\nNumber of elements in a row=0\r\n",
      "[Duplication_parameters]\r\nNumber of elements in a row=3\r\nNumber of rows=99999999999\r\n",
      "[Duplication_parameters]\r\nNumber of elements in a row=3\r\nSpace between the rows=nan\r\n",
      "[Duplication_parameters]\r\nNumber of elements in a row=3\r\nSpace between the elements=-4\r\n",
      "[Duplication_parameters]\r\nNumber of elements in a row=3\r\n"
      "Space between the elements and the vertical connecting line=1e999\r\n",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    const DplRead r = ReadDuplicationParameters(Write(body), 100, 50);
    EXPECT_EQ(r.state, DplState::Corrupt);
    EXPECT_EQ(r.params.iloscElWwierszu, 2);
    EXPECT_DOUBLE_EQ(r.params.przesMdzyEl, 110);
    EXPECT_DOUBLE_EQ(r.params.odlElOdLaczPoziom, 5);
  }
  // A folder in the file's place is no parameters either.
  fs::create_directories(dir_ / "folder.dpl");
  EXPECT_EQ(ReadDuplicationParameters(dir_ / "folder.dpl", 100, 50).state, DplState::Corrupt);
}

}  // namespace
}  // namespace tresmont
