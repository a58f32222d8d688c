#pragma once
// Where the job control records a cut's start, stop, continue and end: the
// event journal and the job records. The default records nothing; the
// journals plug in by overriding.
#include <string>

#include "app/Clock.h"

namespace tresmont {

// What a cut's start record holds.
struct CutStartRecord {
  std::string machine;      // the controller's product name
  std::string projectName;  // the project window's caption
  std::string configName;   // the configuration's caption
  double cutSpeed = 0;      // mm/min
  double workPower = 0;     // wire power or drive speed
  double anglePause = 0;    // corner pause, ms
  // The project window's quick estimate (minutes) and cutting length (in
  // the display unit: metres, inches or feet).
  double estimatedCuttingTime = 0;
  double cuttingLength = 0;
};

class JobLog {
 public:
  virtual ~JobLog() = default;
  virtual void log_cut_start(const CutStartRecord&) {}
  virtual void log_cut_stop(Clock::Ms /*cutTime*/) {}
  virtual void log_cut_continue() {}
  virtual void log_cut_end(Clock::Ms /*cutTime*/) {}
  // Every second while the program runs (the job record's duration).
  virtual void JobTimeTick(Clock::Ms /*cutTime*/) {}
};

}  // namespace tresmont
