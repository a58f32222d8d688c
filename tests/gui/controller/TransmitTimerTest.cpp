// A program streamed to the virtual cutter from the GUI's timer: progress in
// status panel 0, the machine running the program to its end, and the main
// window's close stopping a stream.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cmath>
#include <fstream>

#include "../../core/app/TempFolder.h"
#include "../GuiTest.h"
#include "controller/Controller.h"
#include "gui/app/MainForm.h"
#include "gui/app/StatusBarPanels.h"
#include "gui/controller/ControllerLink.h"
#include "gui/controller/TransmitTimer.h"
#include "gui/project/ProjectEventPump.h"
#include "program/StreamWriter.h"
#include "sim/VirtualCutter.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;

class RecordedMessages final : public ControllerMessages {
 public:
  void Error(std::string_view section, std::string_view key, std::string_view) override {
    errors.push_back(std::string(section) + "/" + std::string(key));
  }
  void Notice(std::string_view) override {}
  std::vector<std::string> errors;
};

class TransmitTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApplication();
    ctx_ = std::make_unique<ProgramContext>(
        CommandLine({"US", "VirtualCutter='KSP'", "dataDir='" + (dir_.path() / "data").string() + "'"}),
        TRESMONT_PROGRAM_DIR,
        ShellFolders{dir_.path() / "local", dir_.path() / "common", dir_.path() / "docs"}, 1);
    ASSERT_FALSE(ctx_->Start());
    form_ = std::make_unique<TMainForm>(*ctx_);
    link_ = new ControllerLink(*ctx_, *form_);
    ASSERT_NE(link_->virtualCutter(), nullptr);
    ctl_ = std::make_unique<Controller>(link_->usb(), ctx_->cmd(), link_->clock(), pump_, messages_);
    ctl_->ControllerInit();
    transmit_ = new TransmitTimer(*ctl_, link_->clock(), pump_, messages_, *form_);
    transmit_->OnEnd = [this](TransmitEnd why) { ends_.push_back(why); };
    form_->show();
  }
  void TearDown() override {
    ctl_.reset();
    form_.reset();  // the timer and the link go with the window
  }

  QString Panel0() const { return form_->statusPanels()->text(0); }
  QString Txt(const char* section, const char* key) const {
    return QString::fromStdString(ctx_->texts().dajTxt(section, key));
  }
  // Handles events until done() holds or limitMs passed; the panel 0 texts seen meanwhile.
  QStringList RunUntil(const std::function<bool()>& done, int limitMs) {
    QStringList seen;
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < limitMs) {
      QApplication::processEvents(QEventLoop::AllEvents, 5);
      if (seen.isEmpty() || seen.back() != Panel0()) seen << Panel0();
    }
    return seen;
  }

  testing::TempFolder dir_;
  std::unique_ptr<ProgramContext> ctx_;
  std::unique_ptr<TMainForm> form_;
  ControllerLink* link_ = nullptr;
  ProjectEventPump pump_;
  RecordedMessages messages_;
  std::unique_ptr<Controller> ctl_;
  TransmitTimer* transmit_ = nullptr;
  std::vector<TransmitEnd> ends_;
};

TEST_F(TransmitTimerTest, ProgramStreamsToTheVirtualCutterAndRunsToItsEnd) {
  // A zigzag of 150 short moves: more than one batch, under a second of cutting.
  const fs::path program = dir_.path() / "out.cn";
  WriterSettings settings;
  settings.szybkoscObrobki = 3000;
  {
    ThpglWriter w(WriterMachineFrom(*ctl_, false), settings,
                  [this](std::span<const uint8_t> b) { return ctl_->SendCommand(b); });
    w.saveindex = kSaveCut;
    ASSERT_FALSE(w.save(program));
    w.setabsol(0, 0, 0);
    w.SaveToList = true;
    for (int i = 1; i <= 150; ++i) w.lineto(8 * i, 8 * (i % 2), true, true, 0);  // 0.2 mm steps
    w.ObliczSzybkosci();
    w.SaveToList = false;
    w.saveListToFile();
    ASSERT_FALSE(w.closewrite());
  }
  ASSERT_TRUE(PrepareForProgram(*ctl_, link_->clock()));
  ASSERT_TRUE(SetProgramOrigin(*ctl_));

  transmit_->arm().Settings.cbPominOpoznienieStartu = true;
  // What panel 0 shows after each of the transmission's updates.
  QStringList seen;
  transmit_->arm().ShowStatus = [this, &seen, show = transmit_->arm().ShowStatus](const std::string& text,
                                                                                  uint32_t colour) {
    show(text, colour);
    seen << Panel0();
  };
  ASSERT_TRUE(transmit_->start(program));
  EXPECT_TRUE(transmit_->timer()->isActive());
  EXPECT_EQ(form_->findChild<TransmitTimer*>("TransArm"), transmit_);

  RunUntil([this] { return !transmit_->running(); }, 10'000);
  ASSERT_FALSE(transmit_->running());
  EXPECT_EQ(ends_, std::vector<TransmitEnd>{TransmitEnd::Finished});
  EXPECT_FALSE(transmit_->timer()->isActive());
  EXPECT_EQ(transmit_->arm().Batches, 2);
  // The progress with its spinner after each of the two batches, then the end.
  const QString sent = Txt("Transmission", "przeslano") + " ";
  ASSERT_EQ(seen.size(), 3) << seen.join(" / ").toStdString();
  EXPECT_TRUE(seen[0].startsWith(sent) && seen[0].endsWith("% \\") && seen[0] != sent + "100% \\")
      << seen[0].toStdString();
  EXPECT_EQ(seen[1], sent + "100% |");
  EXPECT_EQ(seen[2], Txt("Transmission", "koniecTransmisji"));
  EXPECT_EQ(Panel0(), seen[2]);

  // The machine cuts the whole program and ends where the drawing ends.
  VirtualCutter& cutter = *link_->virtualCutter();
  RunUntil([&] { return cutter.ProgramCommands() == 0 && !(cutter.State() & sb::kWork); }, 20'000);
  EXPECT_EQ(cutter.ProgramsStarted(), 1);
  EXPECT_EQ(cutter.ProgramCommands(), 0u);
  EXPECT_FALSE(cutter.State() & sb::kWork);
  const WireSample end = cutter.Wire();
  EXPECT_NEAR(end.xFront, 30.0, 0.05);
  EXPECT_NEAR(end.yFront, 0.0, 0.05);
  EXPECT_FALSE(end.heating);
  EXPECT_TRUE(messages_.errors.empty());
}

TEST_F(TransmitTimerTest, ClosingTheMainWindowStopsTheStream) {
  // 40000 one-millisecond pauses: the memory fills long before the end.
  const fs::path program = dir_.path() / "long.cn";
  {
    std::ofstream out(program, std::ios::binary);
    for (int i = 0; i < 40000; ++i) out.write("p\x01", 2);
  }
  ASSERT_TRUE(transmit_->start(program));
  RunUntil([this] { return transmit_->arm().licznik >= 200; }, 10'000);
  ASSERT_TRUE(transmit_->running());

  EXPECT_TRUE(form_->close());
  EXPECT_FALSE(transmit_->running());
  EXPECT_FALSE(transmit_->timer()->isActive());
  EXPECT_EQ(ends_, std::vector<TransmitEnd>{TransmitEnd::Stopped});
  EXPECT_EQ(Panel0(), Txt("Transmission", "koniecTransmisji"));
  const int sent = transmit_->arm().licznik;
  RunUntil([] { return false; }, 50);
  EXPECT_EQ(transmit_->arm().licznik, sent);
}

}  // namespace
}  // namespace tresmont
