/*
 * Streams a program file to the controller from a timer. start opens a ProgramReader and resets
 * the counters. Each tick checks the memory-full bit, then sends up to a batch of commands through
 * SendNext, which keeps a refused command in pending_ for a later tick. At the start point,
 * StartBlock sets the power and heat, waits for the drive and the heat-up, and sends "G". Every
 * ending goes through Finish, which disables the timer and calls OnEnd once; Abandon, AbandonStart
 * and Interrupt add the halt or memory clear each case needs.
 */
#include "controller/TransmitArm.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "app/StatusPanels.h"
#include "geometry/Units.h"

namespace tresmont {

namespace {
// Spinner frames, indexed by the phase modulo 4.
constexpr const char* kSpinner[4] = {"--", "\\", "|", "/"};
}  // namespace

// Sleeps 10 ms after "Q" and after "C"; the sequence stops at the first failed send, and "C" is
// sent only once WaitIdle reported Done.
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
  // The value times the axis scale is rounded and clamped to int32; e.g. 150 at scale 2.5 sends
  // 375, and a product beyond the range sends INT32_MIN or INT32_MAX.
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
  // A trial open on a separate reader comes first, so a file that cannot be opened leaves the
  // current reader and transmission untouched.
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
  pending_.clear();
  bytesSinceCheck_ = 0;
  refusedSince_.reset();
  end_ = TransmitEnd::None;
  interval_ = kSendInterval;
  enabled_ = true;
  return true;
}

void TTransArm::stop() {
  if (!enabled_) return;
  // Halt and ReportEnd with an empty key follow only when "G" was sent for this transmission.
  const bool started = started_;
  Finish(TransmitEnd::Stopped);
  // The operator asked for it: no message unless the wire may stay hot.
  if (started) ctl_.ReportEnd(ctl_.Halt(), {}, {});
}

void TTransArm::Finish(TransmitEnd why) {
  // Repeated calls do nothing, so the end text and OnEnd come once per transmission even when
  // several paths end it.
  if (!enabled_) return;
  Show(text_("Transmission", "koniecTransmisji"), kStatusDefaultColour);
  enabled_ = false;
  reader_.Close();
  pending_.clear();
  end_ = why;
  // OnEnd runs last, after the reader is closed and enabled_ is false, so Enabled() already reads
  // false inside the handler.
  if (OnEnd) OnEnd(why);
}

void TTransArm::Abandon(TransmitEnd why, std::string_view section, std::string_view key) {
  Finish(why);
  // ReportEnd receives Halt's result (the heating is off) and shows either the given key or the
  // heating message.
  ctl_.ReportEnd(ctl_.Halt(), section, key);
}

bool TTransArm::AbandonStart(TransmitEnd why, std::string_view section, std::string_view key) {
  Finish(why);
  // The first commands stay in the program memory otherwise, and would run
  // with the next program's "G".
  const bool cold = ctl_.ForceHeatOff();
  // The clear's result is ignored, so a failing link still reaches ReportEnd.
  ctl_.TrySend(BuildLetter(cmd::kClear));
  ctl_.ReportEnd(cold, section, key);
  // Always false, so StartBlock can return it directly.
  return false;
}

void TTransArm::Show(const std::string& text, uint32_t colour) {
  if (ShowStatus) ShowStatus(text, colour);
}

int TTransArm::Percent() const {
  // An empty file counts as complete.
  if (totalsize <= 0) return 100;
  // Bytes held in pending_ were read but not accepted, so they are subtracted; e.g. 5000 read with
  // 20 pending of 10000 gives round(49.8) = 50%.
  const int64_t sent = reader_.Position() - static_cast<int64_t>(pending_.size());
  return static_cast<int>(Round64(static_cast<double>(sent) * 100.0 / static_cast<double>(totalsize)));
}

std::string TTransArm::ProgressText(int phase) const {
  std::string text = text_("Transmission", "przeslano") + " " + std::to_string(Percent()) + "% ";
  if (phase >= 0) text += kSpinner[phase % 4];
  return text;
}

void TTransArm::Interrupt(int result) {
  // The program must not run on with a hole in it, nor wait at the hole
  // with the wire hot.
  const bool partial = ctl_.Usb().LastWritePartial();
  Finish(TransmitEnd::SendFailed);
  const bool cold = ctl_.Halt();
  // A half-written command or heating left on gets the incomplete-command report; otherwise only
  // the link error with the send result is shown.
  if (partial || !cold) {
    ctl_.ReportEnd(cold, "Control", "polecenieNiepelne");
  } else {
    messages_.Error("Control", "ploterBrakLacznosci", std::to_string(result));
  }
}

void TTransArm::Keep(std::span<const uint8_t> command) {
  // A span that already views pending_ (a command kept at an earlier tick) is left as is; other
  // spans are copied, because the reader's bytes last only until the next Read.
  if (command.data() != pending_.data()) pending_.assign(command.begin(), command.end());
}

bool TTransArm::SendNext(std::span<const uint8_t> command) {
  constexpr std::size_t kReportPayload = HidPort::kReportSize - 1;
  // The bit is rechecked only after the batch's first command (the tick has just read it). After
  // that it is rechecked before a command longer than one report, and once 256 bytes have gone out
  // since the last check.
  if (n > 0 && (command.size() > kReportPayload || bytesSinceCheck_ >= kMemoryCheckBytes)) {
    if (!ctl_.ReadStatus()) {
      Abandon(TransmitEnd::ControllerLost, "Control", "ploterBrakLacznosci");
      return false;
    }
    bytesSinceCheck_ = 0;
    if (ctl_.PlotState.Bit(sb::kMemoryFull)) {
      Keep(command);
      return false;
    }
  }
  const int result = ctl_.TrySend(command);
  // A stall with nothing written counts as a refusal. The command is kept and retried until
  // kRefusalLimit has passed since the first refusal after the last accepted command. After that,
  // and for any other error, the job is interrupted.
  if (result == HidPort::kErrorStalled && !ctl_.Usb().LastWritePartial()) {
    // Not taken (a full memory refuses it): it is offered again at the next
    // tick, as long as the controller takes something now and then.
    if (!refusedSince_) refusedSince_ = clock_.Now();
    if (clock_.Now() - *refusedSince_ < kRefusalLimit) {
      Keep(command);
      return false;
    }
  }
  if (result != 0) {
    Interrupt(result);
    return false;
  }
  refusedSince_.reset();
  bytesSinceCheck_ += command.size();
  pending_.clear();
  return true;
}

Clock::Ms TTransArm::tick() {
  // While disabled, the timer keeps its last interval and nothing is sent.
  if (!enabled_) return interval_;
  // The end is reached only when the reader is exhausted and no refused command waits.
  if (pending_.empty() && reader_.AtEnd()) {
    Finish(TransmitEnd::Finished);
    return interval_;
  }
  if (!ctl_.ReadStatus()) {
    Abandon(TransmitEnd::ControllerLost, "Control", "ploterBrakLacznosci");
    return interval_;
  }
  // A full memory skips the batch and polls again after 50 ms, showing the percentage without
  // advancing the spinner.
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
  bytesSinceCheck_ = 0;
  // SendNext reads n, so it is zeroed here before the first send of the batch.
  for (n = 0; n < kBatchCommands;) {
    // A kept command is sent before anything new is read, so the file's order holds.
    std::span<const uint8_t> command = pending_;
    if (pending_.empty()) {
      if (reader_.AtEnd()) break;
      const ProgramReader::Next next = reader_.Read(ctl_.StreamLengths);
      if (next.status != ProgramReader::Status::Command) {
        const bool corrupt = next.status == ProgramReader::Status::Corrupt;
        char where[96];
        std::snprintf(where, sizeof where, "%s at offset %lld, byte 0x%02X",
                      corrupt ? "Corrupt program file" : "Program file read error",
                      static_cast<long long>(next.offset), next.firstByte);
        messages_.Notice(where);
        // A started program would run up to the hole and wait there with
        // the wire heated; one not started keeps nothing of it.
        const TransmitEnd why = corrupt ? TransmitEnd::CorruptFile : TransmitEnd::ReadFailed;
        const char* key = corrupt ? "uszkodzonyPlik" : "bladOdczytuPliku";
        if (started_) {
          Abandon(why, "Transmission", key);
        } else if (licznik > 0) {
          AbandonStart(why, "Transmission", key);
        } else {
          Finish(why);
          messages_.Error("Transmission", key, "");
        }
        return interval_;
      }
      command = next.bytes;
      bx = next.firstByte;
    }
    if (!SendNext(command)) {
      // SendNext returns false both for a kept command and for an ended transmission; enabled_
      // tells them apart.
      if (!enabled_) return interval_;
      // Kept for the next tick: the controller's memory is full.
      interval_ = kMemoryFullInterval;
      ++MemoryFullWaits;
      poszlo = ProgressText(-1);
      Show(poszlo, kStatusDefaultColour);
      return interval_;
    }
    ++licznik;
    ++n;
    // A program shorter than the start point starts after its last command.
    const bool startPoint =
        licznik == kStartAfterCommands || (licznik < kStartAfterCommands && reader_.AtEnd());
    // e.g. a 9-command file starts after command 9, once the reader is at its end, and a longer
    // one after command 14; started_ limits the start block to one run.
    if (startPoint && !started_ && !StartBlock()) return interval_;
  }

  // The spinner advances one phase per completed batch, and the next tick follows after 1 ms.
  licznikZ = static_cast<uint8_t>((licznikZ + 1) % 4);
  poszlo = ProgressText(licznikZ);
  Show(poszlo, kStatusDefaultColour);
  interval_ = kSendInterval;
  return interval_;
}

bool TTransArm::StartBlock() {
  // work_power is divided by 100 and rounded; e.g. the default 3000 sends 30.
  const int64_t power = Round64(Settings.work_power / 100.0);
  if (const int result = ctl_.TrySend(BuildPower(kWorkPowerSet, power, ctl_.Params.Firmware.major));
      result != 0) {
    Interrupt(result);
    return false;
  }
  if (const int result = ctl_.TrySend(BuildHeat(true, kWorkPowerSet)); result != 0) {
    Interrupt(result);
    return false;
  }
  if (!Settings.cbPominCzekanieNaObroty) {
    // A stop or a timeout clears the unstarted program; a lost controller halts the machine
    // instead.
    switch (WaitForWireDrive()) {
      case WaitResult::Done:
        break;
      case WaitResult::Stopped:
        return AbandonStart(TransmitEnd::Stopped, {}, {});
      case WaitResult::TimedOut:
        return AbandonStart(TransmitEnd::DriveNotAtSpeed, "Transmission", "brakObrotow");
      case WaitResult::Lost:
        Abandon(TransmitEnd::ControllerLost, "Control", "ploterBrakLacznosci");
        return false;
    }
  }
  // A heat-up cut short by a stop, or by the transmission ending, counts as the operator's stop.
  if (!Settings.cbPominOpoznienieStartu && !WaitHeatUp()) return AbandonStart(TransmitEnd::Stopped, {}, {});
  // A stop handled during the waits (the main window closing, say) leaves an
  // incomplete program in the memory: it is not started, the wire not left hot.
  if (!enabled_) return AbandonStart(TransmitEnd::Stopped, {}, {});
  if (const int result = ctl_.TrySend(BuildLetter(cmd::kGo)); result != 0) {
    Interrupt(result);
    return false;
  }
  // From here on, errors use Abandon (halt) rather than AbandonStart, and stop() halts the
  // machine.
  started_ = true;
  ctl_.JobRunning = true;
  return true;
}

bool TTransArm::WaitHeatUp() {
  // The configured heat-up time is clamped to 0 through 10 minutes; a negative value gives no
  // wait.
  const Clock::Ms length = std::clamp(Clock::Ms(ctl_.Params.HeatUpTime), Clock::Ms(0), kLongestHeatUp);
  const Clock::Ms end = clock_.Now() + length;
  while (clock_.Now() < end) {
    if (pump_.TakeStopRequest()) {
      ctl_.StopRequested = true;
      return false;
    }
    if (!enabled_) return false;
    // Each sleep is at most 10 ms and is shortened to end at the deadline; e.g. 25 ms sleeps 10,
    // 10 and 5.
    clock_.Sleep(std::min(kHeatUpPoll, end - clock_.Now()));
  }
  return true;
}

WaitResult TTransArm::WaitForWireDrive() {
  // Window messages that arrive meanwhile are dropped; the operator's stop
  // and the controller's time limit end the wait.
  pump_.DiscardOnePending();
  // The limit is timed from the wait's start and checked after each status read, so a drive that
  // reaches speed on the last poll still counts as Done.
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
