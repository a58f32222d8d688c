/*
 * Real time for SteadyClock: milliseconds since the steady clock's own start, and sleeps that
 * block the calling thread.
 */
#include "app/Clock.h"

#include <thread>

namespace tresmont {

Clock::Ms SteadyClock::Now() const {
  return std::chrono::duration_cast<Ms>(std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyClock::Sleep(Ms duration) {
  std::this_thread::sleep_for(duration);
}

}  // namespace tresmont
