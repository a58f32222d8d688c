/*
 * Runs the roof panel generator without its window. The constructor fixes the program file in the
 * data folder, reads the material blocks and selects the flat type. View and InfoLines derive what
 * the window shows from the current fields and the controller's state. START goes through
 * MachineAllowsStart, then the panel check, then the program written by tPlikWy, and only a
 * written file is handed to the transmission. All messages and focus changes go through the
 * PanelHost, and all texts come from the TextLookup.
 */
#include "generators/paneleAutomat.h"

#include <cstdio>

#include "generators/GenPlikWy.h"
#include "geometry/Units.h"

namespace tresmont {
namespace {

// Formats with one decimal for the information lines, e.g. 12.345 gives "12.3" and 1220 gives
// "1220.0".
std::string OneDecimal(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

}  // namespace

TfPaneleAutomat::TfPaneleAutomat(Controller& ctl, Clock& clock, PanelHost& host, TextLookup text,
                                 std::filesystem::path dataDir)
    : ctl_(ctl), clock_(clock), host_(host), text_(std::move(text)), dataDir_(std::move(dataDir)) {
  programFile = dataDir_ / "out.cn";
  materials = ReadPanelsIni(PanelsIniFile());
  // SetType ends in FieldChanged, so the corner fields are consistent from creation on.
  SetType(PanelType::Flat);
}

bool TfPaneleAutomat::TiltableWire() const {
  return IsTiltableWireModel(ctl_.PlotState.info1);
}

void TfPaneleAutomat::SetType(PanelType typ) {
  fields.typ = typ;
  // A double slope is handled as one layer, and View hides the layers field for it, so the value
  // is forced to 1 here rather than left as typed.
  if (typ == PanelType::DoubleSlope) fields.feIloscWarstw = 1;
  FieldChanged();
}

PanelView TfPaneleAutomat::View() const {
  PanelView v;
  const PanelType typ = fields.typ;
  const bool slope = typ != PanelType::Flat;
  v.layersShown = typ != PanelType::DoubleSlope;
  v.layersCaption = typ == PanelType::Flat ? "sIloscWarstw.caption.flat" : "sIloscWarstw.caption.slope";
  v.separateCorners = typ == PanelType::DoubleSlope;
  v.cornerCDEnabled = v.depthEnabled = v.wheelDistanceEnabled = slope;
  v.trimShown = typ != PanelType::DoubleSlope;
  v.doubleSlopeFields = typ == PanelType::DoubleSlope;
  // Only flags the type for the window; the start itself is refused by MachineAllowsStart.
  v.unavailable = slope && !TiltableWire();
  switch (typ) {
    case PanelType::Flat:
      v.pictures = {"Panel_Flat.wmf", "Panels_Flat_block.wmf", "Panels_Flat_block_offset.wmf",
                    "Panels_Flat_side_view.wmf"};
      break;
    case PanelType::Slope:
      v.pictures = {"Panel_Slope.wmf", "Panels_Slope_block.wmf", "Panels_Slope_block_offset.wmf",
                    "Panels_Slope_side_view.wmf"};
      break;
    case PanelType::DoubleSlope:
      // The double slope has three schema pictures; the fourth entry is an empty name.
      v.pictures = {"Panel_DoubleSlope.wmf", "Panel_DoubleSlope_cutting_path_1.wmf",
                    "Panel_DoubleSlope_cutting_path_2.wmf", ""};
      break;
  }
  return v;
}

void TfPaneleAutomat::FieldChanged() {
  FollowCorners(fields);
}

std::pair<std::string, std::string> TfPaneleAutomat::InfoLines() const {
  const PanelMachine m = PanelMachineFrom(ctl_);
  if (fields.typ == PanelType::DoubleSlope)
    return {Txt("lInfo1_UstawStrunePrzedMaterialem"), Txt("lInfo2cz1_PodwojnySpadekMiejsceStartu") + " " +
                                                          OneDecimal(fields.feuNaddatekLewa) + " mm " +
                                                          Txt("lInfo2cz2_PodwojnySpadekMiejsceStartu")};
  // For the other types, both lines derive from the range VerticalRange computes over the
  // parameters built from the fields and the machine.
  const TPanelPar p = PanelParFrom(fields, m);
  const double range = VerticalRange(fields.typ, p);
  // The horizontal run is left allowance + length + right allowance, e.g. 10 + 1200 + 10 gives "X
  // = 1220.0"; Y is shown as the negative range.
  const double run = p.naddatekLewa + p.dlugosc + p.naddatekPrawa;
  return {Txt("lInfo1.caption") + " " + OneDecimal(range),
          Txt("lInfo2.caption") + " X = " + OneDecimal(run) + " Y = -" + OneDecimal(range)};
}

void TfPaneleAutomat::ChooseMaterial(std::size_t index) {
  // An index past the material list leaves every field as it was.
  if (index >= materials.size()) return;
  const TMaterial& m = materials[index];
  fields.feuPanelDlugosc = m.iLength;
  fields.feuPanelGlebokosc = m.iWidth;
  fields.feuPanelOdlOdKolaLewego = m.iLeftWheelCenter_MaterialDistance;
  fields.feuPanelOdX0 = m.iX0_MaterialDistance;
}

bool TfPaneleAutomat::MachineAllowsStart() {
  // A true result from RequireController ends the start with nothing else done.
  if (ctl_.RequireController()) return false;
  // Status and positions are read fresh, because the bits tested below come from them; a failed
  // read refuses without a message.
  if (!ctl_.ReadStatus() || !ctl_.ReadPositions()) return false;
  const std::string busyHeader = Txt("msgAkcjaNiemozliwa");
  if (fields.typ != PanelType::Flat && !TiltableWire()) {
    host_.Message(PanelMessageKind::Information, busyHeader, Txt("msgOpcjaDostepnaTylkoZuchylnaStruna"));
    return false;
  }
  // The drive-ready bit is tested only when the drive status could be read; a failed read skips
  // this check.
  if (ctl_.ReadDriveStatus() && !(ctl_.PlotState.omronStatus & drive::kFalownikGotowy)) {
    host_.Message(PanelMessageKind::Error, text_("Control", "ukladBezpieczenstwa"),
                  text_("Control", "maszynaZablokowana") + "\n\r" +
                      text_("Control", "blokadaBezpieczenstwaStartNiemozliwy"));
    return false;
  }
  if (ctl_.PlotState.Bit(sb::kRun) || ctl_.PlotState.Bit(sb::kWork)) {
    host_.Message(PanelMessageKind::Information, busyHeader, Txt("msgMaszynaWruchu"));
    return false;
  }
  if (!ctl_.PlotState.Bit(sb::kByloBazowanie)) {
    host_.Message(PanelMessageKind::Error, "", text_("Control", "wykonajBazowanie"));
    return false;
  }
  return true;
}

bool TfPaneleAutomat::WriteProgram() {
  if (!MachineAllowsStart()) return false;
  const PanelMachine machine = PanelMachineFrom(ctl_);
  // A refusal carries the text to show and, optionally, the control name that should take the
  // focus.
  if (const auto refused = CheckPanel(fields, machine, {text_, "mm"})) {
    host_.Message(PanelMessageKind::Error, "", refused->text);
    if (!refused->focus.empty()) host_.Focus(refused->focus);
    return false;
  }
  tPlikWy out(PanelWriterMachineFrom(ctl_));
  // A failure of create, or of zakonczenie after the header and moves, ends up in one message
  // below with the file path and the system's text.
  std::error_code ec = out.create(ProgramFile());
  if (!ec) {
    out.naglowek_PaneleDachoweLejkowe(settings.szybkoscObrobki, ctl_.Params.MaxRapidSpeed,
                                      settings.work_power);
    // The pause in corners is rounded to whole units, e.g. 200.4 gives 200.
    const auto pause = static_cast<int32_t>(Round64(settings.Pauza_w_kacie));
    switch (fields.typ) {
      case PanelType::Flat:
        out.sekwencja_ruchow_PanelePlaskie(PanelParFrom(fields, machine), pause);
        break;
      case PanelType::Slope:
        out.sekwencja_ruchow_PanelePojedynczySpad(PanelParFrom(fields, machine), pause);
        break;
      case PanelType::DoubleSlope:
        out.sekwencja_ruchow_PanelePodwojnySpad(PanelParExtFrom(fields, machine), pause);
        break;
    }
    ec = out.zakonczenie(true);
  }
  if (ec) {
    host_.Message(
        PanelMessageKind::Error, "",
        text_("Universal", "nieMoznaUtworzycPliku") + "\n" + ProgramFile().string() + "\n" + ec.message());
    return false;
  }
  return true;
}

bool TfPaneleAutomat::btnStartClick() {
  if (!WriteProgram()) return false;
  // The transmission is started through a callback only after the program file was written and
  // checked.
  return wyslijDoMaszyny(ctl_, clock_, [this] { return host_.StartTransmission(ProgramFile()); });
}

void TfPaneleAutomat::btnStopClick() {
  if (ctl_.RequireController()) return;
  if (!ctl_.ReadStatus()) return;
  // A working program is paused and the panel status setting is put back to 0; otherwise a running
  // move is stopped; when neither bit is set nothing is sent.
  if (ctl_.PlotState.Bit(sb::kWork)) {
    host_.PauseProgram();
    ctl_.SendCommand(BuildSetting(setting::kPanelStatus, 0));
  } else if (ctl_.PlotState.Bit(sb::kRun)) {
    ctl_.StopMotion();
  }
}

StatusLine TfPaneleAutomat::StatusLineText() const {
  // Without the USB connection the line is a red no-connection text; otherwise the controller
  // builds its own status text.
  if (!ctl_.Usb().Present) return {text_("Control", "ploterBrakLacznosci"), kStatusRed};
  return ctl_.StatusText(" ", text_);
}

}  // namespace tresmont
