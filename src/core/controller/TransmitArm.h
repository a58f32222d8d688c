#pragma once
// TTransArm streams a program file into the controller's program memory
// while the machine already cuts. Each tick sends a batch of up to 100
// commands, or waits while the controller reports its memory full. After the
// fourteenth command (after the last one in a shorter program) the start
// block switches the wire heating on, waits for the wire drive and the
// heat-up time and starts the program with "G".
//
// The program drives it as a timer: start() enables it, tick() runs one step
// and answers the interval to the next one; the GUI calls tick() from a
// QTimer, the CLI and the tests in a loop. Nothing here sleeps except the
// waits of the start block, which go through the injected Clock.
//
// The caller prepares the controller before start(): "Q", 10 ms, WaitIdle,
// "C", 10 ms (and "U" for a cut from the current position).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/Clock.h"
#include "controller/Controller.h"
#include "controller/ProgramReader.h"

namespace tresmont {

// Configuration values the transmission reads.
struct TransmitSettings {
  double work_power = 3000;              // wire drive speed (rpm) or heating power
  bool cbPominCzekanieNaObroty = false;  // start without waiting for the wire drive
  bool cbPominOpoznienieStartu = false;  // start without the heat-up time
};

// How a transmission ended.
enum class TransmitEnd {
  None,             // still streaming, or never started
  Finished,         // the whole file was sent
  Stopped,          // stop() from outside, or the operator's stop during the drive wait
  ControllerLost,   // the controller did not answer at a tick
  SendFailed,       // a command could not be sent: the job is interrupted
  CorruptFile,      // a command the stream length table does not know
  ReadFailed,       // the program file could not be read
  DriveNotAtSpeed,  // the wire drive did not reach its speed in time
};

// What a cut start does before streaming: "Q", 10 ms, WaitIdle, "C", 10 ms.
// False when a command could not be sent or the machine did not come to a
// standstill.
bool PrepareForProgram(Controller& ctl, Clock& clock);
// The program origin at the current position: ReadPositions, then "U" with
// the front X and Y in steps. False without a controller.
bool SetProgramOrigin(Controller& ctl);

class TTransArm {
 public:
  static constexpr Clock::Ms kSendInterval{1};
  static constexpr Clock::Ms kBatchInterval{1000};
  static constexpr Clock::Ms kMemoryFullInterval{50};
  static constexpr Clock::Ms kDrivePoll{100};
  static constexpr int kBatchCommands = 100;
  static constexpr int32_t kStartAfterCommands = 14;
  static constexpr uint8_t kWorkPowerSet = 1;
  // Inside a batch the memory-full bit is read again before a command of
  // several reports and after this many bytes of shorter ones, so a
  // controller that raises it late is not sent commands it must refuse.
  static constexpr std::size_t kMemoryCheckBytes = 256;
  // A command the controller keeps refusing (its memory stays full) ends
  // the transmission after this long.
  static constexpr Clock::Ms kRefusalLimit{60'000};
  static constexpr Clock::Ms kHeatUpPoll{10};
  // The heat-up time of the start block, however it is configured.
  static constexpr Clock::Ms kLongestHeatUp{600'000};

  TTransArm(Controller& ctl, Clock& clock, EventPump& pump, ControllerMessages& messages, TextLookup text);
  ~TTransArm() = default;
  TTransArm(const TTransArm&) = delete;
  TTransArm& operator=(const TTransArm&) = delete;

  TransmitSettings Settings;

  // Status panel 0 of the main window: text and colour (0x00BBGGRR).
  std::function<void(const std::string& text, uint32_t colour)> ShowStatus;
  // Told once when a transmission ends, with the reason.
  std::function<void(TransmitEnd)> OnEnd;

  // Opens the program file and enables the timer; false (and the timer
  // stays as it was) when the file cannot be opened.
  bool start(const std::filesystem::path& file);
  // Ends streaming; nothing when not streaming. After "G" the program would
  // run up to the end of what was sent and wait there with the wire hot, so
  // the machine is halted (paused, motion stopped, heating off); before "G"
  // the heating is switched off and the program memory cleared.
  void stop();
  // One step of the transmission (the timer's handler); answers the
  // interval to the next tick. Nothing happens while the timer is disabled.
  Clock::Ms tick();

  bool Enabled() const { return enabled_; }
  // The timer's interval now: kBatchInterval while a batch is being sent.
  Clock::Ms Interval() const { return interval_; }
  TransmitEnd End() const { return end_; }
  // "G" was sent for this transmission.
  bool ProgramStarted() const { return started_; }

  // ---- state, as the timer's owner keeps it ----
  int32_t licznik = 0;          // commands sent since start
  int64_t totalsize = 0;        // bytes of the program file
  std::string poszlo;           // the last progress text
  uint8_t bx = 0;               // first byte of the last command read
  int32_t n = 0;                // commands sent in the current batch
  uint8_t licznikZ = 0;         // phase of the progress spinner, 0..3
  int32_t MemoryFullWaits = 0;  // ticks that found the program memory full
  int32_t Batches = 0;          // ticks that sent commands

  // "przeslano 42% |": the percentage of the file sent, and the spinner of
  // the given phase (none when phase is negative).
  std::string ProgressText(int phase) const;
  int Percent() const;

 private:
  // Runs once the start point is reached; false when the job could not be
  // started (the transmission has then ended).
  bool StartBlock();
  WaitResult WaitForWireDrive();
  // The heat-up time; false when a stop arrived meanwhile.
  bool WaitHeatUp();
  // Stops and tells why; idempotent per transmission.
  void Finish(TransmitEnd why);
  // Ends the transmission and halts the machine ("Q", "Y", "R" 0), with one
  // message: (section, key), or "grzanieNieWylaczone" when the heating
  // could not be switched off.
  void Abandon(TransmitEnd why, std::string_view section, std::string_view key);
  // Ends a start that never sent "G": heating off, program memory cleared.
  bool AbandonStart(TransmitEnd why, std::string_view section, std::string_view key);
  // A send failed with result: the job is interrupted.
  void Interrupt(int result);
  // Sends one command of the file; false when the tick must end (the
  // command is kept for the next tick, or the transmission has ended).
  bool SendNext(std::span<const uint8_t> command);
  void Keep(std::span<const uint8_t> command);
  void Show(const std::string& text, uint32_t colour);

  Controller& ctl_;
  Clock& clock_;
  EventPump& pump_;
  ControllerMessages& messages_;
  TextLookup text_;
  ProgramReader reader_;
  bool enabled_ = false;
  bool started_ = false;
  Bytes pending_;  // a command read but not yet taken by the controller
  std::size_t bytesSinceCheck_ = 0;
  std::optional<Clock::Ms> refusedSince_;
  Clock::Ms interval_{kSendInterval};
  TransmitEnd end_ = TransmitEnd::None;
};

}  // namespace tresmont
