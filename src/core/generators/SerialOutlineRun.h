#pragma once
// The outlines of every step of serial cutting from 3-D, computed on worker
// threads. Step k (1-based) of N sees the model turned by (k - 1) * 180 / N
// degrees; each worker takes the next step not yet taken, draws it into its
// own pixel grid (RysujKrok) and traces it (SledzObrys). The model is only
// read; nothing else is shared.
//
//   auto grid = SerialGridFor(model->bounds, maxCells);   // nullopt: refuse
//   TSerialOutlineRun run(model, *grid, N, 2, onStep, onFinished);
//   ...                                                    // run.RequestStop() aborts
//
// The callbacks run on a worker thread, one at a time: onStep for each
// finished step in whatever order the steps finish, onFinished once, after
// the last step or the stop. A stop is seen between the segments of a
// triangle, so the workers end within a fraction of a second; the
// destructor stops them and waits.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "generators/PixelGrid.h"
#include "generators/RawMesh.h"
#include "geometry/figury.h"

namespace tresmont {

struct SerialStepOutline {
  int32_t step = 0;              // 1-based: the series number of its project window
  double angle = 0;              // degrees
  std::vector<tfigura> figures;  // the step's outlines, the silhouette first
};

enum class SerialRunEnd {
  Done,     // every step was reported
  Stopped,  // a stop was requested first
  Failed,   // a worker could not get the memory of its grid
};

// The angle of step k (1-based) of N.
double SerialStepAngle(int32_t step, int32_t steps);

class TSerialOutlineRun {
 public:
  using StepDone = std::function<void(SerialStepOutline)>;
  using Finished = std::function<void(SerialRunEnd)>;

  // Starts min(workers, steps) workers (at least one) at once.
  TSerialOutlineRun(std::shared_ptr<const RawModel> model, SerialGridSize grid, int32_t steps,
                    int32_t workers, StepDone onStep, Finished onFinished);
  ~TSerialOutlineRun();
  TSerialOutlineRun(const TSerialOutlineRun&) = delete;
  TSerialOutlineRun& operator=(const TSerialOutlineRun&) = delete;

  // Safe from any thread, also from the callbacks.
  void RequestStop() { stop_.request_stop(); }
  // Waits for every worker (not from a callback).
  void Join();

 private:
  void Work();

  std::shared_ptr<const RawModel> model_;
  SerialGridSize grid_;
  int32_t steps_;
  StepDone onStep_;
  Finished onFinished_;
  std::stop_source stop_;
  std::atomic<int32_t> next_{0};
  std::atomic<int32_t> running_{0};
  std::atomic<bool> failed_{false};
  std::mutex report_;
  int32_t reported_ = 0;  // under report_
  std::vector<std::jthread> workers_;
};

struct SerialOutlines {
  std::vector<SerialStepOutline> steps;  // by step number
  SerialRunEnd end = SerialRunEnd::Done;
};

// The same, waiting for the end: tools, tests and benchmarks. progress is
// called after each step with the number of steps done (on a worker thread).
SerialOutlines ComputeSerialOutlines(const RawModel& model, SerialGridSize grid, int32_t steps,
                                     int32_t workers, std::stop_token stop = {},
                                     std::function<void(int32_t done, int32_t total)> progress = {});

}  // namespace tresmont
