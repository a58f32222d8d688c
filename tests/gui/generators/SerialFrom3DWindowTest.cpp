// The serial generator from 3-D over a main window: a mesh read on its
// thread, one project window per step with its series number, the
// refusals, the question about several figures, and "Anuluj" while the
// outline workers run. The workers are waited for, never slept on.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <cstdlib>

#include "../../core/generators/MeshFixtures.h"
#include "../project/ProjectWindowFixture.h"
#include "config/konfig.h"
#include "gui/app/FltEdit.h"
#include "gui/generators/TRAWview.h"
#include "gui/generators/TfGenSer.h"
#include "gui/generators/TfModelInfo.h"

namespace tresmont::testing {
namespace {

class SerialFrom3DWindow : public ProjectWindowFixture {
 protected:
  void SetUp() override {
    ProjectWindowFixture::SetUp();
    messages_.show = [this](const QString& text, bool error) { shown_ << (error ? "E|" : "I|") + text; };
    messages_.askOkCancel = [this](const QString& text) {
      questions_ << text;
      return answerOk_;
    };
    messages_.chooseFile = [this](const QString&) { return chosen_; };
    window_ = std::make_unique<TfGenSer>(*form_, services_, messages_);
    window_->show();
  }
  void TearDown() override {
    window_.reset();
    ProjectWindowFixture::TearDown();
  }
  // The workers' reports are posted to the window: waits for the workers,
  // then hands the reports over.
  void Settle() {
    window_->WaitForWorkers();
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
  }
  void Read(const test::Mesh& mesh, const std::string& name = "kostka.raw") {
    window_->LoadRaw(Write(name, test::RawText(mesh)));
    Settle();
  }
  void Generate(int steps) {
    window_->findChild<TFltEdit*>("feIloscObrotow")->setValue(steps);
    window_->findChild<QPushButton*>("btnGeneruj")->click();
  }
  QPushButton* Button(const char* name) const { return window_->findChild<QPushButton*>(name); }
  QStringList Titles() const {
    QStringList t;
    for (QMdiSubWindow* w : Windows()) t << w->windowTitle();
    return t;
  }

  GenSerMessages messages_;
  QStringList shown_, questions_;
  bool answerOk_ = true;
  QString chosen_;
  std::unique_ptr<TfGenSer> window_;
};

TEST_F(SerialFrom3DWindow, MakesOneProjectWindowPerStepWithItsSeriesNumber) {
  EXPECT_FALSE(Button("btnGeneruj")->isEnabled());
  EXPECT_FALSE(Button("btnModelInfo")->isEnabled());
  Read(test::BoxMesh(100, 50, 60));
  ASSERT_TRUE(window_->model());
  EXPECT_EQ(window_->model()->triangles.size(), 12u);
  EXPECT_EQ(window_->statusText(0), Txt("SerialCutFrom3D", "importRAWzakonczony"));
  EXPECT_TRUE(Button("btnGeneruj")->isEnabled());
  EXPECT_TRUE(Button("btnModelInfo")->isEnabled());

  Generate(4);
  EXPECT_TRUE(window_->generating());
  EXPECT_FALSE(Button("btnGeneruj")->isEnabled());
  EXPECT_TRUE(window_->view()->locked());
  Settle();
  EXPECT_FALSE(window_->generating());
  EXPECT_TRUE(shown_.isEmpty()) << shown_.join("\n").toStdString();
  ASSERT_EQ(Titles(), QStringList({"kostka [0.00 st]", "kostka [45.00 st]", "kostka [90.00 st]",
                                   "kostka [135.00 st]"}));
  const QList<QMdiSubWindow*> windows = Windows();
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(windows[k]->property("numer_serii").toInt(), k + 1);
    const TMDIChild& prj = Project(windows[k])->project();
    EXPECT_EQ(prj.numer_serii, k + 1);
    EXPECT_TRUE(prj.jednakreskaikoniec);
    EXPECT_EQ(prj.ImportFileType, 1);
  }
  // 90 degrees: the 60 mm depth across.
  EXPECT_NEAR(JednostkiNaMm(Project(windows[2])->project().size_x), 60, 0.2);
  EXPECT_TRUE(windows[3]->property("OdcinajPoZakonczeniu").toBool());
  EXPECT_EQ(konfig_->Mode.ItemIndex(), kModeSerial);
  // The view followed the steps, and the window closed by itself.
  EXPECT_EQ(window_->view()->katPoziomy(), -180);
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(SerialFrom3DWindow, RefusesWhatItCannotGenerateBeforeAnyWindowIsMade) {
  window_->LoadRaw(dir_.path() / "brak.raw");
  Settle();
  ASSERT_EQ(shown_.size(), 1);
  EXPECT_EQ(shown_[0], "E|" + Txt("Universal", "txtPlikuBrak") + "\r\n" +
                           QString::fromStdString((dir_.path() / "brak.raw").string()));
  shown_.clear();
  window_->LoadRaw(Write("pusty.raw", "Object1\nnothing here\n"));
  Settle();
  ASSERT_EQ(shown_.size(), 1);
  EXPECT_TRUE(shown_[0].startsWith("E|" + Txt("SerialCutFrom3D", "modelPusty"))) << shown_[0].toStdString();
  EXPECT_FALSE(Button("btnGeneruj")->isEnabled());
  EXPECT_TRUE(Button("btnPlikRaw")->isEnabled());

  // Wider than the machine's X range.
  shown_.clear();
  services_.machineRange = [] { return std::optional<WorkingRange>(WorkingRange{80, 800}); };
  Read(test::BoxMesh(100, 50, 60));
  Generate(4);
  EXPECT_FALSE(window_->generating());
  EXPECT_EQ(shown_, QStringList({"E|" + Txt("Main_window", "projektZaDuzy")}));
  EXPECT_TRUE(Windows().isEmpty());
  EXPECT_TRUE(Button("btnGeneruj")->isEnabled());
}

TEST_F(SerialFrom3DWindow, SeveralFiguresInAStepAreAskedAboutAndCancelLeavesNoWindow) {
  // A square ring, its hole seen through at 0 degrees: a closed figure that
  // only the hidden option keeps. Ctrl+Shift+Alt+F12 shows the option.
  test::Mesh ring = test::BoxMesh(60, 20, 10);
  for (const TRawTriangle& t : test::BoxMesh(60, 20, 10, 0, 0, 40)) ring.push_back(t);
  for (const TRawTriangle& t : test::BoxMesh(20, 20, 10, 0, 0, 20)) ring.push_back(t);
  for (const TRawTriangle& t : test::BoxMesh(20, 20, 10, 40, 0, 20)) ring.push_back(t);
  Read(ring, "ramka.raw");
  auto* keep = window_->findChild<QCheckBox*>("cbZostawZamknieteFig");
  EXPECT_TRUE(keep->isHidden());
  QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  QApplication::sendEvent(window_.get(), &f12);
  EXPECT_FALSE(keep->isHidden());

  // Without the option: no question.
  window_->findChild<QCheckBox*>("cbZamkniOknoAut")->setChecked(false);
  Generate(2);
  Settle();
  EXPECT_TRUE(questions_.isEmpty());
  ASSERT_EQ(Windows().size(), 2);
  EXPECT_EQ(Project(Windows()[0])->project().FigCount(), 1);

  keep->setChecked(true);
  answerOk_ = false;
  Generate(2);
  Settle();
  ASSERT_EQ(questions_.size(), 1);
  EXPECT_TRUE(questions_[0].startsWith(Txt("SerialCutFrom3D", "wieleFigur")));
  EXPECT_TRUE(Windows().isEmpty());
  EXPECT_FALSE(window_->generating());
  EXPECT_EQ(window_->krokBiezacy(), 1);

  answerOk_ = true;
  Generate(2);
  Settle();
  ASSERT_EQ(Titles(), QStringList({"ramka [0.00 st]", "ramka [90.00 st]"}));
  EXPECT_GE(Project(Windows()[0])->project().FigCount(), 2);
  EXPECT_TRUE(window_->isVisible());
}

TEST_F(SerialFrom3DWindow, AnulujStopsTheWorkersAndClosingWaitsForThem) {
  Read(test::RevolutionMesh(40, 20, 60, 48), "stozek.raw");
  Generate(36);
  ASSERT_TRUE(window_->generating());
  // Closing is refused while the workers run.
  EXPECT_FALSE(window_->close());
  EXPECT_EQ(shown_, QStringList({"I|" + Txt("SerialCutFrom3D", "zakonczGenPlikowWy")}));
  EXPECT_TRUE(window_->isVisible());

  Button("btnAnuluj")->click();
  EXPECT_FALSE(window_->generating());
  // Reports still on their way belong to the stopped run.
  Settle();
  EXPECT_TRUE(Windows().isEmpty());
  EXPECT_TRUE(Button("btnGeneruj")->isEnabled());
  EXPECT_EQ(window_->krokBiezacy(), 1);
  EXPECT_EQ(window_->view()->katPoziomy(), 0);
  EXPECT_TRUE(window_->isVisible());
  // Without a run, "Anuluj" closes the window.
  Button("btnAnuluj")->click();
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(SerialFrom3DWindow, ModelPropertiesShowTheSizesAndExtremes) {
  const auto file = Write("kostka.raw", test::RawText(test::BoxMesh(100, 50, 60, -10, 5)));
  const RawRead read = ReadRawMesh(file, kUnitMillimetre, 1000);
  ASSERT_EQ(read.error, RawReadError::None);
  TfModelInfo info(ctx_->texts(), file, read.model, kUnitMillimetre);
  auto text = [&info](const char* name) {
    auto* l = info.findChild<QLabel*>(name);
    return l ? l->text() : QString("missing");
  };
  EXPECT_EQ(text("ePlikModelu"), "kostka.raw");
  EXPECT_EQ(text("eSzerokoscX"), "100.00");
  EXPECT_EQ(text("eMinX"), "-10.00");
  EXPECT_EQ(text("eMaxX"), "90.00");
  EXPECT_EQ(text("eDlugoscY"), "50.00");
  EXPECT_EQ(text("eMinZ"), "5.00");
  EXPECT_EQ(text("eWysokoscZ"), "60.00");
  EXPECT_TRUE(text("lMin").endsWith("[mm]")) << text("lMin").toStdString();
}

// The picture of the documentation: TRESMONT_SCREENSHOT names the file to
// write. The mesh view draws only where OpenGL is available (run it on an
// X server, QT_QPA_PLATFORM=xcb).
TEST_F(SerialFrom3DWindow, ScreenshotOfTheGeneratorWithAMesh) {
  const char* target = std::getenv("TRESMONT_SCREENSHOT");
  if (!target) GTEST_SKIP() << "TRESMONT_SCREENSHOT not set";
  // A vase: a cylinder on a wider cone.
  test::Mesh vase = test::RevolutionMesh(45, 25, 70, 64);
  for (TRawTriangle t : test::RevolutionMesh(25, 35, 60, 64)) {
    for (float* y : {&t.y1, &t.y2, &t.y3}) *y += 70;
    vase.push_back(t);
  }
  Read(vase, "wazon.raw");
  window_->resize(440, 640);
  window_->view()->ObrocPoziomo(-30);
  window_->view()->PochylPionowo(25);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(window_->grab().save(QString::fromLocal8Bit(target)));
}

}  // namespace
}  // namespace tresmont::testing
