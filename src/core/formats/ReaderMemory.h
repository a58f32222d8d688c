#pragma once
// Values the cut-file readers keep from one file to the next for as long as
// the program runs. The program holds one record and hands it to every
// reader; a reader given none keeps its own for its one file.
namespace tresmont {

struct ReaderMemory {
  // DXF: the last "$LTSCALE" read from any DXF file.
  double DxfLineTypeScale = 1.0;
  // G-code: 25.4 after G20, 1.0 after G21; not reset when a file is opened.
  double GcodeUnitFactor = 1.0;
};

}  // namespace tresmont
