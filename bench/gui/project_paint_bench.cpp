// A full repaint of a project of 100,000 segments into an offscreen image,
// as the project window does it.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <filesystem>

#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "gui/project/ProjectPainter.h"
#include "project/okno_plt.h"

namespace {

using namespace tresmont;

// figures closed polygons of segments/figures sides each, on a grid.
void Fill(TMDIChild& prj, int figures, int segments) {
  const int sides = segments / figures;
  const int perRow = int(std::sqrt(double(figures))) + 1;
  for (int f = 0; f < figures; ++f) {
    tfigura fig;
    const double cx = (f % perRow) * 2000.0, cy = (f / perRow) * 2000.0;
    for (int k = 0; k <= sides; ++k) {
      const double a = 2 * M_PI * (k % sides) / sides;
      const double r = 800 + 150 * std::sin(7 * a + f);
      fig.p.push_back({int32_t(cx + r * std::cos(a)), int32_t(cy + r * std::sin(a))});
    }
    prj.AddFigure(std::move(fig));
  }
  prj.Ustaw_PPiPK();
}

void BM_PaintProject(benchmark::State& state) {
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  TDlgkonfig konfig(std::filesystem::temp_directory_path(), facts, messages);
  RecordedProjectHost host;
  TMDIChild prj(konfig, host);
  const int figures = int(state.range(0));
  Fill(prj, figures, 100000);
  QImage image(1600, 1000, QImage::Format_RGB32);
  const ProjectView view = MakeProjectView(prj, {image.width(), image.height(), 20});
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), ProjectBackground());
    PaintProject(painter, prj, view);
    painter.end();
    benchmark::DoNotOptimize(image.bits());
  }
  state.counters["segments"] = 100000;
}
// CPU time of every thread: the raster engine may fill on helper threads.
BENCHMARK(BM_PaintProject)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
