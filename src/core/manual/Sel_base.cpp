/*
 * Keeps the base points list: text lines "X=… Y=… [unit]" read from and saved to a file.
 * TPunkty_bazowe adds the current position, deletes entries and starts a move to the selected
 * point. LoadBasePoints reads the file whole, skips lines that ParseBasePoint rejects, and
 * converts lines in another unit to the display unit. Every edit saves the list through
 * WriteFileAtomically. PrzepiszClick parses the selected line into gx and gy in millimetres, and
 * MoveToBase checks MayStart before starting a one-move sequence through ManualMoves.
 */
#include "manual/Sel_base.h"

#include <cmath>
#include <cstdio>

#include "app/AtomicFile.h"
#include "app/Numbers.h"
#include "app/RegularFile.h"
#include "app/Text.h"
#include "manual/TableTurn.h"
#include "manual/Tprzesun.h"

namespace tresmont {

namespace {

// Checked before trimming, so leading spaces count toward the limit.
constexpr std::size_t kLongestLine = 200;
// The base points file holds a few dozen lines; a longer one is not read.
constexpr std::uintmax_t kLargestFile = 1u << 20;

// Width 9 with 3 decimals keeps the columns aligned: 12.5 becomes "   12.500".
std::string Padded(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%9.3f", v);
  return buf;
}

std::optional<int32_t> UnitOf(std::string_view name) {
  for (int32_t u : {kUnitMillimetre, kUnitInch, kUnitFoot})
    if (EqualsIgnoreCase(name, UnitName(u))) return u;
  return std::nullopt;
}

// The number after tag ("X=" or "Y=") and where it ends.
std::optional<double> ValueAfter(std::string_view line, std::string_view tag, std::size_t& end) {
  const std::size_t at = line.find(tag);
  if (at == std::string_view::npos) return std::nullopt;
  // Skips spaces after the tag, then takes text up to the next space. end is relative to the line
  // passed in. For "X= 12.5   Y=3" the value is 12.5 and end is 7.
  std::size_t i = at + tag.size();
  while (i < line.size() && line[i] == ' ') ++i;
  std::size_t j = i;
  while (j < line.size() && line[j] != ' ') ++j;
  end = j;
  const auto v = ParseReal(line.substr(i, j - i));
  // NaN and infinities are refused.
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

}  // namespace

std::string FormatBasePoint(const BasePoint& p) {
  std::string line = "X=" + Padded(p.x) + "   Y=" + Padded(p.y);
  if (p.unit) line += " " + std::string(UnitName(*p.unit));
  return line;
}

std::optional<BasePoint> ParseBasePoint(std::string_view line) {
  if (line.size() > kLongestLine) return std::nullopt;
  line = Trim(line);
  if (!line.starts_with("X=")) return std::nullopt;
  BasePoint p;
  std::size_t xEnd = 0, yEnd = 0;
  const auto x = ValueAfter(line, "X=", xEnd);
  if (!x) return std::nullopt;
  // Y is searched only after X's number, so yEnd counts from xEnd and the rest starts at xEnd +
  // yEnd.
  const auto y = ValueAfter(line.substr(xEnd), "Y=", yEnd);
  if (!y) return std::nullopt;
  p.x = *x;
  p.y = *y;
  // Anything left must be a unit name, with case ignored; any other text makes the whole line
  // invalid.
  const std::string_view rest = Trim(line.substr(xEnd + yEnd));
  if (!rest.empty()) {
    p.unit = UnitOf(rest);
    if (!p.unit) return std::nullopt;
  }
  return p;
}

BasePointsFile LoadBasePoints(const std::filesystem::path& file, int32_t displayUnit) {
  BasePointsFile result;
  std::error_code ec;
  // A missing file is not an error: found stays false and the list is empty.
  if (!std::filesystem::exists(file, ec)) return result;
  result.found = true;
  // Read whole and bounded: a pipe or a device in its place, or a file
  // without line ends, never holds the program up.
  const auto text = ReadRegularFile(file, kLargestFile, ec);
  if (!text) {
    result.error = ec;
    return result;
  }
  int number = 0;
  // Splits on '\n' and strips a trailing '\r'. Lines are numbered from 1 with blank ones counted,
  // so skipped numbers match the file's own lines.
  for (size_t pos = 0; pos < text->size();) {
    size_t end = text->find('\n', pos);
    if (end == std::string::npos) end = text->size();
    std::string_view line(text->data() + pos, end - pos);
    pos = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (Trim(line).empty()) continue;
    auto point = ParseBasePoint(line);
    if (!point) {
      result.skippedLines.push_back(number);
      continue;
    }
    // A point in another unit is converted through millimetres and rewritten. Lines without a
    // unit, or already in the display unit, are kept as trimmed text.
    if (point->unit && *point->unit != displayUnit) {
      point->x = ZMm(DoMm(point->x, *point->unit), displayUnit);
      point->y = ZMm(DoMm(point->y, *point->unit), displayUnit);
      point->unit = displayUnit;
      result.items.push_back(FormatBasePoint(*point));
    } else {
      result.items.push_back(std::string(Trim(line)));
    }
  }
  return result;
}

std::error_code SaveBasePoints(const std::filesystem::path& file, const std::vector<std::string>& items) {
  std::string text;
  // Every item ends with CRLF.
  for (const std::string& item : items) text += item + "\r\n";
  return WriteFileAtomically(file, text);
}

TPunkty_bazowe::TPunkty_bazowe(ManualMoves& moves, std::filesystem::path dataDir)
    : moves_(moves), dataDir_(std::move(dataDir)) {}

void TPunkty_bazowe::FormCreate() {
  MotionContext& ctx = moves_.context();
  BasePointsFile file = LoadBasePoints(FilePath(), ctx.settings.DisplayUnit);
  // Without a file, the current list is left as it is and nothing is shown.
  if (!file.found) return;
  if (file.error) {
    ctx.host.Show(ErrorMessage("Universal", "zbioruNieMoznaOtworzyc", FilePath().string()));
    return;
  }
  lista = std::move(file.items);
  ItemIndex = -1;
  usunEnabled = ustawEnabled = false;
  if (!file.skippedLines.empty()) {
    MotionMessage m = InformationMessage("Base_points", "msgPominietoLinie");
    for (std::size_t i = 0; i < file.skippedLines.size(); ++i)
      m.suffix += (i == 0 ? " " : ", ") + std::to_string(file.skippedLines[i]);
    ctx.host.Show(m);
  }
}

void TPunkty_bazowe::FormDestroy() {
  Save();
}

void TPunkty_bazowe::Save() {
  if (const std::error_code ec = SaveBasePoints(FilePath(), lista))
    moves_.context().host.Show(ErrorMessage("Universal", "nieMoznaUtworzycPliku", FilePath().string()));
}

bool TPunkty_bazowe::BaseClick() {
  MotionContext& ctx = moves_.context();
  // The read's result is ignored; the homed bit comes from whatever state the controller now
  // holds.
  ctx.ctl.ReadStatus();
  if (ctx.ctl.PlotState.Bit(sb::kByloBazowanie)) return true;
  ctx.host.Show(ErrorMessage("Configuration", "wykonajBazowaniePrzed"));
  return false;
}

void TPunkty_bazowe::listaClick(int index) {
  if (index < 0 || index >= static_cast<int>(lista.size())) return;
  ItemIndex = index;
  usunEnabled = ustawEnabled = true;
}

void TPunkty_bazowe::DodajClick() {
  MotionContext& ctx = moves_.context();
  if (!ctx.ctl.ReadPositions()) {
    ctx.host.Show(ErrorMessage("Control", "ploterBrakLacznosci"));
    return;
  }
  const int32_t unit = ctx.settings.DisplayUnit;
  const tPlotPos& pos = ctx.ctl.PlotState.abspos;
  // Front X and Y in hundredths are converted to the display unit and stored with that unit named.
  lista.push_back(FormatBasePoint({ZMm(pos[XF] / 100.0, unit), ZMm(pos[YF] / 100.0, unit), unit}));
  ItemIndex = static_cast<int>(lista.size()) - 1;
  usunEnabled = ustawEnabled = true;
  Save();
}

void TPunkty_bazowe::usunClick() {
  if (ItemIndex < 0 || ItemIndex >= static_cast<int>(lista.size())) return;
  lista.erase(lista.begin() + ItemIndex);
  if (lista.empty()) {
    ItemIndex = -1;
    usunEnabled = ustawEnabled = false;
  } else {
    // After the last item is removed, the selection moves to the new last item.
    ItemIndex = std::min(ItemIndex, static_cast<int>(lista.size()) - 1);
  }
  Save();
}

bool TPunkty_bazowe::PrzepiszClick() {
  MotionContext& ctx = moves_.context();
  if (ItemIndex < 0 || ItemIndex >= static_cast<int>(lista.size())) return false;
  const auto point = ParseBasePoint(lista[ItemIndex]);
  if (!point) {
    MotionMessage m = ErrorMessage("Base_points", "msgBlednyPunkt");
    m.suffix = " " + lista[ItemIndex];
    ctx.host.Show(m);
    return false;
  }
  // A line without a unit is read in the display unit.
  const int32_t unit = point->unit.value_or(ctx.settings.DisplayUnit);
  gx = DoMm(point->x, unit);
  gy = DoMm(point->y, unit);
  return true;
}

bool TPunkty_bazowe::ustawClick(std::function<void()> onTerminate) {
  if (lista.empty()) return false;
  // With nothing selected, the first point is used.
  if (ItemIndex < 0) ItemIndex = 0;
  if (!PrzepiszClick()) return false;
  MoveToBase(std::move(onTerminate));
  return true;
}

MotionOutcome TPunkty_bazowe::MoveToBase(std::function<void()> onTerminate) {
  MotionContext& ctx = moves_.context();
  Controller& ctl = ctx.ctl;
  if (const MotionOutcome may = moves_.MayStart(); may != MotionOutcome::Done) return may;
  ctl.ReadPositions();
  const tplotstate& ps = ctl.PlotState;
  // On a kind 3 table that is tilted, a move that changes X is refused. The comparison uses the
  // target rounded to hundredths.
  if (ctl.Params.TurntableKind == 3 && ps.abspos[XF] != Round64(gx * 100) && TableTilted(ps.KatAbsPos[S])) {
    ctx.host.Show(InformationMessage("Control", "msgRuchWosiXniemozliwyStolSkoszony"));
    return MotionOutcome::Refused;
  }
  TRuch ruch;
  ruch.iTypPrzesuwu = 0;
  ruch.rX = gx;
  ruch.rY = gy;
  // The angle stays at its current value; only X and Y move.
  ruch.rZ = ps.KatAbsPos[S];
  ruch.bFront = ctx.flags.KeyFront;
  ruch.bBack = ctx.flags.KeyBack;
  // Start's result is ignored; MayStart has already refused while a sequence runs.
  moves_.Start(ruch, std::move(onTerminate));
  return MotionOutcome::Done;
}

}  // namespace tresmont
