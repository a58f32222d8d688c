#pragma once
// The job control over the virtual cutter on a virtual clock: a project
// loaded from HPGL text, the manual panel polling, the transmission and the
// job's one-second tick run as the program's timers would run them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "SimRig.h"
#include "TransmitRig.h"
#include "app/JobControl.h"
#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "formats/HPGL.h"
#include "geometry/Units.h"
#include "manual/Tster.h"
#include "project/okno_plt.h"

namespace tresmont::testing {

class RecordingJobHost final : public JobControlHost {
 public:
  explicit RecordingJobHost(TTransArm& arm) : arm_(arm) {}
  TMDIChild* ActiveProject() override { return project; }
  std::string ActiveCaption() override { return "drawing.plt"; }
  int ProjectCount() override { return project ? 1 : 0; }
  bool StartTransmission(const std::filesystem::path& file) override {
    if (beforeTransmission) beforeTransmission();
    return arm_.start(file);
  }
  void Message(PanelMessageKind, const std::string& header, const std::string& text) override {
    messages.push_back(header.empty() ? text : header + ": " + text);
  }
  JobAnswer Ask(JobQuestion, const std::string& text) override {
    asked.push_back(text);
    messages.push_back(text);
    if (answers.empty()) return JobAnswer::Cancel;
    const JobAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  void ShowStatus(int panel, const std::string& text, uint32_t) override {
    if (panel >= 0 && panel < 5) status[panel] = text;
  }
  std::vector<TMDIChild*> Projects() override {
    if (!projects.empty()) return projects;
    return project ? std::vector<TMDIChild*>{project} : std::vector<TMDIChild*>{};
  }
  void ActivateProject(TMDIChild& prj) override {
    project = &prj;
    activated.push_back(prj.numer_serii);
  }
  bool SerialParameters(const std::vector<TMDIChild*>& series, SerialRuns& runs) override {
    ++serialParametersAsked;
    runs = serialRuns;
    return serialParameters && serialParameters(series);
  }
  bool SerialReturn() override { return serialReturn; }
  bool FiguresOnMaterial(TMDIChild& prj) override {
    ++materialAsked;
    return figuresOnMaterial && figuresOnMaterial(prj);
  }
  int Count(const std::string& part) const {
    int n = 0;
    for (const std::string& m : messages) n += m.find(part) != std::string::npos;
    return n;
  }

  TMDIChild* project = nullptr;
  // The figures-on-material dialog's answer (none: cancelled).
  std::function<bool(TMDIChild&)> figuresOnMaterial;
  int materialAsked = 0;
  std::function<void()> beforeTransmission;
  // Serial cutting: the open windows (none: the one project), the order
  // they were brought to the front, the parameters dialog's answer.
  std::vector<TMDIChild*> projects;
  std::vector<int> activated;
  std::function<bool(const std::vector<TMDIChild*>&)> serialParameters;
  SerialRuns serialRuns;  // the repeated runs the dialog gives on OK
  int serialParametersAsked = 0;
  bool serialReturn = false;
  std::deque<JobAnswer> answers;
  std::vector<std::string> messages, asked;
  std::string status[5];

 private:
  TTransArm& arm_;
};

struct JobRig {
  explicit JobRig(std::string_view code = "KSP", std::vector<std::string> params = {})
      : cmd(std::move(params)),
        cutter(clock, *FindCutterModel(code)),
        tap(cutter, clock),
        usb(tap, cmd, clock),
        ctl(usb, cmd, clock, pump, messages),
        arm(ctl, clock, pump, messages, KeyText),
        konfig(folder.path(), facts, konfigMessages),
        host(arm),
        job(ctl, clock, arm, konfig, cmd, host, KeyText, folder.path() / "data"),
        panel(ctl, clock, job, KeyText) {
    std::filesystem::create_directories(folder.path() / "data");
    usb.Create();
    ctl.ControllerInit();
    panel.Create();
    panel.Activate();
    job.SetPanel(&panel);
    konfig.cbPominOpoznienieStartu.SetChecked(true);
    konfig.AddFrame.SetChecked(false);
  }

  // Makes a project built in the program (a generator's) the active one.
  void Adopt(std::unique_ptr<TMDIChild> built) {
    project = std::move(built);
    host.project = project.get();
  }

  // Loads HPGL text as the active project.
  void Open(const std::string& hpgl) {
    const auto file = folder.path() / "drawing.plt";
    std::ofstream(file, std::ios::binary) << hpgl;
    project = std::make_unique<TMDIChild>(konfig, projectHost);
    project->ImportFileType = kFileHpgl;
    ASSERT_EQ(project->Load(file, 255), LoadOutcome::Loaded);
    host.project = project.get();
  }

  // Loads HPGL texts as the windows of a serial series, numbered as given.
  void OpenSeries(const std::vector<std::pair<int, std::string>>& windows) {
    series.clear();
    host.projects.clear();
    for (const auto& [number, hpgl] : windows) {
      const auto file = folder.path() / (std::to_string(number) + ".plt");
      std::ofstream(file, std::ios::binary) << hpgl;
      auto prj = std::make_unique<TMDIChild>(konfig, projectHost);
      prj->ImportFileType = kFileHpgl;
      prj->numer_serii = number;
      ASSERT_EQ(prj->Load(file, 255), LoadOutcome::Loaded) << number;
      host.projects.push_back(prj.get());
      series.push_back(std::move(prj));
    }
    host.project = host.projects.empty() ? nullptr : host.projects.back();
  }

  void Home() {
    uint8_t mask = home::kX | home::kY;
    if (ctl.Params.IndependentY) mask |= home::kYBack;
    ctl.SendCommand(BuildHome(mask));
    RunMachine(600'000, [this] { return !(cutter.State() & (sb::kRun | sb::kBazowanie)); });
    if (cutter.Model().HomingDeclared()) ctl.SendCommand(BuildSettingShort(setting::kHomingDone));
    ASSERT_TRUE(cutter.State() & sb::kByloBazowanie);
  }
  // Immediate move of both towers to x, y mm.
  void MoveTo(double x, double y) {
    ctl.ReadPositions();
    ctl.SetFrontBack(true, true);
    const int64_t dx = Round64((x * 100 - ctl.PlotState.abspos[XF]) * ctl.Params.ScaleX);
    const int64_t dy = Round64((y * 100 - ctl.PlotState.abspos[YF]) * ctl.Params.ScaleY);
    ctl.SendMove(ctl.BuildMove('A', dx, dy, 0, kNoMoveParameter));
    RunMachine(600'000, [this] { return !(cutter.State() & sb::kRun); });
  }
  // The machine alone (no timers) until done or ms passed.
  void RunMachine(int ms, const std::function<bool()>& done) {
    const Clock::Ms end = clock.Now() + Clock::Ms(ms);
    while (!done() && clock.Now() < end) {
      clock.Advance(Clock::Ms(50));
      cutter.Update();
    }
  }
  // The program's timers for up to ms of machine time, or until done.
  void Run(
      int ms, const std::function<bool()>& done = [] { return false; }) {
    const Clock::Ms end = clock.Now() + Clock::Ms(ms);
    while (clock.Now() < end && !done()) {
      const Clock::Ms now = clock.Now();
      if (arm.Enabled() && now >= nextArm) nextArm = clock.Now() + arm.tick();
      if (now >= nextPanel) nextPanel = clock.Now() + panel.Tick();
      if (now >= nextJob) nextJob = clock.Now() + job.Tick();
      clock.Advance(Clock::Ms(10));
      cutter.Update();
    }
  }
  bool Ended() const { return !arm.Enabled() && !ctl.JobRunning; }

  testing::TempFolder folder;
  VirtualClock clock;
  CommandLine cmd;
  ScriptedEventPump pump;
  LoggedMessages messages;
  VirtualCutter cutter;
  TapPort tap;
  TfUsb usb;
  Controller ctl;
  TTransArm arm;
  NoControllerFacts facts;
  RecordedKonfigMessages konfigMessages;
  TDlgkonfig konfig;
  RecordedProjectHost projectHost;
  std::unique_ptr<TMDIChild> project;
  std::vector<std::unique_ptr<TMDIChild>> series;
  RecordingJobHost host;
  JobControl job;
  Tster panel;
  Clock::Ms nextArm{0}, nextPanel{0}, nextJob{0};
};

// Points of the cut in millimetres.
struct Mm {
  double x, y;
};

inline double DistanceToSegment(Mm p, Mm a, Mm b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// One tower's wire path (the front's unless back), its segments listed by
// the grid cells their boxes cover, so that a drawing of thousands of
// figures is checked vertex by vertex without going through the whole path
// each time.
class TraceIndex {
 public:
  explicit TraceIndex(const std::vector<WireSample>& samples, bool back = false)
      : samples_(samples), back_(back) {
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
      const Mm a = At(i), b = At(i + 1);
      const int64_t ax = Cell(a.x), bx = Cell(b.x);
      const int64_t ay = Cell(a.y), by = Cell(b.y);
      const int64_t x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by),
                    y1 = std::max(ay, by);
      for (int64_t x = x0; x <= x1; ++x)
        for (int64_t y = y0; y <= y1; ++y) cells_[Key(x, y)].push_back(i);
    }
  }
  // How close the path came to p, when it came within a cell of it.
  double Distance(Mm p) const {
    double nearest = 1e9;
    for (int64_t x = Cell(p.x) - 1; x <= Cell(p.x) + 1; ++x)
      for (int64_t y = Cell(p.y) - 1; y <= Cell(p.y) + 1; ++y) {
        const auto it = cells_.find(Key(x, y));
        if (it == cells_.end()) continue;
        for (const std::size_t i : it->second)
          nearest = std::min(nearest, DistanceToSegment(p, At(i), At(i + 1)));
      }
    return nearest;
  }

 private:
  static constexpr double kCellMm = 5;
  static int64_t Cell(double mm) { return static_cast<int64_t>(std::floor(mm / kCellMm)); }
  static int64_t Key(int64_t x, int64_t y) { return x * 1'000'003 + y; }
  Mm At(std::size_t i) const {
    const WireSample& s = samples_[i];
    return back_ ? Mm{s.xBack, s.yBack} : Mm{s.xFront, s.yFront};
  }
  const std::vector<WireSample>& samples_;
  const bool back_;
  std::unordered_map<int64_t, std::vector<std::size_t>> cells_;
};

// Every vertex of the drawing, where the machine cuts it: the program's
// origin is the start figure's entry point, where the wire stood.
inline void ExpectEveryVertexCut(JobRig& rig, bool backToo = false) {
  const TMDIChild& prj = *rig.project;
  const tfigura& start = prj.Fig(prj.fig_start);
  const TPoint entry = start.p.at(static_cast<std::size_t>(start.entry));
  const Mm origin{rig.job.StartX() / 100.0, rig.job.StartY() / 100.0};
  const auto& samples = rig.cutter.Trace().Samples();
  ASSERT_FALSE(samples.empty());
  ASSERT_FALSE(rig.cutter.Trace().Truncated());
  const TraceIndex path(samples), back(samples, true);
  for (int i = 0; i < prj.FigCount(); ++i) {
    if (!prj.Fig(i).orginal) continue;
    for (const TPoint& v : prj.Fig(i).p) {
      const Mm at{origin.x + JednostkiNaMm(v.X - entry.X), origin.y + JednostkiNaMm(v.Y - entry.Y)};
      EXPECT_LE(path.Distance(at), 0.05) << "vertex " << at.x << " " << at.y;
      if (backToo) EXPECT_LE(back.Distance(at), 0.05) << "back tower, vertex " << at.x << " " << at.y;
    }
  }
  EXPECT_FALSE(samples.back().heating);
}

}  // namespace tresmont::testing
