// The indexed plan against the full-scan reference on many generated
// projects: both must give the same figures, links, joins and totals.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>

#include "ProjectFixture.h"
#include "project/CutPlanner.h"

namespace tresmont::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kCases = 250;  // the sanitizer build runs several times slower
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kCases = 250;
#else
constexpr int kCases = 1200;
#endif
#else
constexpr int kCases = 1200;
#endif

// Builds HPGL text of generated drawings; every shape in integer plotter
// units so that equal distances (and equal costs) are common.
class Drawing {
 public:
  explicit Drawing(uint32_t seed) : rng_(seed) {}
  int R(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return R(1, 100) <= percent; }

  void Poly(const Points& pts) {
    text_ += "SP1;PU" + std::to_string(pts[0].X) + "," + std::to_string(pts[0].Y) + ";PD";
    for (size_t i = 1; i < pts.size(); ++i)
      text_ += (i > 1 ? "," : "") + std::to_string(pts[i].X) + "," + std::to_string(pts[i].Y);
    text_ += ";PU;\n";
  }
  void Circle(int cx, int cy, int r, int n, bool reverse = false) {
    Points p;
    const double a0 = R(0, 3) * std::numbers::pi / 8;
    for (int i = 0; i <= n; ++i) {
      const double a = a0 + (reverse ? -1 : 1) * 2 * std::numbers::pi * (i % n) / n;
      p.push_back({int32_t(std::lround(cx + r * std::cos(a))), int32_t(std::lround(cy + r * std::sin(a)))});
    }
    Poly(p);
  }
  void Rect(int x, int y, int w, int h) { Poly({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}); }
  // Letter-like outlines: an outer contour with holes or sharp combs.
  void Letter(int x, int y, int s, int kind) {
    switch (kind % 5) {
      case 0:  // O
        Circle(x + s / 2, y + s / 2, s / 2, R(12, 24));
        Circle(x + s / 2, y + s / 2, s / 4, R(8, 16), true);
        break;
      case 1:  // A: outline with a triangular counter
        Poly({{x, y},
              {x + s / 5, y},
              {x + s * 3 / 10, y + s / 4},
              {x + s * 7 / 10, y + s / 4},
              {x + s * 4 / 5, y},
              {x + s, y},
              {x + s * 3 / 5, y + s},
              {x + s * 2 / 5, y + s},
              {x, y}});
        Poly({{x + s * 2 / 5, y + s * 2 / 5},
              {x + s * 3 / 5, y + s * 2 / 5},
              {x + s / 2, y + s * 3 / 4},
              {x + s * 2 / 5, y + s * 2 / 5}});
        break;
      case 2:  // E: a comb of sharp corners
        Poly({{x, y},
              {x + s, y},
              {x + s, y + s / 5},
              {x + s / 4, y + s / 5},
              {x + s / 4, y + s * 2 / 5},
              {x + s * 3 / 4, y + s * 2 / 5},
              {x + s * 3 / 4, y + s * 3 / 5},
              {x + s / 4, y + s * 3 / 5},
              {x + s / 4, y + s * 4 / 5},
              {x + s, y + s * 4 / 5},
              {x + s, y + s},
              {x, y + s},
              {x, y}});
        break;
      case 3:  // B: two counters
        Rect(x, y, s * 3 / 4, s);
        Rect(x + s / 5, y + s / 8, s * 3 / 10, s / 4);
        Rect(x + s / 5, y + s * 5 / 8, s * 3 / 10, s / 4);
        break;
      default:  // i: stem and a dot
        Rect(x + s / 3, y, s / 4, s * 2 / 3);
        Circle(x + s * 11 / 24, y + s * 5 / 6, s / 10, 8);
        break;
    }
  }
  void OpenLine(Points p) { Poly(p); }

  std::string text_;
  std::mt19937 rng_;
};

// Millimetres of a positive length in plotter units, exactly.
std::string Mm(int units) {
  return std::to_string(units / 40) + "." + std::to_string(1000 + (units % 40) * 25).substr(1);
}

// Closed contours cut one after the other with rapid moves between them, as
// CAM programs write them: the rapids chain into one open figure through
// every contour's start. Some contours share a start, some rapids stop
// short, some contours are entered twice.
std::string RapidChain(Drawing& d, int contours) {
  std::string s = "G21 G90\n";
  if (d.Chance(50)) s += "G0 X0 Y0\n";
  for (int i = 0; i < contours; ++i) {
    const int x = 400 + d.R(0, 12) * 200, y = 400 + d.R(0, 8) * 200, r = d.R(2, 8) * 20;
    s += "G0 X" + Mm(x + r) + " Y" + Mm(y) + "\n";
    if (d.Chance(50)) {
      s += "G2 X" + Mm(x + r) + " Y" + Mm(y) + " I-" + Mm(r) + " J0\n";
    } else {
      s += "G1 X" + Mm(x + r) + " Y" + Mm(y + r) + "\nG1 X" + Mm(x - r) + "\nG1 Y" + Mm(y - r) + "\nG1 X" +
           Mm(x + r) + "\nG1 Y" + Mm(y) + "\n";
    }
    if (d.Chance(15)) s += "G0 X" + Mm(x + r + d.R(1, 3) * 100) + " Y" + Mm(y) + "\n";
  }
  if (d.Chance(50)) s += "G0 X0 Y0\n";
  return s;
}

// One long open zigzag, and figures of every kind touching it at its
// vertices (or just missing it), in any order of the file.
void TouchingOneLongFigure(Drawing& d, int many) {
  Points zig;
  const int n = d.R(20, 120);
  for (int i = 0; i < n; ++i) zig.push_back({i * 150, (i % 2) * 300 + d.R(0, 2) * 5});
  const int at = d.R(0, many);
  for (int i = 0; i < many; ++i) {
    if (i == at) d.OpenLine(zig);
    const TPoint v = zig[size_t(d.R(0, n - 1))];
    const int miss = d.Chance(15) ? d.R(2, 9) * 10 : d.R(0, 5);
    switch (d.R(0, 3)) {
      case 0:
        d.Rect(v.X + miss, v.Y, d.R(1, 4) * 40, d.R(1, 4) * 40);
        break;
      case 1:
        d.Circle(v.X + miss + 60, v.Y, 60, d.R(4, 12));
        break;
      case 2:
        d.OpenLine({{v.X - miss, v.Y}, {v.X - 60, v.Y + 200}});
        break;
      default:
        d.Poly({{v.X, v.Y + miss}, {v.X + 50, v.Y + 90}, {v.X - 50, v.Y + 90}, {v.X, v.Y + miss}});
        break;
    }
  }
  if (at == many) d.OpenLine(zig);
}

constexpr int kKinds = 10;

// One generated project; kind picks the family, seed everything else. The
// text is HPGL unless gcode is set.
std::string Generate(int kind, uint32_t seed, bool& frame, bool& gcode) {
  Drawing d(seed);
  gcode = false;
  frame = d.Chance(25);
  const int many = d.Chance(30) ? d.R(21, 45) : d.R(1, 20);  // large projects start at 21 figures
  switch (kind) {
    case 0:  // random circles, overlapping at times
      for (int i = 0; i < many; ++i)
        d.Circle(d.R(0, 40) * 250, d.R(0, 40) * 250, d.R(2, 12) * 50, d.R(3, 20));
      break;
    case 1:  // nested rings with satellites
      for (int g = 0; g < std::max(1, many / 4); ++g) {
        const int cx = d.R(0, 6) * 6000, cy = d.R(0, 3) * 6000, depth = d.R(1, 4);
        for (int k = 0; k < depth; ++k) d.Circle(cx, cy, 2800 - k * 600, d.R(6, 24), d.Chance(50));
        for (int k = 0; k < d.R(0, 3); ++k) d.Circle(cx + d.R(-1, 1) * 900, cy + d.R(-1, 1) * 900, 200, 8);
      }
      break;
    case 2:  // a line of text
      for (int i = 0; i < std::max(1, many / 2); ++i)
        d.Letter((i % 12) * 1300, (i / 12) * 1500, 1200, d.R(0, 4));
      break;
    case 3: {  // a grid of equal shapes, often inside a container
      const int nx = d.R(1, 7), ny = d.R(1, 6), step = d.R(3, 8) * 200;
      const bool circles = d.Chance(50);
      if (d.Chance(60)) d.Rect(-step, -step, (nx + 1) * step, (ny + 1) * step);
      for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
          if (circles)
            d.Circle(i * step, j * step, step / 4, 8);
          else
            d.Rect(i * step - step / 4, j * step - step / 4, step / 2, step / 2);
      break;
    }
    case 4: {  // chains of figures touching at corners, and open pieces
      int x = 0, y = 0;
      for (int i = 0; i < many; ++i) {
        const int s = d.R(2, 6) * 100;
        if (d.Chance(70)) {
          d.Rect(x, y, s, s);
        } else {
          d.OpenLine({{x, y}, {x + s / 2, y + s / 3}, {x + s, y + s}});
        }
        x += s;
        y += s;
        if (d.Chance(20)) x += d.R(1, 5) * 300;  // a gap: a join is needed
      }
      break;
    }
    case 5: {  // contours with lead-in lines
      for (int i = 0; i < std::max(1, many / 3); ++i) {
        const int x = i * 3000, y = d.R(0, 3) * 1000, s = d.R(5, 20) * 100;
        d.Poly({{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y + s / 2}, {x, y}});
        if (d.Chance(60)) d.OpenLine({{x - d.R(1, 9) * 100, y + s / 2}, {x, y + s / 2}});
      }
      break;
    }
    case 6: {  // tiles sharing edges and corners, some missing, in shuffled order
      const int nx = d.R(2, 7), ny = d.R(1, 5), s = d.R(2, 5) * 100;
      std::vector<Points> tiles;
      for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
          if (d.Chance(80)) {
            const int x = i * s + (d.Chance(10) ? 7 : 0), y = j * s;
            tiles.push_back(d.Chance(15) ? Points{{x, y}, {x + s, y}, {x + s, y + s}}
                                         : Points{{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}});
          }
      std::shuffle(tiles.begin(), tiles.end(), d.rng_);
      for (const Points& t : tiles) d.Poly(t);
      if (d.Chance(50)) d.Circle(nx * s + 2000, 0, 300, 12);
      break;
    }
    case 7:  // contours joined by rapid-move chains
      gcode = true;
      return RapidChain(d, many);
    case 8:  // many figures touching one long open figure
      TouchingOneLongFigure(d, many);
      break;
    default:  // everything at once
      for (int i = 0; i < many; ++i) {
        const int x = d.R(0, 30) * 300, y = d.R(0, 30) * 300;
        switch (d.R(0, 4)) {
          case 0:
            d.Circle(x, y, d.R(1, 8) * 100, d.R(3, 16));
            break;
          case 1:
            d.Rect(x, y, d.R(1, 9) * 100, d.R(1, 9) * 100);
            break;
          case 2:
            d.Letter(x, y, 800, d.R(0, 4));
            break;
          case 3:
            d.OpenLine({{x, y}, {x + d.R(-5, 5) * 100, y + d.R(-5, 5) * 100}});
            break;
          default:
            d.OpenLine({{x, y}, {x + 300, y}, {x + 300, y + 300}});
            break;
        }
      }
      break;
  }
  return d.text_;
}

// Everything the plan decides, in a form that shows where two plans part.
std::string PlanRecord(const TMDIChild& w, CutPlanOutcome outcome) {
  std::ostringstream o;
  o << "outcome " << int(outcome) << " start " << w.fig_start << " outline " << w.jest_obrys << " frame "
    << w.obrys_dodany_aut << " complete " << w.polaczony << " max_level " << w.max_poziom << " unjoined "
    << w.niepolaczone << " status '" << w.StatusBarText << "' len " << w.total_lenwork << " ds "
    << w.dsx_z_lewej << "," << w.dsx_z_prawej << "," << w.dsy_ponizej << "," << w.dsy_powyzej << " box "
    << w.pp.X << "," << w.pp.Y << "," << w.pk.X << "," << w.pk.Y << "\n";
  for (int i = 0; i < w.FigCount(); ++i) {
    const tfigura& f = w.Fig(i);
    o << i << ": z " << f.z << " from " << f.from << " entry " << f.entry << " stat " << int(f.stat)
      << " level " << f.poziom << " in " << f.lezy_w << " n " << f.iloscw << " orginal " << f.orginal
      << " pen " << int(f.pen) << " typ " << int(f.typ) << " len " << f.len << " pts";
    for (const TPoint& q : f.p) o << " " << q.X << "," << q.Y;
    o << " naj";
    for (int32_t k : f.tab_naj) o << " " << k;
    o << " w";
    for (const tpar& q : f.par) o << " " << q.wspx << (q.pref ? "p" : "");
    o << "\n";
  }
  return o.str();
}

class CutPlanIdentityTest : public ProjectFixture {
 protected:
  std::string Plan(const std::filesystem::path& file, bool frame, bool reference, int type = kFileHpgl) {
    if (konfig_->AddFrame.Checked() != frame) konfig_->AddFrame.SetChecked(frame);
    auto prj = std::make_unique<TMDIChild>(*konfig_, host_);
    prj->ImportFileType = type;
    if (prj->Load(file, 255, Unplanned()) != LoadOutcome::Loaded) return "not loaded";
    const CutPlanOutcome r = CutPlanner(*prj, nullptr, CutPlanOptions{reference}).Run();
    std::string record = PlanRecord(*prj, r);
    // A plan that did not complete is built again over the joins it left.
    if (!prj->polaczony) {
      const CutPlanOutcome again = CutPlanner(*prj, nullptr, CutPlanOptions{reference}).Run();
      record += "again\n" + PlanRecord(*prj, again);
    }
    return record;
  }
};

TEST_F(CutPlanIdentityTest, IndexedPlanEqualsTheFullScan) {
  int differing = 0, large = 0, joined = 0, again = 0;
  for (int i = 0; i < kCases && differing < 3; ++i) {
    bool frame = false, gcode = false;
    const std::string text = Generate(i % kKinds, 1000u + uint32_t(i), frame, gcode);
    const auto file = Write(gcode ? "case.nc" : "case.plt", text);
    const int type = gcode ? kFileGcode : kFileHpgl;
    const std::string ref = Plan(file, frame, true, type);
    const std::string fast = Plan(file, frame, false, type);
    if (ref != fast) {
      ++differing;
      ADD_FAILURE() << "case " << i << " (kind " << i % kKinds << ", frame " << frame << ")\n"
                    << text << "\nreference:\n"
                    << ref << "\nindexed:\n"
                    << fast;
    }
    size_t drawn = 0;  // figures of the drawing: 21 or more make a large project
    for (size_t at = ref.find(" orginal 1 "); at != std::string::npos && at < ref.find("again\n");
         at = ref.find(" orginal 1 ", at + 1))
      ++drawn;
    large += drawn >= 21;
    joined += ref.find(" orginal 0 pen 3 typ 0") != std::string::npos;
    again += ref.find("again\n") != std::string::npos;
  }
  // The families reach the large variants and make joins.
  EXPECT_GT(large, kCases / 8);
  EXPECT_GT(joined, kCases / 2);
  EXPECT_GT(again, kCases / 20);
}

}  // namespace
}  // namespace tresmont::test
