// The controller program upgrade against the virtual cutter: a whole upgrade
// lands word for word, an older image asks first, and a fault at any step
// ends in a failure that says whether the memory was touched, never in
// success, with a controller that takes the next upgrade.
#include <gtest/gtest.h>

#include <string>

#include "../core/app/TempFolder.h"
#include "SimRig.h"
#include "controller/UpgradeEEProgram.h"
#include "sim/VirtualFault.h"
#include "sim/VirtualFirmware.h"

namespace tresmont::testing {
namespace {

using Fault = VirtualCutter::ProgramMemoryFault;
using Kind = Fault::Kind;

// Each test builds a fresh rig whose controller image file is ROM/oZ/Morvex162.rom in a temporary
// folder. Members are constructed in declaration order, so the form exists before the constructor
// body runs. SetImage must write the file before FormActivate, which is when the form reads it.
struct UpgradeRig {
  // The defaults pair a KSX controller holding 9.17 with a 9.20 image, so the plain upgrade asks
  // nothing.
  explicit UpgradeRig(std::string_view code = "KSX", ProgramVersion image = {9, 20}) : rig(code) {
    SetImage(image);
    form.FormActivate();
  }
  // Rewriting the file alone changes nothing the form holds; FormActivate has to be called again,
  // as the truncated-image case does.
  void SetImage(ProgramVersion v) {
    imageBytes = VirtualFirmwareImage(v);
    folder.write("ROM/oZ/Morvex162.rom", imageBytes);
  }
  // The program words of the image, as the controller should hold them.
  bool MemoryHoldsImage() {
    // Decodes the same bytes that were written, then compares all kProgramImageWords words with
    // the cutter's memory, stopping at the first mismatch.
    FirmwareImage image;
    const std::vector<uint8_t> bytes(imageBytes.begin(), imageBytes.end());
    DecodeFirmwareImage(bytes, image);
    for (std::size_t i = 0; i < kProgramImageWords; ++i)
      if (rig.cutter.ProgramWord(i) != image.words[i]) return false;
    return true;
  }

  SimRig rig;
  TempFolder folder;
  std::string imageBytes;
  // Declared after rig and folder because it is built from rig.ctl and the folder path.
  TUpgradeProgramForm form{rig.ctl, rig.clock, folder.path() / "ROM"};
};

TEST(Upgrade, AWholeUpgradeWritesVerifiesAndTheRestartRunsTheNewProgram) {
  UpgradeRig u;
  ASSERT_EQ(u.form.imageCheck, FirmwareImageCheck::Ok);
  EXPECT_EQ(u.form.ActualDeviceVer, (ProgramVersion{9, 17}));
  EXPECT_EQ(u.form.image.version, (ProgramVersion{9, 20}));
  ASSERT_TRUE(u.form.ButtonUpgradeEnabled());
  bool asked = false;
  // A newer image must not reach the downgrade question, so this only records whether it was
  // called.
  u.form.askDowngrade = [&](ProgramVersion, ProgramVersion) { return asked = true; };
  int lastGauge = 0, gaugeFell = 0;
  // Counts every time the gauge goes down, except a drop to 0, which the count allows.
  u.form.onProgress = [&] {
    if (u.form.Gauge < lastGauge && u.form.Gauge != 0) ++gaugeFell;
    lastGauge = u.form.Gauge;
  };
  const auto before = u.rig.clock.Now();

  const UpgradeResult r = u.form.ButtonUpgradeClick();
  ASSERT_TRUE(r.ok()) << static_cast<int>(r.status);
  EXPECT_FALSE(asked);
  // The erase wait is spent on the virtual clock, so at least kEraseStep times kEraseSteps must
  // pass during the click.
  EXPECT_GE(u.rig.clock.Now() - before, TUpgradeProgramForm::kEraseStep * TUpgradeProgramForm::kEraseSteps);
  EXPECT_EQ(u.form.clbOperacja, (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(u.form.pVerify, "WeryfikacjaOk");
  EXPECT_EQ(u.form.Gauge, 100);
  EXPECT_EQ(gaugeFell, 0);
  EXPECT_TRUE(u.MemoryHoldsImage());
  EXPECT_EQ(u.form.ActualDeviceVer, (ProgramVersion{9, 20}));
  EXPECT_EQ(UpgradeMessage(r).front().second, "aktualizacjaOK1");

  // The restart: the controller leaves the bus, comes back and identifies
  // itself with the new program.
  ASSERT_TRUE(u.form.ButtonResetClick().ok());
  // Identifying again after the restart is what shows the new program running: the firmware now
  // reads 9.20.
  u.rig.ctl.ControllerInit();
  EXPECT_EQ(u.rig.ctl.Params.Firmware.major, 9);
  EXPECT_EQ(u.rig.ctl.Params.Firmware.minor, 20);
}

TEST(Upgrade, AnOlderImageIsWrittenOnlyWhenTheOperatorSaysYes) {
  // Versions compare as (major, minor): 9.5 is older than 9.17.
  for (const auto& [image, controllerCode] :
       {std::pair{ProgramVersion{9, 5}, "KSX"}, std::pair{ProgramVersion{5, 12}, "KSP"}}) {
    // Each pair gives a controller code and an image older than that controller's program.
    UpgradeRig u(controllerCode, image);
    std::optional<std::pair<ProgramVersion, ProgramVersion>> asked;
    bool answer = false;
    // Records what the form asks and gives the current answer, which starts as no.
    u.form.askDowngrade = [&](ProgramVersion i, ProgramVersion c) {
      asked = {i, c};
      return answer;
    };
    // Word 0 is sampled so the refusal can be shown to leave the memory as it was.
    const uint16_t before = u.rig.cutter.ProgramWord(0);
    UpgradeResult r = u.form.ButtonUpgradeClick();
    EXPECT_EQ(r.status, UpgradeStatus::DowngradeRefused);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->first, image);
    EXPECT_FALSE(r.memoryChanged);
    EXPECT_EQ(UpgradeMessage(r).back().second, "nicNieZmieniono");
    EXPECT_EQ(u.rig.cutter.ProgramWord(0), before);
    EXPECT_TRUE(u.form.ButtonUpgradeEnabled());

    // The same form is clicked again with yes, and this time the whole image must land.
    answer = true;
    r = u.form.ButtonUpgradeClick();
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(u.MemoryHoldsImage());
  }
}

TEST(Upgrade, WithoutAnUpgradableControllerOrAWholeImageNothingIsTouched) {
  {
    // A model without the program memory protocol reports no version.
    VirtualClock clock;
    // The model is copied, and its program memory protocol is turned off, before the cutter is
    // built from it.
    CutterModel model = *FindCutterModel("KSP");
    model.programMemory = false;
    VirtualCutter cutter(clock, model);
    CommandLine cmd;
    TfUsb usb(cutter, cmd, clock);
    usb.Create();
    ScriptedEventPump pump;
    RecordingMessages messages;
    Controller ctl(usb, cmd, clock, pump, messages);
    // The controller is identified before the form is created, so FormActivate sees a controller
    // that reported no version.
    ctl.ControllerInit();
    TempFolder folder;
    folder.write("ROM/oZ/Morvex162.rom", VirtualFirmwareImage({7, 50}));
    TUpgradeProgramForm form(ctl, clock, folder.path() / "ROM");
    form.FormActivate();
    // Version 0.0 is what the form holds when no version was reported.
    EXPECT_EQ(form.ActualDeviceVer, (ProgramVersion{0, 0}));
    EXPECT_FALSE(form.ButtonUpgradeEnabled());
    const UpgradeResult r = form.ButtonUpgradeClick();
    // Calling the handler directly is refused as NotOffered even though the button is disabled.
    EXPECT_EQ(r.status, UpgradeStatus::NotOffered);
    EXPECT_FALSE(r.memoryChanged);
  }
  {
    UpgradeRig u;
    // The image is cut to 1000 bytes, and the form is activated again so it reloads the file.
    u.folder.write("ROM/oZ/Morvex162.rom", u.imageBytes.substr(0, 1000));
    u.form.FormActivate();
    EXPECT_EQ(u.form.imageCheck, FirmwareImageCheck::WrongLength);
    EXPECT_FALSE(u.form.ButtonUpgradeEnabled());
    const uint16_t before = u.rig.cutter.ProgramWord(1);
    EXPECT_EQ(u.form.ButtonUpgradeClick().status, UpgradeStatus::ImageWrongLength);
    // The write-only path checks the image length as well, and word 1 stays as it was.
    EXPECT_EQ(u.form.WrtieProgramClick().status, UpgradeStatus::ImageWrongLength);
    EXPECT_EQ(u.rig.cutter.ProgramWord(1), before);
  }
}

// A word of 0 means the word is not checked (see the loop), so the first-word case cannot assert
// it.
struct FaultCase {
  const char* name;
  std::function<void(VirtualCutter&)> inject;
  UpgradeStatus status;
  UpgradeStep step;
  bool memoryChanged;
  std::size_t word = 0;
};

TEST(Upgrade, AFaultAtAnyStepEndsInAFailureAndTheNextUpgradeSucceeds) {
  constexpr std::size_t kMiddle = kProgramImageWords / 2;
  const FaultCase cases[] = {
      {"the blank test's read fails",
       [](VirtualCutter& c) {
         // The blank test fails before anything is erased, so this is the one case with
         // memoryChanged false.
         c.FailProgramMemory({Kind::ReadFails, 0, true});
       },
       UpgradeStatus::LinkFailed, UpgradeStep::BlankTest, false},
      {"the erase command is lost on the bus", [](VirtualCutter& c) { c.FailWriteAfter(1); },
       UpgradeStatus::LinkFailed, UpgradeStep::Erase, true},
      {"the erase leaves the memory not blank",
       [](VirtualCutter& c) { c.FailProgramMemory({Kind::EraseNotBlank}); }, UpgradeStatus::EraseFailed,
       UpgradeStep::Erase, true},
      {"a word's report fails",
       [](VirtualCutter& c) {
         c.FailProgramMemory({Kind::WriteFails, 10});
       },
       UpgradeStatus::LinkFailed, UpgradeStep::Write, true, 10},
      // The memory is left blank: the next upgrade is offered all the same.
      {"the first word's report fails",
       [](VirtualCutter& c) {
         c.FailProgramMemory({Kind::WriteFails, 0});
       },
       UpgradeStatus::LinkFailed, UpgradeStep::Write, true, 0},
      {"a word's write is lost",
       [](VirtualCutter& c) {
         // A lost write is only caught by verify, and the failure names the same word.
         c.FailProgramMemory({Kind::LostWrite, kMiddle});
       },
       UpgradeStatus::VerifyFailed, UpgradeStep::Verify, true, kMiddle},
      {"unplugged in the middle of writing",
       [](VirtualCutter& c) {
         c.FailProgramMemory({Kind::Unplug, kMiddle});
       },
       UpgradeStatus::LinkFailed, UpgradeStep::Write, true, kMiddle},
      {"a read fails while verifying",
       [](VirtualCutter& c) {
         // Word 40000 fails on read during verify, after the whole write succeeded.
         c.FailProgramMemory({Kind::ReadFails, 40000, true});
       },
       UpgradeStatus::LinkFailed, UpgradeStep::Verify, true, 40000},
      {"unplugged while verifying",
       [](VirtualCutter& c) {
         c.FailProgramMemory({Kind::Unplug, 100, true});
       },
       UpgradeStatus::LinkFailed, UpgradeStep::Verify, true, 100},
  };
  for (const FaultCase& c : cases) {
    // Labels each failing expectation with its case name.
    SCOPED_TRACE(c.name);
    UpgradeRig u;
    ASSERT_TRUE(u.form.ButtonUpgradeEnabled());
    c.inject(u.rig.cutter);
    const UpgradeResult r = u.form.ButtonUpgradeClick();
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.step, c.step);
    EXPECT_EQ(r.memoryChanged, c.memoryChanged);
    // Checked only for a nonzero expected word.
    if (c.word) EXPECT_EQ(r.word, c.word);
    EXPECT_FALSE(u.form.rezultat);
    const auto lines = UpgradeMessage(r);
    // The closing message depends only on whether the memory was touched.
    EXPECT_EQ(lines.back().second, c.memoryChanged ? "aktualizacjaPrzerwana" : "nicNieZmieniono");

    // The operator plugs the cable back in (where it was pulled) and runs
    // the upgrade again from the top.
    if (!u.rig.cutter.Plugged()) u.rig.cutter.Replug();
    // Gives the link 3000 of virtual time to find the controller again before the form reads its
    // version anew.
    u.rig.Advance(3000);
    u.form.FormActivate();
    ASSERT_TRUE(u.form.ButtonUpgradeEnabled());
    // After every fault, a complete upgrade from the top must succeed and leave the whole image in
    // memory.
    EXPECT_TRUE(u.form.ButtonUpgradeClick().ok());
    EXPECT_TRUE(u.MemoryHoldsImage());
  }
}

TEST(Upgrade, TheFaultsOfTheCommandLineNameTheirProgramWord) {
  // "lost@middle" names LostWrite at kProgramImageWords / 2. "reads@end" names a read fault at the
  // last word. "wire" parses, but it is not a program memory fault.
  const auto lost = ParseVirtualFault("lost@middle");
  ASSERT_TRUE(lost);
  const auto fault = ProgramMemoryFaultOf(*lost);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->kind, Kind::LostWrite);
  EXPECT_EQ(fault->word, kProgramImageWords / 2);
  const auto reads = ProgramMemoryFaultOf(*ParseVirtualFault("reads@end"));
  ASSERT_TRUE(reads);
  EXPECT_TRUE(reads->onRead);
  EXPECT_EQ(reads->word, kProgramImageWords - 1);
  EXPECT_FALSE(ProgramMemoryFaultOf(*ParseVirtualFault("wire")));
}

TEST(Upgrade, ReadBackWritesTheFileOnlyWhenEveryWordWasRead) {
  UpgradeRig u;
  // The file starts as the 3 bytes "old". A read that fails at word 500 must leave it at exactly
  // that size.
  const auto file = u.folder.write("ROM/oZ/back.rom", "old");
  u.rig.cutter.FailProgramMemory({Kind::ReadFails, 500, true});
  UpgradeResult r = u.form.ReadProgramClick(file);
  EXPECT_EQ(r.status, UpgradeStatus::LinkFailed);
  EXPECT_EQ(r.word, 500u);
  EXPECT_EQ(std::filesystem::file_size(file), 3u);

  u.rig.Advance(3000);  // the link looks for the controller again
  r = u.form.ReadProgramClick(file);
  ASSERT_TRUE(r.ok());
  FirmwareImage back;
  // After a clean read, the file loads as the controller's current 9.17. The first, second and
  // last words are spot-checked against memory.
  ASSERT_EQ(LoadFirmwareImage(file, "KS", back), FirmwareImageCheck::Ok);
  EXPECT_EQ(back.version, (ProgramVersion{9, 17}));
  for (std::size_t i : {std::size_t{0}, std::size_t{1}, kProgramImageWords - 1})
    EXPECT_EQ(back.words[i], u.rig.cutter.ProgramWord(i));
}

TEST(Upgrade, AControllerThatDoesNotComeBackAfterItsRestartIsReported) {
  UpgradeRig u;
  // After one report the cutter unplugs, so the restart sees the controller leave and never
  // return.
  u.rig.cutter.AfterReports(1, [&] { u.rig.cutter.Unplug(false); });
  const UpgradeResult r = u.form.ButtonResetClick();
  EXPECT_EQ(r.status, UpgradeStatus::NotBack);
  EXPECT_EQ(UpgradeMessage(r).front().second, "sterownikNiePowrocil");
}

}  // namespace
}  // namespace tresmont::testing
