/*
 * Tests that load HPGL text into a project window through the fixture's LoadText, which sets
 * outcome_ and records in host_ the status texts, the busy flag and the errors shown during the
 * load. The cases check the pen filter, the box and the state a fresh project starts with, and the
 * report for empty, unreadable, malformed and oversized drawings. They also cover HPGL export read
 * back through Load, the plan kind for each work mode and device, the profile direction, and the
 * marks that added figures and joins carry.
 */
#include "ProjectFixture.h"

namespace tresmont::test {
namespace {

class ProjectLoadTest : public ProjectFixture {};

// Three closed triangles, 400 units wide and drawn with pens 4, 3 and 6, starting at x 0, 1000 and
// 2000, so together they span (0,0) to (2400,400).
const char* kThreePens =
    "SP4;PU0,0;PD400,0,400,400,0,0;PU;"
    "SP3;PU1000,0;PD1400,0,1400,400,1000,0;PU;"
    "SP6;PU2000,0;PD2400,0,2400,400,2000,0;PU;";

TEST_F(ProjectLoadTest, LoadColorKeepsThatColourAndYellow) {
  struct Case {
    uint8_t colour;
    std::vector<int> kept;
  };
  // Colour 255 keeps every figure, and any other colour keeps its own pen plus pen 6. Colour 1 is
  // not in the file, so only the pen 6 triangle is left.
  const Case cases[] = {{255, {4, 3, 6}}, {4, {4, 6}}, {3, {3, 6}}, {6, {6}}, {1, {6}}};
  for (const Case& c : cases) {
    auto prj = LoadText(kThreePens, {}, c.colour);
    std::vector<int> got;
    // org_color keeps the pen each figure was drawn with, so got lists the kept pens in file
    // order.
    for (int i = 0; i < prj->FigCount(); ++i) got.push_back(prj->Fig(i).org_color);
    EXPECT_EQ(got, c.kept) << int(c.colour);
  }
  // Nothing of green or red and no yellow: the file counts as empty.
  auto none = LoadText("SP3;PU0,0;PD400,0;PU;", {}, 4);
  EXPECT_EQ(outcome_, LoadOutcome::Empty);
  EXPECT_EQ(none->FigCount(), 0);
}

TEST_F(ProjectLoadTest, LoadedProjectHasItsBoxIndexesAndStatus) {
  ProjectSettings s;
  s.CatDir = 1;
  // The IN and PW commands add no figure: the box below is the same as for kThreePens alone.
  auto prj = LoadText("IN;PW0.5,1;" + std::string(kThreePens), s);
  ASSERT_EQ(outcome_, LoadOutcome::Loaded);
  EXPECT_EQ(prj->pp, (TPoint{0, 0}));
  EXPECT_EQ(prj->pk, (TPoint{2400, 400}));
  EXPECT_EQ(prj->size_x, 2400);
  EXPECT_EQ(prj->size_y, 400);
  for (int i = 0; i < prj->FigCount(); ++i) {
    EXPECT_EQ(prj->Fig(i).org_index, i);
    EXPECT_EQ(prj->Fig(i).xp, 0);
    EXPECT_FALSE(prj->Fig(i).tocut);
    EXPECT_EQ(prj->Fig(i).stat, 1);
  }
  EXPECT_EQ(prj->selected, -1);
  // The status text is a section/key pair, with the figure count 3 at the end of the key.
  EXPECT_EQ(prj->StatusBarText, "Project_window/iloscFigur3");
  EXPECT_EQ(prj->kierPosuwuX_Ciecie, -1);
  EXPECT_EQ(prj->kierPosuwuX_Symul, -1);
  EXPECT_DOUBLE_EQ(prj->katObrotuSeryjnego, 50.0);
  EXPECT_FALSE(prj->polaczony);
  EXPECT_EQ(prj->plikZrodlowy, (dir_ / "drawing.plt").string());
  // Status panel 0 showed the file while it loaded and is cleared after.
  ASSERT_GE(host_.mainStatus.size(), 2u);
  EXPECT_EQ(host_.mainStatus.front(), "Open file " + prj->plikZrodlowy);
  EXPECT_EQ(host_.mainStatus.back(), "");
  EXPECT_FALSE(host_.busy);
  EXPECT_TRUE(host_.errors.empty());
}

TEST_F(ProjectLoadTest, FilesWithoutFiguresAndUnreadableFilesReportAndClose) {
  struct Case {
    const char* name;
    std::string text;
  };
  // Neither input draws anything: the second only moves with the pen up. Each load must give
  // exactly one zbiorPusty error and must leave busy false.
  for (const Case& c : {
           Case{"empty", ""},
           Case{"pen moves only", "IN;SP1;PU100,100;PU200,200;SP0;"},
       }) {
    host_.errors.clear();
    auto prj = LoadText(c.text);
    EXPECT_EQ(outcome_, LoadOutcome::Empty) << c.name;
    ASSERT_EQ(host_.errors.size(), 1u) << c.name;
    EXPECT_EQ(host_.errors[0].text.key, "zbiorPusty") << c.name;
    EXPECT_FALSE(host_.busy);
  }

  host_.errors.clear();
  // Load is called directly so that it can be given a path that was never written. 255 is the
  // keep-all colour from the first test.
  TMDIChild missing(*konfig_, host_);
  EXPECT_EQ(missing.Load(dir_ / "no_such.plt", 255, {}), LoadOutcome::ReaderError);
  ASSERT_EQ(host_.errors.size(), 1u);
  EXPECT_EQ(host_.errors[0].text.section, "Universal");
  EXPECT_EQ(host_.errors[0].text.key, "zbioruNieMoznaOtworzyc");
  EXPECT_FALSE(host_.busy);

  // A file type without a reader is a file that cannot be opened.
  host_.errors.clear();
  TMDIChild unknown(*konfig_, host_);
  unknown.ImportFileType = 9;
  EXPECT_EQ(unknown.Load(Write("x.plt", "SP1;PD10,10;"), 255, {}), LoadOutcome::ReaderError);
  ASSERT_EQ(host_.errors.size(), 1u);
  EXPECT_EQ(host_.errors[0].text.key, "zbioruNieMoznaOtworzyc");
}

TEST_F(ProjectLoadTest, MalformedFileKeepsNothingAndSaysWhereItFailed) {
  // The figure before the fault is whole, and still half a drawing.
  auto prj = LoadText("SP1;PA0,0;PD400,0;PU;PA5,5;PD1,2.5;");
  EXPECT_EQ(outcome_, LoadOutcome::Malformed);
  EXPECT_EQ(prj->FigCount(), 0);
  EXPECT_FALSE(prj->polaczony);
  EXPECT_FALSE(host_.busy);
  ASSERT_EQ(host_.errors.size(), 1u);
  EXPECT_EQ(host_.errors[0].text.key, "plikUszkodzony");
  EXPECT_EQ(host_.errors[0].title.key, "nieprawidlowyFormatPliku");
  const std::string& detail = host_.errors[0].detail;
  EXPECT_NE(detail.find("drawing.plt"), std::string::npos) << detail;
  EXPECT_NE(detail.find("\"2.5\""), std::string::npos) << detail;
  EXPECT_NE(detail.find("at byte 32"), std::string::npos) << detail;
}

TEST_F(ProjectLoadTest, SizeCheckScalesAndWarnsButKeepsTheProject) {
  // 4000 x 2000 units = 100 x 50 mm.
  const std::string rect = "SP1;PU0,0;PD4000,0,4000,2000,0,2000,0,0;PU;";
  struct Case {
    double skala;
    WorkingRange range;
    bool tooBig;
  };
  // At skala 100, 40 units make one mm. At skala 200 the rectangle is 200 x 100 mm, wider than the
  // 150 mm range, so a warning is given. At 50 it is 50 x 25 mm and fits exactly. A size equal to
  // the range passes, as the first case shows.
  const Case cases[] = {{100, {100, 50}, false},
                        {100, {99.9, 50}, true},
                        {100, {100, 49.9}, true},
                        {200, {150, 100}, true},
                        {50, {50, 25}, false}};
  for (const Case& c : cases) {
    host_.errors.clear();
    // host_.range is the working range that the size check compares the scaled project with.
    host_.range = c.range;
    ProjectSettings s;
    s.skala = c.skala;
    auto prj = LoadText(rect, s);
    EXPECT_EQ(outcome_, LoadOutcome::Loaded);
    EXPECT_EQ(prj->FigCount(), 1);
    EXPECT_EQ(host_.errors.size(), c.tooBig ? 1u : 0u) << c.skala << " " << c.range.x;
    if (c.tooBig) {
      EXPECT_EQ(host_.errors[0].text.key, "projektZaDuzy");
    }
  }
}

TEST_F(ProjectLoadTest, ZapiszHpglReadsBackAsTheSameFigures) {
  auto prj = LoadText(
      "SP1;PU0,0;PD4000,0,4000,2000,0,2000,0,0;PU;"
      "SP1;PU-100,-50;PD300,700,900,-20;PU;"
      "SP1;PU5000,5000;PD5000,5400;PU;");
  ASSERT_EQ(prj->FigCount(), 3);
  // A join added by a plan is written too; a figure without points is not.
  tfigura lacznik;
  lacznik.p = {{7000, 0}, {8000, 0}};
  prj->AddLacznik(lacznik, 5);
  prj->AddFigure(tfigura{});
  const auto out = dir_ / "out.plt";
  // ZapiszHpgl returns false when the write succeeds, and true when it fails, as the next test
  // shows.
  ASSERT_FALSE(prj->ZapiszHpgl(out));

  std::ifstream in(out, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("PA 0,0;\r\nPD 4000,0;\r\nPD 4000,2000;\r\n", 0), 0u) << text;
  // The join ends the file. Its two CRLF-ended moves of 12 bytes each, plus the 5-byte PU, make up
  // the last 29 bytes. The empty figure wrote nothing after it.
  EXPECT_EQ(text.substr(text.size() - 29), "PA 7000,0;\r\nPD 8000,0;\r\nPU;\r\n");

  RecordedProjectHost host2;
  TMDIChild back(*konfig_, host2);
  // The file is reloaded unplanned, so no plan adds figures to compare. The pop_back drops the
  // point list of the empty figure, which was not written.
  ASSERT_EQ(back.Load(out, 255, Unplanned()), LoadOutcome::Loaded);
  std::vector<Points> expected = PointLists(*prj);
  expected.pop_back();
  EXPECT_EQ(PointLists(back), expected);
}

TEST_F(ProjectLoadTest, ExportFailureLeavesNoFileAndReportsIt) {
  auto prj = LoadText("SP1;PU0,0;PD400,0;PU;");
  // A missing folder makes the export fail, and no partial file is left behind.
  EXPECT_TRUE(prj->ZapiszHpgl(dir_ / "no_such_folder" / "out.plt"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "no_such_folder" / "out.plt"));
}

TEST(PlanForMode, FollowsWorkModeAndRotaryDevice) {
  struct Case {
    int mode, stolik;
    PlanKind plan;
  };
  // Modes 0, 4 and 5 always cut. Mode 1 is rotary. Mode 2 is rotary only with device 0, and mode 3
  // turns with devices 0 and 1. Device 2 makes modes 1 to 3 cut. Mode 6 and mode -1 get no plan.
  const Case cases[] = {{0, 0, PlanKind::Cut},    {4, 1, PlanKind::Cut},     {5, 2, PlanKind::Cut},
                        {1, 2, PlanKind::Rotary}, {2, 0, PlanKind::Rotary},  {2, 1, PlanKind::Cut},
                        {2, 2, PlanKind::Cut},    {3, 0, PlanKind::Turning}, {3, 1, PlanKind::Turning},
                        {3, 2, PlanKind::Cut},    {6, 0, PlanKind::None},    {-1, 0, PlanKind::None}};
  for (const Case& c : cases) EXPECT_EQ(PlanForMode(c.mode, c.stolik), c.plan) << c.mode << "/" << c.stolik;
}

TEST_F(ProjectLoadTest, DirectionTurnsProfilesTowardTheAskedSide) {
  auto prj = LoadText("SP1;PU400,0;PD0,0;PU;SP1;PU1000,0;PD1400,100;PU;SP1;PU2000,0;PD2000,500;PU;");
  ASSERT_EQ(prj->FigCount(), 3);
  prj->Fig(0).par.resize(2);
  prj->Fig(0).par[0].wspx = 7;
  prj->Fig(1).entry = 3;
  // With 1, each sloped or horizontal profile starts at its smaller x, its plan values are
  // reversed with its points, and its entry is reset. The vertical line is not turned, and
  // JakiKierunek gives 0 for it and for index -1.
  prj->UstawKierunek(1);
  EXPECT_EQ(prj->Fig(0).p.front(), (TPoint{0, 0}));
  EXPECT_EQ(prj->Fig(0).par[1].wspx, 7);  // the plan values turn with the points
  EXPECT_EQ(prj->Fig(1).p.front(), (TPoint{1000, 0}));
  EXPECT_EQ(prj->Fig(1).entry, 0);
  EXPECT_EQ(prj->JakiKierunek(0), 1);
  EXPECT_EQ(prj->JakiKierunek(2), 0);
  EXPECT_EQ(prj->JakiKierunek(-1), 0);
  prj->UstawKierunek(0);
  EXPECT_EQ(prj->Fig(0).p.front(), (TPoint{400, 0}));
  EXPECT_EQ(prj->Fig(1).p.front(), (TPoint{1400, 100}));
  EXPECT_EQ(prj->JakiKierunek(1), -1);
  // -1 reverses every figure, the vertical one too, which then starts at its top (2000,500).
  prj->OdwrocKierunek(-1);
  EXPECT_EQ(prj->Fig(0).p.front(), (TPoint{0, 0}));
  EXPECT_EQ(prj->Fig(2).p.front(), (TPoint{2000, 500}));
}

TEST_F(ProjectLoadTest, AddedFiguresAndJoinsCarryTheirMarks) {
  auto prj = LoadText("SP1;PU0,0;PD400,0;PU;");
  tfigura f;
  f.p = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
  // AddFigure marks a figure as original with typ 1. AddLacznik marks a join as not original, with
  // the type it is given. A figure without points is added but is not valid.
  prj->AddFigure(f);
  prj->AddLacznik(f, 7);
  tfigura empty;
  prj->AddFigure(empty);
  ASSERT_EQ(prj->FigCount(), 4);
  EXPECT_TRUE(prj->Fig(1).orginal);
  EXPECT_EQ(prj->Fig(1).typ, 1);
  EXPECT_FALSE(prj->Fig(2).orginal);
  EXPECT_EQ(prj->Fig(2).typ, 7);
  EXPECT_FALSE(prj->Fig(3).valid);
  prj->Zaznacz(2);
  EXPECT_EQ(prj->StatusBarText, "Project_window/wybranaFiguraNr2");
  // An index outside the figures clears the selection and the status text.
  prj->Zaznacz(9);
  EXPECT_EQ(prj->selected, -1);
  EXPECT_EQ(prj->StatusBarText, "");
}

}  // namespace
}  // namespace tresmont::test
