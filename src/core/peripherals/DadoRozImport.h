#pragma once
// The import of a DadoROZ part program: the program is interpreted into a
// tool path and written as a DXF drawing whose vertices carry their pause,
// power and speed, for the project window to open in its per-point mode.
//
//   DadoRozImportResult r = ImportDadoRoz(request);
//   if (r.error != GCE_NO_ERROR) show DadoRozErrorText(texts, r);
//   else if (r.writeError) show the file error; else open r.target as a DadoROZ DXF.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "gcode/nc_errors.h"

namespace tresmont {

class tInterfejs;

struct DadoRozImportRequest {
  std::filesystem::path program;
  std::filesystem::path target;  // DadoRozTarget of the program, or any file
  // A partial drawing, repeated in rows of columns elements.
  bool fileOfParts = false;
  int32_t columns = 1, rows = 1;
  double feedRate = 0;  // the configured cutting speed, mm/min
  double power = 0;     // the configured work power
};

struct DadoRozImportResult {
  TNCError error = GCE_NO_ERROR;
  int32_t line = 0;   // of the error, 1-based
  size_t column = 0;  // of the error, 1-based; 0 for the line as a whole
  std::error_code writeError;
  size_t vertices = 0;  // written
};

// The DXF file of a program: the export folder and the program's whole
// name with ".dxf" added (part.nc becomes part.nc.dxf).
std::filesystem::path DadoRozTarget(const std::filesystem::path& dxfExportDir,
                                    const std::filesystem::path& program);

// Interprets the program and, without an error, writes the target (replaced
// when it exists). On an error nothing is written and an older file stays.
DadoRozImportResult ImportDadoRoz(const DadoRozImportRequest& request);

// The operator's message of an interpreter error: "InterpreterError" and
// the number, then "InterpreterErrorLineNr" and the line, each line ended
// with CR LF.
std::string DadoRozErrorText(const tInterfejs& texts, const DadoRozImportResult& r);

}  // namespace tresmont
