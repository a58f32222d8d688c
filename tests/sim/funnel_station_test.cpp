// The funnel roof cutting station on the virtual KSX with three fake label
// printers: the list loaded, the machine sent to the loading position,
// START cuts the selected panel, its label goes to every printer, and the
// end of the program marks the panel cut and selects the next one.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "JobRig.h"
#include "generators/skosnyY.h"
#include "sim/FakeLabelPrinter.h"

namespace tresmont::testing {
namespace {

// Records each shown motion message as "section/key", so a test can look for it by that name.
class FunnelMotionHost final : public MotionHost {
 public:
  void Show(const MotionMessage& m) override { shown.push_back(m.section + "/" + m.key); }
  std::vector<std::string> shown;
};

// Records every message, question and event. Each question is answered with yes. Starting hands
// the program to the transmission arm, and pausing pauses the panel before it stops the arm.
class FunnelTestHost final : public FunnelStationHost {
 public:
  FunnelTestHost(TTransArm& arm, Tster& panel) : arm_(arm), panel_(panel) {}
  void Message(PanelMessageKind, const std::string& header, const std::string& text) override {
    // An empty header stores the text alone, and any other header stores "header: text". The
    // refusal tests compare against exactly this form.
    messages.push_back(header.empty() ? text : header + ": " + text);
  }
  bool AskYesNo(const std::string& text) override {
    asked.push_back(text);
    return yes;
  }
  bool StartTransmission(const std::filesystem::path& program) override { return arm_.start(program); }
  void PauseProgram() override {
    panel_.wstrzymaj();
    arm_.stop();
  }
  void Report(TEventType type, const std::vector<std::pair<std::string, std::string>>& data) override {
    events.push_back({type, data});
  }
  std::vector<std::string> messages, asked;
  std::vector<std::pair<TEventType, std::vector<std::pair<std::string, std::string>>>> events;
  bool yes = true;

 private:
  TTransArm& arm_;
  Tster& panel_;
};

// Three printers on one port, as the cell has them: 127.0.0.1 … .3.
struct FakeCell {
  // Members are built in declaration order. left is built first and picks the port, and top and
  // right then join that same port.
  FakeLabelPrinter left;
  FakeLabelPrinter top{left.Port(), {}, "127.0.0.2"};
  FakeLabelPrinter right{left.Port(), {}, "127.0.0.3"};
};

struct FunnelRig : JobRig {
  // ctx is declared after motionHost, motionSettings and flags, so those are already constructed
  // when ctx is built from them.
  FunnelRig()
      : JobRig("KSX"), stationHost(arm, panel), ctx{ctl, clock, pump, motionHost, motionSettings, flags} {
    flags.HomingRequired = false;
    settings.szybkoscObrobki = 3000;
    settings.Pauza_w_kacie = 50;
    settings.feuSzybkoscPrzestawcza = 10000;
    settings.chkEnablePrinting = true;
    // The three addresses and the port match FakeCell. The ks_2 template shows up in the opening
    // as LOADPROJECT "ks_2.lbl".
    settings.txtPrnLeft = "127.0.0.1";
    settings.txtPrnTop = "127.0.0.2";
    settings.txtPrnRight = "127.0.0.3";
    settings.txtIPPort = std::to_string(printers.left.Port());
    settings.txtPrnLabelTemplate = "ks_2";
    settings.chkPrnAddPanelPos = true;
  }
  std::unique_ptr<TfSkosnyY> Open() {
    auto s =
        std::make_unique<TfSkosnyY>(ctl, ctx, steady, stationHost, KeyText, folder.path() / "data", settings);
    // A 60 ms reply window keeps the real-time waits for printer replies short. Create runs before
    // the station is returned, and after it the top printer has the opening commands.
    s->printerTimings.replyWindow = Clock::Ms(60);
    s->Create();
    return s;
  }
  std::filesystem::path List(const std::string& text) {
    const auto file = folder.path() / "roof.csv";
    // Binary mode keeps the "\n" line ends exactly as written.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  FakeCell printers;
  SteadyClock steady;  // the printers' waits are real
  FunnelTestHost stationHost;
  FunnelMotionHost motionHost;
  MotionSettings motionSettings;
  MotionFlags flags;
  MotionContext ctx;
  FunnelStationSettings settings;
};

TEST(FunnelStation, StartCutsTheSelectedPanelPrintsItsLabelAndMarksItCut) {
  FunnelRig rig;
  rig.Home();
  auto station = rig.Open();
  ASSERT_TRUE(rig.stationHost.messages.empty()) << rig.stationHost.messages.front();
  EXPECT_TRUE(station->StartEnabled());
  const std::vector<std::string> opening = {"MARK STOP", "SELECTGROUP 1", "LOADPROJECT \"ks_2.lbl\"",
                                            "MARK START"};
  EXPECT_EQ(rig.printers.top.Received(), opening);

  // The expected label joins S-1, B and 4.2 with a star after each part, and 4.2 is written as
  // 4-2.
  ASSERT_TRUE(station->LoadList(rig.List("3;800;S-1;2;B;4.2;80;80;80;80\n3;800;S-2;2;B;4.3;80;80;80;80\n")));
  ASSERT_EQ(station->rows.size(), 2u);
  EXPECT_EQ(station->rows[0][funnel_col::kEtykieta], "S-1*B*4-2*");
  // Row 0 is the selected one right after loading.
  EXPECT_EQ(station->nrPobranegoWiersza, 0);

  // Not at the loading position yet.
  rig.MoveTo(400, 300);
  // Away from the loading position, START is refused with one message. btnUstawClick then drives
  // the front of the wire to X 0, Y 0.
  EXPECT_FALSE(station->btnStartClick());
  ASSERT_EQ(rig.stationHost.messages.size(), 1u);
  EXPECT_EQ(rig.stationHost.messages[0],
            "Przed cięciem panelu maszynę należy ustawic w pozycji do załadunku");
  ASSERT_TRUE(station->btnUstawClick());
  EXPECT_NEAR(rig.cutter.Wire().xFront, 0, 0.01);
  EXPECT_NEAR(rig.cutter.Wire().yFront, 0, 0.01);

  rig.stationHost.messages.clear();
  rig.cutter.ClearTrace();
  ASSERT_TRUE(station->btnStartClick()) << rig.stationHost.messages.front();
  EXPECT_EQ(station->nrWycinanegoWiersza, 0);
  // Each printer holds five lines. The opening takes four of them, and the last is the selected
  // row's label.
  for (FakeLabelPrinter* p : {&rig.printers.left, &rig.printers.top, &rig.printers.right}) {
    const auto lines = p->Received();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.back(), "BUFFERDATA 1 \"S-1*B*4-2*\"");
  }
  // The clock runs for up to 3'600'000, stopping early once the program has ended. Limit faults
  // must stay at 0.
  rig.Run(3'600'000, [&] { return rig.Ended(); });
  ASSERT_TRUE(rig.Ended());
  EXPECT_EQ(rig.cutter.LimitFaults(), 0);
  // The station learns of the end only through this call. It then writes "1" into the cut and
  // printed columns of row 0 and selects row 1.
  station->oglosZakonczenieCieciaPanelaDachowego();
  EXPECT_EQ(station->rows[0][funnel_col::kWycieto], "1");
  EXPECT_EQ(station->rows[0][funnel_col::kDruk], "1");
  EXPECT_EQ(station->nrPobranegoWiersza, 1);

  // The slab was cut level along X through the block, 80 mm over the table
  // top (12 mm above Y 0 on this machine), from the table's axis on.
  // The trace holds the ends of every straight motion.
  const auto& samples = rig.cutter.Trace().Samples();
  // The cut is found as one straight segment from X 1500 to X 2300, 800 long. Its two ends must
  // sit at Y 92 front and back: 80 over the table top, plus the table top's 12 above Y 0.
  bool cut = false;
  for (std::size_t k = 0; k + 1 < samples.size(); ++k) {
    const WireSample &from = samples[k], &to = samples[k + 1];
    if (std::abs(from.xFront - 1500) < 0.01 && std::abs(to.xFront - 2300) < 0.01) {
      cut = true;
      for (const WireSample* s : {&from, &to}) {
        EXPECT_NEAR(s->yFront, 92, 0.01);
        EXPECT_NEAR(s->yBack, 92, 0.01);
      }
    }
  }
  EXPECT_TRUE(cut);
  // When the program ends, the wire stands at the machine's X limit.
  EXPECT_NEAR(rig.cutter.Wire().xFront, rig.ctl.Params.LimitX, 0.01);
  ASSERT_FALSE(rig.stationHost.events.empty());
  EXPECT_EQ(rig.stationHost.events[0].first, TEventType::LOG_EV_CUT_START);
  EXPECT_EQ(rig.stationHost.events[1].first, TEventType::LOG_EV_PRINTING);
}

TEST(FunnelStation, RefusalsLeaveTheMachineAndThePrintersAlone) {
  FunnelRig rig;
  // With printing off, the refusals can be checked without any printer traffic.
  rig.settings.chkEnablePrinting = false;
  rig.Home();
  auto station = rig.Open();
  // With no list loaded, START is refused with the message asking for parameters to be chosen.
  EXPECT_FALSE(station->btnStartClick());
  ASSERT_EQ(rig.stationHost.messages.size(), 1u);
  EXPECT_NE(rig.stationHost.messages[0].find("Wybierz parametry do obróbki"), std::string::npos);

  // A list with a bad record says where and why; nothing is loaded.
  rig.stationHost.messages.clear();
  // The E in the second record's fifth field is refused. The message names record 2, error code 4
  // and the sector number, and dataLoaded stays false.
  EXPECT_FALSE(station->LoadList(rig.List("3;800;S-1;2;B;4.2;80;80;80;80\n3;800;S-2;2;E;4.3;80;80;80;80\n")));
  ASSERT_EQ(rig.stationHost.messages.size(), 1u);
  EXPECT_EQ(rig.stationHost.messages[0],
            "Pobierz listę do cięcia: Błąd wczytywania w rekordzie:2\r\nKod błędu nr 4\r\n"
            "Błędny nr sektora w rekordzie CVS");
  EXPECT_FALSE(station->dataLoaded);

  // A panel whose wire would need more inclination than the machine allows.
  rig.stationHost.messages.clear();
  // This row's heights of 80 and 240 would need more wire inclination than the 7 degrees the
  // message states. The arm is never enabled.
  ASSERT_TRUE(station->LoadList(rig.List("2;800;W;20;B;4.2;80;240;80;240\n")));
  EXPECT_FALSE(station->btnStartClick());
  ASSERT_EQ(rig.stationHost.messages.size(), 1u);
  EXPECT_EQ(rig.stationHost.messages[0],
            "Za duża wartość kąta nachylenia struny, maksymalny kąt wynosi 7 stopni");
  EXPECT_FALSE(rig.arm.Enabled());
}

TEST(FunnelStation, IdleRotationIsSwitchedOffAfterTheSetMinutes) {
  FunnelRig rig;
  rig.settings.chkEnablePrinting = false;
  rig.settings.cbWylaczObrotyGdyBrakAkcji = true;
  rig.settings.feCzasReakcjiNaBezczynnosc = 3;
  auto station = rig.Open();
  station->naliczajBezczynnosc = true;
  // The limit is 3 minutes, and the counter starts half a unit short of 180. The first Tick still
  // counts and shows 0.0 left. The second stops counting and writes the switch-off status.
  station->bezczynnosc = 179.5;
  station->Tick();
  EXPECT_TRUE(station->naliczajBezczynnosc);
  EXPECT_EQ(station->idleText, "Czas do wył.obrotów 0.0");
  station->Tick();
  EXPECT_FALSE(station->naliczajBezczynnosc);
  // rfind with position 0 matches only at the start, so this checks that the status begins with
  // that text.
  EXPECT_EQ(station->statusText.rfind("Automatyczne wyłączenie obrotów ", 0), 0u);
}

}  // namespace
}  // namespace tresmont::testing
