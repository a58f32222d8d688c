#pragma once
// The path of the wire as the virtual cutter moved it: one sample at the
// start and end of every motion (motions are straight, so the samples are
// the whole path) and at every change of the heating.
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tresmont {

struct WireSample {
  double timeMs = 0;                                    // machine time since the cutter was switched on
  double xFront = 0, yFront = 0, xBack = 0, yBack = 0;  // mm
  double turntable = 0;                                 // degrees, not wrapped
  double spindle = 0;                                   // the spindle (axis W), degrees, not wrapped
  bool heating = false;
};

class WireTrace {
 public:
  explicit WireTrace(std::size_t limit = 2'000'000) : limit_(limit) {}

  // Appends a sample; a repeat of the last one is dropped. Beyond the limit nothing is kept
  // and Truncated() says so.
  void Add(const WireSample& s);
  void Clear();

  const std::vector<WireSample>& Samples() const { return samples_; }
  bool Empty() const { return samples_.empty(); }
  bool Truncated() const { return truncated_; }

  // "time_ms,x_front_mm,y_front_mm,x_back_mm,y_back_mm,turntable_deg,heating,spindle_deg"
  // and one line per sample, numbers with "." whatever the locale.
  std::string Csv() const;
  std::error_code WriteCsv(const std::filesystem::path& file) const;

 private:
  std::vector<WireSample> samples_;
  std::size_t limit_;
  bool truncated_ = false;
};

}  // namespace tresmont
