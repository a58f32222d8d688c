// The written program read back: its moves integrated from the start point
// must pass through every vertex of the plan, travel every join out and
// back, stop with a pause at every sharp corner and end where they began.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <tuple>

#include "CutPathFixture.h"
#include "geometry/Units.h"
#include "program/StreamDecoder.h"
#include "project/CutProgram.h"

namespace tresmont::test {
namespace {

namespace fs = std::filesystem;
using Step = std::pair<int64_t, int64_t>;

// Pairs a product name with a firmware version; Machine() and CheckProgram both pass the two to
// DecodeMachineFor, so the writer and the decoder use the same parameters.
struct Model {
  const char* product;
  FirmwareVersion fw;
};
// The generated-project test runs every drawing on each of these three models; the corpus test
// uses only the first and the third.
const Model kModels[] = {{"KSP-230", {7, 40, 0}}, {"KSX-280", {9, 17, 0}}, {"oZ-1208", {5, 70, 0}}};

// What the plan asks of the program, in machine steps relative to the
// start figure's entry point.
struct Expected {
  // Every vertex of every figure in figure order, duplicates kept, as a step offset from the start
  // figure's entry point.
  std::vector<Step> vertices;
  // The two ends of each join figure, which the program must travel out along and then back.
  std::vector<std::pair<Step, Step>> joins;
  std::set<Step> sharpOnly;  // every vertex there turns by more than 36 degrees
};

// Sets plan_ so that each loaded project carries fig_start, entry points and joins, which Expect
// reads.
class CutProgramTest : public ProjectFixture {
 protected:
  CutProgramTest() { plan_ = true; }

  // The third field is true only when the decoded parameters name a turntable; the fourth is
  // always true here.
  static WriterMachine Machine(const Model& m) {
    const DecodeMachine d = DecodeMachineFor(m.product, m.fw);
    return WriterMachine{d.params, m.product, d.params.TurntableKind != 0, true};
  }

  // Tests that need other values change the returned target's settings or pause fields before
  // writing.
  CutProgramTarget Target(const Model& m) const {
    return CutProgramTargetFrom(*konfig_, Machine(m), {}, true, true);
  }

  // The step position lineto gives a project point.
  static Step Steps(const TMDIChild& prj, const CutProgramTarget& t, const TPoint& q) {
    // skala is a percentage: at 73, a project offset of 2317 units becomes Round(1691.41) = 1691
    // units before it is converted to millimetres, multiplied by 100 and scaled per axis.
    const double skala = t.settings.skala;
    auto axis = [&](int64_t u, double scale) {
      return Round64(scale * JednostkiNaMm(Round(skala * double(u) / 100.0)) * 100);
    };
    // Offsets are taken from pp after widening to 64 bits, so the X and Y difference cannot
    // overflow int32.
    return {axis(int64_t(q.X) - prj.pp.X, t.machine.params.ScaleX),
            axis(int64_t(q.Y) - prj.pp.Y, t.machine.params.ScaleY)};
  }

  // Builds the list of positions that the decoded moves must reach, all in the same step frame as
  // the integrated moves.
  static Expected Expect(const TMDIChild& prj, const CutProgramTarget& t) {
    Expected e;
    const tfigura& s = prj.Fig(prj.fig_start);
    // The decoded moves start at (0,0), so every expected position is shifted by the entry point's
    // own step position.
    const Step origin = Steps(prj, t, s.p[size_t(s.entry)]);
    // Rounds each point to steps first and then subtracts, so every expected value is an exact
    // difference of two whole step positions.
    auto rel = [&](const TPoint& q) {
      const Step a = Steps(prj, t, q);
      return Step{a.first - origin.first, a.second - origin.second};
    };
    // Keyed by step position, so vertices of several figures that land on the same step are judged
    // together.
    std::map<Step, bool> sharp;
    for (int i = 0; i < prj.FigCount(); ++i) {
      const tfigura& f = prj.Fig(i);
      for (size_t v = 0; v < f.p.size(); ++v) {
        const Step at = rel(f.p[v]);
        e.vertices.push_back(at);
        const bool isSharp = !GentleTurn(f, v);
        auto [it, fresh] = sharp.emplace(at, isSharp);
        // A position stays sharp only if every vertex mapped to it is sharp; a single gentle turn
        // there clears the demand for a pause.
        if (!fresh) it->second = it->second && isSharp;
      }
      // A join is a two-point figure that did not come from the drawing; one whose ends coincide,
      // such as the start stub at pp, makes no move and is skipped.
      if (!f.orginal && f.p.size() == 2 && f.p[0] != f.p[1]) e.joins.emplace_back(rel(f.p[0]), rel(f.p[1]));
    }
    for (const auto& [at, isSharp] : sharp)
      if (isSharp) e.sharpOnly.insert(at);
    return e;
  }

  // Writes prj's program for m, reads it back and checks it against the plan.
  void CheckProgram(TMDIChild& prj, const Model& m, const std::string& name, double skala = 100) {
    SCOPED_TRACE(name + " on " + m.product);
    // With unjoined figures the program could not reach every vertex, so the checks below would be
    // meaningless.
    ASSERT_EQ(prj.niepolaczone, 0);
    CutProgramTarget t = Target(m);
    // Set before Expect runs, so the expected steps and the written program use the same scale.
    t.settings.skala = skala;
    const Expected e = Expect(prj, t);
    const fs::path out = dir_ / "out.cn";
    const CutProgramResult r = WriteCutProgram(prj, out, t, {});
    ASSERT_EQ(r.status, CutProgramStatus::Written) << r.error.message();
    // A stopped walk would leave a truncated program that could not meet the checks below.
    EXPECT_FALSE(r.walk.stopped);

    std::ifstream in(out, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const DecodeMachine dm = DecodeMachineFor(m.product, m.fw);
    const DecodeResult d = DecodeStream(bytes, dm);
    // errorOffset is set when decoding fails; the integration below needs the whole command list.
    ASSERT_FALSE(d.errorOffset) << d.error;

    // Integrate the front arm's moves from the entry point.
    std::vector<Step> at{{0, 0}};
    // moveCommand[k] and limits[k] describe the move that reached at[k + 1].
    std::vector<size_t> moveCommand;  // command index of the move that reached at[k + 1]
    std::vector<uint32_t> limits;
    for (size_t k = 0; k < d.commands.size(); ++k) {
      const DecodedCommand& c = d.commands[k];
      int64_t dx = 0, dy = 0;
      if (c.kind == CommandKind::Move) {
        dx = c.dX;
        dy = c.dY;
      } else if (c.kind == CommandKind::CompositeMove) {
        for (const auto& slot : c.distances) {
          if (slot.code == 0) dx += slot.value;
          if (slot.code == 1) dy += slot.value;
        }
      } else {
        // Speed, power, pause and other commands leave the position where it was.
        continue;
      }
      at.push_back({at.back().first + dx, at.back().second + dy});
      moveCommand.push_back(k);
      limits.push_back(c.limit);
    }
    // Allows one step of rounding on each axis: (100,200) is near (101,199) but not near
    // (102,200).
    auto near = [](const Step& a, const Step& b) {
      return std::llabs(a.first - b.first) <= 1 && std::llabs(a.second - b.second) <= 1;
    };
    // The last move must bring the head back to the entry point.
    EXPECT_TRUE(near(at.back(), at.front())) << "ends at " << at.back().first << "," << at.back().second;

    const std::set<Step> visited(at.begin(), at.end());
    int missed = 0;
    for (const Step& v : e.vertices) {
      bool found = false;
      // Searches the 3x3 neighbourhood, the same tolerance that near uses.
      for (int64_t ox = -1; ox <= 1 && !found; ++ox)
        for (int64_t oy = -1; oy <= 1 && !found; ++oy)
          found = visited.count({v.first + ox, v.second + oy}) > 0;
      // All misses are counted, but only the first three are reported, which keeps the failure
      // output short.
      if (!found && ++missed <= 3)
        ADD_FAILURE() << "vertex " << v.first << "," << v.second << " never reached";
    }
    EXPECT_EQ(missed, 0);

    // Every join is one move out and one move back, on every machine: the
    // composite move of both arms carries X and Y together.
    auto leads = [&](size_t k, const Step& from, const Step& to) {
      return near(at[k], from) && near(at[k + 1], to);
    };
    for (const auto& [a, b] : e.joins) {
      // at.size() means not found; the loop stops at the first move from a to b.
      size_t out_ = at.size();
      for (size_t k = 0; k + 1 < at.size() && out_ == at.size(); ++k)
        if (leads(k, a, b)) out_ = k;
      bool back = false;
      // The return is looked for only after the outward move; when none was found, out_ + 1 is
      // past the end and back stays false.
      for (size_t k = out_ + 1; k + 1 < at.size() && !back; ++k) back = leads(k, b, a);
      EXPECT_LT(out_, at.size()) << "join " << a.first << "," << a.second << " -> " << b.first << ","
                                 << b.second << " not travelled out";
      EXPECT_TRUE(back) << "join not travelled back";
    }

    // A move onto a corner is followed by a pause before anything moves
    // again; the machine stops at the end of every move a pause follows.
    const bool limits_ = dm.params.KFamily;
    for (size_t k = 0; k < moveCommand.size(); ++k) {
      const size_t next = moveCommand[k] + 1;
      const bool pauseNext = next < d.commands.size() && d.commands[next].kind == CommandKind::Pause;
      // Each move that ends on a sharp-only position must be followed directly by a Pause command.
      if (e.sharpOnly.count(at[k + 1])) EXPECT_TRUE(pauseNext) << "no pause after the move to a corner";
      // On these machines a move that a pause follows must carry the limit 0xFFFF.
      if (limits_ && pauseNext) EXPECT_EQ(limits[k], 0xFFFFu);
    }
    // The final move must also carry 0xFFFF.
    if (limits_ && !limits.empty()) EXPECT_EQ(limits.back(), 0xFFFFu);
  }

  std::unique_ptr<TMDIChild> Load(const std::string& hpgl) { return LoadText(hpgl); }
};

// Three concentric 48-segment circles nest one inside another, beside a separate ring of two
// circles.
std::string NestedRings() {
  std::string s;
  for (int r : {3000, 2000, 1000}) s += Poly(Circle(4000, 4000, r, 48));
  for (int r : {1200, 600}) s += Poly(Circle(10000, 3000, r));
  return s;
}

std::string Letters() {
  // L, T and E as closed outlines, an O as a ring and an open stroke.
  return Poly({{0, 0}, {800, 0}, {800, 200}, {200, 200}, {200, 1600}, {0, 1600}, {0, 0}}) +
         Poly({{1200, 1400}, {2400, 1400}, {2400, 1600}, {1200, 1600}, {1200, 1400}}) +
         Poly({{1700, 0}, {1900, 0}, {1900, 1400}, {1700, 1400}, {1700, 0}}) +
         Poly({{2800, 0},
               {3600, 0},
               {3600, 200},
               {3000, 200},
               {3000, 700},
               {3400, 700},
               {3400, 900},
               {3000, 900},
               {3000, 1400},
               {3600, 1400},
               {3600, 1600},
               {2800, 1600},
               {2800, 0}}) +
         Poly(Circle(4800, 800, 800)) + Poly(Circle(4800, 800, 500)) +
         Poly({{6000, 0}, {6300, 800}, {6000, 1600}});
}

// An open stroke joined to the square at its middle vertex.
std::string StrokeEnteredInTheMiddle() {
  // The stroke's first vertex lies on the square's right edge, halfway up, not at one of the
  // square's corners.
  return Poly(Square(0, 0, 2000)) + Poly({{2000, 1000}, {2317, 1203}, {2613, 1333}}) +
         Poly(Circle(1000, 1000, 500));
}

// The lead-in's free end, where the program starts, lies away from the
// project's corner, at odd coordinates.
std::string LeadInOffTheCorner() {
  return Poly(Square(0, 0, 2000)) + Poly({{2000, 2000}, {2317, 2203}, {2613, 2333}}) +
         Poly(Circle(1000, 1000, 500));
}

// The second polyline leaves the big square's corner at (0,0) outward; the smaller square and the
// circle give it more figures to join.
std::string LeadIns() {
  return Poly(Square(0, 0, 2000)) + Poly({{0, 0}, {-300, -150}, {-600, -600}}) + Poly(Square(500, 500, 600)) +
         Poly(Circle(4000, 1000, 800));
}

TEST_F(CutProgramTest, GeneratedProjectsAreCutVertexByVertexAndEndWhereTheyStart) {
  for (const Model& m : kModels) {
    for (const auto& [name, drawing, frame, skala] :
         {std::tuple{"nested rings", NestedRings(), false, 100.0},
          std::tuple{"letters", Letters(), false, 100.0},
          std::tuple{"lead-in lines", LeadIns(), false, 100.0},
          std::tuple{"stroke entered in the middle", StrokeEnteredInTheMiddle(), false, 100.0},
          std::tuple{"lead-in off the corner, scaled", LeadInOffTheCorner(), false, 73.0},
          std::tuple{"frame", Letters() + NestedRings(), true, 100.0}}) {
      // Set on every pass, because konfig_ persists across the loop and the earlier passes must
      // load without a frame.
      konfig_->AddFrame.SetChecked(frame);
      auto prj = Load(drawing);
      CheckProgram(*prj, m, name, skala);
    }
  }
}

// Loads each corpus file that exists with its own import type and checks it on two models.
TEST_F(CutProgramTest, CorpusDrawingsAreCutVertexByVertexAndEndWhereTheyStart) {
  const fs::path corpus(TRESMONT_CORPUS_DIR);
  if (!fs::exists(corpus)) GTEST_SKIP() << "corpus folder absent: " << corpus;
  int checked = 0;
  for (const auto& [sub, name, type] :
       {std::tuple{"hpgl", "GL-C-O.plt", kFileHpgl},
        std::tuple{"hpgl", "autocad_hpgl2_pe_test-Model.plt", kFileHpgl},
        std::tuple{"hpgl", "demo_space_separated.hpgl", kFileHpgl},
        std::tuple{"dxf", "openfoamcut_polyline_profile.dxf", kFileDxf},
        std::tuple{"dxf", "openfoamcut_profile1_spline.dxf", kFileDxf},
        std::tuple{"eps", "tcpdf_box.ai", kFileEps}, std::tuple{"eps", "pelican.ai", kFileEps}}) {
    const fs::path file = corpus / sub / name;
    if (!fs::exists(file)) continue;
    auto prj = std::make_unique<TMDIChild>(*konfig_, host_);
    prj->ImportFileType = type;
    // Files that fail to load or leave figures unjoined are skipped, since CheckProgram requires a
    // complete plan.
    if (prj->Load(file, 255, ProjectSettings{}) != LoadOutcome::Loaded || prj->niepolaczone > 0) continue;
    CheckProgram(*prj, kModels[0], name);
    CheckProgram(*prj, kModels[2], name);
    ++checked;
  }
  // Skips rather than passes when no listed file could be checked.
  if (checked == 0) GTEST_SKIP() << "no corpus drawing found in " << corpus;
}

TEST_F(CutProgramTest, DadoRozVertexValuesChangeSpeedAndPowerOnlyWhenTheyDiffer) {
  auto prj = Load(Poly(Square(0, 0, 1000)));
  prj->DadoRozDxfFormat = true;
  // Five entries, one per vertex of the closed square including the repeated closing vertex; only
  // vertex 2 differs, by its 300 ms pause.
  prj->Fig(0).ListaPPS.assign(5, TParamPPS{0, 55, 700});
  prj->Fig(0).ListaPPS[2].Pause = 300;
  const Model& m = kModels[0];
  CutProgramTarget t = Target(m);
  t.settings.work_power = 30;
  // The 200 ms corner pause that the expected sums below include.
  t.Pauza_w_kacie = 200;
  ASSERT_EQ(WriteCutProgram(*prj, dir_ / "out.cn", t, {}).status, CutProgramStatus::Written);
  std::ifstream in(dir_ / "out.cn", std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const DecodeResult d = DecodeStream(bytes, DecodeMachineFor(m.product, m.fw));
  ASSERT_FALSE(d.errorOffset);
  int cuttingSpeeds = 0, powers = 0;
  std::vector<int64_t> pausesBeforeMoves;  // pause ms directly in front of each move, summed
  int64_t run = 0;
  for (const auto& c : d.commands) {
    cuttingSpeeds += c.kind == CommandKind::Speed && c.set == 1;
    powers += c.kind == CommandKind::Power;
    // Consecutive pauses add up, so a corner pause and a vertex pause in a row are counted as one
    // sum.
    if (c.kind == CommandKind::Pause) run += c.value;
    if (c.kind == CommandKind::Move) {
      pausesBeforeMoves.push_back(run);
      run = 0;
    }
    // A speed or power change between pauses restarts the sum, so only the pauses directly in
    // front of a move are counted.
    if (c.kind == CommandKind::Speed || c.kind == CommandKind::Power) run = 0;
  }
  EXPECT_EQ(cuttingSpeeds, 2);  // the header's and the drawing's one change
  EXPECT_EQ(powers, 2);
  // Forward from vertex 0: vertex 2's 300 ms come after the corner pause of
  // vertex 1, in front of the move to vertex 2; vertex 3 has the corner
  // pause alone.
  ASSERT_GE(pausesBeforeMoves.size(), 4u);
  EXPECT_EQ(pausesBeforeMoves[1], 200 + 300);
  EXPECT_EQ(pausesBeforeMoves[2], 200);
}

// kSaveHpgl writes only the body, which starts with a pause and has no End; kSaveCut adds the
// speed header and the closing End.
TEST_F(CutProgramTest, SaveAsWritesTheBodyAloneOrTheWholeProgram) {
  auto prj = Load(Poly(Square(0, 0, 1000)) + Poly(Circle(3000, 500, 400)));
  const Model& m = kModels[0];
  const DecodeMachine dm = DecodeMachineFor(m.product, m.fw);
  auto decode = [&](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeStream(bytes, dm);
  };
  ASSERT_EQ(SaveProgramAs(*prj, dir_ / "body.cn", Target(m), kSaveHpgl).status, CutProgramStatus::Written);
  ASSERT_EQ(SaveProgramAs(*prj, dir_ / "whole.cn", Target(m), kSaveCut).status, CutProgramStatus::Written);
  const DecodeResult body = decode(dir_ / "body.cn");
  const DecodeResult whole = decode(dir_ / "whole.cn");
  ASSERT_FALSE(body.commands.empty());
  EXPECT_EQ(body.commands.front().kind, CommandKind::Pause);
  EXPECT_NE(body.commands.back().kind, CommandKind::End);
  EXPECT_EQ(whole.commands.front().kind, CommandKind::Speed);
  EXPECT_EQ(whole.commands.back().kind, CommandKind::End);
  // The same moves in both.
  auto moves = [](const DecodeResult& r) {
    std::vector<Step> out;
    for (const auto& c : r.commands)
      if (c.kind == CommandKind::Move) out.push_back({c.dX, c.dY});
    return out;
  };
  // Both files must carry identical Move commands in the same order.
  EXPECT_EQ(moves(body), moves(whole));
}

TEST_F(CutProgramTest, CrossCuttingMachineSelectsTheOutputOfEachArmBeforeWriting) {
  auto prj = Load(Poly(Square(0, 0, 1000)));
  std::vector<Bytes> sent;
  CutProgramTarget t = Target({"o5-100", {5, 70, 0}});
  // Captures every packet that the writer sends instead of putting it on a wire.
  t.send = [&](std::span<const uint8_t> b) {
    sent.emplace_back(b.begin(), b.end());
    return true;
  };
  for (const auto& [front, back, outputs] :
       {std::tuple{true, true, std::vector<int>{0, 5, 0}}, std::tuple{false, true, std::vector<int>{5, 5}}}) {
    sent.clear();
    t.KeyFront = front;
    t.KeyBack = back;
    // Mirrored into the machine description so that the writer and the target agree on the front
    // arm.
    t.machine.KeyFront = front;
    ASSERT_EQ(WriteCutProgram(*prj, dir_ / "out.cn", t, {}).status, CutProgramStatus::Written);
    // The arms' selections, then the writer's own wire output setting.
    std::vector<int> got;
    for (const Bytes& b : sent) {
      // Every packet checked here is at least six bytes long, starts with 'S' and 0x04, and
      // carries the output number in byte 2.
      ASSERT_GE(b.size(), 6u);
      EXPECT_EQ(b[0], 'S');
      EXPECT_EQ(b[1], 0x04);
      got.push_back(b[2]);
    }
    EXPECT_EQ(got, outputs);
  }
}

TEST_F(CutProgramTest, RefusalsAndFileErrorsWriteNothing) {
  auto prj = Load(Poly(Square(0, 0, 1000)));
  // The parent folder does not exist, so opening the file fails and no partial file is left
  // behind.
  const CutProgramResult bad = WriteCutProgram(*prj, dir_ / "missing" / "out.cn", Target(kModels[0]), {});
  EXPECT_EQ(bad.status, CutProgramStatus::FileError);
  EXPECT_TRUE(bad.error);
  EXPECT_FALSE(fs::exists(dir_ / "missing" / "out.cn"));

  ProjectSettings rotary;
  // WorkMode 1 gives a project that the writer refuses as NotACutPlan, creating no file.
  rotary.WorkMode = 1;
  auto turned = LoadText(Poly(Square(0, 0, 1000)), rotary);
  EXPECT_EQ(WriteCutProgram(*turned, dir_ / "rot.cn", Target(kModels[0]), {}).status,
            CutProgramStatus::NotACutPlan);
  EXPECT_FALSE(fs::exists(dir_ / "rot.cn"));
}

}  // namespace
}  // namespace tresmont::test
