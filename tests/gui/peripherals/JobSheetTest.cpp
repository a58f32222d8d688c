// The job sheet PDF read back as a reader would: poppler renders its pages,
// zbar decodes the barcode, zint is the reference for the bar pattern.
#include <gtest/gtest.h>
#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>
#include <zbar.h>
#include <zint.h>

#include <QImage>
#include <memory>

#include "../GuiTest.h"
#include "peripherals/Ean13.h"
#include "peripherals/JobSheet.h"
#include "plot/JobSheetPainter.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;

// Holds what poppler reads back from a job sheet PDF. If the file fails to load, pages stays 0 and
// every other field stays empty.
struct RenderedPdf {
  int pages = 0;
  std::string title, creator;
  std::vector<std::string> texts;  // per page
  QImage first;                    // page 1
};

// Loads the PDF and collects the title, the creator and the text of every page, but renders only
// page 0, at dpi in both directions. A 200 dpi render of an A4 page is therefore about 1654 x 2339
// pixels.
RenderedPdf RenderPdf(const fs::path& pdf, double dpi) {
  RenderedPdf r;
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(pdf.string()));
  // Returning the empty result makes the callers' page-count assertions fail, instead of reading
  // from a null document.
  if (!doc) return r;
  r.pages = doc->pages();
  r.title = doc->get_title().to_latin1();
  r.creator = doc->get_creator().to_latin1();
  for (int i = 0; i < r.pages; ++i) {
    std::unique_ptr<poppler::page> page(doc->create_page(i));
    const auto utf8 = page->text().to_utf8();
    // The UTF-8 bytes are copied into a std::string one by one, so non-ASCII text stays multi-byte
    // UTF-8 for find().
    r.texts.emplace_back(utf8.begin(), utf8.end());
    if (i == 0) {
      poppler::page_renderer renderer;
      const poppler::image img = renderer.render_page(page.get(), dpi, dpi);
      // The QImage constructor only wraps poppler's buffer, using poppler's row stride and reading
      // it as ARGB32. That buffer belongs to img, which dies at the end of this block, so copy()
      // gives r.first pixels of its own.
      r.first = QImage(reinterpret_cast<const uchar*>(img.const_data()), img.width(), img.height(),
                       img.bytes_per_row(), QImage::Format_ARGB32)
                    .copy();
    }
  }
  return r;
}

// QImage scanlines are padded to 4 bytes, so the rows are packed one after another. zbar's Y800
// format wants exactly width times height bytes; a 1653-pixel row would otherwise carry 3 padding
// bytes and shear the image.
std::vector<std::string> DecodeEan13(const QImage& page) {
  const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
  std::vector<unsigned char> y(std::size_t(gray.width()) * std::size_t(gray.height()));
  for (int row = 0; row < gray.height(); ++row)
    std::copy_n(gray.constScanLine(row), gray.width(), y.begin() + std::ptrdiff_t(row) * gray.width());
  zbar::ImageScanner scanner;
  // All symbologies are switched off first, so only EAN-13 is reported; the result may hold zero,
  // one or several codes.
  scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  scanner.set_config(zbar::ZBAR_EAN13, zbar::ZBAR_CFG_ENABLE, 1);
  zbar::Image image(unsigned(gray.width()), unsigned(gray.height()), "Y800", y.data(), y.size());
  scanner.scan(image);
  std::vector<std::string> codes;
  for (auto s = image.symbol_begin(); s != image.symbol_end(); ++s) codes.push_back(s->get_data());
  return codes;
}

// Builds a job whose title is full of quote, bracket and markup characters, with a four-line label
// that has one empty line, and with projects named /cut/part1.plt upward. The .cod path is derived
// from the code, and the timestamp is fixed.
JobSheet SampleSheet(const std::string& code, int projects) {
  BarCodeJob job;
  job.title = "'+ [pTitle] + ' <b>&amp;";  // drawn as it stands, never evaluated
  job.configFileName = "/srv/tresmont/Cornice.tcf";
  job.label = {"Cornice K-12", "left wing", "", "pallet 7"};
  for (int i = 0; i < projects; ++i) job.projects.push_back("/cut/part" + std::to_string(i + 1) + ".plt");
  cfgNaEtykiecie p{"Work mode: Cutting", "Cutting speed: 1000.0 [mm/min]", "Work power: 3500 [A]",
                   "Heat-up time: 2000 [ms]", "Pause in a corner: 200 [ms]"};
  return MakeJobSheet(code, job, p, "/data/" + code + ".cod", "2026-12-14 10:00:00");
}

// Renders each sheet at 200 dpi and expects one page, a barcode that decodes to exactly its code,
// the file name as the title and the creator as passed.
TEST(JobSheetPdf, BarcodeDecodesBackToItsCode) {
  testing::EnsureApplication();
  testing::TempFolder dir;
  for (const std::string code : {"5900000000015", "5901234123457", "5909999999997"}) {
    // The sample is checked first, so a decode mismatch cannot come from an invalid check digit.
    ASSERT_TRUE(IsValidEan13(code));
    const fs::path pdf = dir.file(code + ".pdf");
    std::string error;
    ASSERT_TRUE(WriteJobSheetPdf(SampleSheet(code, 3), pdf, "Tresmont", error)) << error;
    const RenderedPdf r = RenderPdf(pdf, 200);
    ASSERT_EQ(r.pages, 1);
    // Comparing against a one-element vector fails on a missed decode and on a duplicate one
    // alike.
    EXPECT_EQ(DecodeEan13(r.first), std::vector<std::string>{code});
    EXPECT_EQ(r.title, code + ".pdf");
    EXPECT_EQ(r.creator, "Tresmont");
  }
}

TEST(JobSheetPdf, TextsStandAsWrittenAndTheListRunsOverPages) {
  testing::EnsureApplication();
  testing::TempFolder dir;
  const fs::path pdf = dir.file("sheet.pdf");
  std::string error;
  ASSERT_TRUE(WriteJobSheetPdf(SampleSheet("5900000000015", 90), pdf, "Tresmont", error)) << error;
  // 50 dpi is enough here, because only the extracted text is examined.
  const RenderedPdf r = RenderPdf(pdf, 50);
  ASSERT_GE(r.pages, 3);
  // The title must appear literally, so neither its quote-and-bracket expression nor its markup is
  // interpreted.
  EXPECT_NE(r.texts[0].find("'+ [pTitle] + ' <b>&amp;"), std::string::npos) << r.texts[0];
  EXPECT_NE(r.texts[0].find("Number of PLT/DXF projects : 90"), std::string::npos);
  std::string first = r.texts[0];
  // Spaces are removed so that the page counter matches "1/N" however the extractor spaces it.
  std::erase(first, ' ');
  EXPECT_NE(first.find("1/" + std::to_string(r.pages)), std::string::npos) << r.texts[0];
  EXPECT_NE(r.texts.back().find("/cut/part90.plt"), std::string::npos);
  // Every project once, none lost between pages.
  std::string all;
  for (const auto& t : r.texts) all += t;
  for (int i = 1; i <= 90; ++i)
    EXPECT_NE(all.find("/cut/part" + std::to_string(i) + ".plt\n"), std::string::npos) << i;
  // A file that cannot be written leaves the error and nothing behind.
  EXPECT_FALSE(
      WriteJobSheetPdf(SampleSheet("5900000000015", 1), dir.file("no/such/folder/x.pdf"), "T", error));
  EXPECT_FALSE(error.empty());
}

// Compares Ean13BarPattern with zint's row of 95 modules for four codes, the all-zero code among
// them.
TEST(JobSheetPdf, BarPatternMatchesZint) {
  for (const std::string code : {"5900000000015", "5901234123457", "4006381333931", "0000000000000"}) {
    // ZBarcode_Delete frees the symbol even when an ASSERT leaves the loop early.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
    s->symbology = BARCODE_EANX;
    // Results below ZINT_ERROR include warnings, so an encode that only warns still counts.
    ASSERT_LT(ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(code.data()), int(code.size())),
              ZINT_ERROR);
    ASSERT_EQ(s->width, 95);
    std::string zint;
    // Module x is read from bit x&7 of byte x>>3, lowest bit first; for example, module 10 is bit
    // 2 of byte 1.
    for (int x = 0; x < s->width; ++x) zint += ((s->encoded_data[0][x >> 3] >> (x & 7)) & 1) ? '1' : '0';
    EXPECT_EQ(Ean13BarPattern(code), zint) << code;
  }
}

// Writes the picture of a job sheet when TRESMONT_SCREENSHOT names the file.
TEST(JobSheetPdf, PictureOfAJobSheet) {
  const char* target = std::getenv("TRESMONT_SCREENSHOT");
  if (!target) GTEST_SKIP() << "TRESMONT_SCREENSHOT not set";
  testing::EnsureApplication();
  testing::TempFolder dir;
  JobSheet sheet = SampleSheet("5900000000015", 4);
  sheet.pTitle = "Cornice K-12, left wing";
  std::string error;
  ASSERT_TRUE(WriteJobSheetPdf(sheet, dir.file("sheet.pdf"), "Tresmont", error)) << error;
  const RenderedPdf r = RenderPdf(dir.file("sheet.pdf"), 80);
  // The variable holds a path in the local 8-bit encoding, hence fromLocal8Bit.
  EXPECT_TRUE(r.first.save(QString::fromLocal8Bit(target)));
}

}  // namespace
}  // namespace tresmont
