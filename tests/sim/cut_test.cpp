// A whole cut on the virtual cutter: a program written by the program
// writer, the controller prepared as a cut start does, the file streamed
// and the machine run to the end; the wire must follow the drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "TransmitRig.h"
#include "program/StreamWriter.h"

namespace tresmont {
namespace {

struct Mm {
  double x, y;
};

double DistanceToSegment(Mm p, Mm a, Mm b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

void WriteProgram(testing::TransmitRig& rig, const std::vector<Mm>& path) {
  WriterSettings s;
  s.szybkoscObrobki = 1000;
  s.PrzeSpeed = 2000;
  ThpglWriter w(WriterMachineFrom(rig.ctl, false), s,
                [&](std::span<const uint8_t> b) { return rig.ctl.SendCommand(b); });
  w.saveindex = kSaveCut;
  ASSERT_FALSE(w.save(rig.folder.file()));
  w.front = w.back = true;
  w.setabsol(0, 0, 0);
  w.SaveToList = true;
  for (const Mm& p : path) {
    w.lineto(static_cast<int32_t>(std::lround(p.x * 40)), static_cast<int32_t>(std::lround(p.y * 40)), true,
             true, 0);
    w.pause(200);
  }
  w.ObliczSzybkosci();
  w.SaveToList = false;
  w.saveListToFile();
  ASSERT_FALSE(w.closewrite());
}

TEST(Cut, WireFollowsTheDrawingOnEveryModel) {
  // A quadrilateral with two slanted edges, cut by both towers.
  const std::vector<Mm> path{{40, 0}, {40, 30}, {10, 50}, {0, 0}};
  for (const char* model : {"KSP", "KSX", "oZ"}) {
    SCOPED_TRACE(model);
    testing::TransmitRig rig(model);
    WriteProgram(rig, path);
    ASSERT_TRUE(PrepareForProgram(rig.ctl, rig.clock));
    ASSERT_TRUE(SetProgramOrigin(rig.ctl));
    ASSERT_TRUE(rig.arm.start(rig.folder.file()));
    rig.Run();
    ASSERT_EQ(rig.arm.End(), TransmitEnd::Finished);
    rig.RunMachine();
    EXPECT_EQ(rig.cutter.ProgramCommands(), 0u);
    EXPECT_FALSE(rig.cutter.State() & sb::kRun);
    EXPECT_TRUE(rig.messages.errors.empty());

    const auto& samples = rig.cutter.Trace().Samples();
    ASSERT_FALSE(samples.empty());
    EXPECT_FALSE(samples.back().heating);
    std::vector<Mm> corners{{0, 0}};
    corners.insert(corners.end(), path.begin(), path.end());
    for (const auto& s : samples) {
      // Both towers on the outline at every sample: no detour between the
      // ends of a slanted edge.
      for (Mm at : {Mm{s.xFront, s.yFront}, Mm{s.xBack, s.yBack}}) {
        double nearest = 1e9;
        for (std::size_t i = 0; i + 1 < corners.size(); ++i)
          nearest = std::min(nearest, DistanceToSegment(at, corners[i], corners[i + 1]));
        EXPECT_LE(nearest, 0.05) << at.x << " " << at.y << " at " << s.timeMs << " ms";
      }
    }
    for (const Mm& c : corners) {
      double nearest = 1e9;
      for (const auto& s : samples) nearest = std::min(nearest, std::hypot(s.xFront - c.x, s.yFront - c.y));
      EXPECT_LE(nearest, 0.05) << c.x << " " << c.y;
    }
  }
}

}  // namespace
}  // namespace tresmont
