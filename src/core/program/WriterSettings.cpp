/*
 * Copies the configuration dialog's values and the identified controller's parameters into plain
 * structs for the program writer, and sorts product strings into the families the writer treats
 * apart by their first one or two characters, ignoring case.
 */
#include "program/WriterSettings.h"

#include <cctype>

#include "config/konfig.h"
#include "controller/Controller.h"

namespace tresmont {

namespace {
// True when the first two characters of model equal those of family, ignoring case: "O5x" matches
// "o5"; a model under two characters never matches. family must hold at least two characters.
bool FamilyIs(std::string_view model, std::string_view family) {
  if (model.size() < 2) return false;
  for (std::size_t i = 0; i < 2; ++i)
    if (std::toupper(static_cast<unsigned char>(model[i])) !=
        std::toupper(static_cast<unsigned char>(family[i])))
      return false;
  return true;
}
}  // namespace

WriterSettings WriterSettingsFrom(const TDlgkonfig& k) {
  WriterSettings s;
  s.PowerOutput = k.PowerOutput.ItemIndex();
  s.PrzeSpeed = k.PrzeSpeed.Value();
  s.szybkoscObrobki = k.szybkoscObrobki.Value();
  s.szybkoscNaProstych = k.szybkoscNaProstych.Value();
  s.work_power = k.work_power.Value();
  s.skala = k.skala.Value();
  s.Srednicamaterialu = k.Srednicamaterialu.Value();
  s.Heavy = k.Heavy.Checked();
  s.Wstrzymaj = k.Wstrzymaj.Checked();
  s.cbZostawObrotyWlaczone = k.cbZostawObrotyWlaczone.Checked();
  s.cbSzybkoscNaProstych = k.cbSzybkoscNaProstych.Checked();
  s.feuGranicznaDlugoscProstej = k.feuGranicznaDlugoscProstej.Value();
  s.Xwrzeciona = k.Xwrzeciona.Value();
  s.Ywrzeciona = k.Ywrzeciona.Value();
  s.Xstolika = k.Xstolika.Value();
  s.Ystolika = k.Ystolika.Value();
  s.Xnarzedzia = k.Xnarzedzia.Value();
  s.Ynarzedzia = k.Ynarzedzia.Value();
  s.il_obr_rys = k.il_obr_rys.Value();
  // The heat-up wait is read through HeatUpTime() rather than straight from a control.
  s.CzasRozgrzewania = k.HeatUpTime();
  return s;
}

WriterMachine WriterMachineFrom(const Controller& c, bool keyFront) {
  return WriterMachine{c.Params, c.PlotState.info1, c.HasTurntable(), keyFront};
}

bool IsO5Family(std::string_view model) {
  return FamilyIs(model, "o5");
}

bool IsQq45Family(std::string_view model) {
  // A leading 'J' alone is enough, so "J45" and any other 'J' string count as QQ45.
  return FamilyIs(model, "QQ") || FamilyIs(model, "YG") ||
         (!model.empty() && std::toupper(static_cast<unsigned char>(model[0])) == 'J');
}

}  // namespace tresmont
