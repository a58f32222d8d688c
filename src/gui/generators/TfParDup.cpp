/*
 * Builds the duplication dialog over the active project window. The pattern taken from that
 * project sets the shown width and height, the defaults and the checks. The parameter file named
 * from the project's source file supplies the starting fields and receives them again on a run.
 * btnWykonajClick checks the fields, writes that file, then fills a new project window from the
 * pattern and the grid, closing that window again if the grid cannot be built.
 */
#include "gui/generators/TfParDup.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

#include "config/KonfigPages.h"
#include "config/konfig.h"
#include "geometry/Units.h"
#include "gui/app/FltEdit.h"
#include "gui/app/MainForm.h"
#include "gui/project/TMDIChildWindow.h"

namespace tresmont {
namespace {

constexpr const char* kDuplicationSection = "Duplication_parameters";
// Upper bound of every length field; the lower bound of those fields is 0.
constexpr double kLargestMm = 100000;  // 100 m, beyond any block

}  // namespace

// Without a configuration the unit falls back to millimetres.
TfParDup::TfParDup(TMainForm& form, const ProjectWindowServices& services, TMDIChildWindow& plt,
                   GeneratorMessages messages, QWidget* parent)
    : QDialog(parent),
      form_(form),
      services_(services),
      plt_(plt),
      messages_(std::move(messages)),
      pattern_(DuplicatePatternOf(plt.project())),
      dplName_(DplName(plt.project().plikZrodlowy)),
      unit_(services.konfig ? services.konfig->DisplayUnit() : kUnitMillimetre) {
  setObjectName("TfParDup");
  setWindowTitle(Txt("caption"));
  auto* grid = new QGridLayout;
  // row is shared by reference with the lambdas below: label() writes column 0 without moving on,
  // while shown(), count() and length() fill column 1 (and column 2) and then advance, so each
  // label call must come just before its value in the same row.
  int row = 0;
  const QString unitLabel = QString("[%1]").arg(DisplayUnitName(unit_));
  // Decimals for shown lengths: 2 in inches, 3 in feet, 1 for any other unit; ShowTotals repeats
  // the same rule.
  const int digits = unit_ == kUnitInch ? 2 : unit_ == kUnitFoot ? 3 : 1;
  auto label = [this, grid, &row](const char* name) {
    auto* l = new QLabel(Txt((std::string(name) + ".Caption").c_str()), this);
    l->setObjectName(name);
    grid->addWidget(l, row, 0);
    return l;
  };
  auto shown = [this, grid, &row](const char* name, const QString& text, const QString& unit) {
    auto* v = new QLabel(text, this);
    v->setObjectName(name);
    grid->addWidget(v, row, 1);
    grid->addWidget(new QLabel(unit, this), row++, 2);
    return v;
  };
  auto lengthText = [this, digits](double mm) { return QString::number(ZMm(mm, unit_), 'f', digits); };
  auto count = [this, grid, &row, &label](const char* labelName, const char* name) {
    QLabel* l = label(labelName);
    auto* f = new TFltEdit(this);
    f->setObjectName(name);
    // Counts take whole numbers only; the wide ±1e6 range leaves sign and size to
    // CheckDuplicationParameters when the dialog runs.
    f->setDigit(0);
    f->setMinValue(-1e6);
    f->setMaxValue(1e6);
    // The label is kept as a dynamic property so eventFilter can make it bold while this field has
    // focus.
    f->setProperty("label", QVariant::fromValue<QObject*>(l));
    f->installEventFilter(this);
    grid->addWidget(f, row++, 1);
    return f;
  };
  auto length = [this, grid, &row, &label, &unitLabel](const char* labelName, const char* name) {
    QLabel* l = label(labelName);
    auto* f = new TFltEditU(this);
    f->setObjectName(name);
    f->changeunit(unit_);
    f->setMinValue(0);
    f->setMaxValue(kLargestMm);
    f->setProperty("label", QVariant::fromValue<QObject*>(l));
    f->installEventFilter(this);
    grid->addWidget(f, row, 1);
    grid->addWidget(new QLabel(unitLabel, this), row++, 2);
    return f;
  };

  label("lPlikWzorca");
  QLabel* file = shown("ePlikWzorca", QString::fromStdString(plt.project().plikZrodlowy), {});
  file->setToolTip(file->text());
  label("lSzerokoscWzorca");
  shown("eSzerokoscWzorca", lengthText(pattern_.WidthMm()), unitLabel);
  label("lWysokoscWzorca");
  shown("eWysokoscWzorca", lengthText(pattern_.HeightMm()), unitLabel);
  feIloscElemWWierszu_ = count("lIloscElemWWierszu", "feIloscElemWWierszu");
  feuPrzesuniecieMdzyElem_ = length("lPrzesuniecieMdzyElem", "feuPrzesuniecieMdzyElem");
  feIloscWierszy_ = count("lIloscWierszy", "feIloscWierszy");
  feuPrzesMdzyWierszami_ = length("lPrzesMdzyWierszami", "feuPrzesMdzyWierszami");
  feuOdlMdzyEl_i_laczPionowym_ = length("lOdlMdzyEl_i_laczPionowym", "feuOdlMdzyEl_i_laczPionowym");
  feuOdlMdzyEl_i_laczPoziomym_ = length("lOdlMdzyEl_i_laczPoziomym", "feuOdlMdzyEl_i_laczPoziomym");
  label("lSzerokoscCalk");
  lSzerokoscCalk_ = shown("eSzerokoscCalk", {}, unitLabel);
  label("lWysokoscCalk");
  lWysokoscCalk_ = shown("eWysokoscCalk", {}, unitLabel);
  // Only the counts and the shifts feed the totals, so the two connector distances do not trigger
  // ShowTotals.
  for (TFltEdit* f :
       {static_cast<TFltEdit*>(feIloscElemWWierszu_), static_cast<TFltEdit*>(feIloscWierszy_),
        static_cast<TFltEdit*>(feuPrzesuniecieMdzyElem_), static_cast<TFltEdit*>(feuPrzesMdzyWierszami_)})
    connect(f, &TFltEdit::valueCommitted, this, [this] { ShowTotals(); });

  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](const char* name) {
    auto* b = new QPushButton(Txt((std::string(name) + ".Caption").c_str()), this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  connect(button("btnDomyslne"), &QPushButton::clicked, this, [this] { btnDomyslneClick(); });
  QPushButton* run = button("btnWykonaj");
  // The run button is the default and autoDefault is off on every button, so Enter runs the dialog
  // rather than the button under focus.
  run->setDefault(true);
  connect(run, &QPushButton::clicked, this, [this] { btnWykonajClick(); });
  connect(button("btnAnuluj"), &QPushButton::clicked, this, &QDialog::reject);
  auto* top = new QVBoxLayout(this);
  top->addLayout(grid);
  top->addLayout(buttons);

  // The read also gets the pattern size; its parameters are shown whatever its state, and only a
  // corrupt file adds an error naming the file.
  const DplRead read = ReadDuplicationParameters(dplName_, pattern_.WidthMm(), pattern_.HeightMm());
  Show(read.params);
  if (read.state == DplState::Corrupt && messages_.error)
    messages_.error(Txt("BledneParametryPliku") + "\n" + QString::fromStdString(dplName_.string()), {});
  feIloscElemWWierszu_->setFocus();
}

QString TfParDup::Txt(const char* key) const {
  return form_.Txt(kDuplicationSection, key);
}

void TfParDup::Show(const DuplicationParameters& p) {
  feIloscElemWWierszu_->setValue(p.iloscElWwierszu);
  feIloscWierszy_->setValue(p.iloscWierszy);
  feuPrzesuniecieMdzyElem_->setValue(p.przesMdzyEl);
  feuPrzesMdzyWierszami_->setValue(p.przesMdzyWier);
  feuOdlMdzyEl_i_laczPionowym_->setValue(p.odlElOdLaczPion);
  feuOdlMdzyEl_i_laczPoziomym_->setValue(p.odlElOdLaczPoziom);
  ShowTotals();
}

DuplicationParameters TfParDup::Fields() const {
  // Pending text in every TFltEdit child is committed first, so a value typed but not yet
  // confirmed is the one read.
  for (TFltEdit* f : findChildren<TFltEdit*>()) f->commit();
  DuplicationParameters p;
  // Counts are rounded to integers; the lengths come from frvalue of the unit fields.
  p.iloscElWwierszu = Round(feIloscElemWWierszu_->Value());
  p.iloscWierszy = Round(feIloscWierszy_->Value());
  p.przesMdzyEl = feuPrzesuniecieMdzyElem_->frvalue();
  p.przesMdzyWier = feuPrzesMdzyWierszami_->frvalue();
  p.odlElOdLaczPion = feuOdlMdzyEl_i_laczPionowym_->frvalue();
  p.odlElOdLaczPoziom = feuOdlMdzyEl_i_laczPoziomym_->frvalue();
  return p;
}

void TfParDup::ShowTotals() {
  const int digits = unit_ == kUnitInch ? 2 : unit_ == kUnitFoot ? 3 : 1;
  const DuplicationParameters p = Fields();
  // Totals are count times shift: 5 elements at a shift of 120 give 600, which goes through ZMm
  // with the display unit and is printed with that unit's decimals.
  lSzerokoscCalk_->setText(QString::number(ZMm(p.iloscElWwierszu * p.przesMdzyEl, unit_), 'f', digits));
  lWysokoscCalk_->setText(QString::number(ZMm(p.iloscWierszy * p.przesMdzyWier, unit_), 'f', digits));
}

void TfParDup::btnDomyslneClick() {
  // Defaults follow the pattern size; fields and totals are replaced, and nothing is written until
  // the dialog runs.
  Show(DefaultDuplicationParameters(pattern_.WidthMm(), pattern_.HeightMm()));
  feIloscElemWWierszu_->setFocus();
}

void TfParDup::Refuse(DuplicationCheck check) {
  QString text = Txt(DuplicationCheckKey(check));
  const QString unit = QString::fromUtf8(DisplayUnitName(unit_));
  // Only the row-shift error appends a minimum: the pattern height in the display unit with two
  // decimals.
  if (check == DuplicationCheck::BlednePrzesMdzyWier)
    text += "\r\nmin: " + QString::number(ZMm(pattern_.HeightMm(), unit_), 'f', 2) + " " + unit;
  if (messages_.error) messages_.error(text, {});
  switch (check) {
    case DuplicationCheck::BlednaIloscElem:
      feIloscElemWWierszu_->setFocus();
      break;
    case DuplicationCheck::BlednaIloscWierszy:
      feIloscWierszy_->setFocus();
      break;
    case DuplicationCheck::BlednePrzesMdzyWier:
      feuPrzesMdzyWierszami_->setFocus();
      break;
    case DuplicationCheck::OdlLacznikaPionZaDuza:
      feuOdlMdzyEl_i_laczPionowym_->setFocus();
      break;
    // Every other check, including any not listed above, puts focus on the horizontal connector
    // distance.
    default:
      feuOdlMdzyEl_i_laczPoziomym_->setFocus();
      break;
  }
}

void TfParDup::btnWykonajClick() {
  const DuplicationParameters p = Fields();
  const double w = pattern_.WidthMm(), h = pattern_.HeightMm();
  // The first check does not accept overlapping elements; only an overlap leads to the question
  // below.
  DuplicationCheck check = CheckDuplicationParameters(p, w, h, false);
  if (check == DuplicationCheck::ElNachodzaNaSiebie) {
    const QString question = Txt("ElNachodzaNaSiebie") + "\r\n" + Txt("SzerokoscPojedynElem") + ": " +
                             QString::number(ZMm(w, unit_), 'f', 2) + " " + DisplayUnitName(unit_) +
                             "\r\n\r\n" + Txt("CzyAkceptujesz");
    // With no askYes callback the overlap counts as declined; declining puts focus on the element
    // shift and changes nothing.
    if (!messages_.askYes || !messages_.askYes(question)) {
      feuPrzesuniecieMdzyElem_->setFocus();
      return;
    }
    // After acceptance the check runs again with overlap allowed, so any other fault still stops
    // the run through Refuse.
    check = CheckDuplicationParameters(p, w, h, true);
  }
  if (check != DuplicationCheck::Ok) return Refuse(check);

  // The parameter file is written before any window opens; a write error reports the path and the
  // system message and stops with no window created.
  if (const std::error_code ec = WriteDuplicationParameters(dplName_, p)) {
    if (messages_.error)
      messages_.error(form_.Txt("Universal", "nieMoznaUtworzycPliku") + "\n" +
                          QString::fromStdString(dplName_.string()) + "\n" +
                          QString::fromStdString(ec.message()),
                      {});
    return;
  }
  TMDIChildWindow* window = nullptr;
  // window is set through the out parameter; the new project copies settings, import type and
  // point limit from the pattern project and takes the parameter file as its source.
  QMdiSubWindow* sub =
      NewGeneratedProjectWindow(form_, services_, QString::fromStdString(dplName_.string()), window);
  TMDIChild& out = window->project();
  out.SetSettings(plt_.project().settings());
  out.ImportFileType = plt_.project().ImportFileType;
  out.plikZrodlowy = dplName_.string();
  out.MaxPoints = plt_.project().MaxPoints;
  const DuplicateOutcome outcome = AddDuplicate(pattern_, DuplicateGridFrom(p), out);
  // A grid that cannot be built closes the sub-window just opened, so no empty project remains,
  // and the dialog stays open.
  if (outcome != DuplicateOutcome::Built) {
    sub->close();
    if (messages_.error) messages_.error(Txt("siatkaZaDuza"), {});
    return;
  }
  window->RebuildPlan();
  // newPlt_ is set only on success and before accept(), so a caller reading newPlt() after the
  // dialog ends gets the new window.
  newPlt_ = sub;
  accept();
}

bool TfParDup::eventFilter(QObject* watched, QEvent* e) {
  // Focus in makes the field's label bold and focus out makes it normal; the event still goes on
  // to the base filter.
  if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
    if (auto* l = qobject_cast<QLabel*>(watched->property("label").value<QObject*>())) {
      QFont f = l->font();
      f.setBold(e->type() == QEvent::FocusIn);
      l->setFont(f);
    }
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace tresmont
