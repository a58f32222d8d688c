/*
 * Runs the controller program upgrade as steps that each return an UpgradeResult and share the
 * form's fields. FormActivate reads the version, tests for a blank memory and loads the image.
 * ButtonUpgradeClick checks the offer, the image and a downgrade, then chains the write (which
 * erases first when needed), the verify and a fresh version read, stopping at the first failure.
 * Every failure goes through Fail, which stamps memoryChanged_ and clears the status, and
 * UpgradeMessage turns any result into the operator's message keys.
 */
#include "controller/UpgradeEEProgram.h"

#include <cmath>
#include <string>

#include "app/AtomicFile.h"
#include "controller/Controller.h"

namespace tresmont {

namespace {

constexpr std::string_view kSection = "Upgrade_firmware";
// The value an erased program word reads as; IsBlanc compares only the first word read against it.
constexpr uint16_t kErased = 0xFFFF;

// Maps a word index onto 0..100 over the whole image: index 0 gives 0, the last index
// (kProgramImageWords - 1) gives exactly 100, and a word halfway through rounds to 50.
int WordPercent(std::size_t i) {
  return static_cast<int>(std::lround(static_cast<double>(i) * 100.0 / (kProgramImageWords - 1)));
}

}  // namespace

std::vector<std::pair<std::string_view, std::string_view>> UpgradeMessage(const UpgradeResult& r) {
  using Lines = std::vector<std::pair<std::string_view, std::string_view>>;
  // A success gets three fixed lines and no closing line about what to do.
  if (r.ok())
    return {{kSection, "aktualizacjaOK1"}, {kSection, "aktualizacjaOK2"}, {kSection, "aktualizacjaOK3"}};
  Lines lines;
  switch (r.status) {
    case UpgradeStatus::NotOffered:
      lines.emplace_back(kSection, "wersjaNieobslugiwana");
      break;
    case UpgradeStatus::ImageMissing:
      lines.emplace_back(kSection, "brakPliku");
      break;
    case UpgradeStatus::ImageWrongLength:
      lines.emplace_back(kSection, "plikNiepelny");
      break;
    case UpgradeStatus::ImageWrongFamily:
      lines.emplace_back(kSection, "plikInnejRodziny");
      break;
    case UpgradeStatus::DowngradeRefused:
      lines.emplace_back(kSection, "aktualizacjaAnulowana");
      break;
    case UpgradeStatus::EraseFailed:
      lines.emplace_back(kSection, "KasowanieBlad");
      break;
    case UpgradeStatus::VerifyFailed:
      lines.emplace_back(kSection, "WeryfikacjaBledy");
      break;
    case UpgradeStatus::LinkFailed:
      // Link failures use a key from section Control rather than this file's section.
      lines.emplace_back("Control", "ploterBrakLacznosci");
      break;
    case UpgradeStatus::FileNotWritten:
      lines.emplace_back(kSection, "odczytNiezapisany");
      break;
    case UpgradeStatus::NotBack:
      lines.emplace_back(kSection, "sterownikNiePowrocil");
      break;
    case UpgradeStatus::Done:
      break;
  }
  // What the operator must do next.
  lines.emplace_back(kSection, r.memoryChanged ? "aktualizacjaPrzerwana" : "nicNieZmieniono");
  return lines;
}

TUpgradeProgramForm::TUpgradeProgramForm(Controller& ctl, Clock& clock, std::filesystem::path romFolder)
    : ctl_(ctl), clock_(clock), romFolder_(std::move(romFolder)) {}

void TUpgradeProgramForm::Progress(int percent) {
  // Repeated percentages are dropped, so onProgress fires only on a change; in the erase loop,
  // with 100 steps, each step fires it once.
  if (percent == Gauge) return;
  Gauge = percent;
  if (onProgress) onProgress();
}

void TUpgradeProgramForm::Status(std::string_view stepKey) {
  if (!stepKey.empty()) Gauge = 0;  // every step's progress starts from the left
  // A non-empty key marks a step in progress under the common status key; an empty one clears both
  // fields, which is how every step and Fail end.
  pStatus = stepKey.empty() ? std::string_view{} : std::string_view{"TrwaAktualizacja"};
  pStatusStep = stepKey;
  if (onProgress) onProgress();
}

// Takes memoryChanged_ as it stands at the failure, so a failure after the erase or the first
// write says so; clearing rezultat turns ButtonUpgradeEnabled off until the next activation or
// upgrade click sets it again.
UpgradeResult TUpgradeProgramForm::Fail(UpgradeResult r, UpgradeStatus status) {
  r.status = status;
  r.memoryChanged = memoryChanged_;
  rezultat = false;
  step = UpgradeStep::None;
  Status({});
  return r;
}

void TUpgradeProgramForm::FormActivate() {
  rezultat = true;
  pStatus = pStatusStep = pVerify = {};
  clbOperacja = {};
  Gauge = 0;
  memoryChanged_ = false;
  memoryBlank = false;
  ProgramVersion known;
  // A failed read goes through Fail, leaving rezultat false and ActualDeviceVer empty, so the
  // upgrade button stays off; known then stays default-constructed for the image lookup.
  if (GetVersionClick().ok()) {
    UpgradeResult blankTest;
    // The blank test's result record is not kept, and a link failure here counts as not blank.
    memoryBlank = IsBlanc(blankTest).value_or(false);
    // An erased memory reports no version: the image is chosen by the
    // version the running firmware identified itself with.
    const FirmwareVersion& fw = ctl_.Params.Firmware;
    known = memoryBlank ? ProgramVersion{fw.major, fw.minor} : *ActualDeviceVer;
  }
  // An image set with UseImage wins over the one looked up in romFolder_ by model name and
  // version.
  EEProgramFileName =
      chosenImage_ ? *chosenImage_ : FirmwareImagePath(romFolder_, ctl_.PlotState.name2, known);
  imageCheck = LoadFirmwareImage(EEProgramFileName, ctl_.PlotState.name2, image);
  if (onProgress) onProgress();
}

bool TUpgradeProgramForm::UpgradePossible() const {
  return imageCheck == FirmwareImageCheck::Ok && ActualDeviceVer &&
         (memoryBlank || UpgradeOffered(*ActualDeviceVer));
}

bool TUpgradeProgramForm::ButtonUpgradeEnabled() const {
  return rezultat && UpgradePossible();
}

UpgradeResult TUpgradeProgramForm::CheckImage() const {
  UpgradeResult r;
  switch (imageCheck) {
    case FirmwareImageCheck::Ok:
      break;
    case FirmwareImageCheck::Missing:
      r.status = UpgradeStatus::ImageMissing;
      break;
    case FirmwareImageCheck::WrongLength:
      r.status = UpgradeStatus::ImageWrongLength;
      break;
    case FirmwareImageCheck::WrongFamily:
      r.status = UpgradeStatus::ImageWrongFamily;
      break;
  }
  return r;
}

UpgradeResult TUpgradeProgramForm::GetVersionClick() {
  UpgradeResult r{.step = UpgradeStep::Version};
  // Cleared first so that any failure leaves no stale version for UpgradePossible or the upgrade
  // button.
  ActualDeviceVer.reset();
  if ((r.linkError = ctl_.OpenProgramMemory()) != 0) return Fail(r, UpgradeStatus::LinkFailed);
  const auto block = ctl_.ReadProgramMemory();
  // A failed block read leaves linkError at 0; only a failed open carries a code.
  if (!block) return Fail(r, UpgradeStatus::LinkFailed);
  ActualDeviceVer = ProgramVersion{block->programMajor, block->programMinor};
  r.memoryChanged = memoryChanged_;
  return r;
}

std::optional<bool> TUpgradeProgramForm::IsBlanc(UpgradeResult& r) {
  // Sets only r.step and r.linkError and never calls Fail, so a caller that goes on must put its
  // own step back, as EraseProgramClick and WrtieProgramClick do.
  r.step = UpgradeStep::BlankTest;
  if ((r.linkError = ctl_.OpenProgramMemory()) != 0) return std::nullopt;
  const auto block = ctl_.ReadProgramMemory();
  if (!block) return std::nullopt;
  return block->programWord == kErased;
}

UpgradeResult TUpgradeProgramForm::EraseProgramClick() {
  UpgradeResult r{.step = UpgradeStep::Erase};
  step = UpgradeStep::Erase;
  Status("Kasuje");
  clbOperacja[kCheckErase] = true;
  // From here the stored program may be gone, whatever the send answers.
  memoryChanged_ = true;
  // If this send fails, the result still reports memoryChanged, since the flag is already set.
  if ((r.linkError = ctl_.EraseProgramMemory()) != 0) return Fail(r, UpgradeStatus::LinkFailed);
  // kEraseSteps waits of kEraseStep (100 × 150 ms = 15 s) give the controller time to finish, and
  // with 100 steps each i is the percentage itself.
  for (int i = 1; i <= kEraseSteps; ++i) {
    clock_.Sleep(kEraseStep);
    Progress(i);
  }
  const auto blank = IsBlanc(r);
  if (!blank) return Fail(r, UpgradeStatus::LinkFailed);
  // IsBlanc changed the step to BlankTest.
  r.step = UpgradeStep::Erase;
  if (!*blank) {
    pVerify = "KasowanieBlad";
    return Fail(r, UpgradeStatus::EraseFailed);
  }
  pVerify = "KasowanieOK";
  step = UpgradeStep::None;
  Status({});
  r.memoryChanged = memoryChanged_;
  return r;
}

UpgradeResult TUpgradeProgramForm::WrtieProgramClick() {
  UpgradeResult r = CheckImage();
  r.step = UpgradeStep::Write;
  // A bad image stops before anything touches the memory, keeping the image's own status.
  if (!r.ok()) return Fail(r, r.status);
  const auto blank = IsBlanc(r);
  if (!blank) return Fail(r, UpgradeStatus::LinkFailed);
  if (!*blank) {
    const UpgradeResult erased = EraseProgramClick();
    // The erase's result has already gone through Fail and carries the Erase step, so it is
    // returned as is.
    if (!erased.ok()) return erased;
  }
  r.step = UpgradeStep::Write;
  step = UpgradeStep::Write;
  Status("Zapisuje");
  clbOperacja[kCheckWrite] = true;
  pVerify = {};
  Progress(0);
  if ((r.linkError = ctl_.OpenProgramMemory()) != 0) return Fail(r, UpgradeStatus::LinkFailed);
  // Set only once the open has succeeded, just before the first word goes out.
  memoryChanged_ = true;
  for (std::size_t i = 0; i < kProgramImageWords; ++i) {
    // On failure r.word names the index that did not go through.
    r.word = i;
    if ((r.linkError = ctl_.WriteProgramWord(image.words[i])) != 0) return Fail(r, UpgradeStatus::LinkFailed);
    Progress(WordPercent(i));
  }
  step = UpgradeStep::None;
  Status({});
  r.memoryChanged = memoryChanged_;
  return r;
}

UpgradeResult TUpgradeProgramForm::VerifyProgramClick() {
  UpgradeResult r = CheckImage();
  r.step = UpgradeStep::Verify;
  if (!r.ok()) return Fail(r, r.status);
  pVerify = {};
  step = UpgradeStep::Verify;
  Status("Weryfikuje");
  clbOperacja[kCheckVerify] = true;
  if ((r.linkError = ctl_.OpenProgramMemory()) != 0) return Fail(r, UpgradeStatus::LinkFailed);
  for (std::size_t i = 0; i < kProgramImageWords; ++i) {
    r.word = i;
    const auto block = ctl_.ReadProgramMemory();
    // A read that failed is a failure of its own, never a word of zeros.
    if (!block) return Fail(r, UpgradeStatus::LinkFailed);
    // The gauge moves before the comparison, so a mismatch leaves it at the failing word's
    // percentage.
    Progress(WordPercent(i));
    if (block->programWord != image.words[i]) {
      pVerify = "WeryfikacjaBledy";
      return Fail(r, UpgradeStatus::VerifyFailed);
    }
  }
  pVerify = "WeryfikacjaOk";
  step = UpgradeStep::None;
  Status({});
  r.memoryChanged = memoryChanged_;
  return r;
}

UpgradeResult TUpgradeProgramForm::ReadProgramClick(const std::filesystem::path& file) {
  UpgradeResult r{.step = UpgradeStep::ReadBack};
  step = UpgradeStep::ReadBack;
  Status("Odczytuje");
  const UpgradeResult version = GetVersionClick();
  // The version result is passed on with its Version step; its own Fail has already run.
  if (!version.ok()) return Fail(version, UpgradeStatus::LinkFailed);
  Progress(0);
  if ((r.linkError = ctl_.OpenProgramMemory()) != 0) return Fail(r, UpgradeStatus::LinkFailed);
  std::string bytes;
  bytes.reserve(kProgramImageBytes);
  // Each 16-bit value is stored low byte first, so 0x1234 becomes 0x34, 0x12; the two version
  // words come before the program words.
  const auto put = [&bytes](uint16_t w) {
    bytes.push_back(static_cast<char>(w & 0xFF));
    bytes.push_back(static_cast<char>(w >> 8));
  };
  put(ActualDeviceVer->major);
  put(ActualDeviceVer->minor);
  for (std::size_t i = 0; i < kProgramImageWords; ++i) {
    r.word = i;
    const auto block = ctl_.ReadProgramMemory();
    // The file is written only whole: a failed read leaves the old one.
    if (!block) return Fail(r, UpgradeStatus::LinkFailed);
    put(block->programWord);
    Progress(WordPercent(i));
  }
  // A non-zero return from WriteFileAtomically is taken as the failure.
  if (WriteFileAtomically(file, bytes)) return Fail(r, UpgradeStatus::FileNotWritten);
  step = UpgradeStep::None;
  Status({});
  r.memoryChanged = memoryChanged_;
  return r;
}

UpgradeResult TUpgradeProgramForm::ButtonUpgradeClick() {
  rezultat = true;
  // Each click starts from a clean record, so memoryChanged reflects only this run.
  memoryChanged_ = false;
  clbOperacja = {};
  Gauge = 0;
  pStatus = "TrwaAktualizacja";
  pStatusStep = {};
  UpgradeResult r{.step = UpgradeStep::Version};
  // The same test as UpgradePossible without the image, which is checked next so that its own
  // status is reported.
  if (!ActualDeviceVer || !(memoryBlank || UpgradeOffered(*ActualDeviceVer)))
    return Fail(r, UpgradeStatus::NotOffered);
  if (UpgradeResult c = CheckImage(); !c.ok()) return Fail(r, c.status);
  // A blank memory holds nothing to go back from.
  if (!memoryBlank && IsDowngrade(image.version, *ActualDeviceVer) &&
      !(askDowngrade && askDowngrade(image.version, *ActualDeviceVer))) {
    r = Fail(r, UpgradeStatus::DowngradeRefused);
    rezultat = true;  // nothing went wrong: the button comes back
    return r;
  }
  // Each step stops the chain at its first failure, and the final version read refreshes
  // ActualDeviceVer to the new program's version.
  if (r = WrtieProgramClick(); !r.ok()) return r;
  if (r = VerifyProgramClick(); !r.ok()) return r;
  if (r = GetVersionClick(); !r.ok()) return r;
  pStatus = {};
  if (onProgress) onProgress();
  return r;
}

UpgradeResult TUpgradeProgramForm::ButtonResetClick() {
  UpgradeResult r{.step = UpgradeStep::Restart};
  step = UpgradeStep::Restart;
  Status("Restartuje");
  if ((r.linkError = ctl_.RestartController()) != 0) return Fail(r, UpgradeStatus::LinkFailed);
  // The controller is off the bus for kRestartWait (9 s) before it is looked for again.
  clock_.Sleep(kRestartWait);
  Status({});
  // Status({}) cleared the status; it is set again, with no step key, while the controller is
  // looked for.
  pStatus = "TrwaAktualizacja";
  // The controller left the bus and came back: look for it again.
  ctl_.Usb().DeviceChange();
  if (!ctl_.Usb().Present) return Fail(r, UpgradeStatus::NotBack);
  if ((r.linkError = ctl_.TrySend(BuildLetter(cmd::kConnect))) != 0) return Fail(r, UpgradeStatus::NotBack);
  // Any of the three checks failing reports NotBack; GetVersionClick's own Fail has already
  // cleared rezultat.
  if (!GetVersionClick().ok()) return Fail(r, UpgradeStatus::NotBack);
  step = UpgradeStep::None;
  pStatus = {};
  if (onProgress) onProgress();
  // A restart does not reset memoryChanged_, so its result still reports an upgrade that was
  // interrupted earlier.
  r.memoryChanged = memoryChanged_;
  return r;
}

}  // namespace tresmont
