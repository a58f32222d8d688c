#pragma once
// TGCInterpreter: runs a part program into a tool path, a list of points
// with the dwell, feed and power that change at them.
//
//   TGCInterpreter in(feed, power);                     // or imFromParts, cols, rows, feed, power
//   in.LoadFile(path);                                  // every line parsed into a block
//   if (in.InterpretError() == GCE_NO_ERROR) in.RunPrg();
//   if (in.InterpretError() != GCE_NO_ERROR) report InterpretError(), LineNumber(), ErrorColumn();
//   else use in.ToolPath();
//
// Moves are incremental, in the XY plane: straight in modes 0 and 1, arcs of
// a radius R in modes 2 and 3 (I, J, K are ignored). M12 and M14 mirror X
// and Y. Subprograms: "G98 U<n>" opens subprogram n (1 to 99), "G99" ends
// it, "G22 U<n> W<k>" calls it k + 1 times, at most kMaxSubPrgLevel deep.
// In imFromParts the file holds subprograms 1 to 6 and a generated wrapper
// (CreateSubZero) calls them for rows of elements, every second row mirrored.
//
// Bounded whatever the file: a line is at most kMaxLineLength characters, a
// program at most kMaxProgramLines lines, the tool path at most
// MaxToolPath() entries (every block run adds one, so a loop that never
// ends meets it too) and every position within kMaxPathCoordinateMm mm; each
// limit is a numbered error at its line and column.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gcode/nc_errors.h"
#include "gcode/nc_parser.h"

namespace tresmont {

enum TNCDistanceMode { dmAbsolut, dmIncremental };
enum TNCLenghtUnits { luMM, luInches };
enum TInterpretingMode { imLinear, imFromParts };

inline constexpr size_t kMaxLineLength = 65536;
inline constexpr size_t kMaxProgramLines = 5'000'000;
inline constexpr size_t kDefaultMaxToolPath = 5'000'000;
inline constexpr int kMaxSubPrgLevel = 5;
inline constexpr int kMaxSubPrgNumber = 99;
inline constexpr double kMaxPathCoordinateMm = 1e9;  // mm

struct TGCMachineSetup {
  double Curent_X = 0, Curent_Y = 0, Curent_Z = 0;
  int32_t CurrentTool = 0;
  TNCDistanceMode DistanceMode = dmIncremental;  // moves are always incremental
  int32_t MotionMode = 0;
  TNCLenghtUnits Units = luMM;
  double UnitsRatio = 1.0;
  double FeedRate = 0;
  double SpindleSpeed = 0;  // the wire power
  int32_t Mirror_X = 1, Mirror_Y = 1;
};

// One tool path entry; 0 in Dwell, Speed or Power means no change there.
struct TGCPathPoint {
  double X = 0, Y = 0, Z = 0, Dwell = 0, Speed = 0, Power = 0;
  int32_t Tool = -1;
  bool Move = false;
};
using TGCTooPath = std::vector<TGCPathPoint>;

class TGCInterpreter {
 public:
  TGCInterpreter(double AFeedRate, double ASpeendelSpeed);
  TGCInterpreter(TInterpretingMode AInterpretingMode, int32_t ACols, int32_t ARows, double AFeedRate,
                 double ASpeendelSpeed);
  ~TGCInterpreter();
  TGCInterpreter(const TGCInterpreter&) = delete;
  TGCInterpreter& operator=(const TGCInterpreter&) = delete;

  // Before loading: read "#n=..." and "#n"/"[...]" values (off: '#' ends a line).
  void EnableParameters();
  // Before running: the most tool path entries.
  void SetMaxToolPath(size_t n) { maxToolPath_ = n; }
  size_t MaxToolPath() const { return maxToolPath_; }

  void LoadFile(const std::filesystem::path& AFile);
  // The same over a program already in memory (tests, fuzzing).
  void LoadText(std::string_view text);
  void RunPrg();

  TNCError InterpretError() const { return FInterpretError; }
  // 1-based line of the error (the wrapper's lines counted first in
  // imFromParts); with no error the lines loaded plus one.
  int32_t LineNumber() const { return errorLine_ > 0 ? errorLine_ : FLineCounter + 1; }
  // 1-based column of the text that caused the error; 0 when it is the
  // line or the file as a whole.
  size_t ErrorColumn() const { return errorColumn_; }
  const TGCTooPath& ToolPath() const { return FToolPath; }
  TInterpretingMode InterpretingMode() const { return FInterpretingMode; }
  int32_t Columns() const { return FColumns; }
  int32_t Rows() const { return FRows; }
  const TGCMachineSetup& MachineSetup() const { return FMachineSetup; }

  void MachineSetupInit(double AFeedRate, double ASpindleSpeed);
  void SetInterpretError(TNCError AError) { FInterpretError = AError; }

  // The wrapper of a program of parts: subprogram 1 once, per row the
  // elements (2) with 3 between them and 4 after the row, 5 and a mirror
  // (M12) between rows, 6 once at the end.
  static std::vector<std::string> CreateSubZero(int32_t ACols, int32_t ARows);

 private:
  // What the run reads of one line's block.
  struct Step {
    double f = 0, s = 0, h = 0, x = 0, y = 0, r = 0;
    int32_t t = -1, u = 0, w = 0;
    int8_t g0 = -1, g1 = -1, g4 = -1, g6 = -1, g10 = -1, m10 = -1;
    bool fFlag = false, sFlag = false, hFlag = false, xFlag = false, yFlag = false, zFlag = false,
         rFlag = false, uFlag = false, wFlag = false;
    uint16_t colMotion = 0, colCall = 0, colSub = 0, colU = 0, colW = 0, colZ = 0, colR = 0;
  };
  class LineSource;

  void Load(LineSource& lines);
  bool AddLine(std::string_view line);
  void Fail(TNCError e, size_t index, size_t column);
  void SerchEntryPoint();
  void ConvertBlock();
  void Convert_G(const Step& b, TGCPathPoint& e);
  void ConvertSubPrgCall(const Step& b);
  void ConvertSubPrg(const Step& b);
  void ConvertXYZ(const Step& b, TGCPathPoint& e);
  void ConvertArc(const Step& b);
  bool Append(const TGCPathPoint& e);

  std::array<int32_t, kMaxSubPrgNumber + 1> FEntryPoint{};
  TGCParser FParser;
  std::vector<Step> FBlockList;
  int32_t FLineCounter = 0;
  TGCMachineSetup FMachineSetup;
  TGCTooPath FToolPath;
  std::filesystem::path FFileName;
  std::vector<std::string> FSubZero;
  TNCError FInterpretError = GCE_NO_ERROR;
  size_t FCurrentBlockAdr = 0, FNextBlockAdr = 0;
  TInterpretingMode FInterpretingMode = imLinear;
  int32_t FColumns = 0, FRows = 0;
  std::array<size_t, kMaxSubPrgLevel + 1> FCallAdr{};
  int32_t FRecursionLevel = 0;
  std::array<int32_t, kMaxSubPrgLevel + 1> FLoopCount{};
  std::array<int32_t, kMaxSubPrgLevel + 1> FCurSubPrgNum{};
  bool FEndOfProgram = false;

  std::unique_ptr<class TGCParameters> params_;
  size_t maxToolPath_ = kDefaultMaxToolPath;
  int32_t errorLine_ = 0;
  size_t errorColumn_ = 0;
};

}  // namespace tresmont
