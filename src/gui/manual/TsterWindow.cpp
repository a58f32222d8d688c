/*
 * Joins the manual control panel to a Tster object, which holds all state and logic. Output goes
 * one way: Tster builds a TsterView, and Refresh copies it into the widgets each time Tster calls
 * OnViewChanged. Input goes the other: arrow buttons, sliders, check boxes, function buttons and
 * keys caught by an application-wide event filter all call Tster methods. A single-shot timer
 * drives Tster::Tick and is rescheduled each time with the delay Tick returns; Start begins it
 * after Create succeeds, and showEvent restarts it if it has stopped. The destructor undoes the
 * filter and the callback set in the constructor.
 */
#include "gui/manual/TsterWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Interfejs.h"
#include "controller/PlotState.h"
#include "gui/app/QtText.h"

namespace tresmont {

namespace {

// The state bits the diagnostics show, under their names.
struct NamedBit {
  // Text and object name of the check box showing this bit.
  const char* name;
  uint64_t mask;
  // True tests the bit against the view's driveStatus, false against its 64-bit state word.
  bool drive;
};
// Refresh finds the entry for check box i as kBits[i], so the boxes are built in this order; the
// ten entries fill five rows of two in the debug panel.
constexpr NamedBit kBits[] = {
    {"sbRun", sb::kRun, false},
    {"sbWork", sb::kWork, false},
    {"sbPower", sb::kPower, false},
    {"sbBazowanie", sb::kBazowanie, false},
    {"sbZadanieStartu", sb::kZadanieStartu, false},
    {"sbZadanieStopu", sb::kZadanieStopu, false},
    {"sbByloBazowanie", sb::kByloBazowanie, false},
    {"sb_ObrotyWylaczone", drive::kObrotyWylaczone, true},
    {"sb_ObrotyOsiagniete", drive::kObrotyOsiagniete, true},
    {"sb_FalownikGotowy", drive::kFalownikGotowy, true},
};

// The widget takes ownership of the layout through setLayout.
QWidget* Panel(const char* name, QWidget* parent, QLayout* layout) {
  auto* w = new QWidget(parent);
  w->setObjectName(name);
  w->setLayout(layout);
  layout->setContentsMargins(4, 2, 4, 2);
  return w;
}

// Returns the same pointer, so a widget can be created, named and stored in one expression.
template <class T>
T* Named(T* w, const char* name) {
  w->setObjectName(name);
  return w;
}

}  // namespace

TsterWindow::TsterWindow(Tster& ster, const tInterfejs& texts, QWidget* parent)
    : QWidget(parent), ster_(ster), texts_(texts) {
  setObjectName("Tster");
  // Strong focus lets the panel take the focus back after a jog button is released, which keeps
  // focusInside true for the keyboard handling below.
  setFocusPolicy(Qt::StrongFocus);
  build();
  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  // Single-shot, so that each delay comes from the previous Tick rather than from a fixed
  // interval.
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &TsterWindow::onTimer);
  // Tster calls this callback whenever its view changes; the destructor clears it.
  ster_.OnViewChanged = [this] { Refresh(); };
  // Filtering on the application lets the panel see key events meant for any window.
  qApp->installEventFilter(this);
}

// Removing the filter and clearing the callback stops the application and Tster from calling into
// a destroyed window.
TsterWindow::~TsterWindow() {
  qApp->removeEventFilter(this);
  ster_.OnViewChanged = nullptr;
}

QString TsterWindow::txt(const char* key) const {
  return Q(texts_.dajTxt("Control", key));
}

// Press sends MouseDown with the Shift, Control and Alt state at that moment; release sends
// MouseUp and gives the panel the focus back so keys keep working.
QToolButton* TsterWindow::jogImage(const char* name, JogImage image, Qt::ArrowType arrow, const char* hint) {
  auto* b = Named(new QToolButton(this), name);
  b->setArrowType(arrow);
  b->setMinimumSize(48, 48);
  if (hint) b->setToolTip(txt(hint));
  connect(b, &QToolButton::pressed, this, [this, image] {
    const auto m = QApplication::keyboardModifiers();
    ster_.MouseDown(image,
                    {bool(m & Qt::ShiftModifier), bool(m & Qt::ControlModifier), bool(m & Qt::AltModifier)});
  });
  connect(b, &QToolButton::released, this, [this, image] {
    ster_.MouseUp(image);
    setFocus();
  });
  return b;
}

void TsterWindow::build() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(2);

  // positions
  auto* grid = new QGridLayout;
  QFont big = font();
  big.setPointSize(16);
  big.setBold(true);
  auto position = [&](const char* labelName, const char* valueName, int row, QLabel*& label, QLabel*& value) {
    label = Named(new QLabel(this), labelName);
    // The labels show "0.000" until the first Refresh.
    value = Named(new QLabel("0.000", this), valueName);
    label->setFont(big);
    value->setFont(big);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
  };
  position("lwmxf", "wmxf", 0, lwmxf_, wmxf_);
  position("lwmyf", "wmyf", 1, lwmyf_, wmyf_);
  position("lwmyb", "wmyb", 2, lwmyb_, wmyb_);
  position("lwms", "wms", 3, lwms_, wms_);
  katMiedzyY_ = Named(new QLabel(this), "katMiedzyY");
  lStrunaWizualizacja_ = Named(new QLabel(this), "lStrunaWizualizacja");
  lOnlyMachine_ = Named(new QLabel(this), "lOnlyMachine");
  wersjaARMa_ = Named(new QLabel(this), "wersjaARMa");
  lDrut_ = Named(new QLabel(this), "lDrut");
  lDrut_->setStyleSheet("color: red; font-weight: bold;");
  grid->addWidget(katMiedzyY_, 4, 0);
  grid->addWidget(lStrunaWizualizacja_, 4, 1);
  grid->addWidget(lDrut_, 5, 0, 1, 2);
  grid->addWidget(lOnlyMachine_, 6, 0);
  grid->addWidget(wersjaARMa_, 6, 1, Qt::AlignRight);
  column->addWidget(Panel("pWspolrzedne", this, grid));

  // on-screen arrows
  auto* arrows = new QGridLayout;
  // The order Up, Left, Right, Down sets the indexes 0–3 used below to lay the arrows out as a
  // cross around STOP.
  jogImages_ = {jogImage("btnUp", JogImage::Up, Qt::UpArrow, "ku.Hint"),
                jogImage("btnLeft", JogImage::Left, Qt::LeftArrow, "kl.Hint"),
                jogImage("btnRight", JogImage::Right, Qt::RightArrow, "kr.Hint"),
                jogImage("btnDown", JogImage::Down, Qt::DownArrow, "kd.Hint")};
  // STOP is not in jogImages_, so Refresh never disables it together with the arrows.
  auto* stop = jogImage("btnStop", JogImage::Stop, Qt::NoArrow, nullptr);
  stop->setText("STOP");
  stop->setStyleSheet("QToolButton { color: white; background: #c00000; font-weight: bold; }");
  arrows->addWidget(jogImages_[0], 0, 1);
  arrows->addWidget(jogImages_[1], 1, 0);
  arrows->addWidget(stop, 1, 1);
  arrows->addWidget(jogImages_[2], 1, 2);
  arrows->addWidget(jogImages_[3], 2, 1);
  // The diagonal images stay hidden.
  for (const char* n : {"btnLeftUp", "btnRightUp", "btnLeftDown", "btnRightDown"}) {
    auto* d = Named(new QToolButton(this), n);
    d->hide();
  }
  column->addWidget(Panel("pPrzyciskiSterujace", this, arrows));

  // front and back towers
  auto* towers = new QHBoxLayout;
  KeyFront_ = Named(new QCheckBox(Q(texts_.dajTxt("Control", "KeyFront.Caption")), this), "KeyFront");
  KeyBack_ = Named(new QCheckBox(Q(texts_.dajTxt("Control", "KeyBack.Caption")), this), "KeyBack");
  // Both towers start selected; each toggle sends the state of both boxes to SetFrontBack.
  KeyFront_->setChecked(true);
  KeyBack_->setChecked(true);
  for (QCheckBox* b : {KeyFront_, KeyBack_}) {
    towers->addWidget(b);
    connect(b, &QCheckBox::toggled, this,
            [this] { ster_.SetFrontBack(KeyFront_->isChecked(), KeyBack_->isChecked()); });
  }
  pYfYb_ = Panel("pYfYb", this, towers);
  column->addWidget(pYfYb_);

  auto* heatRow = new QHBoxLayout;
  cbZalaczDrutWczasieRuchu_ =
      Named(new QCheckBox(txt("cbZalaczDrutWczasieRuchu.caption"), this), "cbZalaczDrutWczasieRuchu");
  connect(cbZalaczDrutWczasieRuchu_, &QCheckBox::toggled, this,
          [this](bool on) { ster_.SetHeatWhileJogging(on); });
  heatRow->addWidget(cbZalaczDrutWczasieRuchu_);
  column->addWidget(Panel("pZalaczDrutWczasieRuchu", this, heatRow));

  // sliders
  auto* sliders = new QVBoxLayout;
  auto* power = new QGroupBox(txt("GroupPower.Caption"), this);
  power->setObjectName("GroupPower");
  auto* powerRow = new QHBoxLayout(power);
  auto* powerMinus = Named(new QToolButton(this), "sbPower_Minus");
  auto* powerPlus = Named(new QToolButton(this), "sbPower_Plus");
  powerMinus->setText("-");
  powerPlus->setText("+");
  PScroll_ = Named(new QScrollBar(Qt::Horizontal, this), "PScroll");
  PowerLabel_ = Named(new QLabel(this), "PowerLabel");
  PowerLabelJm_ = Named(new QLabel(this), "PowerLabelJm");
  k_zalwyl_ = Named(new QToolButton(this), "k_zalwyl");
  k_zalwyl_->setCheckable(true);
  k_zalwyl_->setText("~");
  k_zalwyl_->setToolTip(txt("k_zalwyl.Hint"));
  k_zalwyl_->setMinimumSize(40, 32);
  for (QWidget* w : std::initializer_list<QWidget*>{powerMinus, PScroll_, powerPlus, PowerLabel_,
                                                    PowerLabelJm_, k_zalwyl_})
    powerRow->addWidget(w);
  powerRow->setStretch(1, 1);
  connect(powerMinus, &QToolButton::clicked, this, [this] { ster_.PowerMinus(); });
  connect(powerPlus, &QToolButton::clicked, this, [this] { ster_.PowerPlus(); });
  // Refresh sets the range and value, which emits valueChanged; updating_ keeps that echo from
  // going back to Tster as a user move, and the same holds for the speed slider.
  connect(PScroll_, &QScrollBar::valueChanged, this, [this](int v) {
    if (!updating_) ster_.SetPowerPosition(v);
  });
  connect(k_zalwyl_, &QToolButton::clicked, this, [this] { ster_.HeatingButton(); });
  auto* speed = new QGroupBox(txt("GroupSpeed.Caption"), this);
  speed->setObjectName("GroupSpeed");
  auto* speedRow = new QHBoxLayout(speed);
  auto* speedMinus = Named(new QToolButton(this), "sbSpeed_Minus");
  auto* speedPlus = Named(new QToolButton(this), "sbSpeed_Plus");
  speedMinus->setText("-");
  speedPlus->setText("+");
  VScroll_ = Named(new QScrollBar(Qt::Horizontal, this), "VScroll");
  speedlabel_ = Named(new QLabel(this), "speedlabel");
  speedLabelJm_ = Named(new QLabel(this), "speedLabelJm");
  for (QWidget* w :
       std::initializer_list<QWidget*>{speedMinus, VScroll_, speedPlus, speedlabel_, speedLabelJm_})
    speedRow->addWidget(w);
  speedRow->setStretch(1, 1);
  connect(speedMinus, &QToolButton::clicked, this, [this] { ster_.SpeedMinus(); });
  connect(speedPlus, &QToolButton::clicked, this, [this] { ster_.SpeedPlus(); });
  connect(VScroll_, &QScrollBar::valueChanged, this, [this](int v) {
    if (!updating_) ster_.SetSpeedPosition(v);
  });
  sliders->addWidget(power);
  sliders->addWidget(speed);
  column->addWidget(Panel("pSuwaki", this, sliders));

  // machine functions
  auto* functions = new QGridLayout;
  // Without a caption key the object name itself becomes the caption, as for "btnParametry_KSX".
  auto button = [&](const char* name, const char* captionKey, void (TsterWindow::*signal)()) {
    auto* b = Named(new QPushButton(captionKey ? txt(captionKey) : QString(name), this), name);
    connect(b, &QPushButton::clicked, this, signal);
    return b;
  };
  btnHome_ = button("btnHome", "bazuj.caption", &TsterWindow::homeClicked);
  btnMoveTo_ = button("btnMoveTo", "keyprzesun.caption", &TsterWindow::moveToClicked);
  btnPunktyBazowe_ = button("btnPunktyBazowe", "base.Caption", &TsterWindow::basePointsClicked);
  btnPochylStrune_ = button("btnPochylStrune", "btnPochylStrune.caption", &TsterWindow::tiltWireClicked);
  btnParametry_KSX_ = button("btnParametry_KSX", nullptr, &TsterWindow::ksxParametersClicked);
  auto* lejkowe = Named(new QPushButton("btnTestLejkowe", this), "btnTestLejkowe");
  lejkowe->hide();
  functions->addWidget(btnHome_, 0, 0);
  functions->addWidget(btnMoveTo_, 0, 1);
  functions->addWidget(btnPunktyBazowe_, 1, 0);
  functions->addWidget(btnPochylStrune_, 1, 1);
  functions->addWidget(btnParametry_KSX_, 2, 0);
  pPrzyciski_ = Panel("pPrzyciski", this, functions);
  column->addWidget(pPrzyciski_);

  // turntable
  auto* table = new QHBoxLayout;
  btnTurnTableLeft_ = jogImage("btnTurnTableLeft", JogImage::TurnLeft, Qt::LeftArrow, "ksl.Hint");
  btnTurnTableRight_ = jogImage("btnTurnTableRight", JogImage::TurnRight, Qt::RightArrow, "ksr.Hint");
  btnTurnTableHome_ = Named(new QToolButton(this), "btnTurnTableHome");
  btnTurnTableHome_->setText("0°");
  btnTurnTableTwoPosition_ = Named(new QToolButton(this), "btnTurnTableTwoPosition");
  btnTurnTableTwoPosition_->setText("0°/90°");
  connect(btnTurnTableHome_, &QToolButton::clicked, this, &TsterWindow::turnTableHomeClicked);
  connect(btnTurnTableTwoPosition_, &QToolButton::clicked, this, &TsterWindow::twoPositionClicked);
  for (QWidget* w : std::initializer_list<QWidget*>{btnTurnTableLeft_, btnTurnTableHome_,
                                                    btnTurnTableTwoPosition_, btnTurnTableRight_})
    table->addWidget(w);
  pStol_ = Panel("pStol", this, table);
  column->addWidget(pStol_);

  // hidden service panels
  auto* firmware = new QHBoxLayout;
  auto* upgrade = button("btnUpgrade", "btnUpgrade.caption", &TsterWindow::upgradeClicked);
  auto* restore = button("btnRestoreEPROM", "btnRestoreEPROM.caption", &TsterWindow::restoreEepromClicked);
  firmware->addWidget(upgrade);
  firmware->addWidget(restore);
  pUpgradeFirmware_ = Panel("pUpgradeFirmware", this, firmware);
  column->addWidget(pUpgradeFirmware_);

  auto* service = new QGridLayout;
  chwilowa_ = Named(new QProgressBar(this), "chwilowa");
  // The range starts at 1, and Refresh raises values below 1 to 1, so a zero reading still lands
  // inside the range and shows an empty bar.
  chwilowa_->setRange(1, 3000);
  chwilowa_->setTextVisible(false);
  chwilowaLabel_ = Named(new QLabel(this), "chwilowaLabel");
  UsbError_ = Named(new QLabel(this), "UsbError");
  auto* vexa = Named(new QPushButton("Test Vexa", this), "bestVexa");
  connect(vexa, &QPushButton::clicked, this, [this] { ster_.TestVexa(); });
  service->addWidget(chwilowa_, 0, 0, 1, 2);
  service->addWidget(chwilowaLabel_, 1, 0);
  service->addWidget(UsbError_, 1, 1);
  service->addWidget(vexa, 2, 0);
  pSerwis_ = Panel("pSerwis", this, service);
  column->addWidget(pSerwis_);

  auto* debug = new QGridLayout;
  int row = 0;
  // Box i goes to row i/2 and column i%2.
  for (const NamedBit& b : kBits) {
    auto* box = Named(new QCheckBox(b.name, this), b.name);
    box->setEnabled(false);
    stateBoxes_.append(box);
    debug->addWidget(box, row / 2, row % 2);
    ++row;
  }
  // Rounding up gives the first free row: ten boxes fill rows 0–4, so (10+1)/2 = 5; with nine
  // boxes it would also be 5, since row 4 holds the lone last box.
  row = (row + 1) / 2;
  lSelSpeed_ = Named(new QLabel(this), "lSelSpeed");
  lSelPwr_ = Named(new QLabel(this), "lSelPwr");
  lValPwr_ = Named(new QLabel(this), "lValPwr");
  lOmronStatus_ = Named(new QLabel(this), "lOmronStatus");
  debug->addWidget(lSelSpeed_, row, 0);
  // Two widgets share a row; the row advances after the second.
  debug->addWidget(lSelPwr_, row++, 1);
  debug->addWidget(lValPwr_, row, 0);
  debug->addWidget(lOmronStatus_, row++, 1);
  auto* fake = Named(new QPushButton(QString::fromUtf8("Fałszywe Bazowanie"), this), "btnFalszyweBazowanie");
  auto* forget = Named(new QPushButton("ByloBazowanie Zeruj", this), "btnByloBazowanieZeruj");
  connect(fake, &QPushButton::clicked, this, [this] { ster_.FalszyweBazowanie(); });
  connect(forget, &QPushButton::clicked, this, [this] { ster_.ByloBazowanieZeruj(); });
  debug->addWidget(fake, row, 0);
  debug->addWidget(forget, row++, 1);
  cbKeyIsDown_ = Named(new QCheckBox("KeyIsDown", this), "cbKeyIsDown");
  cbMouseIsDown_ = Named(new QCheckBox("MouseIsDown", this), "cbMouseIsDown");
  cbBylaWruchuGdyWcisnieto_ =
      Named(new QCheckBox("bylaWruchuGdyWcisnieto", this), "cbBylaWruchuGdyWcisnieto");
  // These boxes only show Tster's flags; the user cannot change them.
  for (QCheckBox* b : {cbKeyIsDown_, cbMouseIsDown_, cbBylaWruchuGdyWcisnieto_}) b->setEnabled(false);
  debug->addWidget(cbKeyIsDown_, row, 0);
  debug->addWidget(cbMouseIsDown_, row++, 1);
  debug->addWidget(cbBylaWruchuGdyWcisnieto_, row, 0);
  pDebug_ = Panel("pDebug", this, debug);
  column->addWidget(pDebug_);
  column->addStretch(1);
  Refresh();
}

void TsterWindow::Start() {
  // The timer runs only when Create succeeds; Refresh runs in either case, so the panel shows the
  // current view even without a connection.
  if (ster_.Create()) timer_->start(100);
  Refresh();
}

void TsterWindow::onTimer() {
  // A tick's waits handle events; a message box it opens runs its own loop.
  if (ticking_ || !ster_.TimerEnabled()) return;
  ticking_ = true;
  // Visibility is sent with every tick, so Tster sees the panel's state even while it is hidden
  // and the timer keeps running.
  ster_.SetVisible(isVisible());
  const Clock::Ms next = ster_.Tick();
  ticking_ = false;
  // Tick returns the delay before the next tick in milliseconds; a result of 50 ms starts the
  // timer for 50 ms.
  timer_->start(int(next.count()));
}

void TsterWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  ster_.SetVisible(true);
  ster_.Activate();
  // The timer is started only when Tster allows it and no tick is already waiting, so showing the
  // panel never makes two timer chains.
  if (ster_.TimerEnabled() && !timer_->isActive()) timer_->start(100);
  setFocus();
}

// Hiding tells Tster and calls Deactivate but leaves the timer running.
void TsterWindow::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  ster_.SetVisible(false);
  ster_.Deactivate();
}

void TsterWindow::Refresh() {
  const TsterView& v = ster_.View();
  // updating_ stays set for the whole refresh, so no slider signal sent during it reaches Tster.
  updating_ = true;
  setWindowTitle(Q(v.caption));
  lwmxf_->setText(Q(v.lwmxf));
  lwmyf_->setText(Q(v.lwmyf));
  lwmyb_->setText(Q(v.lwmyb));
  lwms_->setText(Q(v.lwms));
  wmxf_->setText(Q(v.wmxf));
  wmyf_->setText(Q(v.wmyf));
  wmyb_->setText(Q(v.wmyb));
  wms_->setText(Q(v.wms));
  // Positions are blue while connected and grey otherwise.
  const QString colour = v.connected ? "color: #0066cc;" : "color: grey;";
  for (QLabel* l : {lwmxf_, lwmyf_, lwmyb_, lwms_, wmxf_, wmyf_, wmyb_, wms_}) l->setStyleSheet(colour);
  // The back tower Y row, the angle between the Y axes, the wire picture and the tilt button all
  // show only with independent Y axes.
  for (QLabel* l : {lwmyb_, wmyb_, katMiedzyY_, lStrunaWizualizacja_}) l->setVisible(v.independentY);
  btnPochylStrune_->setVisible(v.independentY);
  btnParametry_KSX_->setVisible(v.btnParametry_KSX);
  lwms_->setVisible(v.showS);
  wms_->setVisible(v.showS);
  katMiedzyY_->setText(Q(v.katMiedzyY));
  lStrunaWizualizacja_->setText(Q(v.lStrunaWizualizacja));
  wersjaARMa_->setText(Q(v.wersjaARMa));
  lDrut_->setText(Q(v.wireLabel));

  VScroll_->setRange(v.vscrollMin, v.vscrollMax);
  VScroll_->setPageStep(v.vscrollLarge);
  VScroll_->setSingleStep(v.vscrollSmall);
  VScroll_->setValue(v.vscrollPos);
  speedlabel_->setText(Q(v.speedlabel));
  speedLabelJm_->setText(Q(v.speedLabelJm));
  PScroll_->setRange(v.pscrollMin, v.pscrollMax);
  PScroll_->setPageStep(v.pscrollLarge);
  PScroll_->setSingleStep(v.pscrollSmall);
  PScroll_->setValue(v.pscrollPos);
  PowerLabel_->setText(Q(v.PowerLabel));
  PowerLabelJm_->setText(Q(v.PowerLabelJm));
  k_zalwyl_->setChecked(v.heatingOn);

  // Jog arrows, heating and the machine-movement buttons need both a connection and motion
  // permission; STOP and the KSX parameters button are not affected.
  const bool motion = v.connected && v.motionEnabled;
  for (QToolButton* b : jogImages_) b->setEnabled(motion);
  for (QWidget* w : std::initializer_list<QWidget*>{k_zalwyl_, btnHome_, btnMoveTo_, btnPunktyBazowe_,
                                                    btnPochylStrune_, cbZalaczDrutWczasieRuchu_,
                                                    btnTurnTableLeft_, btnTurnTableRight_, btnTurnTableHome_})
    w->setEnabled(motion);
  btnTurnTableTwoPosition_->setEnabled(v.connected && v.twoPositionEnabled);
  pYfYb_->setVisible(v.frontBackBoxes);
  KeyFront_->setEnabled(v.frontBackEnabled);
  KeyBack_->setEnabled(v.frontBackEnabled);
  pStol_->setVisible(v.pStol);
  btnTurnTableLeft_->setVisible(v.turnArrows);
  btnTurnTableRight_->setVisible(v.turnArrows);
  btnTurnTableHome_->setVisible(v.turnHome);
  btnTurnTableTwoPosition_->setVisible(v.twoPosition);

  pDebug_->setVisible(v.pDebug);
  pSerwis_->setVisible(v.pSerwis);
  pUpgradeFirmware_->setVisible(v.pUpgradeFirmware);
  // Drive bits are tested against driveStatus with the mask cut to int32_t; all other bits are
  // tested against the state word.
  for (int i = 0; i < stateBoxes_.size(); ++i) {
    const NamedBit& b = kBits[i];
    stateBoxes_[i]->setChecked(b.drive ? (v.driveStatus & int32_t(b.mask)) != 0 : (v.state & b.mask) != 0);
  }
  lSelSpeed_->setText(Q(v.lSelSpeed));
  lSelPwr_->setText(Q(v.lSelPwr));
  lValPwr_->setText(Q(v.lValPwr));
  lOmronStatus_->setText(Q(v.lOmronStatus));
  chwilowa_->setValue(std::max(1, v.chwilowa));
  chwilowaLabel_->setText(Q(v.chwilowaLabel));
  UsbError_->setText(Q(v.UsbError));
  // These flags are read from Tster itself, not from the view.
  cbKeyIsDown_->setChecked(ster_.KeyJogActive);
  cbMouseIsDown_->setChecked(ster_.MouseJogActive);
  cbBylaWruchuGdyWcisnieto_->setChecked(ster_.bylaWruchuGdyWcisnieto);
  updating_ = false;
}

// Maps a Qt key to a vk code: keypad digits map by offset, so keypad 3 gives vk::kNumpad0 + 3;
// plus and minus count only from the keypad, and other digits or unlisted keys give 0, which every
// caller treats as a key the panel does not handle.
int TsterWindow::KeyCode(const QKeyEvent* e) {
  const bool keypad = e->modifiers() & Qt::KeypadModifier;
  const int k = e->key();
  if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9) return vk::kNumpad0 + (k - Qt::Key_0);
  switch (k) {
    case Qt::Key_Left:
      return vk::kLeft;
    case Qt::Key_Right:
      return vk::kRight;
    case Qt::Key_Up:
      return vk::kUp;
    case Qt::Key_Down:
      return vk::kDown;
    case Qt::Key_PageUp:
      return vk::kPageUp;
    case Qt::Key_PageDown:
      return vk::kPageDown;
    case Qt::Key_Home:
      return vk::kHome;
    case Qt::Key_Insert:
      return vk::kInsert;
    case Qt::Key_Escape:
      return vk::kEscape;
    case Qt::Key_Control:
      return vk::kControl;
    case Qt::Key_Plus:
      return keypad ? vk::kAdd : 0;
    case Qt::Key_Minus:
      return keypad ? vk::kSubtract : 0;
    case Qt::Key_E:
      return vk::kE;
    case Qt::Key_F12:
      return vk::kF12;
    default:
      return 0;
  }
}

namespace {
// Same Shift, Control, Alt order as the jog buttons use.
KeyModifiers ModifiersOf(const QKeyEvent* e) {
  const auto m = e->modifiers();
  return {bool(m & Qt::ShiftModifier), bool(m & Qt::ControlModifier), bool(m & Qt::AltModifier)};
}
}  // namespace

// Auto-repeat presses are skipped, so holding a key gives one KeyDown; the jog then runs until
// KeyUp arrives.
void TsterWindow::ArrowKey(QKeyEvent* e) {
  if (e->isAutoRepeat()) return;
  if (const int code = KeyCode(e)) ster_.KeyDown(code, ModifiersOf(e));
}

// Sends KeyUp for any mapped key, with no auto-repeat check.
void TsterWindow::ReleaseDuringWait(QKeyEvent* e) {
  if (const int code = KeyCode(e)) ster_.KeyUp(code, ModifiersOf(e));
}

// False when no widget has the focus.
bool TsterWindow::focusInside() const {
  QWidget* f = QApplication::focusWidget();
  return f && (f == this || isAncestorOf(f));
}

// Since the filter sits on the application, it sees events for every object. A double click on the
// version label goes to Tster and is consumed. Key releases go to KeyUp wherever the focus is and
// are never consumed. Key presses count only while the focus is inside the panel: unmapped keys,
// the four arrows and F12 without Control pass on, and other mapped keys call KeyDown, except on
// auto-repeat, and are consumed so the focused widget does not also act on them. Ctrl+F12 reaches
// KeyDown; plain F12 passes on.
bool TsterWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == wersjaARMa_ && e->type() == QEvent::MouseButtonDblClick) {
    ster_.VersionDoubleClick();
    return true;
  }
  // Each key reaches the program once, through its window.
  if (!watched->isWindowType() || !isVisible()) return false;
  if (e->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Releases matter wherever the focus is: a jog runs until its key comes up.
    if (!k->isAutoRepeat())
      if (const int code = KeyCode(k)) ster_.KeyUp(code, ModifiersOf(k));
    return false;
  }
  if (e->type() != QEvent::KeyPress || !focusInside()) return false;
  auto* k = static_cast<QKeyEvent*>(e);
  const int code = KeyCode(k);
  // The arrow keys come through the main window's keyboard rules.
  if (code == 0 || code == vk::kLeft || code == vk::kRight || code == vk::kUp || code == vk::kDown)
    return false;
  // Only F12 together with Control is taken by the panel.
  if (k->key() == Qt::Key_F12 && !(k->modifiers() & Qt::ControlModifier)) return false;
  if (!k->isAutoRepeat()) ster_.KeyDown(code, ModifiersOf(k));
  return true;
}

}  // namespace tresmont
