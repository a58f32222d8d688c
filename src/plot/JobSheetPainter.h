#pragma once
// Draws the job sheet of a barcode job on a paged device: a PDF writer, or
// the printer and print preview of the management window. The code is drawn
// as an EAN-13 barcode by zint; every text is drawn as a plain string.
#include <filesystem>
#include <string>

#include "peripherals/JobSheet.h"

class QPagedPaintDevice;
class QPainter;

namespace tresmont {

// A4 portrait with 10 mm margins.
void SetJobSheetPage(QPagedPaintDevice& device);

// Paints every page; false with error set when the barcode could not be made
// or the device cannot be painted on.
bool PaintJobSheet(QPagedPaintDevice& device, const JobSheet& sheet, std::string& error);

// The sheet as a PDF, written whole or not at all. Its document title and
// subject are the PDF's file name, its creator the given application title.
bool WriteJobSheetPdf(const JobSheet& sheet, const std::filesystem::path& pdf, const std::string& creator,
                      std::string& error);

}  // namespace tresmont
