// The multi-layer dialog over a main window (offsets typed into the grid,
// the new window of layers, the refused row) and the Mix window that
// independent cutting makes of a drawing's front and back.
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <cstdlib>

#include "ProjectWindowFixture.h"
#include "gui/project/TFormLayerCutStartPointsWindow.h"

namespace tresmont::testing {
namespace {

// A 40 x 30 mm frame with a triangle inside.
constexpr const char* kLayerPatternDrawing =
    "IN;SP1;PU0,0;PD1600,0,1600,1200,0,1200,0,0;PU400,300;PD1200,300,800,900,400,300;PU;";

// Adds to the fixture helpers for the layer dialog's grid and buttons and a view of only the
// visible sub-windows.
class LayerAndMixWindows : public ProjectWindowFixture {
 protected:
  // Hidden sub-windows are skipped. Because the list keeps creation order, back() is the newest
  // visible window.
  QList<QMdiSubWindow*> Shown() const {
    QList<QMdiSubWindow*> out;
    for (QMdiSubWindow* w : Windows())
      if (!w->isHidden()) out.push_back(w);
    return out;
  }
  // Writes the offset text into column 1 of rows 0 to n-1; later rows keep their text. The ASSERT
  // only leaves this helper, so the test goes on after it.
  static void SetOffsets(TFormLayerCutStartPointsWindow& dialog, const QStringList& offsets) {
    auto* grid = dialog.findChild<QTableWidget*>("grdStartPoints");
    ASSERT_NE(grid, nullptr);
    for (int r = 0; r < offsets.size(); ++r) grid->item(r, 1)->setText(offsets[r]);
  }
  // Clicks the named button. A missing button fails the test, but the caller still continues.
  static void Press(QWidget& w, const char* name) {
    auto* b = w.findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
  }
};

TEST_F(LayerAndMixWindows, LayerOffsetsMakeANewWindowOrNameTheRefusedRow) {
  Open(Write("wzor.plt", kLayerPatternDrawing));
  ASSERT_EQ(Shown().size(), 1);
  TMDIChildWindow* pattern = Project(Shown().front());
  QStringList errors;
  TFormLayerCutStartPointsWindow dialog(*form_, services_, *pattern,
                                        [&errors](const QString& t) { errors << t; });
  auto* grid = dialog.findChild<QTableWidget*>("grdStartPoints");
  ASSERT_NE(grid, nullptr);
  // Column 0 numbers the 20 rows from 1, so row 19 reads "20".
  EXPECT_EQ(grid->rowCount(), 20);
  EXPECT_EQ(grid->item(19, 0)->text(), "20");

  // 20 mm above a 30 mm high pattern: row 2 is refused, nothing is made.
  SetOffsets(dialog, {"0", "20"});
  Press(dialog, "btnOk");
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(errors[0], Txt("FormLayerCutStartPoints", "MsgInvalidValue") + " 2");
  EXPECT_EQ(Shown().size(), 1);
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  // The offsets are 35 mm apart, more than the pattern's 30 mm, so every layer is accepted.
  SetOffsets(dialog, {"0", "35", "70"});
  Press(dialog, "btnOk");
  EXPECT_EQ(errors.size(), 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(Shown().size(), 2);
  QMdiSubWindow* layers = Shown().back();
  EXPECT_EQ(layers, dialog.NewProjectWindow());
  EXPECT_EQ(layers->windowTitle(), Txt("FormLayerCutStartPoints", "NewProjectWindow.Caption"));
  const TMDIChild& prj = Project(layers)->project();
  int drawing = 0;
  for (int i = 0; i < prj.FigCount(); ++i) drawing += prj.Fig(i).orginal;
  // Three layers of two drawing figures each (the frame and the triangle) give 6.
  EXPECT_EQ(drawing, 6);
  EXPECT_EQ(prj.niepolaczone, 0);
  // The top layer starts at 70 mm x 40 = 2800 units, and the pattern adds 1200 units, giving 4000.
  EXPECT_EQ(prj.size_y, 70 * 40 + 1200);  // the lowest layer to the top of the highest
}

TEST_F(LayerAndMixWindows, CancelMakesNoWindow) {
  Open(Write("wzor.plt", kLayerPatternDrawing));
  TFormLayerCutStartPointsWindow dialog(*form_, services_, *Project(Shown().front()), {});
  SetOffsets(dialog, {"0", "35"});
  Press(dialog, "btnCancel");
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(Shown().size(), 1);
}

TEST_F(LayerAndMixWindows, IndependentCuttingLeavesTheMixOfFrontAndBack) {
  // Mode index 4 with the frame turned off opens SP4 and SP3 as the two faces, and the mix leaves
  // one window.
  konfig_->Mode.SetItemIndex(4);
  konfig_->AddFrame.SetChecked(false);
  Open(Write("faces.plt", "IN;SP4;PU0,0;PD800,0,800,800,0,800,0,0;SP3;PU0,0;PD400,0,400,400,0,400,0,0;PU;"));
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0]->windowTitle().endsWith("faces.plt Mix")) << shown[0]->windowTitle().toStdString();
  const TMDIChild& mix = Project(shown[0])->project();
  ASSERT_EQ(mix.FigCount(), 2);
  EXPECT_TRUE(mix.Independed);
  EXPECT_EQ(mix.Fig(0).org_color, 4);
  EXPECT_EQ(mix.Fig(1).org_color, 3);
  // The mix holds front and back with equal point counts.
  EXPECT_EQ(mix.Fig(0).p.size(), mix.Fig(1).p.size());
  // A change of the configuration leaves the finished mix as it is.
  const auto before = mix.Fig(0).p;
  Project(shown[0])->RebuildPlan();
  EXPECT_EQ(mix.FigCount(), 2);
  EXPECT_EQ(mix.Fig(0).p, before);
}

// Pictures of the documentation: TRESMONT_SCREENSHOT names the file to write.
TEST_F(LayerAndMixWindows, ScreenshotOfTheLayerDialog) {
  const char* target = std::getenv("TRESMONT_SCREENSHOT");
  if (!target) GTEST_SKIP() << "TRESMONT_SCREENSHOT not set";
  Open(Write("wzor.plt", kLayerPatternDrawing));
  TFormLayerCutStartPointsWindow dialog(*form_, services_, *Project(Shown().front()), {});
  SetOffsets(dialog, {"0.00", "35.00", "70.00"});
  dialog.show();
  // Processing the events lays out and paints the dialog before it is grabbed.
  QApplication::processEvents();
  EXPECT_TRUE(dialog.grab().save(QString::fromLocal8Bit(target)));
}

TEST_F(LayerAndMixWindows, ScreenshotOfTheLayersAndTheMix) {
  const char* target = std::getenv("TRESMONT_SCREENSHOT");
  if (!target) GTEST_SKIP() << "TRESMONT_SCREENSHOT not set";
  // A target name containing "mix" selects the mix picture; any other name selects the layers
  // picture.
  const bool mix = QString::fromLocal8Bit(target).contains("mix");
  if (mix) {
    konfig_->Mode.SetItemIndex(4);
    konfig_->AddFrame.SetChecked(false);
    Open(Write("faces.plt",
               "IN;SP4;PU400,400;PD2800,400,2800,2800,400,2800,400,400;"
               "SP3;PU400,400;PD2000,400,2000,1600,1200,2000,400,1600,400,400;PU;"));
  } else {
    Open(Write("wzor.plt", kLayerPatternDrawing));
    TFormLayerCutStartPointsWindow dialog(*form_, services_, *Project(Shown().front()), {});
    SetOffsets(dialog, {"0", "35", "70"});
    Press(dialog, "btnOk");
  }
  // The newest visible window, the mix or the new window of layers, fills the main window for the
  // picture.
  Shown().back()->showMaximized();
  QApplication::processEvents();
  EXPECT_TRUE(form_->grab().save(QString::fromLocal8Bit(target)));
}

}  // namespace
}  // namespace tresmont::testing
