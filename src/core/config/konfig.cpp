/*
 * Holds every configuration field of the dialog, and reads and writes the configuration file and
 * the last-paths record. The constructor gives each field its default, and fields_ fixes both the
 * file's line order and the name index. LoadKonfig reads the file, creating it when missing and
 * leaving the fields alone when the text is not a configuration. It then applies the lines, and
 * AfterLoad reconciles the acceleration with the controller's default, possibly saving again. The
 * power limits depend on the wire output and are reapplied after each load.
 */
#include "config/konfig.h"

#include <cmath>
#include <limits>

#include "app/AtomicFile.h"
#include "app/RegularFile.h"
#include "config/KonfigLine.h"

namespace tresmont {

namespace fs = std::filesystem;

namespace {

// These short aliases keep the constructor's field table readable.
constexpr FieldKind F = FieldKind::TFltEdit;
constexpr FieldKind U = FieldKind::TFltEditU;
constexpr CheckState Off = CheckState::Unchecked;
constexpr CheckState On = CheckState::Checked;

// A configuration file is a few kilobytes; a longer file is not one.
constexpr std::uintmax_t kMaxKonfigBytes = 16 << 20;

int32_t RoundToInt(double v) {
  // Halves go to the even neighbour, as everywhere in the program.
  const double r = std::nearbyint(v);
  if (!(r >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return int32_t(r);
}

}  // namespace

// lastPaths_ reads the member dataDir_, not the moved-from parameter. This works only while
// dataDir_ is declared before lastPaths_, because members initialise in declaration order.
TDlgkonfig::TDlgkonfig(fs::path dataDir, ConfigControllerFacts& facts, KonfigMessages& messages)
    : work_power("work_power", F, 3000, 3000, 5000),
      CzasRozgrzewania("CzasRozgrzewania", F, 2000, 0, 30000, 100),
      Pauza_w_kacie("Pauza_w_kacie", F, 200, 0, 10000, 10),
      szybkoscObrobki("szybkoscObrobki", U, 1000, 20, 3000, 100),
      skala("skala", F, 100, 1, 1000),
      AddFrame("AddFrame", Off),
      Srednicamaterialu("Srednicamaterialu", U, 500, 0, 2000, 100),
      PrzeSpeed("PrzeSpeed", U, 1000, 20, 3000, 100),
      il_obr_rys("il_obr_rys", F, 0, 0, 1000),
      ilosckrokow("ilosckrokow", F, 8, 1, 50000),
      dopasujKierunek("dopasujKierunek", On),
      KierunekObrotow("KierunekObrotow", 0, {"right", "left"}),
      StolikSwitch("StolikSwitch", 0, {"spindle", "table", "none"}),
      Wstrzymaj("Wstrzymaj", Off),
      Heavy("Heavy", Off),
      MoveAfter("MoveAfter", Off),
      cbSzybkoscNaProstych("cbSzybkoscNaProstych", Off),
      szybkoscNaProstych("szybkoscNaProstych", U, 1000, 20, 3000, 100),
      feuGranicznaDlugoscProstej("feuGranicznaDlugoscProstej", U, 50, 10, 4000, 100),
      CatDir("CatDir", 0, {"right", "left", "both ways"}),
      cbCheckForUpdate("cbCheckForUpdate", Off),
      Xwrzeciona("Xwrzeciona", U, 12, -1000, 1000),
      Ywrzeciona("Ywrzeciona", U, 730, 0, 2000),
      Xstolika("Xstolika", U, 1000, 0, 3000),
      Ystolika("Ystolika", U, 250, 0, 3000),
      Xnarzedzia("Xnarzedzia", U, 0, -1000, 1000),
      Ynarzedzia("Ynarzedzia", U, 0, -1000, 1000),
      cbZwiekszZakresY("cbZwiekszZakresY", Off),
      feuWysokoscStoluObrotowego("feuWysokoscStoluObrotowego", U, 117, 0, 200, 100),
      rgKatObrotu("rgKatObrotu", 0, {"computed from the number of passes", "given after each pass"}),
      fuPlt_accuracy("fuPlt_accuracy", U, 0.25, 0.05, 0.25, 0.1),
      sbWspSymulacji("sbWspSymulacji", 0, 0, 20),
      feKalibracjaX("feKalibracjaX", F, 0, -5, 5),
      feKalibracjaY("feKalibracjaY", F, 0, -5, 5),
      radiounit("radiounit", 0, {"mm", "inch", "feet"}),
      rgBazowanie("rgBazowanie", 2,
                  {"fast along the diagonal", "slower (first X, then Y)",
                   "slow (full homing to the limit switches)"}),
      sbRozdzKrzywychDXF("sbRozdzKrzywychDXF", 1, 1, 8),
      txtCalibX("txtCalibX", "1.0000000"),
      txtCalibY("txtCalibY", "1.0000000"),
      txtCalibZ("txtCalibZ", "1.0000000"),
      chkAbsolutArcPos("chkAbsolutArcPos", Off),
      chkPowiadomieniePrzedObrotemStolu("chkPowiadomieniePrzedObrotemStolu", On),
      cbZostawObrotyWlaczone("cbZostawObrotyWlaczone", Off),
      eTypMaszyny("eTypMaszyny", ""),
      fePrzyspieszenie("fePrzyspieszenie", F, 0, 0, 14),
      cbPominCzekanieNaObroty("cbPominCzekanieNaObroty", Off),
      cbPominOpoznienieStartu("cbPominOpoznienieStartu", Off),
      cbWylaczObrotyGdyBrakAkcji("cbWylaczObrotyGdyBrakAkcji", Off),
      feCzasReakcjiNaBezczynnosc("feCzasReakcjiNaBezczynnosc", F, 3, 1, 960),
      cbPozostawObrotyPoCieciu("cbPozostawObrotyPoCieciu", Off),
      feuSzybkoscPrzestawcza("feuSzybkoscPrzestawcza", U, 10000, 100, 10000, 100),
      feuKorektaSzerokosci("feuKorektaSzerokosci", U, 0, 0, 100),
      feuKorektaStruny("feuKorektaStruny", U, 0, 0, 3, 0.1),
      feuGruboscPodkladki("feuGruboscPodkladki", U, 0, 0, 400, 0.1),
      feuPauzaPrzedCieciem("feuPauzaPrzedCieciem", F, 0, 0, 10000),
      cbPauzaPoKazdymRuchuCieciaWlasciwego("cbPauzaPoKazdymRuchuCieciaWlasciwego", Off),
      chkEnablePrinting("chkEnablePrinting", On),
      txtPrnLabelTemplate("txtPrnLabelTemplate", "ks_2"),
      chkEnablePrinter_3("chkEnablePrinter_3", On),
      chkEnablePrinter_2("chkEnablePrinter_2", On),
      chkEnablePrinter_1("chkEnablePrinter_1", On),
      txtPrnLeft("txtPrnLeft", "169.254.10.1"),
      txtPrnTop("txtPrnTop", "169.254.10.2"),
      txtPrnRight("txtPrnRight", "169.254.10.3"),
      txtIPPort("txtIPPort", "20000"),
      chkPrnAddPanelPos("chkPrnAddPanelPos", Off),
      eAppToSwitchPath("eAppToSwitchPath", ""),
      eAppToSwitchParameters("eAppToSwitchParameters", ""),
      AutoSave("AutoSave", On),
      Mode(
          "Mode", 0,
          {"cutting", "rotary cutting", "serial cutting", "turning", "independent cutting", "cross cutting"}),
      PowerOutput("PowerOutput", 0, {"straight wire", "shaped wire"}),
      feuRozstawramion("feuRozstawramion", U, 0, 0, 0, 1, false),
      feuKorektaSzerokosciSilownik("feuKorektaSzerokosciSilownik", U, 0, 0, 0, 1, false),
      feuSrednicaKol("feuSrednicaKol", U, 0, 0, 0, 1, false),
      feuStolik_Yf("feuStolik_Yf", U, 0, 0, 0, 1, false),
      dataDir_(std::move(dataDir)),
      facts_(facts),
      messages_(messages),
      lastPaths_(TLastPaths::Defaults(dataDir_)) {
  // A field not listed here is neither written by KonfigText nor found by Field, so a file line
  // for it would be ignored.
  fields_ = {&work_power,
             &CzasRozgrzewania,
             &Pauza_w_kacie,
             &szybkoscObrobki,
             &skala,
             &AddFrame,
             &Srednicamaterialu,
             &PrzeSpeed,
             &il_obr_rys,
             &ilosckrokow,
             &dopasujKierunek,
             &KierunekObrotow,
             &StolikSwitch,
             &Wstrzymaj,
             &Heavy,
             &MoveAfter,
             &cbSzybkoscNaProstych,
             &szybkoscNaProstych,
             &feuGranicznaDlugoscProstej,
             &CatDir,
             &cbCheckForUpdate,
             &Xwrzeciona,
             &Ywrzeciona,
             &Xstolika,
             &Ystolika,
             &Xnarzedzia,
             &Ynarzedzia,
             &cbZwiekszZakresY,
             &feuWysokoscStoluObrotowego,
             &rgKatObrotu,
             &fuPlt_accuracy,
             &sbWspSymulacji,
             &feKalibracjaX,
             &feKalibracjaY,
             &radiounit,
             &rgBazowanie,
             &sbRozdzKrzywychDXF,
             &txtCalibX,
             &txtCalibY,
             &txtCalibZ,
             &chkAbsolutArcPos,
             &chkPowiadomieniePrzedObrotemStolu,
             &cbZostawObrotyWlaczone,
             &eTypMaszyny,
             &fePrzyspieszenie,
             &cbPominCzekanieNaObroty,
             &cbPominOpoznienieStartu,
             &cbWylaczObrotyGdyBrakAkcji,
             &feCzasReakcjiNaBezczynnosc,
             &cbPozostawObrotyPoCieciu,
             &feuSzybkoscPrzestawcza,
             &feuKorektaSzerokosci,
             &feuKorektaStruny,
             &feuGruboscPodkladki,
             &feuPauzaPrzedCieciem,
             &cbPauzaPoKazdymRuchuCieciaWlasciwego,
             &chkEnablePrinting,
             &txtPrnLabelTemplate,
             &chkEnablePrinter_3,
             &chkEnablePrinter_2,
             &chkEnablePrinter_1,
             &txtPrnLeft,
             &txtPrnTop,
             &txtPrnRight,
             &txtIPPort,
             &chkPrnAddPanelPos,
             &eAppToSwitchPath,
             &eAppToSwitchParameters,
             &AutoSave,
             &Mode,
             &PowerOutput,
             &feuRozstawramion,
             &feuKorektaSzerokosciSilownik,
             &feuSrednicaKol,
             &feuStolik_Yf};
  // With a duplicate name, emplace keeps the first field.
  for (KonfigField* f : fields_) byName_.emplace(f->Name(), f);
}

// Returns nullptr for an unknown name; ApplyKonfigText skips such lines without counting them.
KonfigField* TDlgkonfig::Field(std::string_view name) {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const KonfigField* TDlgkonfig::Field(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

void TDlgkonfig::RefreshDerived() {
  joinTolerance_ = RoundToInt(fuPlt_accuracy.Value() * kPlotterUnitsPerMm);
  // The scroll position is inverted: with a maximum of 8, position 8 gives a step of 0.25 and
  // position 1 gives 2.0.
  dxfCurveStep_ = (sbRozdzKrzywychDXF.Max() - sbRozdzKrzywychDXF.Position() + 1) * 0.25;
  heatUpTime_ = RoundToInt(CzasRozgrzewania.Value());
  RefreshYRangeExtension();
}

void TDlgkonfig::RefreshYRangeExtension() {
  // The extension is the rounded turntable height only while the box is checked; otherwise it is
  // 0.
  yRangeExtension_ = cbZwiekszZakresY.Checked() ? RoundToInt(feuWysokoscStoluObrotowego.Value()) : 0;
}

void TDlgkonfig::SetStraightWirePowerLimits(WorkPowerLimits limits) {
  straightPower_ = limits;
  ApplyPowerLimits();
}

// Shaped wire allows 0..100 with ramped heating and 0..12 without it; straight wire uses the
// limits stored by SetStraightWirePowerLimits.
void TDlgkonfig::ApplyPowerLimits() {
  if (ShapedWire()) {
    // Only the maximum is documented for shaped wire; keeping the
    // straight-wire minimum would lie above it, so the minimum is 0.
    work_power.SetMinValue(0);
    work_power.SetMaxValue(facts_.RampedHeating() ? 100 : 12);
  } else {
    work_power.SetMinValue(straightPower_.min);
    work_power.SetMaxValue(straightPower_.max);
  }
  // The value follows its new limits both ways: a shaped-wire power kept
  // below the straight-wire minimum would be saved as it is and read back
  // as the minimum, so the file and the program would disagree.
  work_power.SetValue(work_power.Value());
}

// Without a controller the speed maxima stay as they were; the accuracy range is reset in every
// case.
void TDlgkonfig::ApplyControllerLimits() {
  if (facts_.Present()) {
    szybkoscObrobki.SetMaxValue(facts_.CuttingSpeedLimit());
    const double rapid = facts_.RapidSpeedLimit();
    PrzeSpeed.SetMaxValue(rapid);
    szybkoscNaProstych.SetMaxValue(rapid);
    feuSzybkoscPrzestawcza.SetMaxValue(rapid);
  }
  fuPlt_accuracy.SetMinValue(0.05);
  fuPlt_accuracy.SetMaxValue(0.25);
}

// A line ending follows every line, including the last.
std::string TDlgkonfig::KonfigText() const {
  std::string text;
  text.reserve(4096);
  for (const KonfigField* f : fields_) {
    if (!f->Persisted()) continue;
    text += FormatKonfigLine(f->Name(), f->ValueText());
    text += "\r\n";
  }
  return text;
}

KonfigLoadResult TDlgkonfig::ApplyKonfigText(std::string_view text) {
  KonfigLoadResult result;
  // Values whose change the dialog's handlers would have noticed.
  const int mode = Mode.ItemIndex(), direction = KierunekObrotow.ItemIndex(),
            device = StolikSwitch.ItemIndex();
  const double calibX = feKalibracjaX.Value(), calibY = feKalibracjaY.Value();
  const double acceleration = fePrzyspieszenie.Value();
  std::optional<double> power;

  size_t pos = 0;
  while (pos < text.size()) {
    // A CRLF ending leaves an empty segment between CR and LF, which goes through ParseKonfigLine
    // like any other line.
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    auto parsed = ParseKonfigLine(line);
    // Unparsable lines and unknown names are not counted. Only values that a known field refuses
    // count as skipped.
    if (!parsed) continue;
    KonfigField* field = Field(parsed->name);
    if (!field) continue;
    if (!field->SetFromText(parsed->value)) {
      ++result.linesSkipped;
      continue;
    }
    ++result.linesApplied;
    // The raw power is kept because SetFromText bounded it by the old wire's limits. For example,
    // a shaped-wire power of 8 read under 3000..5000 would become 3000, since PowerOutput's line
    // comes after work_power.
    if (field == &work_power) power = ParseKonfigNumber(parsed->value);
  }

  // The power limits follow the wire output just read, and the power read
  // is bounded by those limits rather than by the ones in force before.
  ApplyPowerLimits();
  if (power) work_power.SetValue(*power);

  // These flags are only ever set here, never cleared, so earlier changes stay noted.
  if (Mode.ItemIndex() != mode) ZmianaTrybu = true;
  if (KierunekObrotow.ItemIndex() != direction || StolikSwitch.ItemIndex() != device) wazna_zmiana = true;
  if (feKalibracjaX.Value() != calibX || feKalibracjaY.Value() != calibY) zmieniano_kalibracje = true;
  if (fePrzyspieszenie.Value() != acceleration) PrzyspieszenieZmienione = true;
  return result;
}

// IsKonfigText is given the field lookup as its test for known names.
bool TDlgkonfig::IsKonfig(std::string_view text) const {
  return IsKonfigText(text, [this](std::string_view name) { return Field(name) != nullptr; });
}

// ladowanie stays true until AfterLoad, which every path through this method reaches.
KonfigLoadResult TDlgkonfig::LoadKonfig(const fs::path& name) {
  ladowanie = true;
  KonfigLoadResult result;
  std::error_code ec;
  const auto text = ReadRegularFile(name, kMaxKonfigBytes, ec);
  // Only a missing file is created. Any other read failure, including a file over the size limit,
  // takes the failure branch.
  if (!text && ec == std::errc::no_such_file_or_directory) {
    messages_.Show(
        {KonfigMessage::Kind::Information, TextKey{"Configuration", "brakKonfiga"}, {}, name.string()});
    // A missing file is written from the current fields, then reconciled by AfterLoad like a file
    // that was read.
    result.saveError = SaveKonfig(name);
    result.status = KonfigLoadStatus::Created;
  } else if (!text || !IsKonfig(*text)) {
    // Unreadable, or something else (a drawing, a binary file): the fields
    // stay as they are and the file is never written over.
    const TextKey why =
        text ? TextKey{"Configuration", "toNieKonfiguracja"} : TextKey{"Universal", "zbioruNieMoznaOtworzyc"};
    messages_.Show({KonfigMessage::Kind::Error, {}, why, name.string()});
    AfterLoad(name, false);
    result.status = KonfigLoadStatus::Failed;
    // notKonfig separates a readable foreign file from one that could not be read.
    result.notKonfig = text.has_value();
    return result;
  } else {
    result = ApplyKonfigText(*text);
  }
  // A reconciliation save error replaces the creation error only when it is set.
  if (auto saved = AfterLoad(name, true)) result.saveError = saved;
  return result;
}

// Reconciliation runs while ladowanie is still true. rotaryDevice_ takes the device as it stands
// after the load.
std::error_code TDlgkonfig::AfterLoad(const fs::path& name, bool reconcile) {
  std::error_code ec;
  if (reconcile) ec = ReconcileAcceleration(name);
  if (facts_.IsRoofPanelMachine()) feuKorektaSzerokosci.SetValue(facts_.ReadActuatorExtension());
  ladowanie = false;
  rotaryDevice_ = StolikSwitch.ItemIndex();
  ZmienioneWyjscie = true;
  RefreshYRangeExtension();
  return ec;
}

// If the default factor is not positive, nothing happens. A stored 0 takes the default without
// asking, and a negative value is left alone. A positive value that differs in factor or model
// asks first; for example, a stored 7 against a default of 9 asks, and OK sets 9 and saves.
std::error_code TDlgkonfig::ReconcileAcceleration(const fs::path& name) {
  const auto d = facts_.DefaultAcceleration();
  if (!(d.factor > 0)) return {};
  const double before = fePrzyspieszenie.Value();
  bool set = false;
  if (before == 0) {
    set = true;
  } else if (before > 0 && (eTypMaszyny.Text() != d.model || before != d.factor)) {
    set = messages_.AskOkNo(
        {KonfigMessage::Kind::Question, {}, TextKey{"Configuration", "msgCzyPrzywrocicDomyslnePrzysp"}, {}});
  }
  if (!set) return {};
  fePrzyspieszenie.SetValue(d.factor);
  eTypMaszyny.SetText(d.model);
  // A change of model alone updates eTypMaszyny but leaves the acceleration flag as it was.
  if (fePrzyspieszenie.Value() != before) PrzyspieszenieZmienione = true;
  return SaveKonfig(name);
}

// A failed write is shown with the file's path and also returned to the caller.
std::error_code TDlgkonfig::SaveKonfig(const fs::path& name) {
  return ReportWrite(name, WriteFileAtomically(name, KonfigText()));
}

std::error_code TDlgkonfig::ReportWrite(const fs::path& file, std::error_code ec) {
  if (ec)
    messages_.Show(
        {KonfigMessage::Kind::Error, {}, TextKey{"Universal", "nieMoznaUtworzycPliku"}, file.string()});
  return ec;
}

// At most 864 bytes are read, and the buffer shrinks to the count actually read. A missing or
// short file resets to defaults, writes them back and returns false.
bool TDlgkonfig::LoadLastPaths() {
  std::string bytes(TLastPaths::kSize, '\0');
  std::error_code ec;
  if (UniqueFile in = OpenRegularFile(LastPathsFile(), ec)) {
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in.get()));
    if (auto record = DecodeLastPaths(bytes)) {
      lastPaths_ = *record;
      return true;
    }
  }
  lastPaths_ = TLastPaths::Defaults(dataDir_);
  SaveLastPaths();
  return false;
}

std::error_code TDlgkonfig::SaveLastPaths() {
  const auto record = EncodeLastPaths(lastPaths_);
  // The record's bytes are viewed as chars for the file writer, with no copy.
  const std::string_view bytes(reinterpret_cast<const char*>(record.data()), record.size());
  return ReportWrite(LastPathsFile(), WriteFileAtomically(LastPathsFile(), bytes));
}

fs::path TDlgkonfig::KonfigPath() const {
  // A record without a path (zeroed or damaged) means the default file.
  if (lastPaths_.KonfigPath.empty()) return DefaultKonfigFile();
  return lastPaths_.KonfigFile();
}

}  // namespace tresmont
