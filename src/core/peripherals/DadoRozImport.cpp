/*
 * Turns a DadoROZ part program into a DXF file. The interpreter is built for a repeated grid of
 * parts or for a single program. It loads and then runs the program, and stops at the first error
 * with its code, line and column. Only a clean run reaches the DXF writer. The error text combines
 * two looked-up captions with the code and line.
 */
#include "peripherals/DadoRozImport.h"

#include "app/Interfejs.h"
#include "gcode/nc_interpreter.h"
#include "gcode/nc_writer.h"

namespace tresmont {

std::filesystem::path DadoRozTarget(const std::filesystem::path& dxfExportDir,
                                    const std::filesystem::path& program) {
  return dxfExportDir / (program.filename().string() + ".dxf");
}

DadoRozImportResult ImportDadoRoz(const DadoRozImportRequest& request) {
  TGCInterpreter in = request.fileOfParts ? TGCInterpreter(imFromParts, request.columns, request.rows,
                                                           request.feedRate, request.power)
                                          : TGCInterpreter(request.feedRate, request.power);
  DadoRozImportResult r;
  in.LoadFile(request.program);
  // Running happens only after a clean load; one error check afterwards covers both steps.
  if (in.InterpretError() == GCE_NO_ERROR) in.RunPrg();
  if (in.InterpretError() != GCE_NO_ERROR) {
    r.error = in.InterpretError();
    r.line = in.LineNumber();
    r.column = in.ErrorColumn();
    return r;
  }
  TDXFWriter writer(in.ToolPath());
  // FWritePPS is set before Write; the header ties this to vertices carrying pause, power and
  // speed.
  writer.FWritePPS = true;
  r.writeError = writer.Write(request.target);
  // Each tool-path point's Move value is added to the count, whether or not the write succeeded.
  for (const TGCPathPoint& p : in.ToolPath()) r.vertices += p.Move;
  return r;
}

std::string DadoRozErrorText(const tInterfejs& texts, const DadoRozImportResult& r) {
  return texts.dajTxt("DadoROZInterpreter", "InterpreterError") + std::to_string(int(r.error)) + "\r\n" +
         texts.dajTxt("DadoROZInterpreter", "InterpreterErrorLineNr") + std::to_string(r.line) + "." + "\r\n";
}

}  // namespace tresmont
