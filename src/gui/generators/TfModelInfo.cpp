/*
 * Builds a dialog of labels in a grid: the model file's name with its full path as the hint, its
 * size in bytes, then one row per axis giving size, minimum and maximum. The millimetre bounds are
 * converted to the display unit.
 */
#include "gui/generators/TfModelInfo.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Interfejs.h"
#include "config/KonfigPages.h"
#include "geometry/Units.h"

namespace tresmont {
namespace {

QString ModelInfoText(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

TfModelInfo::TfModelInfo(const tInterfejs& texts, const std::filesystem::path& file, const RawModel& model,
                         int32_t displayUnit, QWidget* parent)
    : QDialog(parent) {
  setObjectName("TfModelInfo");
  auto txt = [&texts](const char* key) { return ModelInfoText(texts.dajTxt("ModelInfo", key)); };
  setWindowTitle(txt("fModelInfo.caption"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  int row = 0;
  auto value = [this, grid](const char* name, const QString& text, int r, int c) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    grid->addWidget(l, r, c);
    return l;
  };
  value("lPlik", txt("lPlik.caption"), row, 0);
  value("ePlikModelu", ModelInfoText(file.filename().string()), row++, 1)
      ->setToolTip(ModelInfoText(file.string()));
  std::error_code ec;
  // If the size cannot be read, the field shows "-" instead of a number.
  const auto bytes = std::filesystem::file_size(file, ec);
  value("lRozmiarPliku", txt("lRozmiarPliku.caption"), row, 0);
  value("eRozmiarPliku", ec ? QString("-") : QString::number(qulonglong(bytes)) + " " + txt("bajtow"), row++,
        1);

  const QString unit = QString(" [%1]").arg(DisplayUnitName(displayUnit));
  // Inches are shown with 3 decimals, feet with 4, and every other unit with 2.
  const int digits = displayUnit == kUnitInch ? 3 : displayUnit == kUnitFoot ? 4 : 2;
  auto shown = [displayUnit, digits](double mm) {
    return QString::number(ZMm(mm, displayUnit), 'f', digits);
  };
  value("lRozmiar", txt("lRozmiar.caption") + unit, row, 1);
  value("lMin", txt("lMin.caption") + unit, row, 2);
  value("lMax", txt("lMax.caption") + unit, row++, 3);
  const RawBounds& b = model.bounds;
  struct Axis {
    const char* caption;
    const char* size;
    const char* min;
    const char* max;
    double lo, hi;
  };
  const Axis axes[] = {{"lSzerokoscX.caption", "eSzerokoscX", "eMinX", "eMaxX", b.minX, b.maxX},
                       {"lDlugoscY.caption", "eDlugoscY", "eMinY", "eMaxY", b.minY, b.maxY},
                       {"lWysokoscZ.caption", "eWysokoscZ", "eMinZ", "eMaxZ", b.minZ, b.maxZ}};
  for (const Axis& a : axes) {
    grid->addWidget(new QLabel(txt(a.caption), this), row, 0);
    // The size is taken in millimetres as hi minus lo and converted afterwards.
    value(a.size, shown(a.hi - a.lo), row, 1);
    value(a.min, shown(a.lo), row, 2);
    value(a.max, shown(a.hi), row++, 3);
  }
  auto* close = new QPushButton(txt("btnZamknij.caption"), this);
  close->setObjectName("btnZamknij");
  // Close only accepts the dialog; nothing is changed.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close, 0, Qt::AlignRight);
}

}  // namespace tresmont
