#pragma once
// TDlgkonfig: the machine configuration. Its named fields are the settings
// every part of the program reads (cutting speed, heating, pauses, rotary
// geometry, units, roof-panel and label-printer options, the work mode ...),
// and the configuration window (TDlgkonfigWindow) only shows and edits them.
//
// Files, both in the data folder by default:
//  - the configuration file ("Tresmont.tcf"): one "name := value" line per
//    persisted field, CR LF, in the order the fields are declared below;
//  - "Tresmont.gcf": the 864-byte TLastPaths record, which also names the
//    configuration file in use.
//
// Life cycle, as the program drives it:
//   TDlgkonfig konfig(dataDir, facts, messages);
//   konfig.SetStraightWirePowerLimits(WorkPowerLimitsFromCommandLine(cmd));
//   konfig.Create(cmd, programFile);        // last paths, configuration, derived values
//   ... window shown: Activate(); edits; Ok() or Cancel(); Deactivate();
//   at program end: Destroy();
//
// Readers take values straight from the fields (konfig.szybkoscObrobki.Value(),
// konfig.AddFrame.Checked(), konfig.Mode.ItemIndex(), konfig.txtPrnLeft.Text())
// or from the derived values (DisplayUnit(), JoinTolerance(), HeatUpTime(),
// DxfCurveStep(), YRangeExtension(), RotaryDevice()).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "app/CommandLine.h"
#include "config/ConfigControllerFacts.h"
#include "config/KonfigFields.h"
#include "config/KonfigMessages.h"
#include "config/LastPaths.h"
#include "config/WorkPowerLimits.h"

namespace tresmont {

// Work modes: the item index of the Mode field.
enum WorkModeIndex : int {
  kModeCutting = 0,
  kModeRotary = 1,
  kModeSerial = 2,
  kModeTurning = 3,
  kModeIndependent = 4,
  kModeCross = 5,
};

enum class KonfigLoadStatus {
  Read,     // the file was read
  Created,  // the file was missing and has been written with the current values
  Failed,   // the file exists but could not be read or is not a
            // configuration; fields unchanged, the file not written
};

struct KonfigLoadResult {
  KonfigLoadStatus status = KonfigLoadStatus::Read;
  std::error_code saveError;  // writing the file (created, or acceleration reconciled)
  int linesApplied = 0;       // lines that set a field
  int linesSkipped = 0;       // lines naming a field whose value did not convert
  bool notKonfig = false;     // Failed: the file was read but is no configuration
};

// What the work-mode rules leave enabled in the dialog.
struct ModeRuleState {
  bool CatDirEnabled = true;
  bool StolikSwitchEnabled = false;
  bool PowerOutputEnabled = true;
  bool MoveAfterEnabled = false;
  bool SerialEnabled = false;  // the serial page and rgKatObrotu
  int ModeHintItem = -1;       // PowerOutput item recommended in the mode's hint, -1 none
};

// Entries of the work-mode list for a controller model: outside the "o5"
// family cross cutting is left out, and on models not beginning with "o"
// also independent cutting unless the switch "showAll" is given.
int WorkModeListSize(std::string_view modelName, bool showAll);

struct KonfigOkResult {
  std::error_code lastPaths;  // writing "Tresmont.gcf"
  std::error_code konfig;     // writing the configuration file (AutoSave)
};

class TDlgkonfig {
 public:
  static constexpr const char* kKonfigFileName = "Tresmont.tcf";
  static constexpr const char* kLastPathsFileName = "Tresmont.gcf";
  static constexpr int kPlotterUnitsPerMm = 40;

  TDlgkonfig(std::filesystem::path dataDir, ConfigControllerFacts& facts, KonfigMessages& messages);
  TDlgkonfig(const TDlgkonfig&) = delete;
  TDlgkonfig& operator=(const TDlgkonfig&) = delete;

  // ---- Persisted fields, in the order of the configuration file ----
  KonfigNumber work_power;  // limits follow PowerOutput, see ApplyPowerLimits
  KonfigNumber CzasRozgrzewania;
  KonfigNumber Pauza_w_kacie;
  KonfigNumber szybkoscObrobki;
  KonfigNumber skala;
  KonfigCheck AddFrame;
  KonfigNumber Srednicamaterialu;
  KonfigNumber PrzeSpeed;
  KonfigNumber il_obr_rys;
  KonfigNumber ilosckrokow;
  KonfigCheck dopasujKierunek;
  KonfigChoice KierunekObrotow;
  KonfigChoice StolikSwitch;
  KonfigCheck Wstrzymaj;
  KonfigCheck Heavy;
  KonfigCheck MoveAfter;
  KonfigCheck cbSzybkoscNaProstych;
  KonfigNumber szybkoscNaProstych;
  KonfigNumber feuGranicznaDlugoscProstej;
  KonfigChoice CatDir;
  KonfigCheck cbCheckForUpdate;
  KonfigNumber Xwrzeciona;
  KonfigNumber Ywrzeciona;
  KonfigNumber Xstolika;
  KonfigNumber Ystolika;
  KonfigNumber Xnarzedzia;
  KonfigNumber Ynarzedzia;
  KonfigCheck cbZwiekszZakresY;
  KonfigNumber feuWysokoscStoluObrotowego;
  KonfigChoice rgKatObrotu;
  KonfigNumber fuPlt_accuracy;
  KonfigSlider sbWspSymulacji;
  KonfigNumber feKalibracjaX;
  KonfigNumber feKalibracjaY;
  KonfigChoice radiounit;
  KonfigChoice rgBazowanie;
  KonfigSlider sbRozdzKrzywychDXF;
  KonfigEdit txtCalibX;
  KonfigEdit txtCalibY;
  KonfigEdit txtCalibZ;
  KonfigCheck chkAbsolutArcPos;
  KonfigCheck chkPowiadomieniePrzedObrotemStolu;
  KonfigCheck cbZostawObrotyWlaczone;
  KonfigEdit eTypMaszyny;
  KonfigNumber fePrzyspieszenie;  // 0: not set
  KonfigCheck cbPominCzekanieNaObroty;
  KonfigCheck cbPominOpoznienieStartu;
  KonfigCheck cbWylaczObrotyGdyBrakAkcji;
  KonfigNumber feCzasReakcjiNaBezczynnosc;
  KonfigCheck cbPozostawObrotyPoCieciu;
  KonfigNumber feuSzybkoscPrzestawcza;
  KonfigNumber feuKorektaSzerokosci;
  KonfigNumber feuKorektaStruny;
  KonfigNumber feuGruboscPodkladki;
  KonfigNumber feuPauzaPrzedCieciem;
  KonfigCheck cbPauzaPoKazdymRuchuCieciaWlasciwego;
  KonfigCheck chkEnablePrinting;
  KonfigEdit txtPrnLabelTemplate;
  KonfigCheck chkEnablePrinter_3;
  KonfigCheck chkEnablePrinter_2;
  KonfigCheck chkEnablePrinter_1;
  KonfigEdit txtPrnLeft;
  KonfigEdit txtPrnTop;
  KonfigEdit txtPrnRight;
  KonfigEdit txtIPPort;
  KonfigCheck chkPrnAddPanelPos;
  KonfigEdit eAppToSwitchPath;
  KonfigEdit eAppToSwitchParameters;
  KonfigCheck AutoSave;
  KonfigChoice Mode;
  KonfigChoice PowerOutput;

  // ---- Fields kept in the controller's memory: never written to the file ----
  KonfigNumber feuRozstawramion;
  KonfigNumber feuKorektaSzerokosciSilownik;
  KonfigNumber feuSrednicaKol;
  KonfigNumber feuStolik_Yf;

  // ---- Flags of the dialog ----
  bool zmieniano_kalibracje = false;     // a calibration correction was edited
  bool wazna_zmiana = false;             // rotation direction or rotary device changed
  bool ladowanie = false;                // a load is in progress
  bool ZmienioneWyjscie = false;         // the wire output may differ from the controller's
  bool ZmianaTrybu = false;              // the work mode was changed
  bool PrzyspieszenieZmienione = false;  // fePrzyspieszenie was edited: send it after OK

  // ---- Field catalogue ----
  // Every field (persisted ones first, in file order).
  const std::vector<KonfigField*>& Fields() const { return fields_; }
  // nullptr when no field has that name (names compare case-sensitively).
  KonfigField* Field(std::string_view name);
  const KonfigField* Field(std::string_view name) const;

  // ---- Typed readings for the rest of the program ----
  int WorkMode() const { return Mode.ItemIndex(); }
  double WorkPower() const { return work_power.Value(); }
  double CuttingSpeed() const { return szybkoscObrobki.Value(); }  // mm/min
  double RapidSpeed() const { return PrzeSpeed.Value(); }          // mm/min
  double CornerPause() const { return Pauza_w_kacie.Value(); }     // ms
  double Scale() const { return skala.Value(); }                   // per cent
  double AccelerationFactor() const { return fePrzyspieszenie.Value(); }
  bool ShapedWire() const { return PowerOutput.ItemIndex() == 1; }

  // ---- Derived values: copies refreshed at the documented moments ----
  int32_t DisplayUnit() const { return displayUnit_; }          // 0 mm, 1 inch, 2 foot
  double JoinTolerance() const { return joinTolerance_; }       // plotter units
  int32_t HeatUpTime() const { return heatUpTime_; }            // ms
  double DxfCurveStep() const { return dxfCurveStep_; }         // mm
  int32_t YRangeExtension() const { return yRangeExtension_; }  // mm
  int32_t RotaryDevice() const { return rotaryDevice_; }        // 0 spindle, 1 table, 2 none
  // JoinTolerance, DxfCurveStep, HeatUpTime and YRangeExtension from the
  // fields (start-up and OK do this).
  void RefreshDerived();

  // ---- Work power limits ----
  // The straight-wire limits chosen at start-up from the command line
  // (3000 .. 5000, "TSEP" raises the maximum to 6500, "RPML" lowers the
  // minimum to 1500). Applies them at once.
  void SetStraightWirePowerLimits(WorkPowerLimits limits);
  WorkPowerLimits StraightWirePowerLimits() const { return straightPower_; }
  // Sets work_power's limits from PowerOutput: straight wire the limits
  // above, shaped wire 0 .. 100 (ramped heating) or 0 .. 12. A value above
  // the new maximum is lowered to it.
  void ApplyPowerLimits();
  // Maxima of the speed fields from the controller's limits (when present)
  // and the join tolerance's range; start-up and activation do this.
  void ApplyControllerLimits();

  // ---- Configuration file ----
  // The file's whole text, CR LF line ends.
  std::string KonfigText() const;
  // Sets fields from configuration text without touching any file; lines
  // that do not convert are skipped. Used by LoadKonfig, by Cancel and by tools.
  KonfigLoadResult ApplyKonfigText(std::string_view text);
  // Whether text can be a configuration file (see IsKonfigText): LoadKonfig
  // neither reads nor writes over a file that is not one.
  bool IsKonfig(std::string_view text) const;
  // Fills the fields from the file (a missing file is created with the
  // current values), reconciles the acceleration factor with the controller
  // and refreshes RotaryDevice and YRangeExtension.
  KonfigLoadResult LoadKonfig(const std::filesystem::path& name);
  // Writes every persisted field; the old file stays intact when writing fails.
  std::error_code SaveKonfig(const std::filesystem::path& name);

  // ---- Last-used paths ----
  // Reads "Tresmont.gcf"; an unreadable or short file is replaced by the
  // defaults, written at once. False when the defaults were made.
  bool LoadLastPaths();
  std::error_code SaveLastPaths();
  // The main window keeps folders and filter indexes here before they are saved.
  TLastPaths& LastPaths() { return lastPaths_; }
  const TLastPaths& LastPaths() const { return lastPaths_; }

  const std::filesystem::path& DataDir() const { return dataDir_; }
  std::filesystem::path DefaultKonfigFile() const { return dataDir_ / kKonfigFileName; }
  std::filesystem::path LastPathsFile() const { return dataDir_ / kLastPathsFileName; }
  // The configuration file in use (from the last-used paths).
  std::filesystem::path KonfigPath() const;
  // The window's caption: the configuration path, prefixed with
  // " [OnlyMachineCaption]   " when the program is bound to one machine.
  std::string WindowCaption() const;
  // Modification time of the program file as text, "Nieznana" when unknown.
  const std::string& ProgramFileDate() const { return programFileDate_; }

  // ---- Dialog actions ----
  // Start-up: controller limits, last paths, the configuration in use, the
  // caption and the derived values.
  void Create(const CommandLine& cmd, const std::filesystem::path& programFile);
  // Each time the dialog is shown: limits again, then a snapshot that Cancel
  // returns to (written to the default file only when that file is in use).
  void Activate();
  // DisplayUnit follows the unit field.
  void Deactivate();
  KonfigOkResult Ok();
  // Back to the snapshot of the last activation.
  void Cancel();
  // "Zapis": save under another name, which becomes the configuration in use.
  std::error_code Zapis(const std::filesystem::path& file);
  // "Odczyt": load another file, which becomes the configuration in use.
  KonfigLoadResult Odczyt(const std::filesystem::path& file);
  // Program end: the last-used paths are saved.
  std::error_code Destroy() { return SaveLastPaths(); }

  // ---- Rules that tie fields together ----
  // The work-mode rules (also run by a click on CatDir, a unit change and
  // every activation): rotary device, feed direction, wire output and the
  // move-after box follow the mode. A mode outside 0 .. 5 changes nothing.
  ModeRuleState updateactiv();
  const ModeRuleState& ModeRules() const { return modeRules_; }
  // X feed direction for project windows: -1 for "left", else +1.
  int FeedDirectionX() const { return CatDir.ItemIndex() == 1 ? -1 : 1; }
  // The default-acceleration button: the model's default factor, or the
  // "no controller" error. False when nothing was set.
  bool PrzywrocDomyslnePrzysp();

  // ---- Field handlers that keep the flags ----
  void ModeClick() {
    ZmianaTrybu = true;
    updateactiv();
  }
  void VIChange() { wazna_zmiana = true; }
  void PowerOutputClick();
  void KalibracjaChange() { zmieniano_kalibracje = true; }
  void fePrzyspieszenieChange() { PrzyspieszenieZmienione = true; }
  void radiounitClick() {
    displayUnit_ = radiounit.ItemIndex();
    updateactiv();
  }

 private:
  std::error_code AfterLoad(const std::filesystem::path& name, bool reconcile);
  std::error_code ReconcileAcceleration(const std::filesystem::path& name);
  std::error_code ReportWrite(const std::filesystem::path& file, std::error_code ec);
  bool IsDefaultKonfigInUse() const;
  void RefreshYRangeExtension();

  std::filesystem::path dataDir_;
  ConfigControllerFacts& facts_;
  KonfigMessages& messages_;
  std::vector<KonfigField*> fields_;
  std::unordered_map<std::string_view, KonfigField*> byName_;
  WorkPowerLimits straightPower_;
  TLastPaths lastPaths_;
  std::optional<std::string> snapshot_;
  std::string captionPrefix_;
  std::string programFileDate_ = "Nieznana";

  ModeRuleState modeRules_;
  int32_t displayUnit_ = 0;
  double joinTolerance_ = 10;  // 0.25 mm until the configuration is read
  int32_t heatUpTime_ = 500;
  double dxfCurveStep_ = 2.0;
  int32_t yRangeExtension_ = 0;
  int32_t rotaryDevice_ = 0;
};

}  // namespace tresmont
