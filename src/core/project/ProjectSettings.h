#pragma once
// The configuration values a project reads while it loads and draws,
// copied out of the configuration store at the start of every load.
#include <cstdint>

#include "formats/ReaderSettings.h"

namespace tresmont {

class TDlgkonfig;

struct ProjectSettings {
  // Reader values; reader.JoinTolerance (plotter units) also decides which
  // ends meet and which figures are closed.
  ReaderSettings reader;
  int WorkMode = 0;                // Mode item index
  int CatDir = 0;                  // X feed: 0 right, 1 left, 2 both ways
  int StolikSwitch = 0;            // 0 spindle, 1 turntable, 2 none
  double skala = 100;              // per cent
  double Srednicamaterialu = 500;  // mm, turning
};

ProjectSettings ProjectSettingsFrom(const TDlgkonfig& konfig);

}  // namespace tresmont
