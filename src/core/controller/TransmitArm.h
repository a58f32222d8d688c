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
  // Ends streaming; nothing when not streaming.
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
  // Stops and tells why; idempotent per transmission.
  void Finish(TransmitEnd why);
  // A send failed: stop at once, pause the machine and switch the heating
  // off while the controller still answers.
  void Interrupt();
  void Show(const std::string& text, uint32_t colour);

  Controller& ctl_;
  Clock& clock_;
  EventPump& pump_;
  ControllerMessages& messages_;
  TextLookup text_;
  ProgramReader reader_;
  bool enabled_ = false;
  bool started_ = false;
  Clock::Ms interval_{kSendInterval};
  TransmitEnd end_ = TransmitEnd::None;
};

}  // namespace tresmont
