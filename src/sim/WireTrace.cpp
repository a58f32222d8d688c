/*
 * Collects wire samples up to a fixed limit, skipping exact repeats of the last one, and renders
 * them as CSV that is written atomically. Once set, the truncation flag stays set until Clear.
 */
#include "sim/WireTrace.h"

#include <cmath>

#include "app/AtomicFile.h"
#include "app/Numbers.h"

namespace tresmont {

void WireTrace::Add(const WireSample& s) {
  if (!samples_.empty()) {
    const WireSample& last = samples_.back();
    // Only an exact repeat of the immediately preceding sample is dropped. A repeat is dropped
    // even when the trace is full, without setting truncated_.
    if (last.timeMs == s.timeMs && last.xFront == s.xFront && last.yFront == s.yFront &&
        last.xBack == s.xBack && last.yBack == s.yBack && last.turntable == s.turntable &&
        last.spindle == s.spindle && last.heating == s.heating)
      return;
  }
  // When full, the newest samples are lost, so the trace keeps the start of the path.
  if (samples_.size() >= limit_) {
    truncated_ = true;
    return;
  }
  samples_.push_back(s);
}

void WireTrace::Clear() {
  samples_.clear();
  truncated_ = false;
}

std::string WireTrace::Csv() const {
  std::string out = "time_ms,x_front_mm,y_front_mm,x_back_mm,y_back_mm,turntable_deg,heating,spindle_deg\n";
  // Reserves an estimated 48 bytes a line to limit reallocation.
  out.reserve(out.size() + samples_.size() * 48);
  for (const WireSample& s : samples_) {
    // Tenths of a micrometre (and of a microsecond) are finer than any
    // step of the machine; more digits would only be noise.
    for (double v : {s.timeMs, s.xFront, s.yFront, s.xBack, s.yBack, s.turntable}) {
      // Rounds to four decimals, for example 12.345678 becomes 12.3457.
      out += FormatReal(std::round(v * 1e4) / 1e4);
      out += ',';
    }
    // Heating comes before spindle, following the header's column order.
    out += s.heating ? "1," : "0,";
    out += FormatReal(std::round(s.spindle * 1e4) / 1e4);
    out += '\n';
  }
  return out;
}

std::error_code WireTrace::WriteCsv(const std::filesystem::path& file) const {
  // The whole CSV is built in memory before the write.
  return WriteFileAtomically(file, Csv());
}

}  // namespace tresmont
