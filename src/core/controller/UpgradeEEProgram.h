#pragma once
// The controller program upgrade: the state the upgrade window shows and the
// steps behind its buttons (version, blank test, erase, write, verify, read
// back, restart) and the whole upgrade, headless. The window
// (TUpgradeProgramFormWindow) and "tresmont-cli machine upgrade" are thin
// callers.
//
// Every step ends in an UpgradeResult: a link that fails (a command not
// sent, an answer block not read) stops the step at once and is never taken
// for a blank memory or a matching word. Once the memory has been erased or
// written, a failure says so (memoryChanged): the controller then holds no
// whole program and must stay on until an upgrade has run through; the
// protocol can always be started again from the top.
//
// Waiting (the erase, the restart) goes through the clock; progress goes to
// onProgress, called whenever the percentage or the step changes, which is
// where a window repaints.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Clock.h"
#include "controller/FirmwareImage.h"

namespace tresmont {

class Controller;

enum class UpgradeStep { None, Version, BlankTest, Erase, Write, Verify, ReadBack, Restart };

enum class UpgradeStatus {
  Done,
  NotOffered,        // the controller's version is unknown or not one this upgrade replaces
  ImageMissing,      // "brakPliku"
  ImageWrongLength,  // the image is not whole
  ImageWrongFamily,  // the image is meant for another model family
  DowngradeRefused,  // the image is older and the operator did not confirm
  EraseFailed,       // the memory was not blank after the erase
  VerifyFailed,      // a word read back differs from the image
  LinkFailed,        // a command was not sent or an answer block not read
  FileNotWritten,    // read back: the file could not be written
  NotBack,           // the controller did not answer after its restart
};

struct UpgradeResult {
  UpgradeStatus status = UpgradeStatus::Done;
  UpgradeStep step = UpgradeStep::None;  // the step that ended it
  std::size_t word = 0;                  // Write, Verify, ReadBack: the program word
  int linkError = 0;                     // LinkFailed: the link's result code
  bool memoryChanged = false;            // the erase or a word was sent before it ended
  bool ok() const { return status == UpgradeStatus::Done; }
};

// The lines of the operator's message about a result, (section, key) each,
// in order: what happened, then what to do.
std::vector<std::pair<std::string_view, std::string_view>> UpgradeMessage(const UpgradeResult& r);

// The check list's three steps.
enum UpgradeCheck { kCheckErase = 0, kCheckWrite = 1, kCheckVerify = 2 };

class TUpgradeProgramForm {
 public:
  // The erase takes 100 steps of this (15 s in all); the restart this long.
  static constexpr Clock::Ms kEraseStep{150};
  static constexpr int kEraseSteps = 100;
  static constexpr Clock::Ms kRestartWait{9000};

  // romFolder: the program folder's "ROM" folder the images lie in.
  TUpgradeProgramForm(Controller& ctl, Clock& clock, std::filesystem::path romFolder);

  // ---- what the window shows ----
  bool rezultat = true;                  // no step has failed in this upgrade
  std::string_view pStatus;              // "" or a key of section "Upgrade_firmware"
  std::string_view pStatusStep;          // with pStatus "TrwaAktualizacja": the step's key
  std::string_view pVerify;              // "" or the last result's key
  int Gauge = 0;                         // 0..100
  std::array<bool, 3> clbOperacja{};     // erase, write, verify checked
  UpgradeStep step = UpgradeStep::None;  // the step running now
  std::filesystem::path EEProgramFileName;
  FirmwareImageCheck imageCheck = FirmwareImageCheck::Missing;
  FirmwareImage image;                            // valid when imageCheck is Ok
  std::optional<ProgramVersion> ActualDeviceVer;  // the controller's, last read
  // The program memory was found erased on activation: an upgrade that
  // stopped after its erase. The upgrade is offered whatever the version
  // reads then, so the controller can always be given a whole program.
  bool memoryBlank = false;

  // Whenever the progress or the status changes.
  std::function<void()> onProgress;
  // The image is older than the controller's program: true to go on.
  std::function<bool(ProgramVersion image, ProgramVersion controller)> askDowngrade;

  // Activation: resets the window, reads the controller's version and loads
  // the image for it (or the one set with UseImage).
  void FormActivate();
  // An image of the operator's choosing instead of the one for the model.
  void UseImage(std::filesystem::path file) { chosenImage_ = std::move(file); }
  // The upgrade button: the image is whole and meant for this family, and
  // the controller's version is one UpgradeOffered accepts (or its memory
  // is blank).
  bool ButtonUpgradeEnabled() const;
  // The same without the result of an earlier step: after a failure the
  // button comes back for another try.
  bool UpgradePossible() const;

  // ---- the steps ----
  UpgradeResult GetVersionClick();
  // Whether the memory's first word is erased; nullopt when the link failed.
  std::optional<bool> IsBlanc(UpgradeResult& r);
  UpgradeResult EraseProgramClick();
  // Erases first when the memory is not blank; a failed erase stops it.
  UpgradeResult WrtieProgramClick();
  UpgradeResult VerifyProgramClick();
  // Reads the whole program memory into file (version words first), written
  // only once every word has been read.
  UpgradeResult ReadProgramClick(const std::filesystem::path& file);
  UpgradeResult ButtonUpgradeClick();
  UpgradeResult ButtonResetClick();

 private:
  void Progress(int percent);
  void Status(std::string_view stepKey);
  UpgradeResult Fail(UpgradeResult r, UpgradeStatus status);
  UpgradeResult CheckImage() const;

  Controller& ctl_;
  Clock& clock_;
  std::filesystem::path romFolder_;
  std::optional<std::filesystem::path> chosenImage_;
  bool memoryChanged_ = false;
};

}  // namespace tresmont
