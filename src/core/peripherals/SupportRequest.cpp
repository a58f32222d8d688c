/*
 * Builds and writes the support request page. MakeSupportRequestData turns the controller's raw
 * values into display texts in the chosen unit, or fills in kNoMachineData when there is no
 * machine. SupportRequestPage turns that data into a complete HTML form, escaping every value
 * through HtmlEscape. WriteSupportRequestPage stores the page in the given folder.
 */
#include "peripherals/SupportRequest.h"

#include <array>
#include <cstdio>

#include "app/AtomicFile.h"

namespace tresmont {

namespace {

// One decimal place, rounded by printf: 1000 mm in inches is 39.37..., shown as "39.4".
std::string Fixed1(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// A path whose file-name part is empty, such as one ending in a separator, is shown whole rather
// than as an empty option.
std::string FileName(const std::string& path) {
  const auto name = std::filesystem::path(path).filename().string();
  return name.empty() ? path : name;
}

}  // namespace

std::string WorkingTimeText(int32_t minutes) {
  // Integer division and remainder split the minutes, so 59 gives "0 h 59 min.".
  return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min.";
}

SupportRequestData MakeSupportRequestData(std::string softVersion, std::string operationSystem,
                                          const std::optional<SupportMachine>& machine, int displayUnit,
                                          std::vector<std::string> attachedFiles) {
  // Millimetres per unit, indexed by displayUnit in the same order as the names.
  static constexpr std::array<double, 3> kUnitMm = {1.0, 25.4, 304.8};
  static constexpr std::array<const char*, 3> kUnitName = {"mm", "in", "ft"};
  // Any other unit falls back to millimetres instead of indexing past the arrays.
  if (displayUnit < 0 || displayUnit > 2) displayUnit = 0;
  const double mm = kUnitMm[std::size_t(displayUnit)];
  const std::string unit = kUnitName[std::size_t(displayUnit)];
  SupportRequestData d;
  d.softVersion = std::move(softVersion);
  d.operationSystem = std::move(operationSystem);
  d.attachedFiles = std::move(attachedFiles);
  d.controllerPresent = machine.has_value();
  if (!machine) {
    // All seven machine texts get the marker, so the page's table shows it in every row.
    for (std::string* v : {&d.ploterManufacturer, &d.ploterModel, &d.ploterWorkingArea, &d.ploterWidth,
                           &d.ploterWorkingTime, &d.ploterNumberOfFiles, &d.ploterDesigned})
      *v = kNoMachineData;
    return d;
  }
  d.ploterManufacturer = machine->info0;
  d.ploterModel = machine->info1;
  // Controller values are in millimetres: LimitX 1000 and LimitY 500 with displayUnit 1 give
  // "39.4x19.7 in".
  d.ploterWorkingArea = Fixed1(machine->LimitX / mm) + "x" + Fixed1(machine->LimitY / mm) + " " + unit;
  // A controller without a frame spacing still shows the marker in that one row.
  d.ploterWidth = machine->FrameSpacing ? Fixed1(*machine->FrameSpacing / mm) + " " + unit : kNoMachineData;
  d.ploterWorkingTime = WorkingTimeText(machine->info_time);
  d.ploterNumberOfFiles = std::to_string(machine->info_ilpl);
  d.ploterDesigned = machine->info2;
  return d;
}

// Each input character is looked at once, so an "&" already in the text becomes "&amp;". The five
// replaced characters cover element content and attribute values in either kind of quote.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string SupportRequestPage(const SupportRequestData& d) {
  const auto e = [](std::string_view s) { return HtmlEscape(s); };
  std::string h;
  auto line = [&h](std::string_view s) {
    h += s;
    h += "\r\n";
  };
  line("<!DOCTYPE html>");
  line("<html><head><meta charset=\"utf-8\"><title>Notification form</title>");
  line("<script type=\"text/javascript\">");
  // The script checks each required field in turn, focuses the first empty one and blocks the
  // submit. The machine fields and the phone field are not checked.
  line("function sprawdz_pole(frm,nzwPola,opisPola) {");
  line("  var pole = frm.elements[nzwPola];");
  line("  if (pole.value == \"\") { pole.focus(); alert(opisPola + \" is required\"); return false; }");
  line("  return true;");
  line("}");
  line("</script>");
  line("<script type=\"text/javascript\">");
  line("function sprawdz(forma) {");
  line("  return sprawdz_pole(forma,\"softVersion\",\"Software version\")");
  line("    && sprawdz_pole(forma,\"operationSystem\",\"Operation system\")");
  line("    && sprawdz_pole(forma,\"ploterSN\",\"Serial number\")");
  line("    && sprawdz_pole(forma,\"problem\",\"Problem description\")");
  line("    && sprawdz_pole(forma,\"clientName\",\"Your name\")");
  line("    && sprawdz_pole(forma,\"clientEmail\",\"Your mail\");");
  line("}");
  line("</script>");
  line("</head><body>");
  // The form's target goes through the same escaping as the data.
  line(std::string("<form method=\"post\" action=\"") + e(kSupportFormAction) +
       "\" onsubmit=\"return sprawdz(this)\">");
  line("<p>I have problem with <select name=\"application\">");
  line("<option value=\"Tresmont\" selected>Tresmont</option>");
  line("<option value=\"(...)\">(...)</option>");
  line("</select>");
  line("ver. <input type=\"text\" name=\"softVersion\" size=\"18\" maxlength=\"24\" value=\"" +
       e(d.softVersion) + "\">");
  line("installed on <input type=\"text\" name=\"operationSystem\" size=\"45\" value=\"" +
       e(d.operationSystem) + "\"></p>");
  // The red warning appears only when MakeSupportRequestData had no machine, which matches the
  // marker in the table.
  if (!d.controllerPresent)
    line(
        "<p style=\"color:red;font-size:x-large;font-weight:bold\">No communication, no data! Please connect "
        "ploter and try again</p>");
  line("<p>Problem description <small>(english or polish please)</small><br>");
  line("<textarea name=\"problem\" cols=\"100\" rows=\"20\" wrap=\"physical\"></textarea></p>");
  line(
      "<p>Serial number <input type=\"text\" name=\"ploterSN\" size=\"11\" maxlength=\"11\"> <small>(on the "
      "QuorVant sticker at the back of the controller and on the front trolley: nine digits, or nine digits "
      "followed by two letters)</small></p>");
  line("<hr>");
  line(
      "<p>The following files are attached and will be sent to QuorVant support: <small>(delete any of them "
      "if "
      "you do not wish to share them)</small><br>");
  line("<select name=\"attachedFiles\" multiple>");
  // Each attachment becomes a preselected option. Its name carries its index ("atach0", "atach1",
  // ...), and its value and label are the escaped file name only, not the full path.
  for (std::size_t i = 0; i < d.attachedFiles.size(); ++i) {
    const std::string name = e(FileName(d.attachedFiles[i]));
    line("<option name=\"atach" + std::to_string(i) + "\" value=\"" + name + "\" selected>" + name +
         "</option>");
  }
  line("</select></p>");
  line("<hr>");
  line(
      "<p>Foam cutter info: <small>(autmoatic loaded from electronic controler when it is "
      "connected)</small></p>");
  line("<table>");
  // rows and names are parallel arrays: entry i gives a table row's caption and value, and
  // names[i] gives its form field. Both must keep the same order and count.
  const std::array<std::pair<const char*, const std::string*>, 7> rows = {{
      {"manufacturer", &d.ploterManufacturer},
      {"foam cutter model", &d.ploterModel},
      {"working area", &d.ploterWorkingArea},
      {"foam cutter width", &d.ploterWidth},
      {"working time", &d.ploterWorkingTime},
      {"# of files", &d.ploterNumberOfFiles},
      {"electronic controller designed at", &d.ploterDesigned},
  }};
  const std::array<const char*, 7> names = {"ploterManufacturer", "ploterModel",       "ploterWorkingArea",
                                            "ploterWidth",        "ploterWorkingTime", "ploterNumberOfFiles",
                                            "ploterDesigned"};
  for (std::size_t i = 0; i < rows.size(); ++i)
    line(std::string("<tr><td>") + rows[i].first + "</td><td><input type=\"text\" name=\"" + names[i] +
         "\" size=\"30\" readonly value=\"" + e(*rows[i].second) + "\"></td></tr>");
  line("</table>");
  line("<p>Contact with me:</p>");
  line("<table>");
  line("<tr><td>name</td><td><input type=\"text\" name=\"clientName\"></td></tr>");
  line("<tr><td>email</td><td><input type=\"text\" name=\"clientEmail\"></td></tr>");
  line("<tr><td>phon</td><td><input type=\"text\" name=\"clientTel\"></td></tr>");
  line("</table>");
  line("<p>This raport contain informations required to solve your problem.<br>");
  line("It not contain personal data and no personally identifiable informations.</p>");
  line("<input type=\"submit\" value=\"Send to Quorvant support\">");
  line("</form>");
  line("</body></html>");
  return h;
}

std::error_code WriteSupportRequestPage(const std::filesystem::path& folder, const SupportRequestData& data,
                                        std::filesystem::path& written) {
  // written is set before the write, so the caller can name the path even when an error is
  // returned.
  written = folder / kSupportRequestFileName;
  return WriteFileAtomically(written, SupportRequestPage(data));
}

}  // namespace tresmont
