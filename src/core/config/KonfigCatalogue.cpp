/*
 * Holds a fixed table from each setting's name to its unit and one-line meaning, and builds the
 * Markdown reference page from it. KonfigFieldsMarkdown walks the store's fields in the order
 * TDlgkonfig::Fields() gives them. It takes kind, range and default from each field object and
 * unit and meaning from the table. At the first field that is not persisted it switches to a
 * second, narrower table, whose rows take their limits from the controller link's memory width
 * instead of the field's own range.
 */
#include "config/KonfigCatalogue.h"

#include <unordered_map>

#include "app/NumericField.h"
#include "controller/KonfigMachineLink.h"

namespace tresmont {

namespace {

// Built once, on the first call, and kept for the program's life; the keys view string literals,
// so lookups by any string_view need no copy. A name missing here still gets a row on the page,
// with empty unit and meaning.
const std::unordered_map<std::string_view, KonfigFieldInfo>& Catalogue() {
  static const std::unordered_map<std::string_view, KonfigFieldInfo> c = {
      {"work_power",
       {"rpm or power", "work power: wire drive speed with straight wire, heating power with shaped wire"}},
      {"CzasRozgrzewania", {"ms", "heat-up time before the cut starts"}},
      {"Pauza_w_kacie", {"ms", "pause in a corner of the cut path"}},
      {"szybkoscObrobki", {"mm/min", "cutting speed (maximum: the controller's cutting-speed limit)"}},
      {"skala", {"%", "drawing scale"}},
      {"AddFrame", {"", "add a frame around the cut"}},
      {"Srednicamaterialu", {"mm", "material diameter for rotary cutting and turning"}},
      {"PrzeSpeed", {"mm/min", "rapid (travel) speed (maximum: the controller's rapid-speed limit)"}},
      {"il_obr_rys", {"revolutions", "revolutions over the drawing's width (rotary cutting)"}},
      {"ilosckrokow", {"steps", "steps per revolution (rotary cutting, turning)"}},
      {"dopasujKierunek", {"", "match the cutting direction (rotary cutting)"}},
      {"KierunekObrotow", {"", "direction of rotation"}},
      {"StolikSwitch", {"", "rotary device in use"}},
      {"Wstrzymaj", {"", "pause after each layer"}},
      {"Heavy", {"", "heavy material: rotary moves use the heavy-load setting"}},
      {"MoveAfter", {"", "move away after cutting the front (cross cutting)"}},
      {"cbSzybkoscNaProstych", {"", "use a separate speed on long straight lines"}},
      {"szybkoscNaProstych", {"mm/min", "speed on long straight lines (maximum: the rapid-speed limit)"}},
      {"feuGranicznaDlugoscProstej", {"mm", "shortest straight line that takes that speed"}},
      {"CatDir", {"", "X feed direction"}},
      {"cbCheckForUpdate", {"", "look for a newer program version"}},
      {"Xwrzeciona", {"mm", "X of the spindle axis"}},
      {"Ywrzeciona", {"mm", "Y of the spindle axis"}},
      {"Xstolika", {"mm", "X of the rotary table's centre"}},
      {"Ystolika", {"mm", "Y of the rotary table's surface"}},
      {"Xnarzedzia", {"mm", "X offset of the tool"}},
      {"Ynarzedzia", {"mm", "Y offset of the tool"}},
      {"cbZwiekszZakresY", {"", "the rotary table is removed: the Y travel grows by its thickness"}},
      {"feuWysokoscStoluObrotowego", {"mm", "thickness of the rotary table"}},
      {"rgKatObrotu", {"", "rotation angle in serial cutting"}},
      {"fuPlt_accuracy", {"mm", "largest gap at which figure ends are joined"}},
      {"sbWspSymulacji", {"", "simulation speed (0 normal, 20 fast)"}},
      {"feKalibracjaX", {"%", "X calibration correction (controllers before firmware 5.66)"}},
      {"feKalibracjaY", {"%", "Y calibration correction (controllers before firmware 5.66)"}},
      {"radiounit", {"", "display unit of lengths and speeds"}},
      {"rgBazowanie", {"", "homing mode"}},
      {"sbRozdzKrzywychDXF", {"", "DXF curve resolution (1 fine, 8 coarse)"}},
      {"txtCalibX", {"", "X calibration factor read from the controller (shown only)"}},
      {"txtCalibY", {"", "Y calibration factor read from the controller (shown only)"}},
      {"txtCalibZ", {"", "Z calibration factor read from the controller (hidden)"}},
      {"chkAbsolutArcPos", {"", "G-code arc centres are absolute positions"}},
      {"chkPowiadomieniePrzedObrotemStolu", {"", "ask before turning the two-position table"}},
      {"cbZostawObrotyWlaczone", {"", "leave the wire drive running after the cut"}},
      {"eTypMaszyny", {"", "machine model the acceleration factor was set for (hidden)"}},
      {"fePrzyspieszenie", {"", "acceleration factor sent to the controller; 0: not set"}},
      {"cbPominCzekanieNaObroty", {"", "do not wait for the wire drive's speed before starting"}},
      {"cbPominOpoznienieStartu", {"", "skip the heat-up delay before starting"}},
      {"cbWylaczObrotyGdyBrakAkcji", {"", "stop the wire drive after a period without action"}},
      {"feCzasReakcjiNaBezczynnosc", {"min", "that period"}},
      {"cbPozostawObrotyPoCieciu", {"", "leave the wire drive running after a roof-panel cut"}},
      {"feuSzybkoscPrzestawcza",
       {"mm/min", "rapid speed of the roof-panel machine (maximum: the rapid-speed limit)"}},
      {"feuKorektaSzerokosci",
       {"mm", "extension of the wire-tension actuator (also kept in the controller)"}},
      {"feuKorektaStruny", {"mm", "wire correction"}},
      {"feuGruboscPodkladki", {"mm", "thickness of the support pad"}},
      {"feuPauzaPrzedCieciem", {"ms", "pause before a panel's cut starts"}},
      {"cbPauzaPoKazdymRuchuCieciaWlasciwego", {"", "pause after each move of the actual cut (hidden)"}},
      {"chkEnablePrinting", {"", "label printing on"}},
      {"txtPrnLabelTemplate", {"", "label template name (\".LBL\" implied)"}},
      {"chkEnablePrinter_3", {"", "right printer on"}},
      {"chkEnablePrinter_2", {"", "top printer on"}},
      {"chkEnablePrinter_1", {"", "left printer on"}},
      {"txtPrnLeft", {"", "network address of the left printer"}},
      {"txtPrnTop", {"", "network address of the top printer"}},
      {"txtPrnRight", {"", "network address of the right printer"}},
      {"txtIPPort", {"", "TCP port of the printers"}},
      {"chkPrnAddPanelPos", {"", "print the panel's position on its label"}},
      {"eAppToSwitchPath", {"", "full path of a second application"}},
      {"eAppToSwitchParameters", {"", "its command-line parameters"}},
      {"AutoSave", {"", "save the configuration file when the window closes with OK"}},
      {"Mode", {"", "work mode"}},
      {"PowerOutput", {"", "which wire output is powered"}},
      {"feuRozstawramion",
       {"mm", "frame spacing: wheel centres with the actuator at 0 (memory 180, 32-bit)"}},
      {"feuKorektaSzerokosciSilownik", {"mm", "wire-tension actuator extension (memory 184, 32-bit)"}},
      {"feuSrednicaKol", {"mm", "diameter of the wire wheels (memory 188, 32-bit)"}},
      {"feuStolik_Yf",
       {"mm", "table top above the home position, both towers (memory 177 and 178, signed byte)"}},
  };
  return c;
}

// Puts a backslash before each "|" so that a default, range or meaning holding one stays inside
// its Markdown cell: "a|b" becomes "a\|b". Other characters, line breaks included, are copied as
// they are.
std::string Cell(std::string s) {
  std::string out;
  for (char c : s) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

// Unknown names give a default KonfigFieldInfo, whose two views are empty, rather than failing.
KonfigFieldInfo FieldInfo(std::string_view name) {
  const auto& c = Catalogue();
  const auto it = c.find(name);
  return it == c.end() ? KonfigFieldInfo{} : it->second;
}

std::string KonfigFieldsMarkdown(const TDlgkonfig& konfig) {
  // The fixed introduction and the main table's header; the file rows below must keep its seven
  // columns in the same order.
  std::string md =
      "# Configuration settings\n\n"
      "<!-- Written by `tresmont-cli config fields --markdown`; a test keeps this page equal to it. -->\n\n"
      "The configuration window (F6) edits these settings; they are saved in the configuration file "
      "(\"Tresmont.tcf\" in the data folder by default), one `name := value` line each, in this order. "
      "Lengths are held in millimetres and speeds in mm/min whatever the display unit.\n\n"
      "Ranges are those of a program without a controller and without switches. With a controller the "
      "maxima of the speeds follow its limits; `work_power` follows the wire output (straight wire "
      "3000 .. 5000 rpm, \"TSEP\" raises the maximum to 6500 and \"RPML\" lowers the minimum to 1500; "
      "shaped wire at most 100 % on the ramped-heating machines, otherwise 12). \"unbounded\" means the "
      "field takes any number. A choice (TRadioGroup) takes only one of its items; a text (TEdit) is one "
      "line without control characters. A file that names none of these settings, or holds control "
      "bytes, is no configuration: it is neither read nor written over.\n\n"
      "| # | Name | Kind | Unit | Range or items | Default | Meaning |\n"
      "|---|---|---|---|---|---|---|\n";
  // Numbers only the file's rows, from 1 upwards; memory rows carry no number, so each number
  // matches the row's place among the persisted fields.
  int n = 0;
  bool memoryHeader = false;
  // Each field object's Persisted() decides which table its row goes to.
  for (const KonfigField* f : konfig.Fields()) {
    // The memory heading is written once, just before the first field that is not persisted; a
    // persisted field listed after it would still get a seven-column row, so the page relies on
    // Fields() putting every persisted field first.
    if (!f->Persisted() && !memoryHeader) {
      memoryHeader = true;
      md +=
          "\n## Controller memory fields\n\n"
          "Shown on the machine page and kept in the controller's parameter memory, never in the file. "
          "A value is rounded to whole millimetres and refused, with nothing sent, when it does not fit "
          "the memory's width.\n\n"
          "| Name | Kind | Unit | Range | Meaning |\n"
          "|---|---|---|---|---|\n";
    }
    const KonfigFieldInfo info = FieldInfo(f->Name());
    // Among the shown kinds only a text field's RangeText is empty, so that cell reads "text";
    // choices list "index item" pairs joined by commas, and numbers give "min .. max" or
    // "unbounded".
    const std::string range = f->RangeText().empty() ? std::string("text") : f->RangeText();
    if (f->Persisted()) {
      // File row: number, name in code type, kind, unit, range, default and meaning; only range,
      // default and meaning go through Cell, while the name and unit are written as they are.
      md += "| " + std::to_string(++n) + " | `" + f->Name() + "` | " + FieldKindName(f->Kind()) + " | " +
            std::string(info.unit) + " | " + Cell(range) + " | " + Cell(f->DefaultText()) + " | " +
            Cell(std::string(info.meaning)) + " |\n";
    } else {
      // Stays empty, leaving a blank range cell, when MemoryParameterOfField has no entry for the
      // name.
      std::string width;
      if (const MemoryParameter* p = MemoryParameterOfField(f->Name())) {
        const MemoryRange r = RangeOf(p->width);
        // The range comes from the memory parameter's width through RangeOf, not from the field's
        // own MinValue and MaxValue, and is written as "min .. max".
        width = FormatFieldNumber(r.min, {}, '.') + " .. " + FormatFieldNumber(r.max, {}, '.');
      }
      // Memory row: five columns, with no number and no default, since these fields are never
      // written to the file.
      md += "| `" + f->Name() + "` | " + FieldKindName(f->Kind()) + " | " + std::string(info.unit) + " | " +
            width + " | " + Cell(std::string(info.meaning)) + " |\n";
    }
  }
  // One string holding both tables; the memory heading is absent when every field is persisted.
  return md;
}

}  // namespace tresmont
