/*
 * Runs the funnel roof cutting station. Create hands the machine's stored geometry to the panel
 * processor pp and sets up the optional label printers. LoadList reads a panel list, computes
 * every panel's cut and turns each panel into a text row; SelectRow copies one panel's cutting
 * data into the start fields that PanelChecks tests. START checks the panel and the machine, logs
 * the event, writes the program with WriteFunnelPanelProgram, starts its transmission and then
 * prints the label. Tick tracks the controller's panel stage, counts idle time towards switching
 * the wire rotation off, and answers the controller's panel requests with the same handlers as the
 * buttons.
 */
#include "generators/skosnyY.h"

#include <cmath>
#include <cstdio>

#include "app/Numbers.h"
#include "controller/TransmitArm.h"
#include "generators/PanelPar.h"
#include "geometry/Units.h"
#include "geometry/matma.h"
#include "manual/move_delta.h"
#include "manual/pochylStrune.h"

namespace tresmont {
namespace {

// Idle seconds added per Tick call, so the idle count matches real time only when Tick runs every
// half second.
constexpr double kTickSeconds = 0.5;
// The obstacle width used when PanelChecks tests whether the inclined wire clears the table.
constexpr double kTableWidth = TfPochylStrune::kDefaultObstacleWidth;

// Fixed decimals, e.g. Decimals(1.23456, 2) gives "1.23".
std::string Decimals(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

}  // namespace

// The header order must match the funnel_col indices used by RowOf, since rows are indexed by
// them.
const std::array<const char*, funnel_col::kCount>& FunnelColumnHeaders() {
  static constexpr std::array<const char*, funnel_col::kCount> kHeaders = {"Lp",
                                                                           "Typ panelu",
                                                                           "Szer.panelu",
                                                                           "Spadek",
                                                                           "Etykieta do druku",
                                                                           "Sektor",
                                                                           "Sektor X",
                                                                           "Sektor Y",
                                                                           "Wierzch. A",
                                                                           "Wierzch. B",
                                                                           "Wierzch. C",
                                                                           "Wierzch. D",
                                                                           "Informacje",
                                                                           "StartPosition y",
                                                                           "WireAngle",
                                                                           "StartTableAngle",
                                                                           "StartPosition x",
                                                                           "MoveDistance x",
                                                                           "RotationAngle",
                                                                           "CutCorners A",
                                                                           "CutCorners B",
                                                                           "CutCorners C",
                                                                           "CutCorners D",
                                                                           "Wycięto",
                                                                           "Druk"};
  return kHeaders;
}

// Stage 7 is set by Tick itself when the drive is not ready; 6 and any other code give an empty
// text.
std::string FunnelStageText(int32_t stage, const TextLookup& text) {
  switch (stage) {
    case 0:
      return "Gotowa";
    case 1:
      return "Dojazd do załadunku";
    case 2:
      return "Dojazd do cięcia";
    case 3:
      return "Cięcie w toku";
    case 4:
      return "Odjazd do rozładunku";
    case 5:
      return "Rozładunek";
    case 7:
      return text("Control", "maszynaZablokowana");
    default:
      return "";
  }
}

TfSkosnyY::TfSkosnyY(Controller& ctl, MotionContext& motion, Clock& clock, FunnelStationHost& host,
                     TextLookup text, std::filesystem::path dataDir, FunnelStationSettings s)
    : settings(std::move(s)),
      ctl_(ctl),
      motion_(motion),
      clock_(clock),
      host_(host),
      text_(std::move(text)),
      dataDir_(std::move(dataDir)) {
  programFile = dataDir_ / "out.cn";
}

TfSkosnyY::~TfSkosnyY() = default;

// Counts the support only within (0, supportMax]; with a maximum of 50, 20 gives 20 while 60 or -5
// give 0.
double SupportThickness(const FunnelStationSettings& settings) {
  const double s = settings.feuGruboscPodkladki;
  return s > 0 && s <= settings.supportMax ? s : 0;
}

// The wire correction counts only within (0, 3]: 2.5 stays 2.5, 4 gives 0.
double WireCorrection(const FunnelStationSettings& settings) {
  const double k = settings.feuKorektaStruny;
  return k > 0 && k <= 3 ? k : 0;
}

void TfSkosnyY::Create() {
  const MachineMemory& m = ctl_.Memory;
  // The memory is refreshed from the machine only when connected; otherwise the stored values are
  // used.
  if (ctl_.Usb().Present) ctl_.ReadMachineMemory();
  // By position, the last argument passes the table safe height as the minimum height over the
  // table.
  pp.SetHWInfo(Round(m.OverTableY1), Round(m.OverTableY2), m.FrameSpacing, Round(m.ActuatorExtension),
               Round(m.WheelDiameter), Round(m.WheelToTableAxis), Round(m.TableAxisX),
               Round(m.TableSafeHeight));
  // The minimum corner height of 35 is lowered by the rounded support thickness, e.g. a 10 mm
  // support gives 25.
  pp.FMinCornerHeight = 35 - Round(settings.feuGruboscPodkladki);
  // A travel speed of 100 or less is replaced by 10000, the same fallback WriteFunnelPanelProgram
  // applies.
  if (settings.feuSzybkoscPrzestawcza <= 100) settings.feuSzybkoscPrzestawcza = 10000;
  if (ctl_.Usb().Present) {
    ctl_.SendCommand(BuildSetting(setting::kAckRequest32, 0));
    ctl_.SendCommand(BuildSetting(setting::kAckRequest33, 0));
  }
  // Without printing PrintStation_ stays null, and the printer actions test for it before use.
  if (!settings.chkEnablePrinting) return;
  PrintStation_ = std::make_unique<TPrinterStation>(clock_);
  // A port that is no TCP port connects nowhere rather than somewhere else.
  const int32_t given = ParseInt32(settings.txtIPPort).value_or(0);
  // Any text that is not a number from 1 to 65535, e.g. "70000" or "abc", gives port 0.
  const auto port = static_cast<uint16_t>(given > 0 && given <= 65535 ? given : 0);
  PrintStation_->RegisterController(psPrinterLeft, settings.txtPrnLeft, port, settings.chkEnablePrinter_1);
  PrintStation_->RegisterController(psPrinterTop, settings.txtPrnTop, port, settings.chkEnablePrinter_2);
  PrintStation_->RegisterController(psPrinterRight, settings.txtPrnRight, port, settings.chkEnablePrinter_3);
  PrintStation_->SetTimings(printerTimings);
  PrintStation_->ConnectAll();
  // Each step runs only while FStatus is still without error, so a single message reports the
  // first failure.
  if (PrintStation_->FStatus == PS_NO_ERROR) PrintStation_->PrnInit();
  if (PrintStation_->FStatus == PS_NO_ERROR) PrintStation_->PrnLoadPrj(settings.txtPrnLabelTemplate + ".lbl");
  if (PrintStation_->FStatus != PS_NO_ERROR) ShowPrinterError();
}

bool TfSkosnyY::StartEnabled() const {
  // START needs the connection and controller info beginning with those three characters.
  return ctl_.Usb().Present && ctl_.PlotState.info1.substr(0, 3) == "KSX";
}

void TfSkosnyY::Error(const std::string& text, const std::string& header) {
  host_.Message(PanelMessageKind::Error, header, text);
}

void TfSkosnyY::ShowPrinterError() {
  host_.Message(PanelMessageKind::Error, "Tresmont", PrintStation_->PrnGetErrorMessage());
}

// ---- the list ----

FunnelRow TfSkosnyY::RowOf(const TFRPanel& panel, int number) const {
  const TPanelData& d = panel.PanelData;
  const TCuttingData& c = panel.CuttingData;
  const int unit = settings.DisplayUnit;
  // Lengths are converted by ZMm into the display unit, with 2 decimals for inches, 3 for feet and
  // 1 otherwise.
  const int decimals = unit == kUnitInch ? 2 : unit == kUnitFoot ? 3 : 1;
  const auto len = [&](double mm) { return Decimals(ZMm(mm, unit), decimals); };
  const auto deg = [](double v) { return Decimals(v, 1); };
  FunnelRow r;
  using namespace funnel_col;
  r[kLp] = std::to_string(number);
  r[kTyp] = PanelTypeName(d.PanelType);
  r[kSzer] = len(d.Dimension);
  r[kSpadek] = Decimals(d.RoofSlope, 1);
  const std::string sector = SectorLetter(d.Sector);
  // With the position added, label L12 in sector 3 at column 3, row 4 becomes "L12*C*3-4*".
  r[kEtykieta] = settings.chkPrnAddPanelPos
                     ? d.PrinterLabel + "*" + sector + "*" + std::to_string(d.Position_x) + "-" +
                           std::to_string(d.Position_y) + "*"
                     : d.PrinterLabel;
  r[kSektor] = sector;
  r[kSektorX] = std::to_string(d.Position_x);
  r[kSektorY] = std::to_string(d.Position_y);
  const double listed[] = {d.Corners.A, d.Corners.B, d.Corners.C, d.Corners.D};
  const double cut[] = {c.Corners.A, c.Corners.B, c.Corners.C, c.Corners.D};
  for (int k = 0; k < 4; ++k) {
    r[static_cast<std::size_t>(kWierzchA + k)] = len(listed[k]);
    r[static_cast<std::size_t>(kCutCornersA + k)] = len(cut[k]);
  }
  // Only the first 10 characters of the information are shown.
  r[kInformacje] = d.Info.substr(0, 10);
  r[kStartY] = len(c.StartPosition_y);
  r[kWireAngle] = deg(c.WireAngle);
  r[kStartTableAngle] = deg(c.StartTableAngle);
  r[kStartX] = len(c.StartPosition_x);
  r[kMoveX] = len(c.MoveDistance_x);
  r[kRotation] = deg(c.RotationAngle);
  // Both counters start at "0"; completion raises both, and a reprint raises only Druk.
  r[kWycieto] = "0";
  r[kDruk] = "0";
  return r;
}

bool TfSkosnyY::LoadList(const std::filesystem::path& file) {
  // The state is cleared first, so a failed load leaves no stale rows or selection, and dataLoaded
  // false makes SelectRow refuse.
  rows.clear();
  dataLoaded = false;
  nrPobranegoWiersza = -1;
  pp.ClearList();
  const auto failed = [this](const char* what, TPPError e) {
    // The message gives the failing record number from pp.FErrorRecord, the numeric code and its
    // operator text.
    host_.Message(PanelMessageKind::Error, "Pobierz listę do cięcia",
                  std::string(what) + std::to_string(pp.FErrorRecord) + "\r\nKod błędu nr " +
                      std::to_string(static_cast<int>(e)) + "\r\n" + PPErrorText(e));
    return false;
  };
  if (const TPPError e = pp.LoadFromFile(file); e != PP_NO_ERROR)
    return failed("Błąd wczytywania w rekordzie:", e);
  if (const TPPError e = pp.CalculateAllPanels(); e != PP_NO_ERROR)
    return failed("Błąd wyliczania w rekordzie:", e);
  // Rows are built in panel order, so a row index is also the panel index in pp.
  for (int k = 0; k < pp.GetCount(); ++k) rows.push_back(RowOf(pp.GetPanel(k), k + 1));
  dataLoaded = true;
  // Selecting the first row fills the start fields at once.
  if (!rows.empty()) SelectRow(0);
  return true;
}

void TfSkosnyY::SelectRow(int row) {
  // Rows out of range, or any row before a successful load, are ignored.
  if (!dataLoaded || row < 0 || row >= pp.GetCount()) return;
  nrPobranegoWiersza = row;
  const TCuttingData& c = pp.GetPanel(row).CuttingData;
  poczYf = c.StartPosition_y;
  poczKatNachyleniaDrutu = c.WireAngle;
  poczKatWychyleniaStolika = c.StartTableAngle;
  poczDystansStrunyOdOsiObrotu = c.StartPosition_x;
  cieciePrzesuwX = c.MoveDistance_x;
  ciecieKatObrotuStolika = c.RotationAngle;
}

// ---- the machine ----

// The safety circuit, a motion or a running program keep the machine
// from a new move; the operator is told which.
bool TfSkosnyY::MachineBusyOrBlocked() {
  // A failed status or position read counts as busy, without a message.
  if (!ctl_.ReadStatus() || !ctl_.ReadPositions()) return true;
  if (ctl_.ReadDriveStatus() && !(ctl_.PlotState.omronStatus & drive::kFalownikGotowy)) {
    Error(Txt("Control", "maszynaZablokowana") + "\n\r" +
              Txt("Control", "blokadaBezpieczenstwaStartNiemozliwy"),
          Txt("Control", "ukladBezpieczenstwa"));
    return true;
  }
  if (ctl_.PlotState.Bit(sb::kRun) || ctl_.PlotState.Bit(sb::kWork)) {
    host_.Message(PanelMessageKind::Information, Txt("PochylStrune", "msgOpcjaNiedostepna"),
                  Txt("PochylStrune", "msgMaszynaWruchu"));
    return true;
  }
  return false;
}

bool TfSkosnyY::btnUstawClick() {
  if (ctl_.RequireController()) return false;
  if (MachineBusyOrBlocked()) return false;
  // The stop flag and the idle count are reset before the move.
  ctl_.StopRequested = false;
  bezczynnosc = 0;
  ctl_.ReadSpeeds();
  const int32_t manualSpeed = ctl_.PlotState.speedm;
  // The multiplier is raised to at least 1, so the speed division afterwards cannot divide by
  // zero.
  const int32_t mult = std::max<int32_t>(ctl_.Params.StepMultiplier, 1);
  const int32_t travel =
      ctl_.SpeedToPeriod(Round64(ctl_.Params.StepMultiplier * settings.feuSzybkoscPrzestawcza));
  ctl_.SendCommand(BuildSpeedPeriod(2, travel, PeriodWidth::Bits32));
  ctl_.SendCommand(BuildSetting(setting::kPanelStatus, 1));
  ctl_.ReadPositions();
  // Positions are kept in hundredths, e.g. 12345 and 12000 give 123.45, the higher of the two Y
  // axes.
  const double higher = std::max(ctl_.PlotState.abspos[YF], ctl_.PlotState.abspos[YB]) / 100.0;
  // Up over the table first, then down to the loading position.
  MotionOutcome r = MoveToPosition(motion_, true, true, 0, higher, 0);
  // Each further step runs only when the previous one finished; the speed and panel status below
  // are restored whatever the outcome.
  if (r == MotionOutcome::Done) r = WaitMotionEnd(motion_);
  if (r == MotionOutcome::Done) r = MoveToPosition(motion_, true, true, 0, 0, 0);
  if (r == MotionOutcome::Done) r = WaitMotionEnd(motion_);
  ctl_.SendCommand(BuildSpeedPeriod(2, manualSpeed / mult, PeriodWidth::Bits32));
  ctl_.SendCommand(BuildSetting(setting::kPanelStatus, 0));
  // After the move the idle count starts again if the wire still rotates.
  StartIdleCountIfRotating();
  return r == MotionOutcome::Done;
}

bool TfSkosnyY::PanelChecks() {
  const MachineMemory& m = ctl_.Memory;
  // A row must be selected and its cut must move along X or turn the table.
  if (nrPobranegoWiersza < 0 || (cieciePrzesuwX == 0 && ciecieKatObrotuStolika == 0)) {
    Error("Wybierz parametry do obróbki. Dwuklik na wybranej pozycji listy załaduje parametry do cięcia.");
    return false;
  }
  if (poczKatNachyleniaDrutu > m.MaxWireInclination) {
    Error("Za duża wartość kąta nachylenia struny, maksymalny kąt wynosi " +
          FormatReal(m.MaxWireInclination) + " stopni");
    return false;
  }
  if (poczKatWychyleniaStolika < 0 || poczKatWychyleniaStolika > 90) {
    Error("Początkowe wychylenie stolika musi być w zakresie 0-90 stopni");
    return false;
  }
  // The wire may not start farther from the rotation axis than the axis' own X coordinate.
  if (m.TableAxisX < poczDystansStrunyOdOsiObrotu) {
    Error("Za duży dystans struny od osi obrotu : \n\rdystans struny od osi obrotu stołu " +
          FormatReal(poczDystansStrunyOdOsiObrotu) + "\n\rwspółrzędna X osi obrotu stolika " +
          FormatReal(m.TableAxisX));
    return false;
  }
  // Start tilt plus rotation may not exceed 90 degrees, e.g. 30 + 70 is refused.
  if (ciecieKatObrotuStolika + poczKatWychyleniaStolika > 90) {
    Error("Za duży kąt obrotu w czasie cięcia : \n\rpoczątkowe wychylenie stołu " +
          FormatReal(poczKatWychyleniaStolika) + "\n\rkąt obrotu w czasie cięcia " +
          FormatReal(ciecieKatObrotuStolika));
    return false;
  }
  const double s = SupportThickness(settings);
  const double span = WireSpan(ctl_);
  const double front = s + poczYf;
  // The back wire end rises by span × tan(angle): support 20, start Y 100, span 2000 and 5 degrees
  // give front 120 and back about 295.
  const double back = front + span * std::tan(poczKatNachyleniaDrutu * kPi / 180);
  // Only a wire that clears the table passes; any other result is refused as a collision.
  if (WireClearsObstacle(kTableWidth, m.TableClearance, m.WheelToTableAxis + m.ActuatorExtension,
                         m.WheelDiameter / 2, back, span, front, 0) != Clearance::Clears) {
    Error("Panel za niski, nastąpi kolizja struny ze stołem");
    return false;
  }
  return true;
}

bool TfSkosnyY::MachineChecks() {
  if (MachineBusyOrBlocked()) return false;
  const tplotstate& ps = ctl_.PlotState;
  if (!ps.Bit(sb::kByloBazowanie)) {
    Error(Txt("Control", "wykonajBazowanie"));
    return false;
  }
  // The machine must stand at the loading position, with all four axes at 0.
  if (ps.abspos[XF] != 0 || ps.abspos[YF] != 0 || ps.abspos[YB] != 0 || ps.abspos[S] != 0) {
    Error("Przed cięciem panelu maszynę należy ustawic w pozycji do załadunku");
    return false;
  }
  return true;
}

std::error_code WriteFunnelPanelProgram(const Controller& ctl, const TFRPanel& panel,
                                        const FunnelStationSettings& settings,
                                        const std::filesystem::path& file) {
  const PanelMachine machine = PanelMachineFrom(ctl);
  FunnelSequence f;
  // An out-of-range support or wire correction counts as 0, as in PanelChecks.
  f.podkladka = SupportThickness(settings);
  f.korektaStruny = WireCorrection(settings);
  f.span = WireSpan(ctl);
  f.Xmax = machine.Xmax;
  f.Ymax = machine.Ymax;
  f.pauzaPrzedCieciem = Round(settings.feuPauzaPrzedCieciem);
  f.pauzaWKacie = Round(settings.Pauza_w_kacie);
  f.wylaczObroty = !settings.cbPozostawObrotyPoCieciu;
  // Only panel type 1 gets cutting moves; wedges and slabs are written without any.
  if (panel.PanelData.PanelType == kPanelTypePanel)
    f.moves = FunnelMoveList(panel.CuttingData, settings.cbPauzaPoKazdymRuchuCieciaWlasciwego, ctl.Params,
                             ctl.PlotState.info1);
  const double travel = settings.feuSzybkoscPrzestawcza > 100 ? settings.feuSzybkoscPrzestawcza : 10000;
  tPlikWy out(PanelWriterMachineFrom(ctl));
  std::error_code ec = out.create(file);
  if (ec) return ec;
  out.naglowek_PaneleDachoweLejkowe(settings.szybkoscObrobki, travel, settings.work_power);
  out.sekwencja_ruchow_PaneleDachoweLejkowe(panel, f);
  // zakonczenie receives whether the rotation is switched off after cutting.
  return out.zakonczenie(f.wylaczObroty);
}

bool TfSkosnyY::WriteProgram(const TFRPanel& panel) {
  if (const std::error_code ec = WriteFunnelPanelProgram(ctl_, panel, settings, programFile)) {
    Error(Txt("Universal", "nieMoznaUtworzycPliku") + "\n" + programFile.string() + "\n" + ec.message());
    return false;
  }
  return true;
}

bool TfSkosnyY::btnStartClick() {
  if (ctl_.RequireController()) return false;
  if (!PanelChecks() || !MachineChecks()) return false;
  // The selected row becomes the cut row, so selecting another row during cutting does not change
  // which row completion updates.
  nrWycinanegoWiersza = nrPobranegoWiersza;
  // Idle time is not counted while cutting.
  naliczajBezczynnosc = false;
  bezczynnosc = 0;
  const FunnelRow& row = rows[static_cast<std::size_t>(nrWycinanegoWiersza)];
  host_.Report(TEventType::LOG_EV_CUT_START,
               {{"ev_str_funnel_roofs_roof_slope", row[funnel_col::kSpadek]},
                {"ev_str_funnel_roofs_printer_label", row[funnel_col::kEtykieta]},
                {"ev_str_cut_speed", FormatReal(settings.szybkoscObrobki)}});
  if (!WriteProgram(pp.GetPanel(nrWycinanegoWiersza))) return false;
  if (!wyslijDoMaszyny(ctl_, clock_, [this] { return host_.StartTransmission(programFile); })) return false;
  // The label is printed only after the transmission started.
  if (PrintStation_) PrintRecord(nrWycinanegoWiersza);
  return true;
}

void TfSkosnyY::PrintRecord(int row) {
  const FunnelRow& r = rows[static_cast<std::size_t>(row)];
  host_.Report(TEventType::LOG_EV_PRINTING,
               {{"ev_str_funnel_roofs_printer_label", r[funnel_col::kEtykieta]}});
  // The record number is the row's Lp parsed back, or row + 1 when it does not parse.
  PrintStation_->PrnPrintRec(ParseInt32(r[funnel_col::kLp]).value_or(row + 1), r[funnel_col::kEtykieta]);
  if (PrintStation_->FStatus != PS_NO_ERROR) ShowPrinterError();
}

void TfSkosnyY::StartIdleCountIfRotating() {
  if (!ctl_.ReadDriveStatus()) return;
  // The wire counts as rotating while the drive's rotation-off bit is clear.
  const bool rotating = !(ctl_.PlotState.omronStatus & drive::kObrotyWylaczone);
  if (rotating && settings.cbWylaczObrotyGdyBrakAkcji) naliczajBezczynnosc = true;
}

void TfSkosnyY::oglosZakonczenieCieciaPanelaDachowego() {
  const int row = nrWycinanegoWiersza;
  // Completion raises both counters of the cut row and selects the next row, so the next START
  // cuts the following panel; the last row stays selected.
  if (row >= 0 && row < static_cast<int>(rows.size())) {
    for (const int col : {funnel_col::kWycieto, funnel_col::kDruk}) {
      std::string& cell = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
      // A cell that does not parse as a number is left unchanged.
      if (const auto n = ParseInt32(cell)) cell = std::to_string(*n + 1);
    }
    if (row + 1 < static_cast<int>(rows.size())) SelectRow(row + 1);
  }
  ctl_.ReadStatus();
  StartIdleCountIfRotating();
}

void TfSkosnyY::RotationOff() {
  naliczajBezczynnosc = false;
  if (!ctl_.ReadDriveStatus()) return;
  // The switch-off command is sent only while the wire still rotates.
  if (!(ctl_.PlotState.omronStatus & drive::kObrotyWylaczone))
    ctl_.SendCommand(BuildHeat(false, ctl_.PlotState.sel_power));
}

void TfSkosnyY::Tick() {
  if (!ctl_.Usb().Present) {
    statusText = Txt("Control", "ploterBrakLacznosci");
    // Setting -1 makes the first connected Tick always rewrite the stage text.
    AktualnyStatus = -1;
    return;
  }
  if (naliczajBezczynnosc) bezczynnosc += kTickSeconds;
  // A failed counter read gives stage 0, and a drive that is not ready overrides any stage with 7.
  int32_t stage = ctl_.ReadPanelCounter() ? ctl_.PanelStatus : 0;
  if (ctl_.ReadDriveStatus() && !(ctl_.PlotState.omronStatus & drive::kFalownikGotowy)) stage = 7;
  if (stage != AktualnyStatus) {
    AktualnyStatus = stage;
    statusText = FunnelStageText(stage, text_);
  }
  if (naliczajBezczynnosc && settings.cbWylaczObrotyGdyBrakAkcji) {
    const double minutes = settings.feCzasReakcjiNaBezczynnosc;
    // Minutes are compared with idle seconds / 60: with 5 minutes, 301 s switches off, while 120 s
    // shows "180.0" left; RotationOff stops the count, so this happens once.
    if (minutes < bezczynnosc / 60) {
      statusText = "Automatyczne wyłączenie obrotów " + host_.TimeOfDay();
      RotationOff();
    } else {
      idleText = "Czas do wył.obrotów " + Decimals(minutes * 60 - bezczynnosc, 1);
    }
  }
  if (!ctl_.ReadStatus()) return;
  // Request 32 is acknowledged and answered with the move to loading; 33 acknowledges both
  // requests and starts cutting; 32 is tested first.
  if (ctl_.PlotState.Bit(sb::kPanelRequest32)) {
    ctl_.SendCommand(BuildSetting(setting::kAckRequest32, 0));
    btnUstawClick();
  } else if (ctl_.PlotState.Bit(sb::kPanelRequest33)) {
    ctl_.SendCommand(BuildSetting(setting::kAckRequest32, 0));
    ctl_.SendCommand(BuildSetting(setting::kAckRequest33, 0));
    btnStartClick();
  }
}

void TfSkosnyY::btnStopClick() {
  if (ctl_.RequireController()) return;
  if (!ctl_.ReadStatus()) return;
  if (ctl_.PlotState.Bit(sb::kWork))
    host_.PauseProgram();
  else if (ctl_.PlotState.Bit(sb::kRun))
    ctl_.StopMotion();
}

void TfSkosnyY::btnWylaczClick() {
  if (ctl_.RequireController()) return;
  if (!ctl_.ReadStatus()) return;
  // The rotation cannot be switched off during a cut or a move.
  if (ctl_.PlotState.Bit(sb::kRun) || ctl_.PlotState.Bit(sb::kWork)) {
    Error("Nie można wyłączyć obrotów struny w czasie cięcia lub ruchu");
    return;
  }
  RotationOff();
}

// ---- the printers ----

void TfSkosnyY::RemoveFromPrintQueue() {
  // Without printers or a selected row nothing happens.
  if (!PrintStation_ || nrPobranegoWiersza < 0) return;
  const FunnelRow& r = rows[static_cast<std::size_t>(nrPobranegoWiersza)];
  if (!host_.AskYesNo("Czy usunąć etykietę z kolejki wydruku?\r\n\r\nNumer rekordu: " + r[funnel_col::kLp] +
                      "\r\nEtykieta: " + r[funnel_col::kEtykieta] + "\r\n"))
    return;
  host_.Report(TEventType::LOG_EV_REM_LAB, {{"ev_str_funnel_roofs_printer_label", r[funnel_col::kEtykieta]}});
  // The label is removed by its record number, parsed from Lp with row + 1 as fallback.
  PrintStation_->PrnDelRec(ParseInt32(r[funnel_col::kLp]).value_or(nrPobranegoWiersza + 1));
  if (PrintStation_->FStatus != PS_NO_ERROR) ShowPrinterError();
}

void TfSkosnyY::PrintAgain() {
  if (!PrintStation_ || nrPobranegoWiersza < 0) return;
  FunnelRow& r = rows[static_cast<std::size_t>(nrPobranegoWiersza)];
  if (!host_.AskYesNo("Czy ponownie wydrukować etykietę?\r\n\r\nNumer rekordu: " + r[funnel_col::kLp] +
                      "\r\nEtykieta: " + r[funnel_col::kEtykieta] + "\r\n"))
    return;
  PrintRecord(nrPobranegoWiersza);
  // Druk is raised after printing even when the printer reported an error.
  if (const auto n = ParseInt32(r[funnel_col::kDruk])) r[funnel_col::kDruk] = std::to_string(*n + 1);
}

bool TfSkosnyY::Close() {
  // The question is asked only when connected and the machine runs or works; answering no keeps
  // the window open.
  if (ctl_.Usb().Present && ctl_.ReadStatus() &&
      (ctl_.PlotState.Bit(sb::kRun) || ctl_.PlotState.Bit(sb::kWork)) &&
      !host_.AskYesNo("Czy na pewno chcesz zamknąć okno?"))
    return false;
  if (PrintStation_) {
    PrintStation_->PrnFinish();
    // Disconnecting happens only after a clean finish, and any error is shown, but the station is
    // released in every case.
    if (PrintStation_->FStatus == PS_NO_ERROR) PrintStation_->DisconnectAll();
    if (PrintStation_->FStatus != PS_NO_ERROR) ShowPrinterError();
    PrintStation_.reset();
  }
  return true;
}

}  // namespace tresmont
