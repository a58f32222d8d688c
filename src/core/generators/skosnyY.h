#pragma once
// TfSkosnyY: the funnel roof cutting station ("Panele dachowe") without its
// window. The operator loads the roof's panel list, picks a panel, sends
// the machine to the loading position (USTAW), places a block on the
// rotary table and presses START: the panel's program is written with
// tPlikWy and streamed, the panel's label goes to the label printers, and
// when the controller reports the end the panel is marked cut and the next
// one selected. A 500 ms timer shows the stage the controller reports,
// counts idle time (the wire drive is switched off after the configured
// minutes) and answers the machine's loading and start buttons.
//
// Who drives it: the window (or a test, or the command line tool) calls
// Create() once, then the handlers; the grid shows rows. Messages, the
// transmission and the journal go through FunnelStationHost.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controller/Controller.h"
#include "generators/GenPlikWy.h"
#include "generators/funnel_roofs.h"
#include "logs/EventLogger.h"
#include "manual/MotionContext.h"
#include "manual/TsterHost.h"
#include "peripherals/print_station.h"

namespace tresmont {

class TDlgkonfig;

// Configuration values the station reads.
struct FunnelStationSettings {
  double feuSzybkoscPrzestawcza = 10000;  // travel speed, mm/min
  double feuKorektaStruny = 0;            // wire correction, mm
  double feuGruboscPodkladki = 0;         // support thickness, mm
  double supportMax = 400;                // the support field's maximum
  double feuPauzaPrzedCieciem = 0;        // ms
  bool cbPauzaPoKazdymRuchuCieciaWlasciwego = false;
  bool cbPozostawObrotyPoCieciu = false;
  bool cbWylaczObrotyGdyBrakAkcji = false;
  double feCzasReakcjiNaBezczynnosc = 3;  // minutes
  bool chkEnablePrinting = false;
  bool chkEnablePrinter_1 = true, chkEnablePrinter_2 = true, chkEnablePrinter_3 = true;
  std::string txtPrnLeft, txtPrnTop, txtPrnRight, txtIPPort, txtPrnLabelTemplate;
  bool chkPrnAddPanelPos = false;
  double szybkoscObrobki = 1000;  // mm/min
  double work_power = 3000;
  double Pauza_w_kacie = 200;  // ms
  int32_t DisplayUnit = 0;
};
FunnelStationSettings FunnelStationSettingsFrom(const TDlgkonfig& konfig);

// The window side.
class FunnelStationHost {
 public:
  virtual ~FunnelStationHost() = default;
  // Texts already in the operator's language; header may be empty.
  virtual void Message(PanelMessageKind kind, const std::string& header, const std::string& text) = 0;
  // A Yes / No question titled "Tresmont"; true for Yes.
  virtual bool AskYesNo(const std::string& text) = 0;
  // Streams the written program; false when it could not start.
  virtual bool StartTransmission(const std::filesystem::path& program) = 0;
  // Pauses the running program (the job's stop) and ends its transmission.
  virtual void PauseProgram() {}
  // "hh:nn:ss", the time of day.
  virtual std::string TimeOfDay() { return {}; }
  // One journal event.
  virtual void Report(TEventType type, const std::vector<std::pair<std::string, std::string>>& data) {}
};

// Columns of the grid.
namespace funnel_col {
inline constexpr int kLp = 0, kTyp = 1, kSzer = 2, kSpadek = 3, kEtykieta = 4, kSektor = 5, kSektorX = 6,
                     kSektorY = 7, kWierzchA = 8, kInformacje = 12, kStartY = 13, kWireAngle = 14,
                     kStartTableAngle = 15, kStartX = 16, kMoveX = 17, kRotation = 18, kCutCornersA = 19,
                     kWycieto = 23, kDruk = 24, kCount = 25;
// The computed columns (hidden unless asked for).
inline constexpr int kFirstComputed = 13, kLastComputed = 22;
}  // namespace funnel_col
const std::array<const char*, funnel_col::kCount>& FunnelColumnHeaders();
using FunnelRow = std::array<std::string, funnel_col::kCount>;

// The words as START writes them: the last move stops; the others stop
// too with a pause after every cutting move, otherwise each ends as fast
// as the next move can still slow down for its own end.
std::vector<FunnelMove> FunnelMoveList(const TCuttingData& cd, bool pauseAfterEveryMove,
                                       const MachineParams& p, std::string_view model);

// The support thickness and the wire correction as the station uses
// them: 0 unless within their ranges.
double SupportThickness(const FunnelStationSettings& settings);
double WireCorrection(const FunnelStationSettings& settings);

// Writes one panel's whole program (header, the funnel sequence, the end)
// for the machine ctl describes; the file is renamed into place complete.
std::error_code WriteFunnelPanelProgram(const Controller& ctl, const TFRPanel& panel,
                                        const FunnelStationSettings& settings,
                                        const std::filesystem::path& file);

// The status line's stages.
std::string FunnelStageText(int32_t stage, const TextLookup& text);

class TfSkosnyY {
 public:
  TfSkosnyY(Controller& ctl, MotionContext& motion, Clock& clock, FunnelStationHost& host, TextLookup text,
            std::filesystem::path dataDir, FunnelStationSettings settings);
  ~TfSkosnyY();

  // The machine's geometry into the processor, the pending button requests
  // acknowledged, the printers connected when printing is on.
  void Create();
  // START is offered on the "KSX" only.
  bool StartEnabled() const;

  // ---- the list ----
  bool LoadList(const std::filesystem::path& file);
  void SelectRow(int row);  // 0-based panel index
  std::vector<FunnelRow> rows;
  int nrPobranegoWiersza = -1;   // row whose data are loaded
  int nrWycinanegoWiersza = -1;  // row being cut
  double poczYf = 0, poczKatNachyleniaDrutu = 0, poczKatWychyleniaStolika = 0, poczXf = 0,
         poczDystansStrunyOdOsiObrotu = 0, cieciePrzesuwX = 0, ciecieKatObrotuStolika = 0;
  bool dataLoaded = false;
  TFRPanelsProcessor pp;

  // ---- the machine ----
  bool btnUstawClick();
  bool btnStartClick();
  void btnStopClick();
  void btnWylaczClick();
  void oglosZakonczenieCieciaPanelaDachowego();
  // The 500 ms timer.
  void Tick();
  std::string statusText;  // the status line
  std::string idleText;    // the idle label
  bool IdleLabelShown() const { return settings.cbWylaczObrotyGdyBrakAkcji; }
  double bezczynnosc = 0;
  bool naliczajBezczynnosc = false;
  int32_t AktualnyStatus = -1;

  // ---- the printers ----
  void RemoveFromPrintQueue();
  void PrintAgain();
  // Closing: false while the machine works and the operator keeps the
  // window; otherwise the printers finish and are released.
  bool Close();
  TPrinterStation* PrintStation() { return PrintStation_.get(); }
  // Tests shorten the printers' waits.
  PrinterTimings printerTimings;

  FunnelStationSettings settings;
  std::filesystem::path programFile;  // "out.cn" in the data folder

 private:
  std::string Txt(std::string_view section, std::string_view key) const { return text_(section, key); }
  void Error(const std::string& text, const std::string& header = "");
  bool MachineBusyOrBlocked();
  bool PanelChecks();
  bool MachineChecks();
  bool WriteProgram(const TFRPanel& panel);
  void PrintRecord(int row);
  void ShowPrinterError();
  void StartIdleCountIfRotating();
  void RotationOff();
  FunnelRow RowOf(const TFRPanel& panel, int number) const;

  Controller& ctl_;
  MotionContext& motion_;
  Clock& clock_;
  FunnelStationHost& host_;
  TextLookup text_;
  std::filesystem::path dataDir_;
  std::unique_ptr<TPrinterStation> PrintStation_;
};

}  // namespace tresmont
