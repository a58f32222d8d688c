/*
 * Turns a part program into a tool path in two passes. Load, through LineSource, parses each line
 * with FParser into a TNCBlock and keeps the words the run needs as a Step in FBlockList; in
 * imFromParts mode the wrapper lines from CreateSubZero come first. RunPrg records subprogram
 * entry points and walks FBlockList from index 0, following G22 calls, G98 lines and G99 returns,
 * appending one TGCPathPoint per block run plus the points of R arcs. FMachineSetup carries
 * position, units, mirroring, feed, spindle and tool between blocks. Fail keeps only the first
 * error, and RunPrg stops after the block that set one.
 */
#include "gcode/nc_interpreter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "formats/CharSource.h"
#include "gcode/nc_parameters.h"
#include "geometry/Units.h"
#include "geometry/matma.h"

namespace tresmont {

// Lines of a program: a line ends at CR, LF or CR LF. A file is read in
// chunks, so memory stays within one line whatever its size; a program in
// memory gives its lines in place.
class TGCInterpreter::LineSource {
 public:
  // A file source reads through in_; a text source leaves in_ null, which is how Next picks its
  // mode.
  explicit LineSource(CharSource& in) : in_(&in) {}
  explicit LineSource(std::string_view text) : text_(text) {}
  enum Result { kLine, kEnd, kTooLong };
  // The line stays valid until the next call.
  Result Next(std::string_view& line) { return in_ ? NextInFile(line) : NextInText(line); }

 private:
  // buffer_ is cleared on each call, so the line handed out lives in buffer_ and is overwritten by
  // the next call.
  Result NextInFile(std::string_view& line) {
    buffer_.clear();
    line = {};
    bool any = false;
    for (;;) {
      std::string_view chunk = in_->Available();
      if (chunk.empty()) {
        // A last line with no terminator is still a line. kEnd comes only when nothing was read
        // since the previous line, so "abc\n" and "abc\r\n" both give one line and no empty one
        // after it.
        line = buffer_;
        return any ? kLine : kEnd;
      }
      // The LF of a CR LF ends the line before, it starts none.
      if (afterCr_) {
        afterCr_ = false;
        if (chunk[0] == '\n') {
          in_->Skip(1);
          continue;
        }
      }
      any = true;
      const size_t end = chunk.find_first_of("\r\n");
      const size_t take = end == std::string_view::npos ? chunk.size() : end;
      // The check comes before appending, so buffer_ never exceeds kMaxLineLength. For example,
      // with a limit of 10 and 8 characters held, a further 3 are refused. The input is then left
      // mid-line.
      if (buffer_.size() + take > kMaxLineLength) return kTooLong;
      buffer_.append(chunk.data(), take);
      if (end == std::string_view::npos) {
        in_->Skip(take);
        continue;
      }
      // A CR at the end of a chunk is remembered, so an LF that opens the next chunk is swallowed.
      afterCr_ = chunk[end] == '\r';
      in_->Skip(end + 1);
      line = buffer_;
      return kLine;
    }
  }

  // The same lines as a file of these bytes would give.
  Result NextInText(std::string_view& line) {
    line = {};
    if (text_.empty()) return kEnd;
    if (afterCr_) {
      afterCr_ = false;
      if (text_[0] == '\n') {
        text_.remove_prefix(1);
        if (text_.empty()) return kEnd;
      }
    }
    const size_t end = text_.find_first_of("\r\n");
    const size_t take = end == std::string_view::npos ? text_.size() : end;
    // The whole line is checked at once, against the same bound the file path checks as it reads.
    if (take > kMaxLineLength) return kTooLong;
    // The line is a view into the caller's text and stays valid as long as that text.
    line = text_.substr(0, take);
    if (end == std::string_view::npos) {
      text_ = {};
      return kLine;
    }
    afterCr_ = text_[end] == '\r';
    text_.remove_prefix(end + 1);
    return kLine;
  }

  CharSource* in_ = nullptr;
  std::string_view text_;
  std::string buffer_;
  bool afterCr_ = false;
};

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
// Points of a whole circle, its end included.
constexpr size_t kArcPoints = 201;
}  // namespace

TGCInterpreter::TGCInterpreter(double AFeedRate, double ASpeendelSpeed)
    : TGCInterpreter(imLinear, 0, 0, AFeedRate, ASpeendelSpeed) {}

TGCInterpreter::TGCInterpreter(TInterpretingMode AInterpretingMode, int32_t ACols, int32_t ARows,
                               double AFeedRate, double ASpeendelSpeed)
    : FInterpretingMode(AInterpretingMode), FColumns(ACols), FRows(ARows) {
  MachineSetupInit(AFeedRate, ASpeendelSpeed);
  // -1 marks a subprogram number for which no G98 line has been found.
  FEntryPoint.fill(-1);
}

TGCInterpreter::~TGCInterpreter() = default;

void TGCInterpreter::EnableParameters() {
  // The parameters are created once; repeated calls hand the parser the same object.
  if (!params_) params_ = std::make_unique<TGCParameters>();
  FParser.SetParameters(params_.get());
}

void TGCInterpreter::MachineSetupInit(double AFeedRate, double ASpindleSpeed) {
  // The whole setup goes back to its defaults; only feed and spindle speed come from the caller.
  FMachineSetup = TGCMachineSetup{};
  FMachineSetup.FeedRate = AFeedRate;
  FMachineSetup.SpindleSpeed = ASpindleSpeed;
}

// Builds the wrapper program. Subprogram 0 calls U1 once, then for each row calls U2 per column
// with U3 between columns, and U4 after the row. Between rows it calls U5 and then M12, which
// flips the X mirror. It ends with U6. W0 runs each call once. For 2 columns and 1 row: G98 U0,
// U1, U2, U3, U2, U4, U6, G99.
std::vector<std::string> TGCInterpreter::CreateSubZero(int32_t ACols, int32_t ARows) {
  std::vector<std::string> s{"N0 G98 U0", "N0 G22 U1 W0"};
  for (int32_t row = 0; row < ARows; ++row) {
    for (int32_t col = 0; col < ACols; ++col) {
      s.emplace_back("N0 G22 U2 W0");
      if (col + 1 < ACols) s.emplace_back("N0 G22 U3 W0");
    }
    s.emplace_back("N0 G22 U4 W0");
    if (row + 1 < ARows) {
      s.emplace_back("N0 G22 U5 W0");
      s.emplace_back("N0 M12");
    }
  }
  s.emplace_back("N0 G22 U6 W0");
  s.emplace_back("N0 G99");
  return s;
}

void TGCInterpreter::Fail(TNCError e, size_t index, size_t column) {
  // Only the first error is kept; later calls leave it unchanged.
  if (FInterpretError != GCE_NO_ERROR) return;
  FInterpretError = e;
  // The block index is 0-based and the reported line is 1-based. Wrapper lines count as lines too.
  errorLine_ = int32_t(index + 1);
  errorColumn_ = column;
}

bool TGCInterpreter::AddLine(std::string_view line) {
  // The cap is checked before parsing, so a program past kMaxProgramLines stops at the first extra
  // line.
  if (FBlockList.size() >= kMaxProgramLines) {
    Fail(GCE_PROGRAM_TOO_LONG, FBlockList.size(), 0);
    return false;
  }
  TNCBlock b;
  InitBlock(b);
  // The block's index in FBlockList, not the N word.
  b.line_number = int32_t(FBlockList.size());
  FParser.ParseBlock(line, &b);
  if (FParser.ParsingError() != GCE_NO_ERROR) {
    Fail(FParser.ParsingError(), FBlockList.size(), FParser.ErrorColumn());
    return false;
  }
  // Only the words the run uses are copied into the smaller Step. Absent modal groups stay -1
  // after the cast to int8_t.
  Step s;
  s.fFlag = b.f_flag, s.f = b.f_number;
  s.sFlag = b.s_flag, s.s = b.s_number;
  s.t = b.t_number;
  s.hFlag = b.h_flag, s.h = b.h_number;
  s.xFlag = b.x_flag, s.x = b.x_number;
  s.yFlag = b.y_flag, s.y = b.y_number;
  s.zFlag = b.z_flag;
  s.rFlag = b.r_flag, s.r = b.r_number;
  s.uFlag = b.u_flag, s.u = b.u_number;
  s.wFlag = b.w_flag, s.w = b.w_number;
  s.g0 = int8_t(b.g_modes[0]), s.g1 = int8_t(b.g_modes[1]), s.g4 = int8_t(b.g_modes[4]);
  s.g6 = int8_t(b.g_modes[6]), s.g10 = int8_t(b.g_modes[10]), s.m10 = int8_t(b.m_modes[10]);
  s.colMotion = b.g_columns[1], s.colCall = b.g_columns[4], s.colSub = b.g_columns[10];
  s.colU = b.columns['U' - 'A'], s.colW = b.columns['W' - 'A'];
  s.colZ = b.columns['Z' - 'A'], s.colR = b.columns['R' - 'A'];
  FBlockList.push_back(s);
  ++FLineCounter;
  return true;
}

void TGCInterpreter::Load(LineSource& lines) {
  FSubZero.clear();
  if (FInterpretingMode == imFromParts) FSubZero = CreateSubZero(FColumns, FRows);
  std::string_view line;
  // The emptiness check looks at the caller's program before the wrapper lines are added. That is
  // why an empty source fails even in imFromParts mode. The line fetched here stays valid while
  // the wrapper lines are added, since they don't touch the source.
  LineSource::Result r = lines.Next(line);
  if (r == LineSource::kEnd) return SetInterpretError(GCE_EMPTY_PROGRAM_FILE);
  for (const std::string& w : FSubZero)
    if (!AddLine(w)) return;
  for (; r != LineSource::kEnd; r = lines.Next(line)) {
    // The column reported is the first character past the limit.
    if (r == LineSource::kTooLong) return Fail(GCE_LINE_TOO_LONG, FBlockList.size(), kMaxLineLength + 1);
    if (!AddLine(line)) return;
  }
}

void TGCInterpreter::LoadFile(const std::filesystem::path& AFile) {
  // The name is kept even when opening fails, and any open failure is reported as a missing file.
  FFileName = AFile;
  CharSource in;
  if (in.OpenFile(AFile) != 0) return SetInterpretError(GCE_PROGRAM_FILE_NOT_EXIST);
  LineSource lines(in);
  Load(lines);
}

void TGCInterpreter::LoadText(std::string_view text) {
  // One line per LF plus a last line without one. For example, "G0 X1\nG0 X2" reserves 2. The
  // count is capped at kMaxProgramLines, and CR-only endings only lower the guess.
  const size_t expected = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
  FBlockList.reserve(std::min(expected, kMaxProgramLines));
  LineSource lines(text);
  Load(lines);
}

bool TGCInterpreter::Append(const TGCPathPoint& e) {
  // A path at its cap fails against the block now running.
  if (FToolPath.size() >= maxToolPath_) {
    Fail(GCE_TOOL_PATH_TOO_LONG, FCurrentBlockAdr, 0);
    return false;
  }
  FToolPath.push_back(e);
  return true;
}

void TGCInterpreter::SerchEntryPoint() {
  for (size_t i = 0; i < FBlockList.size(); ++i) {
    const Step& b = FBlockList[i];
    // Only G98 lines with a U word define a subprogram.
    if (b.g10 != 98 || !b.uFlag) continue;
    // The wrapper's own opening line names subprogram 0, which nothing calls.
    if (FInterpretingMode == imFromParts && i == 0) continue;
    // The first bad number stops the search with an error.
    if (b.u < 1 || b.u > kMaxSubPrgNumber) return Fail(GCE_INVALID_SUBPRG_NAME, i, b.colU);
    // A later G98 with the same number replaces the earlier one.
    FEntryPoint[size_t(b.u)] = int32_t(i);
  }
}

void TGCInterpreter::RunPrg() {
  // A failed Load leaves nothing to run.
  if (FInterpretError != GCE_NO_ERROR) return;
  // Every block run adds an entry, an arc at most kArcPoints more. Room for
  // them all is only address space until used, and spares the copy of a
  // path that outgrows its room.
  const auto arcs =
      size_t(std::count_if(FBlockList.begin(), FBlockList.end(), [](const Step& b) { return b.rFlag; }));
  // Blocks that subprogram loops repeat add an entry each time they run, so the path can still
  // grow past this.
  FToolPath.reserve(std::min(FBlockList.size() + 1 + arcs * kArcPoints, maxToolPath_));
  TGCPathPoint first;
  // The first entry carries the starting spindle speed as its power.
  first.Power = FMachineSetup.SpindleSpeed;
  first.Move = true;
  if (!Append(first)) return;
  SerchEntryPoint();
  if (FInterpretError != GCE_NO_ERROR) return;
  FCurrentBlockAdr = FNextBlockAdr = 0;
  // The run ends when execution passes the last block or when G99 runs outside any subprogram.
  while (FCurrentBlockAdr < FBlockList.size() && !FEndOfProgram) {
    FNextBlockAdr = FCurrentBlockAdr;
    ConvertBlock();
    if (FInterpretError != GCE_NO_ERROR) return;
    // A block that leaves FNextBlockAdr unchanged falls through to the next block; anything else
    // is a jump.
    FCurrentBlockAdr = FNextBlockAdr == FCurrentBlockAdr ? FCurrentBlockAdr + 1 : FNextBlockAdr;
  }
}

void TGCInterpreter::ConvertBlock() {
  const Step& b = FBlockList[FCurrentBlockAdr];
  TGCMachineSetup& m = FMachineSetup;
  TGCPathPoint e;
  // F, S and T reach the entry only when they change the setup, so a repeated value leaves the
  // entry's field unset.
  if (b.fFlag && b.f != m.FeedRate) m.FeedRate = e.Speed = b.f;
  if (b.sFlag && b.s != m.SpindleSpeed) m.SpindleSpeed = e.Power = b.s;
  if (b.t >= 0 && b.t != m.CurrentTool) m.CurrentTool = e.Tool = b.t;
  // The mirror is flipped before any motion, so this line's own coordinates already use it.
  if (b.m10 == 12) m.Mirror_X = -m.Mirror_X;
  if (b.m10 == 14) m.Mirror_Y = -m.Mirror_Y;
  // G words go first, so a motion mode or unit set on this line applies to its own coordinates.
  Convert_G(b, e);
  if (m.MotionMode == 0 || m.MotionMode == 1) ConvertXYZ(b, e);
  if (!Append(e)) return;
  // In arc modes ConvertXYZ doesn't run, so the block's entry carries only its settings. The arc
  // points follow it.
  if ((m.MotionMode == 2 || m.MotionMode == 3) && b.rFlag) ConvertArc(b);
}

void TGCInterpreter::Convert_G(const Step& b, TGCPathPoint& e) {
  TGCMachineSetup& m = FMachineSetup;
  // The H word gives the dwell of a G4.
  if (b.g0 == 4 && b.hFlag) e.Dwell = b.h;
  if (b.g1 >= 0) {
    // A negative value means group 1 was absent; G0 to G3 are the only motion modes.
    if (b.g1 <= 3)
      m.MotionMode = b.g1;
    else
      Fail(GCE_INVALID_MOTION_MODE, FCurrentBlockAdr, b.colMotion);
  }
  // Words in inches are scaled by 25.4 into mm.
  if (b.g6 == 20) m.UnitsRatio = 25.4, m.Units = luInches;
  if (b.g6 == 21) m.UnitsRatio = 1.0, m.Units = luMM;
  if (b.g4 == 22) ConvertSubPrgCall(b);
  if (b.g10 == 98 || b.g10 == 99) ConvertSubPrg(b);
}

void TGCInterpreter::ConvertSubPrgCall(const Step& b) {
  const size_t at = FCurrentBlockAdr;
  // The order of checks decides which error is reported and which column is blamed.
  if (!b.uFlag) return Fail(GCE_NON_SUBPRG_NAME, at, b.colCall);
  if (b.u < 1 || b.u > kMaxSubPrgNumber || FEntryPoint[size_t(b.u)] < 0)
    return Fail(GCE_INVALID_SUBPRG_NAME, at, b.colU);
  if (!b.wFlag) return Fail(GCE_NON_SUBPRG_LOOP_COUNTER, at, b.colCall);
  if (b.w < 0) return Fail(GCE_NEGATIVE_SUBPRG_LOOP_COUNTER, at, b.colW);
  if (FRecursionLevel >= kMaxSubPrgLevel) return Fail(GCE_SUBPRG_NESTING_TOO_DEEP, at, b.colCall);
  // Level 0 is the main program, so the first call uses slot 1.
  ++FRecursionLevel;
  const size_t level = size_t(FRecursionLevel);
  FLoopCount[level] = b.w;
  FCurSubPrgNum[level] = b.u;
  FCallAdr[level] = at;
  // The jump lands on the G98 line, which passes straight on to the body.
  FNextBlockAdr = size_t(FEntryPoint[size_t(b.u)]);
}

void TGCInterpreter::ConvertSubPrg(const Step& b) {
  // A G98 reached in line order doesn't skip its body; execution runs into it.
  if (b.g10 == 98) {
    FNextBlockAdr = FCurrentBlockAdr + 1;
    return;
  }
  // A G99 outside any call ends the program.
  if (FRecursionLevel == 0) {
    FEndOfProgram = true;
    return;
  }
  const size_t level = size_t(FRecursionLevel);
  // W counts repeats after the first run. With W2, the body runs 3 times: the count goes 2→1, then
  // 1→0, and then the call returns to the line after the G22.
  if (FLoopCount[level] > 0) {
    --FLoopCount[level];
    FNextBlockAdr = size_t(FEntryPoint[size_t(FCurSubPrgNum[level])]);
  } else {
    FNextBlockAdr = FCallAdr[level] + 1;
    --FRecursionLevel;
  }
}

void TGCInterpreter::ConvertXYZ(const Step& b, TGCPathPoint& e) {
  TGCMachineSetup& m = FMachineSetup;
  // X and Y are offsets from the current position. For example, at X 10 with G20 and the X mirror
  // set to -1, X1 gives 10 − 25.4 = −15.4.
  const double x = m.Curent_X + m.Mirror_X * m.UnitsRatio * (b.xFlag ? b.x : 0.0);
  const double y = m.Curent_Y + m.Mirror_Y * m.UnitsRatio * (b.yFlag ? b.y : 0.0);
  // The negated comparison also rejects NaN.
  if (!(std::fabs(x) <= kMaxPathCoordinateMm) || !(std::fabs(y) <= kMaxPathCoordinateMm))
    return Fail(GCE_COORDINATE_OUT_OF_RANGE, FCurrentBlockAdr, 0);
  m.Curent_X = e.X = x;
  m.Curent_Y = e.Y = y;
  e.Move = true;
  // The position is already updated when Z is refused, but the error ends the run.
  if (b.zFlag) Fail(GCE_NOT_SUPPORTED_AXIS_Z, FCurrentBlockAdr, b.colZ);
}

void TGCInterpreter::ConvertArc(const Step& b) {
  TGCMachineSetup& m = FMachineSetup;
  // An arc needs an X or Y offset to its end.
  if (!b.xFlag && !b.yFlag) return Fail(GCE_INVALID_R_ARC, FCurrentBlockAdr, b.colR);
  const trealpoint S{m.Curent_X, m.Curent_Y};
  const trealpoint F{S.x + m.UnitsRatio * m.Mirror_X * (b.xFlag ? b.x : 0.0),
                     S.y + m.UnitsRatio * m.Mirror_Y * (b.yFlag ? b.y : 0.0)};
  if (!(std::fabs(F.x) <= kMaxPathCoordinateMm) || !(std::fabs(F.y) <= kMaxPathCoordinateMm))
    return Fail(GCE_COORDINATE_OUT_OF_RANGE, FCurrentBlockAdr, 0);
  // R's sign is dropped, so it never selects the longer arc.
  const double r = std::fabs(b.r) * m.UnitsRatio;
  const double dx = F.x - S.x, dy = F.y - S.y;
  const double L = std::hypot(dx, dy);
  // An arc that ends where it starts has no centre that R could place.
  if (!(L > 0) || !(r <= kMaxPathCoordinateMm)) return Fail(GCE_INVALID_R_ARC, FCurrentBlockAdr, b.colR);
  // Mirroring X reverses the direction, turning G2 into counter-clockwise.
  const bool ccw = (m.MotionMode == 3 && m.Mirror_X == 1) || (m.MotionMode == 2 && m.Mirror_X == -1);
  const double q = 4 * r * r - L * L;
  // The centre lies on the chord's perpendicular bisector, sqrt(r² − L²/4) from its midpoint, and
  // w's sign picks the side. When R is no more than half the chord, w is 0 and the centre is the
  // midpoint.
  double w = q > 0 ? -std::sqrt(q) / L : 0.0;
  if (ccw) w = -w;
  // For example, S (0,0), F (2,0) and r √2 give q 4 and w −1, so the centre is (1,−1) clockwise
  // and (1,1) counter-clockwise.
  const trealpoint C{S.x + (dx - dy * w) / 2, S.y + (dy + dx * w) / 2};
  const double a1 = KatWektoraR(C, S), a2 = KatWektoraR(C, F);
  double h = std::fabs(a2 - a1);
  // When the angles disagree with the direction, the arc is the complement of the direct sweep.
  if ((ccw && a2 < a1) || (!ccw && a2 > a1)) h = kTwoPi - h;
  // The circle's 200 segments are shared out by sweep. A quarter turn, h = π/2, gives n = 50, and
  // the count is always at least 1.
  const double n = std::max(RoundHalfEven(h / kTwoPi * (kArcPoints - 1)), 1.0);
  const double step = (ccw ? h : -h) / n;
  for (int i = 1; i <= int(n); ++i) {
    TGCPathPoint p;
    p.X = C.x + r * std::cos(a1 + i * step);
    p.Y = C.y + r * std::sin(a1 + i * step);
    p.Move = true;
    if (!Append(p)) return;
  }
  // The exact end is appended, so the path ends on F even when the circle points don't reach it.
  TGCPathPoint end;
  end.X = F.x;
  end.Y = F.y;
  end.Move = true;
  if (!Append(end)) return;
  // The position moves only once every point has been appended.
  m.Curent_X = F.x;
  m.Curent_Y = F.y;
}

}  // namespace tresmont
