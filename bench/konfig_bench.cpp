// Reading and writing a whole configuration file in memory: the dialog does
// this at every activation (snapshot) and on Cancel.
#include <benchmark/benchmark.h>

#include "config/konfig.h"

namespace {

using namespace tresmont;

void BM_KonfigText(benchmark::State& state) {
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  TDlgkonfig k("/nonexistent", facts, messages);
  for (auto _ : state) benchmark::DoNotOptimize(k.KonfigText());
}
BENCHMARK(BM_KonfigText);

void BM_ApplyKonfigText(benchmark::State& state) {
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  TDlgkonfig k("/nonexistent", facts, messages);
  const std::string text = k.KonfigText();
  for (auto _ : state) benchmark::DoNotOptimize(k.ApplyKonfigText(text));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ApplyKonfigText);

}  // namespace
