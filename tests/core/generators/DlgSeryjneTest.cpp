// The serial cutting parameters: the turn after each window, stored row by
// row until an angle that cannot be taken; the repeated runs against the
// table's lowest height.
#include <gtest/gtest.h>

#include "../project/ProjectFixture.h"
#include "generators/DlgSeryjne.h"
#include "project/okno_plt.h"

namespace tresmont {
namespace {

// Opens n copies of one square drawing and sets each window's katObrotuSeryjnego to -1, so a test
// can tell which windows Wykonaj wrote an angle to.
class DlgSeryjneTest : public test::ProjectFixture {
 protected:
  void Open(int n) {
    for (int i = 0; i < n; ++i) {
      windows_.push_back(LoadText("IN;PU0,0;PD400,0,400,400,0,0;"));
      windows_.back()->katObrotuSeryjnego = -1;
    }
  }
  // Plain pointers for the dialog; windows_ keeps ownership, so the windows live as long as the
  // fixture.
  std::vector<TMDIChild*> All() const {
    std::vector<TMDIChild*> all;
    for (const auto& w : windows_) all.push_back(w.get());
    return all;
  }
  std::vector<std::unique_ptr<TMDIChild>> windows_;
};

// Rows show only the file name, whether the path uses forward or back slashes, with a bracketed
// suffix kept; every angle starts at 45 and DefaultParameters puts an edited one back to 45.
TEST_F(DlgSeryjneTest, RowsShowTheFileAndShareHalfATurn) {
  Open(4);
  TfDlgSeryjne dlg(All(), {"/data/series/1.plt", "C:\\series\\2.plt", "3.plt [20.00 st]", "4.plt"});
  ASSERT_EQ(dlg.rows.size(), 4u);
  EXPECT_EQ(dlg.rows[0].file, "1.plt");
  EXPECT_EQ(dlg.rows[1].file, "2.plt");
  EXPECT_EQ(dlg.rows[2].file, "3.plt [20.00 st]");
  for (const auto& r : dlg.rows) EXPECT_EQ(r.angle, "45");
  dlg.rows[1].angle = "12,5";
  dlg.DefaultParameters();
  EXPECT_EQ(dlg.rows[1].angle, "45");
  // Commas and points are both read.
  dlg.rows[1].angle = "12,5";
  // Wykonaj stores each row's angle in the window of the same index; rows not edited keep 45.
  ASSERT_TRUE(dlg.Wykonaj(500, "KSX-280").ok);
  EXPECT_DOUBLE_EQ(windows_[1]->katObrotuSeryjnego, 12.5);
  EXPECT_DOUBLE_EQ(windows_[3]->katObrotuSeryjnego, 45);
}

// Angles outside -360..360, unreadable or empty stop Wykonaj at that row with badRow 2; the bounds
// themselves pass.
TEST_F(DlgSeryjneTest, AnAngleThatCannotBeTakenStopsAtItsRow) {
  struct Case {
    std::string angle;
    bool ok;
  };
  for (const Case& c : {Case{"400", false}, Case{"-360.01", false}, Case{"abc", false}, Case{"", false},
                        Case{"360", true}, Case{"-360", true}}) {
    SCOPED_TRACE(c.angle);
    windows_.clear();
    Open(4);
    TfDlgSeryjne dlg(All(), {});
    dlg.rows[2].angle = c.angle;
    const SerialParametersCheck r = dlg.Wykonaj(500, "KSX-280");
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.badRow, c.ok ? -1 : 2);
    // The rows before it have taken their angles, those from it on not.
    EXPECT_DOUBLE_EQ(windows_[1]->katObrotuSeryjnego, 45);
    EXPECT_DOUBLE_EQ(windows_[3]->katObrotuSeryjnego, c.ok ? 45 : -1);
  }
}

// With 3 runs of 20 the boundary is 299 for KSX-280 and 65 for J 45, each refused 0.1 lower; with
// no runs even a 1000 offset passes at 239.
TEST_F(DlgSeryjneTest, RepeatedRunsMayNotLowerTheTableBelowItsLowest) {
  Open(2);
  struct Case {
    double runs, offset, Ystolika;
    const char* model;
    bool ok;
  };
  for (const Case& c : {Case{3, 20, 299, "KSX-280", true}, Case{3, 20, 298.9, "KSX-280", false},
                        Case{3, 20, 65, "J 45", true}, Case{3, 20, 64.9, "J 45", false},
                        Case{0, 1000, 239, "KSP-230", true}}) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.Ystolika));
    TfDlgSeryjne dlg(All(), {});
    dlg.felloscPowtorzenSer = c.runs;
    dlg.feuY_Przesuniecie = c.offset;
    const SerialParametersCheck r = dlg.Wykonaj(c.Ystolika, c.model);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.badRuns, !c.ok);
    if (c.ok) {
      EXPECT_EQ(dlg.Runs(), int(c.runs));
      EXPECT_DOUBLE_EQ(dlg.Offset(), c.offset);
    }
  }
}

}  // namespace
}  // namespace tresmont
