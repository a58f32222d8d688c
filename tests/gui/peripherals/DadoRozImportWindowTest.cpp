// The DadoROZ import from the main window's button: the question window
// found by its control names, the DXF written to the export folder and
// opened as a project with per-point values, and the error message.
#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "../project/ProjectWindowFixture.h"
#include "gui/app/FltEdit.h"
#include "gui/peripherals/DadoRozImportWindows.h"
#include "gui/peripherals/TFormDadoROZImport.h"

namespace tresmont::testing {
namespace {

// The .nc fixtures read by these tests.
const std::filesystem::path kDadoFixtures = std::filesystem::path(TRESMONT_TEST_DATA_DIR) / "dadoroz";

class DadoRozImportWindow : public ProjectWindowFixture {
 protected:
  void Install(std::function<bool(TFormDadoROZImport&)> ask, std::optional<std::filesystem::path> program) {
    DadoRozImportDialogs d;
    d.ask = std::move(ask);
    // Records each folder the import asks in. Returning std::nullopt acts as the operator choosing
    // no program.
    d.chooseProgram = [this, program](const std::filesystem::path& folder) {
      folders_.push_back(folder);
      return program;
    };
    // Errors are collected instead of shown, so the tests can count them.
    d.error = [this](const QString& text) { errors_ << text; };
    InstallDadoRozImport(*form_, *konfig_, d);
  }
  void ClickImport() {
    auto* button = form_->findChild<QToolButton*>("sbImportFromDadoROZ");
    ASSERT_NE(button, nullptr);
    button->click();
  }
  static void Choose(TFormDadoROZImport& q, const char* radio) {
    q.findChild<QRadioButton*>(radio)->setChecked(true);
  }

  std::vector<std::filesystem::path> folders_;
  QStringList errors_;
};

TEST_F(DadoRozImportWindow, QuestionWindowTakesWholeNumbersOfAPartialDrawing) {
  TFormDadoROZImport q(ctx_->texts());
  auto* feRows = q.findChild<TFltEdit*>("feRows");
  auto* feCols = q.findChild<TFltEdit*>("feCols");
  ASSERT_TRUE(feRows && feCols);
  EXPECT_TRUE(q.findChild<QRadioButton*>("rbPrgWhitoutEntryNumPieces")->isChecked());
  EXPECT_EQ(q.findChild<QRadioButton*>("rbPrgWhitEntryNumPieces")->text(),
            "A partial drawing to be multiplied in rows and columns.");
  // With the default option, rows and columns and their labels are disabled.
  EXPECT_FALSE(feRows->isEnabled());
  EXPECT_FALSE(q.findChild<QLabel*>("labCols")->isEnabled());
  Choose(q, "rbPrgWhitEntryNumPieces");
  EXPECT_TRUE(feRows->isEnabled());
  EXPECT_TRUE(q.FFileOfParts);
  // 2.9 is accepted and kept as the whole number 2.
  feRows->findChild<QLineEdit*>()->setText("2.9");
  feCols->findChild<QLineEdit*>()->setText("3");
  q.findChild<QPushButton*>("btnOK")->click();
  EXPECT_EQ(q.result(), QDialog::Accepted);
  EXPECT_EQ(q.FRows, 2);
  EXPECT_EQ(q.FCols, 3);
  Choose(q, "rbPrgWhitoutEntryNumPieces");
  // Switching back to the whole-drawing option clears the flag.
  EXPECT_FALSE(q.FFileOfParts);
}

TEST_F(DadoRozImportWindow, ImportOpensTheDxfAsAProjectWithItsValues) {
  Install(
      [](TFormDadoROZImport& q) {
        Choose(q, "rbPrgWhitEntryNumPieces");
        q.FCols = 2;
        q.FRows = 2;
        return true;
      },
      kDadoFixtures / "element.nc");
  ClickImport();
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
  ASSERT_EQ(folders_.size(), 1u);
  // The program is chosen in the configured DadoROZ program folder.
  EXPECT_EQ(folders_[0], ctx_->AppCfg().DadoRozPrgDir);
  // The DXF keeps the program's full name and adds ".dxf", inside the configured export folder.
  const auto target = ctx_->AppCfg().DxfExportDir / "element.nc.dxf";
  EXPECT_TRUE(std::filesystem::exists(target));
  ASSERT_EQ(Windows().size(), 1);
  const TMDIChild& prj = Project(Windows().back())->project();
  EXPECT_TRUE(prj.DadoRozDxfFormat);
  ASSERT_GE(prj.FigCount(), 1);
  // Each point of the first figure has its own entry in the per-point list.
  EXPECT_EQ(prj.Fig(0).ListaPPS.size(), prj.Fig(0).p.size());
  EXPECT_EQ(prj.Fig(0).fig_pk.X, 1200);  // two notches of 10 mm with 5 mm between, from x 5 mm

  // Again: the same file replaced and a second window.
  ClickImport();
  EXPECT_EQ(Windows().size(), 2);
}

TEST_F(DadoRozImportWindow, CancelOrAnErrorLeavesNoFileAndNoWindow) {
  Install([](TFormDadoROZImport&) { return false; }, kDadoFixtures / "plate.nc");
  ClickImport();
  // Cancelling at the question ends the import before any program is asked for.
  EXPECT_TRUE(folders_.empty());
  // No program chosen: nothing happens and no error is reported, as the final count shows.
  Install([](TFormDadoROZImport&) { return true; }, std::nullopt);
  ClickImport();
  Install([](TFormDadoROZImport&) { return true; }, kDadoFixtures / "bad_arc.nc");
  ClickImport();
  EXPECT_TRUE(Windows().isEmpty());
  EXPECT_FALSE(std::filesystem::exists(ctx_->AppCfg().DxfExportDir / "plate.nc.dxf"));
  EXPECT_FALSE(std::filesystem::exists(ctx_->AppCfg().DxfExportDir / "bad_arc.nc.dxf"));
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_EQ(errors_[0], Txt("DadoROZInterpreter", "InterpreterError") + "42\r\n" +
                            Txt("DadoROZInterpreter", "InterpreterErrorLineNr") + "2.\r\n");
}

TEST_F(DadoRozImportWindow, SaveAsDxfWritesTheFileItsDialogAsksFor) {
  Open(Write("square.plt", "SP1;PU0,0;PD401,0,401,400,0,400,0,0;PU;"));
  ASSERT_EQ(Windows().size(), 1);
  form_->mdiArea()->setActiveSubWindow(Windows().back());
  const auto out = dir_.path() / "saved.dxf";
  QString caption;
  // The hook receives the prepared dialog, keeps its caption and returns the target path without
  // showing anything.
  form_->hooks().askSaveFile = [&](QFileDialog& dialog) {
    caption = dialog.windowTitle();
    return QString::fromStdString(out.string());
  };
  QAction* item = form_->MenuAction("FileSaveAsDXF");
  ASSERT_NE(item, nullptr);
  // The item is enabled by hand before triggering.
  item->setEnabled(true);
  item->trigger();
  EXPECT_EQ(caption, "Save output file as DXF");
  const std::string text = [&out] {
    // Binary reading keeps the "\r\n" that the search below expects.
    std::ifstream in(out, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  // Group codes 10 and 20 carry X and Y. The 401-unit side becomes 10.025 at 40 units per
  // millimetre, and 400 becomes 10.0.
  EXPECT_NE(text.find("  10\r\n10.025\r\n  20\r\n10.0\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace tresmont::testing
