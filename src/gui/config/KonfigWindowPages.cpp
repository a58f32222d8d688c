// The configuration window's pages: one control per store field, named
// after it, with the captions of section "Configuration".
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

#include "gui/config/RadioGroup.h"
#include "gui/config/TDlgkonfigWindow.h"

namespace tresmont {

namespace {
// Declared here so row() can use it before its definition further down.
int NextRow(QGridLayout* g);
}  // namespace

// Captions come from the language file through the context's texts.
QString TDlgkonfigWindow::Txt(const char* section, const char* key) const {
  return QString::fromStdString(context_.texts().dajTxt(section, key));
}

// This is the pattern shared by number, check, choice, slider and edit. The store field is found
// by name and cast to the expected kind. A widget named after the field is made and put in
// controls_, where the memory buttons find it. The widget is connected only when a field of that
// kind exists; otherwise it shows but writes nothing. Unit fields get a TFltEditU.
TFltEdit* TDlgkonfigWindow::number(const char* name, QWidget* parent) {
  auto* field = dynamic_cast<KonfigNumber*>(konfig_.Field(name));
  TFltEdit* w = field && field->IsUnitField() ? new TFltEditU(parent) : new TFltEdit(parent);
  w->setObjectName(name);
  w->setMinimumWidth(110);
  controls_.insert(name, w);
  if (field)
    connect(w, &TFltEdit::valueCommitted, this, [this, field](double v) {
      // While loading_ is set, a change is not written back, so filling controls from the store
      // does not call SetValue or stored.
      if (loading_) return;
      field->SetValue(v);
      stored(*field);
    });
  return w;
}

QCheckBox* TDlgkonfigWindow::check(const char* name, const QString& caption, QWidget* parent) {
  auto* field = dynamic_cast<KonfigCheck*>(konfig_.Field(name));
  auto* w = new QCheckBox(caption, parent);
  w->setObjectName(name);
  controls_.insert(name, w);
  if (field)
    connect(w, &QCheckBox::clicked, this, [this, field, w] {
      if (loading_) return;
      // Maps the three Qt check states one to one; the partial state becomes Grayed.
      field->SetState(w->checkState() == Qt::Checked            ? CheckState::Checked
                      : w->checkState() == Qt::PartiallyChecked ? CheckState::Grayed
                                                                : CheckState::Unchecked);
      stored(*field);
    });
  return w;
}

TRadioGroup* TDlgkonfigWindow::choice(const char* name, const QString& caption, const QStringList& items,
                                      QWidget* parent) {
  auto* field = dynamic_cast<KonfigChoice*>(konfig_.Field(name));
  auto* w = new TRadioGroup(parent);
  w->setObjectName(name);
  w->setTitle(caption);
  w->setItems(items);
  controls_.insert(name, w);
  if (field)
    connect(w, &TRadioGroup::itemClicked, this, [this, field](int index) {
      if (loading_) return;
      // The index of the clicked item, in the order of items, becomes the field's item index.
      field->SetItemIndex(index);
      stored(*field);
    });
  return w;
}

QScrollBar* TDlgkonfigWindow::slider(const char* name, QWidget* parent) {
  auto* field = dynamic_cast<KonfigSlider*>(konfig_.Field(name));
  auto* w = new QScrollBar(Qt::Horizontal, parent);
  w->setObjectName(name);
  w->setMinimumWidth(160);
  controls_.insert(name, w);
  if (field) {
    // The range is set only when the field exists, and the page step of 1 makes a click on the
    // track move one position.
    w->setRange(field->Min(), field->Max());
    w->setPageStep(1);
    // valueChanged also fires when the value is set from code, which is why the loading_ check
    // matters here.
    connect(w, &QScrollBar::valueChanged, this, [this, field](int p) {
      if (loading_) return;
      field->SetPosition(p);
      stored(*field);
    });
  }
  return w;
}

QLineEdit* TDlgkonfigWindow::edit(const char* name, QWidget* parent) {
  auto* field = dynamic_cast<KonfigEdit*>(konfig_.Field(name));
  auto* w = new QLineEdit(parent);
  w->setObjectName(name);
  controls_.insert(name, w);
  if (field)
    connect(w, &QLineEdit::textEdited, this, [this, field](const QString& t) {
      if (loading_) return;
      field->SetText(t.toStdString());
      stored(*field);
    });
  return w;
}

// Labels are not put in controls_; other code finds them by object name with findChild, as
// writeMemoryField does for a refused field's caption.
QLabel* TDlgkonfigWindow::label(const char* name, const QString& caption, QWidget* parent) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  return l;
}

QPushButton* TDlgkonfigWindow::button(const char* name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  // No button becomes the Enter target through focus; only btnOK is made default, in buildBottom.
  b->setAutoDefault(false);
  return b;
}

// The label goes in column 0, the field in column 1, and the unit label, only when unitName is
// given, in column 2. Column 3 is left for extra buttons such as the memory set buttons.
void TDlgkonfigWindow::row(QGridLayout* grid, const char* labelName, const QString& caption, QWidget* field,
                           const char* unitName, const QString& unit) {
  const int r = NextRow(grid);
  QWidget* parent = grid->parentWidget();
  grid->addWidget(label(labelName, caption, parent), r, 0);
  grid->addWidget(field, r, 1);
  if (unitName) grid->addWidget(label(unitName, unit, parent), r, 2);
}

namespace {
// The row after the last one used (an empty grid reports one row).
int NextRow(QGridLayout* g) {
  // For example, with widgets in rows 0 and 1, rowCount() is 2, so the next row is 2.
  return g->count() == 0 ? 0 : g->rowCount();
}
QGridLayout* Grid(QWidget* w) {
  auto* g = new QGridLayout(w);
  // Column 3 takes all spare width, so columns 0–2 keep their natural size.
  g->setColumnStretch(3, 1);
  return g;
}
void Finish(QGridLayout* g) {
  // A stretching empty row after the last one pushes the rows to the top of the page.
  g->setRowStretch(NextRow(g), 1);
}
}  // namespace

// The tabs are added in this order. Pages are made without a parent and are reparented by addTab.
// The tab widget fills row 0 of the dialog grid across six columns, and buildBottom fills row 1.
void TDlgkonfigWindow::buildPages() {
  PageControl1_ = new QTabWidget(this);
  PageControl1_->setObjectName("PageControl1");
  PageControl1_->addTab(buildWorkPage(), Txt("Configuration", "Tabsheet2.caption"));
  PageControl1_->addTab(buildPlotterPage(), Txt("Configuration", "ploter.caption"));
  PageControl1_->addTab(buildSerialPage(), Txt("Configuration", "tabSeryjne.caption"));
  PageControl1_->addTab(buildOtherPage(), Txt("Configuration", "tabInne.caption"));
  PageControl1_->addTab(buildMachinePage(), Txt("Configuration", "tabParMaszyny.caption"));
  PageControl1_->addTab(buildRoofPanelPage(), Txt("Configuration", "tsKSX.caption"));
  PageControl1_->addTab(buildPrinterPage(), Txt("Configuration", "tsZnakowarka.caption"));
  PageControl1_->addTab(buildSecondApplicationPage(), Txt("Configuration", "tsSecondApplication.caption"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(PageControl1_, 0, 0, 1, 6);
  buildBottom(grid);
}

QWidget* TDlgkonfigWindow::buildWorkPage() {
  auto* page = new QWidget;
  page->setObjectName("Tabsheet2");
  auto* g = Grid(page);
  row(g, "Labelspeed", Txt("Configuration", "Labelspeed.caption"), number("szybkoscObrobki", page),
      "LabelszybkoscObrobki");
  row(g, "Labelpower", Txt("Configuration", "Labelpower.caption"), number("work_power", page),
      "LabelPowerJM");
  row(g, "Labelstarttime", Txt("Configuration", "Labelstarttime.caption"), number("CzasRozgrzewania", page),
      "lCzasRozgrzewaniaJM", "[ms]");
  row(g, "Labelpauza", Txt("Configuration", "Labelpauza.caption"), number("Pauza_w_kacie", page), "lPauzaJM",
      "[ms]");
  row(g, "Labelskala", Txt("Configuration", "LabelSkala.caption"), number("skala", page), "lSkalaJM", "[%]");
  // A checkbox spans columns 0–2, so it is not squeezed into the label column.
  g->addWidget(check("AddFrame", Txt("Configuration", "AddFrame.caption"), page), NextRow(g), 0, 1, 3);

  auto* panel = new QWidget(page);
  panel->setObjectName("pVnaProstych");
  auto* pg = new QGridLayout(panel);
  pg->setContentsMargins(0, 0, 0, 0);
  pg->addWidget(check("cbSzybkoscNaProstych", Txt("Configuration", "cbSzybkoscNaProstych.caption"), panel), 0,
                0);
  auto* group = new QGroupBox(panel);
  group->setObjectName("gbSzybkoscNaProstych");
  auto* gg = new QGridLayout(group);
  row(gg, "lSzybkoscNaProstych", Txt("Configuration", "lSzybkoscNaProstych.caption"),
      number("szybkoscNaProstych", group), "lJmSzybkoscNaProstych");
  row(gg, "lGranicznaDlugoscProstej", Txt("Configuration", "lGranicznaDlugoscProstej.caption"),
      number("feuGranicznaDlugoscProstej", group), "lJmGranicznaDlugoscProstej");
  pg->addWidget(group, 1, 0);
  // The panel spans all four columns, including the stretching one.
  g->addWidget(panel, NextRow(g), 0, 1, 4);

  g->addWidget(choice("CatDir", Txt("Configuration", "CatDir.caption"),
                      {Txt("Configuration", "catdir.Item0"), Txt("Configuration", "catdir.Item1"),
                       Txt("Configuration", "catdir.Item2")},
                      page),
               NextRow(g), 0, 1, 3);
  Finish(g);
  return page;
}

QWidget* TDlgkonfigWindow::buildPlotterPage() {
  auto* page = new QWidget;
  page->setObjectName("ploter");
  auto* g = Grid(page);
  // Placed in row 0 directly; the following row() call then takes row 1.
  g->addWidget(check("cbZwiekszZakresY", Txt("Configuration", "cbZwiekszZakresY.caption"), page), 0, 0, 1, 3);
  row(g, "lGruboscStoluObrotowego", Txt("Configuration", "lGruboscStoluObrotowego.caption"),
      number("feuWysokoscStoluObrotowego", page), "lGruboscStoluObrotowegoJm");
  auto* warning = label("lZwiekszZakresYInfo", Txt("Configuration", "lZwiekszZakresYInfo.caption"), page);
  warning->setWordWrap(true);
  // The red is used only while the label is enabled; when disabled it keeps the palette's disabled
  // colour.
  warning->setStyleSheet("QLabel:enabled { color: #b00000; }");
  g->addWidget(warning, NextRow(g), 0, 1, 4);
  Finish(g);
  return page;
}

QWidget* TDlgkonfigWindow::buildSerialPage() {
  auto* page = new QWidget;
  page->setObjectName("tabSeryjne");
  auto* g = Grid(page);
  g->addWidget(
      choice("rgKatObrotu", Txt("Configuration", "rgKatObrotu.caption"),
             {Txt("Configuration", "rgKatObrotuItem0"), Txt("Configuration", "rgKatObrotuItem1")}, page),
      0, 0);
  Finish(g);
  return page;
}

QWidget* TDlgkonfigWindow::buildOtherPage() {
  auto* page = new QWidget;
  page->setObjectName("tabInne");
  auto* g = Grid(page);
  row(g, "Labelplt_accuracy", Txt("Configuration", "Labelplt_accuracy.caption"),
      number("fuPlt_accuracy", page), "fuPlt_accuracyLabel");

  // The label goes in column 0. A box spanning columns 1–2 holds the slider on top, with the low
  // and high captions under its left and right ends.
  auto sliderRow = [&](const char* labelName, const QString& caption, QScrollBar* bar, const char* lowName,
                       const QString& low, const char* highName, const QString& high) {
    const int r = NextRow(g);
    g->addWidget(label(labelName, caption, page), r, 0);
    auto* box = new QWidget(page);
    auto* h = new QGridLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(bar, 0, 0, 1, 2);
    h->addWidget(label(lowName, low, box), 1, 0, Qt::AlignLeft);
    h->addWidget(label(highName, high, box), 1, 1, Qt::AlignRight);
    g->addWidget(box, r, 1, 1, 2);
  };
  sliderRow("LabelSymulacja", Txt("Configuration", "LabelSymulacja.caption"), slider("sbWspSymulacji", page),
            "LabelSymulacjaNormalna", Txt("Configuration", "LabelSymulacjaNormalna.caption"),
            "LabelSymulacjaSzybka", Txt("Configuration", "LabelSymulacjaSzybka.caption"));
  sliderRow("lRozdzielczoscKrzywychDXF", Txt("Configuration", "lRozdzielczoscKrzywychDXF.caption"),
            slider("sbRozdzKrzywychDXF", page), "lRozdzKrzywychDXFmala",
            Txt("Configuration", "lRozdzKrzywychDXFmala.caption"), "lRozdzKrzywychDXFduza",
            Txt("Configuration", "lRozdzKrzywychDXFduza.caption"));

  // The two calibration groups; one shows (per-cent corrections, or the
  // controller's stored factors).
  auto* percent = new QGroupBox(Txt("Configuration", "gbKalibracja.caption"), page);
  percent->setObjectName("gbKalibracja");
  auto* pg = new QGridLayout(percent);
  // The axis letters are used as captions directly, not looked up.
  row(pg, "lKalibracjaX", "X", number("feKalibracjaX", percent), "lKalibracjaXJM", "[%]");
  row(pg, "lKalibracjaY", "Y", number("feKalibracjaY", percent), "lKalibracjaYJM", "[%]");
  g->addWidget(percent, NextRow(g), 0, 1, 3);
  auto* stored = new QGroupBox(Txt("Configuration", "gbKalibracja.caption"), page);
  stored->setObjectName("gbCalibration");
  auto* sg = new QGridLayout(stored);
  // Each stored factor is read-only. The axis is the last letter of the name, so "txtCalibX" gets
  // the caption "X" and a label named "lCalibX".
  for (const char* name : {"txtCalibX", "txtCalibY", "txtCalibZ"}) {
    QLineEdit* e = edit(name, stored);
    e->setReadOnly(true);
    const QString axis = QString(name).right(1);
    row(sg, (QString("lCalib") + axis).toLatin1().constData(), axis, e);
  }
  // The Z row is built but hidden, both its edit and its label.
  for (QWidget* w : {static_cast<QWidget*>(controls_["txtCalibZ"]), stored->findChild<QWidget*>("lCalibZ")})
    w->setVisible(false);
  auto* calibrate = button("btnCalibrate", Txt("Configuration", "btnCalibrate.caption"), stored);
  connect(calibrate, &QPushButton::clicked, this, &TDlgkonfigWindow::btnCalibrateClick);
  // The calibrate button goes in column 1 of the row after the three factor rows.
  sg->addWidget(calibrate, NextRow(sg), 1);
  g->addWidget(stored, NextRow(g), 0, 1, 3);

  g->addWidget(choice("radiounit", Txt("Configuration", "radioUnit.caption"),
                      {Txt("Configuration", "radioUnit.Item0"), Txt("Configuration", "radioUnit.Item1"),
                       Txt("Configuration", "radioUnit.Item2")},
                      page),
               NextRow(g), 0, 1, 3);
  g->addWidget(choice("rgBazowanie", Txt("Configuration", "rgBazowanie.caption"),
                      {Txt("Configuration", "rgBazowanie.items0"), Txt("Configuration", "rgBazowanie.items1"),
                       Txt("Configuration", "rgBazowanie.items2")},
                      page),
               NextRow(g), 0, 1, 3);
  // Each checkbox gets its own row spanning columns 0–2.
  for (auto [name, caption] :
       {std::pair{"chkAbsolutArcPos", Txt("Configuration", "chkAbsolutArcPos.caption")},
        std::pair{"chkPowiadomieniePrzedObrotemStolu",
                  Txt("Configuration", "chkPowiadomieniePrzedObrotemStolu.caption")},
        std::pair{"cbZostawObrotyWlaczone", Txt("Configuration", "cbZostawObrotyWlaczone.Caption")},
        std::pair{"cbCheckForUpdate", Txt("Configuration", "cbCheckForUpdate.caption")}})
    g->addWidget(check(name, caption, page), NextRow(g), 0, 1, 3);
  Finish(g);
  return page;
}

QWidget* TDlgkonfigWindow::buildMachinePage() {
  auto* page = new QWidget;
  page->setObjectName("tabParMaszyny");
  auto* g = Grid(page);
  auto* accel = new QWidget(page);
  accel->setObjectName("pAccelerationRatio");
  auto* ag = new QGridLayout(accel);
  ag->setContentsMargins(0, 0, 0, 0);
  row(ag, "lWspPrzysp", Txt("Configuration", "lWspPrzysp.caption"), number("fePrzyspieszenie", accel));
  auto* restore =
      button("btnPrzywrocDomyslnePrzysp", Txt("Configuration", "btnPrzywrocDomyslnePrzysp.caption"), accel);
  // Row 0 column 2 is the row the row() call above just filled, so the button sits beside its
  // field.
  ag->addWidget(restore, 0, 2);
  connect(restore, &QPushButton::clicked, this, [this] {
    // The controls are reloaded only when restoring the defaults reports a change.
    if (konfig_.PrzywrocDomyslnePrzysp()) loadControls();
  });
  g->addWidget(accel, 0, 0, 1, 4);

  // The Stolik_Yf caption is two lines joined by CRLF; writeMemoryField names the field by its
  // first line only.
  struct Memory {
    const char* labelName;
    QString caption;
    const char* field;
    const char* buttonName;
  } rows[] = {
      {"lRozstawramion", Txt("Configuration", "lRozstawramion.caption"), "feuRozstawramion",
       "btnUstawRozstawRamion"},
      {"lWysuniecieSilownikaStruny", Txt("Configuration", "lWysuniecieSilownikaStruny.caption"),
       "feuKorektaSzerokosciSilownik", "btnUstawWysuniecieSilownika"},
      {"lSrednicaKol", Txt("Configuration", "lSrednicaKol.caption"), "feuSrednicaKol", "btnUstawSrednicaKol"},
      {"lStolik_Yf",
       Txt("Configuration", "lStolik_Yf.caption") + "\r\n" + Txt("Configuration", "lStolik_Yf_info.caption"),
       "feuStolik_Yf", "btnUstawStolik_Yf"},
  };
  for (const Memory& m : rows) {
    // The row is taken before row() fills it, so the set button lands on that same row.
    const int r = NextRow(g);
    // The unit label is named after the field plus "JM", e.g. "feuSrednicaKolJM".
    row(g, m.labelName, m.caption, number(m.field, page), (QString(m.field) + "JM").toLatin1().constData(),
        "[mm]");
    auto* set = button(m.buttonName, Txt("Configuration", "btnUstaw.caption"), page);
    // The set buttons take no focus: the field keeps the value as typed, so a
    // value outside the memory's range is refused rather than bounded.
    set->setFocusPolicy(Qt::NoFocus);
    g->addWidget(set, r, 3, Qt::AlignLeft);
    // The name is copied into a QString for the lambda, because m belongs to the loop.
    const QString field = m.field;
    connect(set, &QPushButton::clicked, this, [this, field] { btnUstawClick(field); });
  }
  auto* refresh = button("btnOdswiezWartosciEeprom", Txt("Configuration", "btnOdswiez.caption"), page);
  connect(refresh, &QPushButton::clicked, this, &TDlgkonfigWindow::btnOdswiezWartosciEepromClick);
  g->addWidget(refresh, NextRow(g), 1);
  Finish(g);
  return page;
}

QWidget* TDlgkonfigWindow::buildRoofPanelPage() {
  auto* page = new QWidget;
  page->setObjectName("tsKSX");
  auto* g = Grid(page);
  auto box = [&](const char* name, const QString& caption) {
    g->addWidget(check(name, caption, page), NextRow(g), 0, 1, 3);
  };
  box("cbPominCzekanieNaObroty", Txt("Configuration", "cbPominCzekanieNaObroty.caption"));
  box("cbPominOpoznienieStartu", Txt("Configuration", "cbPominOpoznienieStartu.caption"));
  box("cbWylaczObrotyGdyBrakAkcji", Txt("Configuration", "cbWylaczObrotyGdyBrakAkcji.caption"));
  row(g, "lCzasReakcjiNaBezczynnosc", Txt("Configuration", "lCzasReakcjiNaBezczynnosc.caption"),
      number("feCzasReakcjiNaBezczynnosc", page), "lCzasReakcjiNaBezczynnoscJM", "[min]");
  box("cbPozostawObrotyPoCieciu", Txt("Configuration", "cbPozostawObrotyPoCieciu.caption"));
  row(g, "lSzybkoscPrzestawcza", Txt("Configuration", "lSzybkoscPrzestawcza.caption"),
      number("feuSzybkoscPrzestawcza", page), "lSzybkoscPrzestawczaJM");
  // The row is taken before row() fills it, so the set button goes beside the actuator field.
  const int actuatorRow = NextRow(g);
  row(g, "lKorektaSzerokosci", Txt("Configuration", "lKorektaSzerokosci.caption"),
      number("feuKorektaSzerokosci", page), "lKorektaSzerokosciJM", "[mm]");
  auto* set = button("btnZapisWysuniecieSilownikaDoEeprom", Txt("Configuration", "btnUstaw.caption"), page);
  // No focus, for the same reason as the memory set buttons.
  set->setFocusPolicy(Qt::NoFocus);
  connect(set, &QPushButton::clicked, this, &TDlgkonfigWindow::btnZapisWysuniecieSilownikaDoEepromClick);
  g->addWidget(set, actuatorRow, 3, Qt::AlignLeft);
  row(g, "lKorektaStruny", Txt("Configuration", "lKorektaStruny.caption"), number("feuKorektaStruny", page),
      "lKorektaStrunyJM");
  row(g, "lGruboscPodkladki", Txt("Configuration", "lGruboscPodkladki.caption"),
      number("feuGruboscPodkladki", page), "lGruboscPodkladkiJM");
  row(g, "lPauzaPrzedCieciem", Txt("Configuration", "lPauzaPrzedCieciem.caption"),
      number("feuPauzaPrzedCieciem", page), "lPauzaPrzedCieciemJM", "[ms]");
  Finish(g);
  return page;
}

QWidget* TDlgkonfigWindow::buildPrinterPage() {
  auto* page = new QWidget;
  page->setObjectName("tsZnakowarka");
  auto* g = Grid(page);
  g->addWidget(check("chkEnablePrinting", Txt("Configuration", "chkEnablePrinting.caption"), page), 0, 0, 1,
               3);
  row(g, "lPrnLabelTemplate", Txt("Configuration", "lPrnLabelTemplate.caption"),
      edit("txtPrnLabelTemplate", page));
  row(g, "lPrnLeft", Txt("Configuration", "lPrnLeft.caption"), edit("txtPrnLeft", page));
  // NextRow(g) − 1 is the row that row() just filled. Since no unit label was added there, column
  // 2 is free for the checkbox; for example, lPrnLeft fills row 2, so the checkbox also goes in
  // row 2.
  g->addWidget(check("chkEnablePrinter_1", Txt("Configuration", "chkEnablePrinter_1.caption"), page),
               NextRow(g) - 1, 2);
  row(g, "lPrnTop", Txt("Configuration", "lPrnTop.caption"), edit("txtPrnTop", page));
  g->addWidget(check("chkEnablePrinter_2", Txt("Configuration", "chkEnablePrinter_2.caption"), page),
               NextRow(g) - 1, 2);
  row(g, "lPrnRight", Txt("Configuration", "lPrnRight.caption"), edit("txtPrnRight", page));
  g->addWidget(check("chkEnablePrinter_3", Txt("Configuration", "chkEnablePrinter_3.caption"), page),
               NextRow(g) - 1, 2);
  row(g, "lIPPort", Txt("Configuration", "lIPPort.caption"), edit("txtIPPort", page));
  g->addWidget(check("chkPrnAddPanelPos", Txt("Configuration", "chkPrnAddPanelPos.caption"), page),
               NextRow(g), 0, 1, 3);
  Finish(g);
  return page;
}

// This page uses a single-column panel, with no Grid() stretch column; the stretching row 1 of the
// outer grid keeps the panel at the top.
QWidget* TDlgkonfigWindow::buildSecondApplicationPage() {
  auto* page = new QWidget;
  page->setObjectName("tsSecondApplication");
  auto* outer = new QGridLayout(page);
  auto* panel = new QWidget(page);
  panel->setObjectName("pSecondApplication");
  auto* g = new QGridLayout(panel);
  g->addWidget(label("lAppToSwitchPath", Txt("Configuration", "lAppToSwitchPath.caption"), panel), 0, 0);
  g->addWidget(edit("eAppToSwitchPath", panel), 1, 0);
  g->addWidget(label("lAppToSwitchParams", Txt("Configuration", "lAppToSwitchParams.caption"), panel), 2, 0);
  g->addWidget(edit("eAppToSwitchParameters", panel), 3, 0);
  outer->addWidget(panel, 0, 0);
  outer->setRowStretch(1, 1);
  return page;
}

// Row 1 of the dialog grid holds AutoSave across columns 0–1. Column 1 stretches, pushing the four
// buttons into columns 2–5 on the right. The Mode and PowerOutput groups are made through choice,
// so they are in controls_ and linked to their fields, but they are never added to the layout.
void TDlgkonfigWindow::buildBottom(QGridLayout* grid) {
  grid->addWidget(check("AutoSave", Txt("Configuration", "AutoSave.caption"), this), 1, 0, 1, 2);
  // Work mode and wire output are chosen elsewhere; their groups stay hidden
  // but carry the rules' enabling.
  TRadioGroup* mode =
      choice("Mode", Txt("Configuration", "Mode.caption"),
             {Txt("Configuration", "mode.2D"), Txt("Configuration", "mode.Obrotowe"),
              Txt("Configuration", "mode.Seryjne"), Txt("Configuration", "mode.Toczenie"),
              Txt("Configuration", "mode.Niezalezne"), Txt("Configuration", "mode.Prostopadle")},
             this);
  mode->setVisible(false);
  TRadioGroup* power =
      choice("PowerOutput", Txt("Configuration", "PowerOutput.Caption"),
             {Txt("Configuration", "PowerOutput.Items0"), Txt("Configuration", "PowerOutput.Items1")}, this);
  power->setVisible(false);
  auto* odczyt = button("btnOdczyt", Txt("Configuration", "Odczyt.caption"), this);
  auto* zapis = button("btnZapis", Txt("Configuration", "zapis.caption"), this);
  auto* ok = button("btnOK", Txt("Configuration", "Button1.caption"), this);
  auto* cancel = button("btnCancel", Txt("Configuration", "cancel.caption"), this);
  // Enter accepts the dialog, since no other button is default or auto-default.
  ok->setDefault(true);
  connect(odczyt, &QPushButton::clicked, this, &TDlgkonfigWindow::btnOdczytClick);
  connect(zapis, &QPushButton::clicked, this, &TDlgkonfigWindow::btnZapisClick);
  connect(ok, &QPushButton::clicked, this, &TDlgkonfigWindow::accept);
  connect(cancel, &QPushButton::clicked, this, &TDlgkonfigWindow::reject);
  grid->setColumnStretch(1, 1);
  grid->addWidget(odczyt, 1, 2);
  grid->addWidget(zapis, 1, 3);
  grid->addWidget(ok, 1, 4);
  grid->addWidget(cancel, 1, 5);
}

}  // namespace tresmont
