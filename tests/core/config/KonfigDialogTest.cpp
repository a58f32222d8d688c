// The dialog's actions on the store: start-up, activation snapshot, OK,
// Cancel, "Zapis", "Odczyt", and what the controller brings in.
#include <gtest/gtest.h>

#include "KonfigTestSupport.h"

namespace tresmont {
namespace {

using testing::FakeControllerFacts;
using testing::KonfigFixture;
using testing::ReadAll;
using testing::TempFolder;
namespace fs = std::filesystem;

// A store whose controller facts the test controls.
struct ControllerFixture {
  // The folder is declared before the store so its path exists when the store is built, since
  // members are initialised in declaration order.
  TempFolder folder;
  FakeControllerFacts controller;
  // The constructor argument is the reply given to any question, as the acceleration cases use it;
  // here the operator agrees.
  RecordedKonfigMessages messages{true};
  TDlgkonfig konfig{folder.path(), controller, messages};
};

// With no files present, start-up writes the configuration and the last-paths record. The program
// path is never written, so its date is reported as unknown. Heat-up time shows the file default
// of 2000, not the built-in 500 seen before any load. Only the missing-configuration notice is
// shown.
TEST(KonfigDialog, FirstStartCreatesBothFilesWithDefaults) {
  KonfigFixture f;
  f.konfig.Create(CommandLine(), f.folder.path() / "tresmont");
  const fs::path tcf = f.folder.path() / "Tresmont.tcf";
  EXPECT_EQ(f.konfig.KonfigPath(), tcf);
  EXPECT_EQ(ReadAll(tcf), f.konfig.KonfigText());
  EXPECT_EQ(fs::file_size(f.folder.path() / "Tresmont.gcf"), 864u);
  EXPECT_EQ(f.konfig.WindowCaption(), tcf.string());
  EXPECT_EQ(f.konfig.ProgramFileDate(), "Nieznana");
  EXPECT_EQ(f.konfig.HeatUpTime(), 2000);
  EXPECT_EQ(f.konfig.JoinTolerance(), 10);
  EXPECT_EQ(f.konfig.DxfCurveStep(), 2.0);
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].header.key, "brakKonfiga");
}

TEST(KonfigDialog, StartUpReadsTheConfigurationNamedInTheLastPaths) {
  KonfigFixture f;
  const auto other = f.folder.write("maszyny/ksx.tcf", "skala := 175\r\nradiounit := 1\r\nMode := 2\r\n");
  f.konfig.LastPaths().SetKonfigFile(other);
  // Save calls report failure, so false means the record was written; the second fixture copies it
  // to start from.
  ASSERT_FALSE(f.konfig.SaveLastPaths());

  KonfigFixture g;
  fs::copy_file(f.folder.path() / "Tresmont.gcf", g.folder.path() / "Tresmont.gcf");
  const auto program = g.folder.write("tresmont", "#!");
  // The program file exists here, so its date is known. The caption is prefixed with the machine
  // caption switch.
  g.konfig.Create(CommandLine({"OnlyMachine='KSX'", "OnlyMachineCaption='Hala 2'"}), program);
  EXPECT_EQ(g.konfig.skala.Value(), 175);
  EXPECT_EQ(g.konfig.WorkMode(), kModeSerial);
  EXPECT_EQ(g.konfig.DisplayUnit(), 1);
  EXPECT_EQ(g.konfig.WindowCaption(), " [Hala 2]   " + other.string());
  EXPECT_NE(g.konfig.ProgramFileDate(), "Nieznana");
  // Since another file is named in the last paths, no default configuration file is created.
  EXPECT_FALSE(fs::exists(g.folder.path() / "Tresmont.tcf"));
}

TEST(KonfigDialog, CancelReturnsToTheActivationSnapshot) {
  KonfigFixture f;
  f.konfig.Create(CommandLine(), {});
  f.konfig.skala.SetValue(150);
  // Activation takes the snapshot that Cancel returns to and writes the file in use, as the next
  // check shows.
  f.konfig.Activate();
  EXPECT_EQ(ReadAll(f.folder.path() / "Tresmont.tcf"), f.konfig.KonfigText());

  f.konfig.skala.SetValue(400);
  f.konfig.Mode.SetItemIndex(kModeTurning);
  f.konfig.ModeClick();
  // Cancel restores both the value and the mode, and clears the mode-change flag set by ModeClick.
  f.konfig.Cancel();
  EXPECT_EQ(f.konfig.skala.Value(), 150);
  EXPECT_EQ(f.konfig.WorkMode(), kModeCutting);
  EXPECT_FALSE(f.konfig.ZmianaTrybu);
}

TEST(KonfigDialog, ActivationNeverOverwritesTheDefaultFileWhileAnotherIsInUse) {
  KonfigFixture f;
  f.konfig.Create(CommandLine(), {});
  const auto defaultFile = f.folder.path() / "Tresmont.tcf";
  const auto defaultText = ReadAll(defaultFile);

  const auto other = f.folder.write("inna.tcf", "skala := 300\r\n");
  // After Odczyt the other file is in use, so activation and Cancel leave the default file's text
  // alone. Cancel writes nothing, so the other file keeps its single line.
  f.konfig.Odczyt(other);
  EXPECT_EQ(f.konfig.KonfigPath(), other);
  EXPECT_EQ(f.konfig.WindowCaption(), other.string());
  f.konfig.Activate();
  f.konfig.skala.SetValue(999);
  f.konfig.Cancel();
  EXPECT_EQ(ReadAll(defaultFile), defaultText);
  EXPECT_EQ(f.konfig.skala.Value(), 300);
  EXPECT_EQ(ReadAll(other), "skala := 300\r\n");
}

TEST(KonfigDialog, OkSavesTheConfigurationInUseAndTheLastPaths) {
  FakeControllerFacts controller;
  // No controller is present, so acceleration handling asks nothing.
  controller.present = false;
  TempFolder folder;
  RecordedKonfigMessages messages;
  TDlgkonfig k(folder.path(), controller, messages);
  k.Create(CommandLine(), {});
  const auto other = folder.path() / "zapis.tcf";
  // Zapis both saves to this path and makes it the file in use; its false result means success.
  ASSERT_FALSE(k.Zapis(other));
  k.Activate();
  k.CzasRozgrzewania.SetValue(3000);
  k.feKalibracjaX.SetValue(1.5);
  k.KalibracjaChange();
  k.LastPaths().OpenFilterIndex = 3;
  const auto result = k.Ok();
  // Both flags false means the configuration and the last-paths record were both stored.
  EXPECT_FALSE(result.konfig);
  EXPECT_FALSE(result.lastPaths);
  EXPECT_EQ(k.HeatUpTime(), 3000);
  EXPECT_EQ(controller.scaleRecomputations, 2);
  EXPECT_NE(ReadAll(other).find("CzasRozgrzewania := 3000\r\n"), std::string::npos);
  auto record = DecodeLastPaths(ReadAll(folder.path() / "Tresmont.gcf"));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->KonfigFile(), other);
  EXPECT_EQ(record->OpenFilterIndex, 3);

  // Without AutoSave the file stays as it was.
  k.Activate();
  // With AutoSave off, OK still applies the values but leaves the file as it was.
  k.AutoSave.SetChecked(false);
  k.CzasRozgrzewania.SetValue(100);
  const auto before = ReadAll(other);
  k.Ok();
  EXPECT_EQ(ReadAll(other), before);
  EXPECT_EQ(k.HeatUpTime(), 100);
}

TEST(KonfigDialog, WithoutAControllerTheAccelerationFactorIsNeverTouched) {
  // A zero, which a controller would treat as unset, and a set value are both kept as written. The
  // model stays empty, the file is not rewritten and no question is asked.
  for (const char* value : {"0", "5"}) {
    KonfigFixture f;
    const auto file = f.folder.write("a.tcf", std::string("fePrzyspieszenie := ") + value + "\r\n");
    const auto text = ReadAll(file);
    f.konfig.LoadKonfig(file);
    EXPECT_EQ(f.konfig.fePrzyspieszenie.ValueText(), value);
    EXPECT_TRUE(f.konfig.eTypMaszyny.Text().empty());
    EXPECT_EQ(ReadAll(file), text);
    EXPECT_TRUE(f.messages.asked.empty());
  }
}

TEST(KonfigDialog, UnsetAccelerationTakesTheModelDefaultAndIsSaved) {
  ControllerFixture f;
  const auto file = f.folder.write("a.tcf", "fePrzyspieszenie := 0\r\n");
  f.konfig.LoadKonfig(file);
  // Zero counts as unset, so the controller's default of 6 and its model are taken and saved
  // without asking.
  EXPECT_EQ(f.konfig.fePrzyspieszenie.Value(), 6);
  EXPECT_EQ(f.konfig.eTypMaszyny.Text(), "KSX-2");
  EXPECT_TRUE(f.konfig.PrzyspieszenieZmienione);
  EXPECT_TRUE(f.messages.asked.empty());
  EXPECT_EQ(ReadAll(file), f.konfig.KonfigText());
}

TEST(KonfigDialog, DifferentAccelerationIsRestoredOnlyWhenTheOperatorAgrees) {
  struct Case {
    const char* file;
    bool answer;
    bool asked;
    double factor;
    const char* model;
  };
  // A factor that differs under the same model asks, and so does a different model under the same
  // factor. When both match, nothing is asked. Only an agreed question rewrites the file, and the
  // controller's model replaces the file's in every case.
  const Case cases[] = {
      {"fePrzyspieszenie := 4\r\neTypMaszyny := KSX-2\r\n", true, true, 6, "KSX-2"},
      {"fePrzyspieszenie := 4\r\neTypMaszyny := KSX-2\r\n", false, true, 4, "KSX-2"},
      {"fePrzyspieszenie := 6\r\neTypMaszyny := Other\r\n", true, true, 6, "KSX-2"},
      {"fePrzyspieszenie := 6\r\neTypMaszyny := KSX-2\r\n", true, false, 6, "KSX-2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TempFolder folder;
    FakeControllerFacts controller;
    RecordedKonfigMessages messages(c.answer);
    TDlgkonfig k(folder.path(), controller, messages);
    const auto file = folder.write("a.tcf", c.file);
    k.LoadKonfig(file);
    // Asserted so that asked[0] is read only when a question exists.
    ASSERT_EQ(messages.asked.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(messages.asked[0].text.key, "msgCzyPrzywrocicDomyslnePrzysp");
    }
    EXPECT_EQ(k.fePrzyspieszenie.Value(), c.factor);
    EXPECT_EQ(k.eTypMaszyny.Text(), c.model);
    const bool saved = c.asked && c.answer;
    EXPECT_EQ(ReadAll(file) == k.KonfigText(), saved);
  }
}

TEST(KonfigDialog, ControllerLimitsReplaceTheSpeedMaxima) {
  ControllerFixture f;
  f.konfig.Activate();
  // The controller's limits of 2500 and 8000 replace the documented maxima of 3000 and 10000 on
  // activation.
  EXPECT_EQ(f.konfig.szybkoscObrobki.MaxValue(), 2500);
  for (auto* field : {&f.konfig.PrzeSpeed, &f.konfig.szybkoscNaProstych, &f.konfig.feuSzybkoscPrzestawcza})
    EXPECT_EQ(field->MaxValue(), 8000) << field->Name();
  f.konfig.ApplyKonfigText("szybkoscObrobki := 2800\r\nPrzeSpeed := 7000\r\n");
  // 2800 in the text is held to the controller's 2500; 7000 is within 8000 and kept.
  EXPECT_EQ(f.konfig.CuttingSpeed(), 2500);
  EXPECT_EQ(f.konfig.RapidSpeed(), 7000);

  KonfigFixture none;
  none.konfig.Activate();
  EXPECT_EQ(none.konfig.szybkoscObrobki.MaxValue(), 3000);
  EXPECT_EQ(none.konfig.feuSzybkoscPrzestawcza.MaxValue(), 10000);
}

// The file's acceleration and model match the controller so no question intervenes; the roof-panel
// controller's actuator value 42 overrides the file's 10.
TEST(KonfigDialog, RoofPanelMachineTakesTheActuatorExtensionFromTheController) {
  ControllerFixture f;
  f.controller.roofPanel = true;
  f.controller.actuator = 42;
  const auto file = f.folder.write(
      "a.tcf", "feuKorektaSzerokosci := 10\r\nfePrzyspieszenie := 6\r\neTypMaszyny := KSX-2\r\n");
  f.konfig.LoadKonfig(file);
  EXPECT_EQ(f.konfig.feuKorektaSzerokosci.Value(), 42);
}

TEST(KonfigDialog, WorkPowerLimitsFollowTheWireOutputAndTheSwitches) {
  EXPECT_EQ(WorkPowerLimitsFromCommandLine(CommandLine()), (WorkPowerLimits{3000, 5000}));
  EXPECT_EQ(WorkPowerLimitsFromCommandLine(CommandLine({"tsep"})), (WorkPowerLimits{3000, 6500}));
  EXPECT_EQ(WorkPowerLimitsFromCommandLine(CommandLine({"TresmontExtendedPower", "RPML"})),
            (WorkPowerLimits{1500, 6500}));

  ControllerFixture f;
  auto& k = f.konfig;
  k.SetStraightWirePowerLimits({1500, 6500});
  k.work_power.SetValue(6000);
  EXPECT_EQ(k.WorkPower(), 6000);
  k.work_power.SetValue(1000);
  // Below the minimum of 1500, the value is raised to it.
  EXPECT_EQ(k.WorkPower(), 1500);

  k.work_power.SetValue(6000);
  // Unlike a plain number field, whose held value survives narrowed limits, the power is lowered
  // to the new maximum.
  k.SetStraightWirePowerLimits({3000, 5000});
  EXPECT_EQ(k.WorkPower(), 5000);  // lowered to the new maximum

  k.PowerOutput.SetItemIndex(1);
  k.ZmienioneWyjscie = false;
  k.PowerOutputClick();
  EXPECT_TRUE(k.ZmienioneWyjscie);
  // Switching to shaped wire marks the output changed and holds the power to the shaped maximum of
  // 12.
  EXPECT_EQ(k.WorkPower(), 12);
  k.work_power.SetValue(8);
  EXPECT_EQ(k.WorkPower(), 8);
  f.controller.ramped = true;
  k.ApplyPowerLimits();
  // A ramped controller widens the shaped-wire maximum to 100.
  EXPECT_EQ(k.work_power.MaxValue(), 100);
  k.work_power.SetValue(75);
  EXPECT_EQ(k.WorkPower(), 75);

  // Back to straight wire: the shaped-wire power is raised to the new
  // minimum, the value a saved file would be read back as.
  k.PowerOutput.SetItemIndex(0);
  k.ApplyPowerLimits();
  EXPECT_EQ(k.WorkPower(), 3000);
  KonfigFixture reread;
  reread.konfig.ApplyKonfigText(k.KonfigText());
  // A second store reading this text gets the same power, so the saved value survives a round
  // trip.
  EXPECT_EQ(reread.konfig.WorkPower(), k.WorkPower());
}

TEST(KonfigDialog, ShapedWirePowerReadsBackWhileStraightLimitsAreInForce) {
  KonfigFixture f;
  ASSERT_FALSE(f.konfig.ShapedWire());
  // work_power precedes PowerOutput in the text, yet 8 is kept rather than raised to the
  // straight-wire minimum of 3000.
  f.konfig.ApplyKonfigText("work_power := 8\r\nPowerOutput := 1\r\n");
  EXPECT_EQ(f.konfig.WorkPower(), 8);
  EXPECT_EQ(f.konfig.work_power.MaxValue(), 12);
  // And back: a straight-wire file under shaped limits.
  f.konfig.ApplyKonfigText("work_power := 4200\r\nPowerOutput := 0\r\n");
  EXPECT_EQ(f.konfig.WorkPower(), 4200);
}

TEST(KonfigDialog, LoadingNotesTheChangesTheDialogWatches) {
  KonfigFixture f;
  // Values equal to the defaults set none of the flags; changed values set each of them.
  f.konfig.ApplyKonfigText("Mode := 0\r\nStolikSwitch := 0\r\nfeKalibracjaX := 0\r\n");
  EXPECT_FALSE(f.konfig.ZmianaTrybu || f.konfig.wazna_zmiana || f.konfig.zmieniano_kalibracje);
  f.konfig.ApplyKonfigText("Mode := 1\r\nStolikSwitch := 2\r\nfeKalibracjaY := 0.5\r\n");
  EXPECT_TRUE(f.konfig.ZmianaTrybu);
  EXPECT_TRUE(f.konfig.wazna_zmiana);
  EXPECT_TRUE(f.konfig.zmieniano_kalibracje);
  f.konfig.Activate();
  // Activation clears these three flags; wazna_zmiana is not checked here.
  EXPECT_FALSE(f.konfig.ZmianaTrybu || f.konfig.zmieniano_kalibracje || f.konfig.PrzyspieszenieZmienione);
}

}  // namespace
}  // namespace tresmont
