#include "controller/TransmitArm.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "app/StatusPanels.h"
#include "geometry/Units.h"

namespace tresmont {

namespace {
constexpr const char* kSpinner[4] = {"--", "\\", "|", "/"};
}  // namespace

bool PrepareForProgram(Controller& ctl, Clock& clock) {
  constexpr Clock::Ms kSettle{10};
  if (!ctl.SendCommand(BuildLetter(cmd::kPause))) return false;
  clock.Sleep(kSettle);
  if (ctl.WaitIdle() != WaitResult::Done) return false;
  if (!ctl.SendCommand(BuildLetter(cmd::kClear))) return false;
  clock.Sleep(kSettle);
  return true;
}

bool SetProgramOrigin(Controller& ctl) {
  if (!ctl.ReadPositions()) return false;
  const tplotstate& ps = ctl.PlotState;
  ctl.PlotState.pos0 = tpoint3d{ps.abspos[XF], ps.abspos[YF], 0};
  const auto steps = [](int32_t hundredths, double scale) {
    return static_cast<int32_t>(std::clamp<int64_t>(Round64(hundredths * scale), INT32_MIN, INT32_MAX));
  };
  return ctl.SendCommand(
      BuildOrigin(steps(ps.abspos[XF], ctl.Params.ScaleX), steps(ps.abspos[YF], ctl.Params.ScaleY)));
}

TTransArm::TTransArm(Controller& ctl, Clock& clock, EventPump& pump, ControllerMessages& messages,
                     TextLookup text)
    : ctl_(ctl), clock_(clock), pump_(pump), messages_(messages), text_(std::move(text)) {}

bool TTransArm::start(const std::filesystem::path& file) {
  ProgramReader fresh;
  if (!fresh.Open(file)) return false;
  reader_.Close();
  if (!reader_.Open(file)) return false;
  totalsize = reader_.Size();
  licznik = 0;
  n = 0;
  MemoryFullWaits = 0;
  Batches = 0;
  started_ = false;
  end_ = TransmitEnd::None;
  interval_ = kSendInterval;
  enabled_ = true;
  return true;
}

void TTransArm::stop() {
  Finish(TransmitEnd::Stopped);
}

void TTransArm::Finish(TransmitEnd why) {
  if (!enabled_) return;
  Show(text_("Transmission", "koniecTransmisji"), kStatusDefaultColour);
  enabled_ = false;
  reader_.Close();
  end_ = why;
  if (OnEnd) OnEnd(why);
}

void TTransArm::Show(const std::string& text, uint32_t colour) {
  if (ShowStatus) ShowStatus(text, colour);
}

int TTransArm::Percent() const {
  if (totalsize <= 0) return 100;
  return static_cast<int>(
      Round64(static_cast<double>(reader_.Position()) * 100.0 / static_cast<double>(totalsize)));
}

std::string TTransArm::ProgressText(int phase) const {
  std::string text = text_("Transmission", "przeslano") + " " + std::to_string(Percent()) + "% ";
  if (phase >= 0) text += kSpinner[phase % 4];
  return text;
}

void TTransArm::Interrupt() {
  Finish(TransmitEnd::SendFailed);
  // The controller may still answer (a single report was lost): the program
  // must not run on with a hole in it.
  if (ctl_.ReadStatus()) {
    ctl_.SendCommand(BuildLetter(cmd::kPause));
    ctl_.HeatOff();
  }
}

Clock::Ms TTransArm::tick() {
  if (!enabled_) return interval_;
  if (reader_.AtEnd()) {
    Finish(TransmitEnd::Finished);
    return interval_;
  }
  if (!ctl_.ReadStatus()) {
    Finish(TransmitEnd::ControllerLost);
    messages_.Error("Control", "ploterBrakLacznosci", "");
    return interval_;
  }
  if (ctl_.PlotState.Bit(sb::kMemoryFull)) {
    interval_ = kMemoryFullInterval;
    ++MemoryFullWaits;
    poszlo = ProgressText(-1);
    Show(poszlo, kStatusDefaultColour);
    return interval_;
  }

  // No tick may start while the batch runs.
  interval_ = kBatchInterval;
  ++Batches;
  for (n = 0; n < kBatchCommands && !reader_.AtEnd();) {
    const ProgramReader::Next next = reader_.Read(ctl_.StreamLengths);
    if (next.status != ProgramReader::Status::Command) {
      const bool corrupt = next.status == ProgramReader::Status::Corrupt;
      char where[96];
      std::snprintf(where, sizeof where, "%s at offset %lld, byte 0x%02X",
                    corrupt ? "Corrupt program file" : "Program file read error",
                    static_cast<long long>(next.offset), next.firstByte);
      messages_.Notice(where);
      const bool wasStarted = started_;
      Finish(corrupt ? TransmitEnd::CorruptFile : TransmitEnd::ReadFailed);
      messages_.Error("Transmission", corrupt ? "uszkodzonyPlik" : "bladOdczytuPliku", "");
      // A started program would run up to the hole and wait there with the
      // wire heated.
      if (wasStarted && ctl_.ReadStatus()) {
        ctl_.SendCommand(BuildLetter(cmd::kPause));
        ctl_.HeatOff();
      }
      return interval_;
    }
    bx = next.firstByte;
    if (!ctl_.SendCommand(next.bytes)) {
      Interrupt();
      return interval_;
    }
    ++licznik;
    ++n;
    // A program shorter than the start point starts after its last command.
    const bool startPoint =
        licznik == kStartAfterCommands || (licznik < kStartAfterCommands && reader_.AtEnd());
    if (startPoint && !started_ && !StartBlock()) return interval_;
  }

  licznikZ = static_cast<uint8_t>((licznikZ + 1) % 4);
  poszlo = ProgressText(licznikZ);
  Show(poszlo, kStatusDefaultColour);
  interval_ = kSendInterval;
  return interval_;
}

bool TTransArm::StartBlock() {
  const int64_t power = Round64(Settings.work_power / 100.0);
  if (!ctl_.SetPower(kWorkPowerSet, power) || !ctl_.SendCommand(BuildHeat(true, kWorkPowerSet))) {
    Interrupt();
    return false;
  }
  if (!Settings.cbPominCzekanieNaObroty) {
    switch (WaitForWireDrive()) {
      case WaitResult::Done:
        break;
      case WaitResult::Stopped:
        Finish(TransmitEnd::Stopped);
        if (ctl_.ReadStatus()) ctl_.HeatOff();
        return false;
      case WaitResult::TimedOut:
        Finish(TransmitEnd::DriveNotAtSpeed);
        if (ctl_.ReadStatus()) ctl_.HeatOff();
        messages_.Error("Transmission", "brakObrotow", "");
        return false;
      case WaitResult::Lost:
        Finish(TransmitEnd::ControllerLost);
        messages_.Error("Control", "ploterBrakLacznosci", "");
        return false;
    }
  }
  if (!Settings.cbPominOpoznienieStartu)
    clock_.Sleep(Clock::Ms(std::max<int32_t>(ctl_.Params.HeatUpTime, 0)));
  // A stop handled during the waits (the main window closing, say) leaves an
  // incomplete program in the memory: it is not started, the wire not left hot.
  if (!enabled_) {
    if (ctl_.ReadStatus()) ctl_.HeatOff();
    return false;
  }
  if (!ctl_.SendCommand(BuildLetter(cmd::kGo))) {
    Interrupt();
    return false;
  }
  started_ = true;
  ctl_.JobRunning = true;
  return true;
}

WaitResult TTransArm::WaitForWireDrive() {
  // Window messages that arrive meanwhile are dropped; the operator's stop
  // and the controller's time limit end the wait.
  pump_.DiscardOnePending();
  const Clock::Ms deadline = clock_.Now() + ctl_.Settings.driveWaitLimit;
  for (;;) {
    if (pump_.TakeStopRequest()) {
      ctl_.StopRequested = true;
      return WaitResult::Stopped;
    }
    clock_.Sleep(kDrivePoll);
    if (!ctl_.ReadDriveStatus()) return WaitResult::Lost;
    if (ctl_.PlotState.omronStatus & drive::kObrotyOsiagniete) return WaitResult::Done;
    pump_.DiscardOnePending();
    if (clock_.Now() >= deadline) return WaitResult::TimedOut;
  }
}

}  // namespace tresmont
