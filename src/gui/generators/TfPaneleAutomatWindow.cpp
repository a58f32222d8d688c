/*
 * Qt front of the panel generator. The window builds the fields and keeps the work in
 * TfPaneleAutomat (model_), to which it passes itself; its Message, Focus, StartTransmission and
 * PauseProgram reach the operator, the fields and the job control. Each edit, type change or
 * material choice first copies every field into model_->fields with ReadFields and lets the model
 * react. ShowModel then writes back the values, visibility and enabled state given by
 * model_->View(). showing_ makes the field handler ignore anything raised while ShowModel writes
 * the fields. A 500 ms timer refreshes availability and the status line.
 */
#include "gui/generators/TfPaneleAutomatWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "config/KonfigPages.h"
#include "config/konfig.h"
#include "gui/app/FltEdit.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/app/MainJobControl.h"
#include "gui/config/RadioGroup.h"
#include "gui/controller/ControllerLink.h"
#include "gui/controller/TransmitTimer.h"

namespace tresmont {
namespace {

// Section of every text fetched through Txt.
constexpr const char* kPanelsSection = "PaneleAutomat";
// Upper limit of every length field except string correction.
constexpr double kLongestMm = 99999;

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Which fields each type shows, by name: layers and trimming for flat and
// single slope, the separate corners and the placing fields for the double
// slope.
bool Shown(const std::string& name, const PanelView& v) {
  if (name == "feIloscWarstw") return v.layersShown;
  // The paired corners are shown only when corners are not separate. This test must come before
  // the prefix test below, which would also match these two names.
  if (name == "feuNaroznikAB" || name == "feuNaroznikCD") return !v.separateCorners;
  // Any other corner name (A, B, C, D) is shown only when corners are separate.
  if (name.rfind("feuNaroznik", 0) == 0) return v.separateCorners;
  if (name == "feuPodkladka" || name == "feuPanelOdX0" || name == "feuPowrot_Y") return v.doubleSlopeFields;
  return true;
}

bool Enabled(const std::string& name, const PanelView& v) {
  if (name == "feuNaroznikCD") return v.cornerCDEnabled;
  if (name == "feuPanelGlebokosc") return v.depthEnabled;
  if (name == "feuPanelOdlOdKolaLewego") return v.wheelDistanceEnabled;
  if (name == "feuNaroznikD") return false;  // follows A, B and C
  return true;
}

}  // namespace

TfPaneleAutomatWindow::TfPaneleAutomatWindow(TMainForm& form, ControllerLink& link, JobControlWindow& job,
                                             const TDlgkonfig& konfig, QWidget* parent)
    : QWidget(parent, Qt::Window), form_(form), link_(link), job_(job), konfig_(konfig) {
  setObjectName("TfPaneleAutomat");
  // Closing destroys the window, and the next command makes a fresh one.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Txt("caption"));
  const ProgramContext& c = form.context();
  const tInterfejs* texts = &c.texts();
  model_ = std::make_unique<TfPaneleAutomat>(
      link.controller(), link.clock(), *this,
      [texts](std::string_view s, std::string_view k) { return texts->dajTxt(s, k); }, c.dataDir());

  rgTypPanelu_ = new TRadioGroup(this);
  rgTypPanelu_->setObjectName("rgTypPanelu");
  rgTypPanelu_->setTitle(Txt("rgTypPanelu.Caption"));
  rgTypPanelu_->setItems({Txt("rgTypPanelu.Flat"), Txt("rgTypPanelu.Slope"), Txt("rgTypPanelu.DoubleSlope")});
  rgTypPanelu_->setItemIndex(0);
  // The clicked index is cast straight to PanelType, so the item order Flat, Slope, DoubleSlope
  // must match that enum. Fields are read before the type changes so edits not yet committed are
  // kept.
  connect(rgTypPanelu_, &TRadioGroup::itemClicked, this, [this](int i) {
    ReadFields();
    model_->SetType(static_cast<PanelType>(i));
    ShowModel();
  });

  auto* grid = new QGridLayout;
  const auto add = [&](const char* name, const char* label, bool length, double min, double max, double v) {
    TFltEdit* e = AddField(name, label, length, min, max, v);
    const int row = grid->rowCount();
    grid->addWidget(labels_[name], row, 0);
    grid->addWidget(e, row, 1);
  };
  // The layer count is the only field without a unit. Its label is left empty here and set by
  // ShowModel from layersCaption.
  add("feIloscWarstw", "sIloscWarstw", false, 1, 100, 1);
  add("feuNaroznikAB", "lNaroznikAB", true, 0, kLongestMm, 0);
  add("feuNaroznikCD", "lNaroznikCD", true, 0, kLongestMm, 0);
  add("feuNaroznikA", "lNaroznikA", true, 0, kLongestMm, 0);
  add("feuNaroznikB", "lNaroznikB", true, 0, kLongestMm, 0);
  add("feuNaroznikC", "lNaroznikC", true, 0, kLongestMm, 0);
  add("feuNaroznikD", "lNaroznikD", true, 0, kLongestMm, 0);
  add("feuPanelDlugosc", "lPanelDlugosc", true, 0, kLongestMm, 1000);
  add("feuPanelGlebokosc", "lPanelGlebokosc", true, 0, kLongestMm, 1000);
  add("feuPanelOdlOdKolaLewego", "lPanelOdlOdKolaLewego", true, 0, kLongestMm, 0);
  // String correction is limited to 0 to 3.
  add("feuKorektaStruny", "lKorektaStruny", true, 0, 3, 0);
  add("feuNaddatekLewa", "lNaddatekLewa", true, 0, kLongestMm, 10);
  add("feuNaddatekPrawa", "lNaddatekPrawa", true, 0, kLongestMm, 10);
  add("feuPodkladka", "lPodkladka", true, 0, kLongestMm, 0);
  add("feuPanelOdX0", "lPanelOdX0", true, 0, kLongestMm, 0);
  add("feuPowrot_Y", "lPowrot_Y", true, 0, kLongestMm, 0);

  cbPrzydnijNaDlugosc_ = new QCheckBox(Txt("cbPrzydnijNaDlugosc.Caption"), this);
  cbPrzydnijNaDlugosc_->setObjectName("cbPrzydnijNaDlugosc");
  cbPowrotDoBazy_ = new QCheckBox(Txt("cbPowrotDoBazy.Caption"), this);
  cbPowrotDoBazy_->setObjectName("cbPowrotDoBazy");
  grid->addWidget(cbPrzydnijNaDlugosc_, grid->rowCount(), 0, 1, 2);
  grid->addWidget(cbPowrotDoBazy_, grid->rowCount(), 0, 1, 2);

  auto* blocksLabel = new QLabel(Txt("lPanelWymiary.Caption"), this);
  blocksLabel->setObjectName("lPanelWymiary");
  labels_["cbPanelWymiary"] = blocksLabel;
  cbPanelWymiary_ = new QComboBox(this);
  cbPanelWymiary_->setObjectName("cbPanelWymiary");
  for (const TMaterial& m : model_->materials) cbPanelWymiary_->addItem(Q(m.sLabel));
  // No material is chosen at first. activated fires only on the operator's choice, so the model's
  // material changes only by hand.
  cbPanelWymiary_->setCurrentIndex(-1);
  connect(cbPanelWymiary_, &QComboBox::activated, this, [this](int i) {
    ReadFields();
    model_->ChooseMaterial(static_cast<std::size_t>(i));
    ShowModel();
  });
  btnPanelsIni_ = new QPushButton("...", this);
  btnPanelsIni_->setObjectName("btnPanelsIni");
  connect(btnPanelsIni_, &QPushButton::clicked, this, [this] { EditPanelsIni(); });
  auto* blocks = new QHBoxLayout;
  blocks->addWidget(cbPanelWymiary_, 1);
  blocks->addWidget(btnPanelsIni_);
  const int blocksRow = grid->rowCount();
  grid->addWidget(blocksLabel, blocksRow, 0);
  grid->addLayout(blocks, blocksRow, 1);

  btnStart_ = new QPushButton(Txt("btnStart.Caption"), this);
  btnStart_->setObjectName("btnStart");
  connect(btnStart_, &QPushButton::clicked, this, [this] { btnStartClick(); });
  auto* stop = new QPushButton(Txt("btnStop.Caption"), this);
  stop->setObjectName("btnStop");
  connect(stop, &QPushButton::clicked, this, [this] { btnStopClick(); });
  auto* help = new QPushButton(Txt("btnPomoc.Caption"), this);
  help->setObjectName("btnPomoc");
  connect(help, &QPushButton::clicked, this, [this] {
    // Help triggers the main menu's manual entry if it exists, and otherwise does nothing.
    if (QAction* manual = form_.MenuAction("miInstrObslugi")) manual->trigger();
  });
  for (QPushButton* b : {btnStart_, stop}) b->setMinimumHeight(48);

  lOpcjaNiedostepna_ = new QLabel(Txt("lOpcjaNiedostepna.Caption"), this);
  lOpcjaNiedostepna_->setObjectName("lOpcjaNiedostepna");
  lOpcjaNiedostepna_->setStyleSheet("color: red; font-weight: bold");
  lInfo1_ = new QLabel(this);
  lInfo1_->setObjectName("lInfo1");
  lInfo2_ = new QLabel(this);
  lInfo2_->setObjectName("lInfo2");
  lStatus_ = new QLabel(this);
  lStatus_->setObjectName("lStatus");

  auto* pictures = new QGridLayout;
  for (int i = 0; i < 4; ++i) {
    pictures_[i] = new QLabel(this);
    pictures_[i]->setObjectName(QString("Image%1").arg(i + 1));
    pictures_[i]->setFrameShape(QFrame::StyledPanel);
    pictures->addWidget(pictures_[i], i / 2, i % 2);
  }

  auto* left = new QVBoxLayout;
  left->addWidget(rgTypPanelu_);
  left->addLayout(grid);
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addLayout(pictures);
  right->addWidget(lOpcjaNiedostepna_);
  right->addWidget(lInfo1_);
  right->addWidget(lInfo2_);
  right->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnStart_);
  buttons->addWidget(stop);
  buttons->addStretch(1);
  buttons->addWidget(help);
  right->addLayout(buttons);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right, 1);
  auto* top = new QVBoxLayout(this);
  top->addLayout(columns, 1);
  top->addWidget(lStatus_);
  ApplyNumericFieldTexts(this, NumericFieldTextsFrom(*texts));

  tmrStatus_ = new QTimer(this);
  tmrStatus_->setObjectName("tmrStatus");
  connect(tmrStatus_, &QTimer::timeout, this, [this] { ShowStatus(); });
  // Status is refreshed every 500 ms, and the model is shown once before the window opens.
  tmrStatus_->start(500);
  ShowModel();
  ShowStatus();
}

TfPaneleAutomatWindow::~TfPaneleAutomatWindow() = default;

QString TfPaneleAutomatWindow::Txt(const char* key) const {
  return form_.Txt(kPanelsSection, key);
}

TFltEdit* TfPaneleAutomatWindow::AddField(const char* name, const char* label, bool length, double min,
                                          double max, double value) {
  // Length fields use the unit edit in the configured display unit; ReadFields reads these through
  // frvalue, and others through Value.
  TFltEdit* e = length ? new TFltEditU(this) : new TFltEdit(this);
  e->setObjectName(name);
  e->setMinimumWidth(120);
  if (auto* u = qobject_cast<TFltEditU*>(e)) u->changeunit(konfig_.DisplayUnit());
  e->setMinValue(min);
  e->setMaxValue(max);
  e->setValue(value);
  connect(e, &TFltEdit::valueCommitted, this, [this] {
    // Values written by ShowModel are not treated as edits.
    if (showing_) return;
    ReadFields();
    model_->FieldChanged();
    ShowModel();
  });
  auto* l = new QLabel(
      std::string_view(label) == "sIloscWarstw" ? QString() : Txt((std::string(label) + ".Caption").c_str()),
      this);
  l->setObjectName(label);
  fields_[name] = e;
  labels_[name] = l;
  return e;
}

void TfPaneleAutomatWindow::ReadFields() {
  PanelFields& f = model_->fields;
  const auto value = [this](const char* name) {
    // at throws for a name not added in the constructor; every name listed here was added there.
    TFltEdit* e = fields_.at(name);
    if (auto* u = qobject_cast<TFltEditU*>(e)) return u->frvalue();
    return e->Value();
  };
  f.feIloscWarstw = value("feIloscWarstw");
  f.feuNaroznikAB = value("feuNaroznikAB");
  f.feuNaroznikCD = value("feuNaroznikCD");
  f.feuNaroznikA = value("feuNaroznikA");
  f.feuNaroznikB = value("feuNaroznikB");
  f.feuNaroznikC = value("feuNaroznikC");
  f.feuNaroznikD = value("feuNaroznikD");
  f.feuPanelDlugosc = value("feuPanelDlugosc");
  f.feuPanelGlebokosc = value("feuPanelGlebokosc");
  f.feuPanelOdlOdKolaLewego = value("feuPanelOdlOdKolaLewego");
  f.feuKorektaStruny = value("feuKorektaStruny");
  f.feuNaddatekLewa = value("feuNaddatekLewa");
  f.feuNaddatekPrawa = value("feuNaddatekPrawa");
  f.feuPodkladka = value("feuPodkladka");
  f.feuPanelOdX0 = value("feuPanelOdX0");
  f.feuPowrot_Y = value("feuPowrot_Y");
  // The two check boxes are read even while they are hidden.
  f.cbPrzydnijNaDlugosc = cbPrzydnijNaDlugosc_->isChecked();
  f.cbPowrotDoBazy = cbPowrotDoBazy_->isChecked();
}

void TfPaneleAutomatWindow::ShowModel() {
  showing_ = true;
  const PanelFields& f = model_->fields;
  const PanelView v = model_->View();
  // Every field is written back because the model may have changed values during FieldChanged,
  // SetType or ChooseMaterial.
  const std::pair<const char*, double> values[] = {
      {"feIloscWarstw", f.feIloscWarstw},         {"feuNaroznikAB", f.feuNaroznikAB},
      {"feuNaroznikCD", f.feuNaroznikCD},         {"feuNaroznikA", f.feuNaroznikA},
      {"feuNaroznikB", f.feuNaroznikB},           {"feuNaroznikC", f.feuNaroznikC},
      {"feuNaroznikD", f.feuNaroznikD},           {"feuPanelDlugosc", f.feuPanelDlugosc},
      {"feuPanelGlebokosc", f.feuPanelGlebokosc}, {"feuPanelOdlOdKolaLewego", f.feuPanelOdlOdKolaLewego},
      {"feuKorektaStruny", f.feuKorektaStruny},   {"feuNaddatekLewa", f.feuNaddatekLewa},
      {"feuNaddatekPrawa", f.feuNaddatekPrawa},   {"feuPodkladka", f.feuPodkladka},
      {"feuPanelOdX0", f.feuPanelOdX0},           {"feuPowrot_Y", f.feuPowrot_Y}};
  for (const auto& [name, value] : values) {
    TFltEdit* e = fields_.at(name);
    e->setValue(value);
    e->setVisible(Shown(name, v));
    // Each label is shown or hidden together with its field.
    labels_.at(name)->setVisible(Shown(name, v));
    e->setEnabled(Enabled(name, v));
  }
  labels_.at("feIloscWarstw")->setText(Txt(v.layersCaption.c_str()));
  cbPrzydnijNaDlugosc_->setVisible(v.trimShown);
  cbPowrotDoBazy_->setVisible(v.doubleSlopeFields);
  cbPanelWymiary_->setVisible(v.doubleSlopeFields);
  btnPanelsIni_->setVisible(v.doubleSlopeFields);
  labels_.at("cbPanelWymiary")->setVisible(v.doubleSlopeFields);
  lOpcjaNiedostepna_->setVisible(v.unavailable);
  // Start is disabled whenever the model reports the option as unavailable.
  btnStart_->setEnabled(!v.unavailable);
  const auto imageDir = form_.context().programDir() / "Images";
  for (int i = 0; i < 4; ++i) {
    const std::string& file = v.pictures[static_cast<std::size_t>(i)];
    QPixmap picture;
    // Pictures come from the Images folder under the program directory. An empty name leaves the
    // pixmap null, so that picture's label is hidden.
    if (!file.empty()) picture.load(Q((imageDir / file).string()));
    pictures_[i]->setPixmap(picture);  // a file that cannot be shown clears the picture
    pictures_[i]->setVisible(!picture.isNull());
  }
  const auto [info1, info2] = model_->InfoLines();
  lInfo1_->setText(Q(info1));
  lInfo2_->setText(Q(info2));
  showing_ = false;
}

void TfPaneleAutomatWindow::ShowStatus() {
  // The controller may come or change while the window is open.
  const bool unavailable = model_->View().unavailable;
  lOpcjaNiedostepna_->setVisible(unavailable);
  btnStart_->setEnabled(!unavailable);
  const StatusLine s = model_->StatusLineText();
  lStatus_->setText(Q(s.text));
  // A red status colours the line red, and any other status restores the default style.
  lStatus_->setStyleSheet(s.colour == kStatusRed ? "color: red" : "");
}

void TfPaneleAutomatWindow::EditPanelsIni() {
  // Opens the panels file with the program the system associates with it. If that fails, an error
  // is shown with the file's path.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(Q(model_->PanelsIniFile().string()))))
    Message(PanelMessageKind::Error, "",
            Txt("SzczegolyBledu").toStdString() + "\n" + model_->PanelsIniFile().string());
}

void TfPaneleAutomatWindow::btnStartClick() {
  ReadFields();
  // Speed, power and corner pause are copied from the configuration on each start, so changes
  // there apply to the next start. ShowModel runs before the start so the fields show what the
  // model will use.
  model_->FieldChanged();
  model_->settings.szybkoscObrobki = konfig_.CuttingSpeed();
  model_->settings.work_power = konfig_.WorkPower();
  model_->settings.Pauza_w_kacie = konfig_.CornerPause();
  ShowModel();
  model_->btnStartClick();
}

void TfPaneleAutomatWindow::btnStopClick() {
  model_->btnStopClick();
}

void TfPaneleAutomatWindow::Message(PanelMessageKind kind, const std::string& header,
                                    const std::string& text) {
  // If onMessage is set, it receives the header and text instead of the message box.
  if (onMessage) return onMessage(Q(header), Q(text));
  const ProgramContext& c = form_.context();
  // Only information messages are shown as not being errors.
  PokazKomunikat(&c.texts(), c.programDir(), Q(text), kind != PanelMessageKind::Information, Q(header));
}

void TfPaneleAutomatWindow::Focus(const std::string& control) {
  // A name that is not a field is ignored.
  if (const auto it = fields_.find(control); it != fields_.end()) it->second->setFocus();
}

bool TfPaneleAutomatWindow::StartTransmission(const std::filesystem::path& program) {
  return job_.transmission().start(program);
}

// The job's stop, and the rest of the program is not sent.
void TfPaneleAutomatWindow::PauseProgram() {
  job_.job().Wstrzymaj1Click();
  job_.transmission().stop();
}

void InstallPanelGenerator(TMainForm& form, ControllerLink& link, JobControlWindow& job,
                           const TDlgkonfig& konfig) {
  form.SetCommandHandler("miPaneleAutomat", [&form, &link, &job, &konfig] {
    // An open window is maximized and raised instead of making a second one.
    if (auto* open = form.findChild<TfPaneleAutomatWindow*>("TfPaneleAutomat")) {
      open->showMaximized();
      open->raise();
      return;
    }
    auto* window = new TfPaneleAutomatWindow(form, link, job, konfig, &form);
    window->showMaximized();
  });
}

}  // namespace tresmont
