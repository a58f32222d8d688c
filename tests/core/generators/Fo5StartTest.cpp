// The start points of a cross cut: each drawing must stay inside its
// tower's travel from the start point given, and only accepted points are
// remembered.
#include <gtest/gtest.h>

#include "../project/ProjectFixture.h"
#include "generators/Fo5Start.h"
#include "geometry/Units.h"
#include "project/okno_plt.h"

namespace tresmont {
namespace {

class Fo5StartTest : public test::ProjectFixture {};

TEST_F(Fo5StartTest, EachDrawingMustFitItsTowerFromItsStartPoint) {
  Fo5StartMachine m;
  m.LimitX = 1000, m.LimitY = 500, m.AreaX = 800, m.AreaY = 400;
  m.XF = 1, m.YF = 2, m.XB = 3, m.YB = 4;
  const StartExtents front{10, 100, 50, 20}, side{5, 200, 30, 15};
  struct Case {
    double fx, fy, bx, by;
    Fo5StartCheck expected;
  };
  for (const Case& c : {
           Case{10, 20, 5, 15, Fo5StartCheck::Ok},  // every edge touched
           Case{900, 450, 600, 360, Fo5StartCheck::Ok},
           Case{9.99, 20, 5, 15, Fo5StartCheck::FrontOutside},
           Case{900.01, 20, 5, 15, Fo5StartCheck::FrontOutside},
           Case{10, 19, 5, 15, Fo5StartCheck::FrontOutside},
           Case{10, 450.5, 5, 15, Fo5StartCheck::FrontOutside},
           Case{10, 20, 4, 15, Fo5StartCheck::BackOutside},
           Case{10, 20, 600.5, 15, Fo5StartCheck::BackOutside},
           Case{10, 20, 5, 14, Fo5StartCheck::BackOutside},
           // The back tower keeps 10 mm below the top of its area.
           Case{10, 20, 5, 361, Fo5StartCheck::BackOutside},
           // Both outside: the front is said first.
           Case{0, 20, 0, 15, Fo5StartCheck::FrontOutside},
       }) {
    SCOPED_TRACE(std::to_string(c.fx) + "," + std::to_string(c.fy) + " " + std::to_string(c.bx) + "," +
                 std::to_string(c.by));
    CrossStartPoints remembered;
    Tfo5Start dlg(remembered, m);
    EXPECT_EQ(dlg.feuFx, 1);
    EXPECT_EQ(dlg.feuBy, 4);
    dlg.feuFx = c.fx, dlg.feuFy = c.fy, dlg.feuBx = c.bx, dlg.feuBy = c.by;
    EXPECT_EQ(dlg.Start(front, side), c.expected);
    const bool ok = c.expected == Fo5StartCheck::Ok;
    EXPECT_EQ(remembered.Fx, ok ? c.fx : 0);
    EXPECT_EQ(remembered.By, ok ? c.by : 0);
  }
  EXPECT_EQ(Fo5StartMessageKey(Fo5StartCheck::FrontOutside), "ZmienPktStartFrontu");
  EXPECT_EQ(Fo5StartMessageKey(Fo5StartCheck::BackOutside), "ZmienPktStartBocznego");
}

TEST_F(Fo5StartTest, ExtentsAreScaledByTheProjectScale) {
  TMDIChild prj(*konfig_, host_);
  prj.dsx_z_lewej = 400, prj.dsx_z_prawej = 800, prj.dsy_powyzej = 1200, prj.dsy_ponizej = 5;
  const StartExtents e = StartExtentsOf(prj, 150);
  EXPECT_DOUBLE_EQ(e.left, JednostkiNaMm(600.0));
  EXPECT_DOUBLE_EQ(e.right, JednostkiNaMm(1200.0));
  EXPECT_DOUBLE_EQ(e.above, JednostkiNaMm(1800.0));
  EXPECT_DOUBLE_EQ(e.below, JednostkiNaMm(8.0));  // 7.5 rounds to even
}

}  // namespace
}  // namespace tresmont
