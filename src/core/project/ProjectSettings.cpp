/*
 * Copies the configuration values a load needs into a ProjectSettings value, reading list choices
 * as item indices and the scale and material diameter as numbers.
 */
#include "project/ProjectSettings.h"

#include "config/konfig.h"

namespace tresmont {

ProjectSettings ProjectSettingsFrom(const TDlgkonfig& konfig) {
  ProjectSettings s;
  s.reader = ReaderSettingsFromKonfig(konfig);
  s.WorkMode = konfig.WorkMode();
  s.CatDir = konfig.CatDir.ItemIndex();
  s.StolikSwitch = konfig.StolikSwitch.ItemIndex();
  s.skala = konfig.Scale();
  s.Srednicamaterialu = konfig.Srednicamaterialu.Value();
  return s;
}

}  // namespace tresmont
