/*
 * Lays out a job sheet on A4 pages and writes it as a PDF. The first page carries a head with the
 * title, the configuration and parameters beside a barcode, and label lines; the project paths
 * follow one per line over as many pages as needed, each page with a footer. SheetPen turns
 * millimetres into device pixels, so every layout number is in millimetres. WriteJobSheetPdf
 * paints into memory and writes the file only after painting succeeded.
 */
#include "plot/JobSheetPainter.h"

#include <zint.h>

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <memory>

#include "app/AtomicFile.h"

namespace tresmont {

namespace {

// Frees the zint symbol on every return path of DrawBarcode.
struct SymbolDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

QString Q(const std::string& s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Lengths on the page are given in millimetres.
class SheetPen {
 public:
  // Pixels per millimetre from the device's logical dpi: at 300 dpi, 10 mm is 10 × 300 / 25.4 ≈
  // 118 px.
  SheetPen(QPainter& p, QPagedPaintDevice& device) : p_(p), pxPerMm_(device.logicalDpiX() / 25.4) {}
  double px(double mm) const { return mm * pxPerMm_; }
  QRectF rect(double x, double y, double w, double h) const { return {px(x), px(y), px(w), px(h)}; }
  // One line of plain text in the box, shortened in the middle when too long.
  void text(double x, double y, double w, double h, const QString& s, int flags = Qt::AlignLeft) {
    // Elided to the box width under the painter's current font, so the font is set before the
    // text.
    const QString shown = QFontMetricsF(p_.font()).elidedText(s, Qt::ElideMiddle, px(w));
    p_.drawText(rect(x, y, w, h), flags | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  }
  void font(double points, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    p_.setFont(f);
  }
  void frame(double x, double y, double w, double h) {
    p_.setBrush(Qt::NoBrush);
    // A 0.3 mm line, scaled with the device like every other length.
    p_.setPen(QPen(Qt::black, px(0.3)));
    p_.drawRect(rect(x, y, w, h));
  }
  QPainter& painter() { return p_; }

 private:
  QPainter& p_;
  double pxPerMm_;
};

// The EAN-13 symbol by zint, scaled into the box (bars and digits).
bool DrawBarcode(SheetPen& pen, const std::string& code, double x, double y, double w, double h,
                 std::string& error) {
  Symbol symbol(ZBarcode_Create());
  if (!symbol) {
    error = "cannot create the barcode";
    return false;
  }
  symbol->symbology = BARCODE_EANX;
  // Quiet zones become part of the vector, so the scaled symbol keeps its margins.
  symbol->output_options |= BARCODE_QUIET_ZONES;
  const auto* data = reinterpret_cast<const unsigned char*>(code.data());
  // Only errors stop the sheet; zint's warnings, below ZINT_ERROR, still draw.
  if (ZBarcode_Encode_and_Buffer_Vector(symbol.get(), data, int(code.size()), 0) >= ZINT_ERROR) {
    error = std::string("barcode ") + code + ": " + symbol->errtxt;
    return false;
  }
  const zint_vector* v = symbol->vector;
  // One scale for both axes keeps the bar proportions; the symbol is centred across the box and
  // set at its top.
  const double scale = std::min(pen.px(w) / v->width, pen.px(h) / v->height);
  QPainter& p = pen.painter();
  p.save();
  p.translate(pen.px(x) + (pen.px(w) - v->width * scale) / 2, pen.px(y));
  p.scale(scale, scale);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // From here coordinates are zint's vector units; the painter's transform maps them into the box.
  for (const zint_vector_rect* r = v->rectangles; r; r = r->next)
    p.drawRect(QRectF(r->x, r->y, r->width, r->height));
  p.setPen(Qt::black);
  for (const zint_vector_string* s = v->strings; s; s = s->next) {
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    // At least 1 px, so a tiny size never becomes 0.
    f.setPixelSize(std::max(1, int(s->fsize)));
    p.setFont(f);
    const QString digits = QString::fromLatin1(reinterpret_cast<const char*>(s->text), s->length);
    // zint's width is used when given, otherwise the measured advance of the digits.
    const double tw = s->width > 0 ? s->width : QFontMetricsF(f).horizontalAdvance(digits);
    // halign 1 puts the left edge at x, 2 the right edge, anything else the centre.
    const double left = s->halign == 1 ? s->x : s->halign == 2 ? s->x - tw : s->x - tw / 2;
    // zint places a string by its baseline.
    p.drawText(QRectF(left, s->y - s->fsize, tw, s->fsize * 1.2),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, digits);
  }
  p.restore();
  return true;
}

constexpr double kLine = 6.0;     // mm per line of text
constexpr double kFooter = 12.0;  // mm kept for the page footer

}  // namespace

// A4 portrait with 10 mm margins, leaving a 190 × 277 mm paint area.
void SetJobSheetPage(QPagedPaintDevice& device) {
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                   QPageLayout::Millimeter));
}

bool PaintJobSheet(QPagedPaintDevice& device, const JobSheet& sheet, std::string& error) {
  const QRectF area = device.pageLayout().paintRect(QPageLayout::Millimeter);
  const double W = area.width(), H = area.height();

  // The head takes the first page's top; the project list runs on below it
  // and over as many pages as it needs.
  const double headHeight = 14 + 2 + 62 + 4 + 34 + 4 + kLine + 2;
  // With a 277 mm area: the first page holds (277 − 12 − 128) / 6 = 22 lines, every other page 265
  // / 6 = 44.
  const int firstPageLines = std::max(0, int((H - kFooter - headHeight) / kLine));
  const int otherPageLines = std::max(1, int((H - kFooter) / kLine));
  const int projects = int(sheet.projects.size());
  // Ceiling division of the rest: 100 projects give 1 + (78 + 43) / 44 = 3 pages; no projects
  // still give one page.
  const int pages =
      1 + (projects > firstPageLines ? (projects - firstPageLines + otherPageLines - 1) / otherPageLines : 0);

  QPainter p;
  if (!p.begin(&device)) {
    error = "cannot paint on the page";
    return false;
  }
  SheetPen pen(p, device);
  int next = 0;
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) device.newPage();
    // y runs in millimetres from the top of the paint area and moves down band by band.
    double y = 0;
    if (page == 1) {
      // Title band.
      pen.font(16, true);
      pen.text(0, y, W, 14, Q(sheet.pTitleCaption) + QStringLiteral(": ") + Q(sheet.pTitle));
      y += 16;
      // Configuration, cutting parameters and the barcode to their right.
      pen.frame(0, y, W, 62);
      pen.font(11, true);
      pen.text(3, y + 1, W - 6, kLine, Q(sheet.pConfigCaption));
      pen.font(10);
      pen.text(3, y + 1 + kLine, W - 6, kLine,
               Q(sheet.pConfigPathCaption) + QStringLiteral(": ") + Q(sheet.pConfigPath));
      pen.font(10, true);
      pen.text(3, y + 2 + 2 * kLine, W - 6, kLine, Q(sheet.pConfigParCaption));
      pen.font(10);
      // Parameters take the left 55% of the frame, clear of the barcode starting at 60%.
      for (std::size_t i = 0; i < sheet.parameters.size(); ++i)
        pen.text(6, y + 2 + (3 + double(i)) * kLine, W * 0.55, kLine, Q(sheet.parameters[i]));
      // The barcode box is 38% of the width and 62 − 4 − 12 = 46 mm tall, level with the parameter
      // caption; a failure ends painting with error set.
      if (!DrawBarcode(pen, sheet.code, W * 0.6, y + 2 + 2 * kLine, W * 0.38, 62 - 4 - 2 * kLine, error))
        return false;
      y += 66;
      // Label lines.
      pen.frame(0, y, W, 34);
      pen.font(11, true);
      pen.text(3, y + 1, W - 6, kLine, Q(sheet.pExtendedInfoCaption));
      pen.font(10);
      for (std::size_t i = 0; i < sheet.pLabel.size(); ++i)
        pen.text(6, y + 1 + (1 + double(i)) * kLine, W - 9, kLine, Q(sheet.pLabel[i]));
      y += 38;
      pen.font(10, true);
      pen.text(0, y, W, kLine, Q(sheet.pProjectsCont));
      y += kLine + 2;
    }
    // The project list, one path a line.
    pen.font(9);
    const int lines = page == 1 ? firstPageLines : otherPageLines;
    // next carries over between pages, so each page continues where the last stopped.
    for (int i = 0; i < lines && next < projects; ++i, ++next, y += kLine)
      pen.text(3, y, W - 3, kLine, Q(sheet.projects[std::size_t(next)]));
    // Footer: date and time, the job file, page of pages.
    pen.font(8);
    // The footer text sits 4 mm into the 12 mm kept free, with a rule 1 mm above: at H = 277, text
    // at 269 mm and the rule at 268 mm.
    const double fy = H - kFooter + 4;
    p.setPen(QPen(Qt::black, pen.px(0.2)));
    p.drawLine(QPointF(0, pen.px(fy - 1)), QPointF(pen.px(W), pen.px(fy - 1)));
    pen.text(0, fy, W * 0.25, kLine, Q(sheet.printedAt));
    pen.text(W * 0.25, fy, W * 0.55, kLine, Q(sheet.pSourcePath));
    pen.text(W * 0.8, fy, W * 0.2, kLine, QStringLiteral("%1 / %2").arg(page).arg(pages), Qt::AlignRight);
  }
  p.end();
  return true;
}

bool WriteJobSheetPdf(const JobSheet& sheet, const std::filesystem::path& pdf, const std::string& creator,
                      std::string& error) {
  QBuffer bytes;
  // Painted into memory so that a failed paint leaves the file untouched.
  bytes.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&bytes);
    // The resolution sets the device's logical dpi and with it SheetPen's millimetre scale.
    writer.setResolution(300);
    const QString name = QString::fromStdString(pdf.filename().string());
    writer.setTitle(name);
    writer.setCreator(Q(creator));
    // The subject is carried in the document's metadata.
    writer.setDocumentXmpMetadata(
        QStringLiteral(
            "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
            "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
            "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
            "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>"
            "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>"
            "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:description>"
            "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>")
            .arg(name.toHtmlEscaped())
            .toUtf8());
    SetJobSheetPage(writer);
    // PaintJobSheet has set error; returning here drops the buffer without touching the file.
    if (!PaintJobSheet(writer, sheet, error)) return false;
  }
  // The writer's scope has closed, so the buffer holds everything painted; the file is replaced
  // only through WriteFileAtomically, and its error code is reported with the path.
  if (const std::error_code ec = WriteFileAtomically(
          pdf, std::string_view(bytes.data().constData(), std::size_t(bytes.data().size())))) {
    error = pdf.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace tresmont
