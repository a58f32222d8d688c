/*
 * Runs the steps of serial outlining on a pool of jthreads that share one atomic step counter, one
 * stop source and one mutex that serialises the callbacks. ComputeSerialOutlines wraps a run and
 * collects its results synchronously.
 */
#include "generators/SerialOutlineRun.h"

#include <algorithm>
#include <new>

#include "generators/OutlineTrace.h"
#include "generators/SerialRaster.h"

namespace tresmont {

double SerialStepAngle(int32_t step, int32_t steps) {
  // Step 1 is always 0 degrees; with 4 steps, step 3 gives 2 * 45 = 90.
  return double(step - 1) * (180.0 / double(steps));
}

TSerialOutlineRun::TSerialOutlineRun(std::shared_ptr<const RawModel> model, SerialGridSize grid,
                                     int32_t steps, int32_t workers, StepDone onStep, Finished onFinished)
    : model_(std::move(model)),
      grid_(grid),
      steps_(std::max(steps, 0)),
      onStep_(std::move(onStep)),
      onFinished_(std::move(onFinished)) {
  // The worker count is clamped to 1 ... steps. With 0 steps the single worker finds step 1 > 0 at
  // once and reports Done, since reported_ == steps_ == 0.
  const int32_t n = std::max(1, std::min(workers, steps_));
  // Set before any thread starts, so a worker that finishes early cannot bring the count to zero
  // too soon.
  running_ = n;
  workers_.reserve(std::size_t(n));
  for (int32_t i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
}

TSerialOutlineRun::~TSerialOutlineRun() {
  // Work watches stop_, not the jthreads' own stop tokens, so the stop must be requested
  // explicitly before joining.
  RequestStop();
  Join();
}

void TSerialOutlineRun::Join() {
  for (std::jthread& w : workers_)
    if (w.joinable()) w.join();
}

void TSerialOutlineRun::Work() {
  const std::stop_token stop = stop_.get_token();
  tpix2d grid;
  try {
    while (!stop.stop_requested()) {
      // fetch_add hands each step number to exactly one worker.
      const int32_t step = next_.fetch_add(1) + 1;
      if (step > steps_) break;
      const double angle = SerialStepAngle(step, steps_);
      if (!RysujKrok(*model_, angle, grid_, grid, stop)) break;
      std::vector<tfigura> figures = SledzObrys(grid, stop);
      // A stop seen during tracing drops the step unreported.
      if (stop.stop_requested()) break;
      const std::lock_guard lock(report_);
      ++reported_;
      if (onStep_) onStep_(SerialStepOutline{step, angle, std::move(figures)});
    }
  } catch (const std::bad_alloc&) {
    failed_ = true;
    stop_.request_stop();
  }
  // Only the last worker to leave reports the end, ranking Failed over Done over Stopped; a stop
  // that comes after every step was reported still gives Done.
  if (running_.fetch_sub(1) == 1) {
    const std::lock_guard lock(report_);
    const SerialRunEnd end = failed_               ? SerialRunEnd::Failed
                             : reported_ == steps_ ? SerialRunEnd::Done
                                                   : SerialRunEnd::Stopped;
    if (onFinished_) onFinished_(end);
  }
}

SerialOutlines ComputeSerialOutlines(const RawModel& model, SerialGridSize grid, int32_t steps,
                                     int32_t workers, std::stop_token stop,
                                     std::function<void(int32_t, int32_t)> progress) {
  SerialOutlines out;
  int32_t done = 0;
  {
    // Borrowed: the run ends before this call returns.
    TSerialOutlineRun run(
        std::shared_ptr<const RawModel>(std::shared_ptr<void>(), &model), grid, steps, workers,
        [&](SerialStepOutline s) {
          // The callbacks run under report_, so out and done are touched by one worker at a time.
          out.steps.push_back(std::move(s));
          if (progress) progress(++done, steps);
        },
        [&](SerialRunEnd end) { out.end = end; });
    // Declared after run, so it is destroyed first; a stop already requested runs the relay at
    // once.
    const std::stop_callback relay(stop, [&run] { run.RequestStop(); });
    run.Join();
  }
  // Steps finish in any order, so sorting by step number restores the series order.
  std::sort(out.steps.begin(), out.steps.end(),
            [](const SerialStepOutline& a, const SerialStepOutline& b) { return a.step < b.step; });
  return out;
}

}  // namespace tresmont
