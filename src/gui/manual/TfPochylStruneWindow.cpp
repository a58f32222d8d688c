/*
 * Edits a TfPochylStrune model: the tilt as an angle or a slope in per cent, the tilt direction
 * and the obstacle sizes. The angle and per cent fields are kept in step by asking the model for
 * the partner value after each edit, with echo_ blocking the loop this would start. Nothing else
 * reaches the model while editing; TakeFields copies all fields in one go just before "btnWykonaj"
 * or "btnWyrownajY" runs the model's action and closes the dialog.
 */
#include "gui/manual/TfPochylStruneWindow.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/app/QtText.h"
#include "gui/manual/TprzesunWindow.h"

namespace tresmont {

TfPochylStruneWindow::TfPochylStruneWindow(TfPochylStrune& model, const tInterfejs& texts, QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName("TfPochylStrune");
  const auto text = [&texts](const char* key) { return Q(texts.dajTxt("PochylStrune", key)); };
  setWindowTitle(text("fPochylStrune.caption"));
  const auto label = [](const char* name, const QString& caption, QWidget* parent) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
  };

  auto* angle = new QFrame(this);
  angle->setObjectName("pYPodKatem");
  // The angle is limited to 0–89 degrees and the slope to 0–5000 per cent, both with two decimals.
  kat_ = MakeNumberField("feNachylenieStrunyKat", 2, 0, 89, angle);
  procenty_ = MakeNumberField("feNachylenieStrunyProcenty", 2, 0, 5000, angle);
  auto* angleGrid = new QGridLayout(angle);
  angleGrid->addWidget(label("lNachylenieStrunyKat", text("lNachylenieStrunyKat.caption"), angle), 0, 0, 1,
                       4);
  angleGrid->addWidget(kat_, 1, 0);
  angleGrid->addWidget(label("lZnakStopnia", QString::fromUtf8("°"), angle), 1, 1);
  angleGrid->addWidget(procenty_, 1, 2);
  angleGrid->addWidget(label("lZnakProcent", "%", angle), 1, 3);
  // The model converts the new angle to per cent; setting procenty_ fires that field's own
  // valueChanged, which would call SetPercent and write a value back into kat_. With echo_ set,
  // that handler returns at once, so typing 30 in the angle field changes the per cent field once
  // and leaves the typed 30 untouched.
  connect(kat_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    if (echo_) return;
    model_.SetAngle(v);
    echo_ = true;
    procenty_->setValue(model_.feNachylenieStrunyProcenty);
    echo_ = false;
  });
  connect(procenty_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    if (echo_) return;
    model_.SetPercent(v);
    echo_ = true;
    kat_->setValue(model_.feNachylenieStrunyKat);
    echo_ = false;
  });

  auto* direction = new QGroupBox(text("rgKierunekNachyleniaStruny.caption"), this);
  direction->setObjectName("rgKierunekNachyleniaStruny");
  kierunek_ = new QButtonGroup(this);
  auto* directionLayout = new QVBoxLayout(direction);
  for (int i = 0; i < 2; ++i) {
    auto* item = new QRadioButton(
        text(i == 0 ? "rgKierunekNachyleniaStrunyItem0" : "rgKierunekNachyleniaStrunyItem1"), direction);
    item->setObjectName(QString("rgKierunekNachyleniaStrunyItem%1").arg(i));
    kierunek_->addButton(item, i);
    directionLayout->addWidget(item);
  }
  // Button id 1 stands for kFrontHigher and id 0 for any other value; TakeFields maps id 1 back to
  // kFrontHigher and everything else to kBackHigher.
  kierunek_->button(model_.rgKierunekNachyleniaStruny == kFrontHigher ? 1 : 0)->setChecked(true);

  auto* obstacle = new QFrame(this);
  obstacle->setObjectName("pPrzeszkoda");
  x0_ = MakeNumberField("fePrzeszkodaXodFrontu", 1, 0, 100000, obstacle);
  h_ = MakeNumberField("fePrzeszkodaY", 1, 0, 100000, obstacle);
  w_ = MakeNumberField("fePrzeszkodaSzerokosc", 1, 0, 100000, obstacle);
  x0_->setValue(model_.fePrzeszkodaXodFrontu);
  h_->setValue(model_.fePrzeszkodaY);
  w_->setValue(model_.fePrzeszkodaSzerokosc);
  auto* obstacleGrid = new QGridLayout(obstacle);
  obstacleGrid->addWidget(label("lUwzglednijPrzeszkode", text("lUwzglednijPrzeszkode.caption"), obstacle), 0,
                          0, 1, 2);
  obstacleGrid->addWidget(label("lPrzeszkodaXodFrontu", text("lPrzeszkodaXodFrontu.caption"), obstacle), 1,
                          0);
  obstacleGrid->addWidget(x0_, 1, 1);
  obstacleGrid->addWidget(label("lPrzeszkodaY", text("lPrzeszkodaY.caption"), obstacle), 2, 0);
  obstacleGrid->addWidget(h_, 2, 1);
  obstacleGrid->addWidget(label("lPrzeszkodaSzerokosc", text("lPrzeszkodaSzerokosc.caption"), obstacle), 3,
                          0);
  obstacleGrid->addWidget(w_, 3, 1);
  // Whether the obstacle panel shows is decided once, when the dialog is built.
  obstacle->setVisible(model_.ObstacleShown());

  auto* buttons = new QFrame(this);
  buttons->setObjectName("pPrzyciski");
  auto* buttonLayout = new QHBoxLayout(buttons);
  const auto button = [&](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, buttons);
    b->setObjectName(name);
    // With auto-default off, a focused button does not take over Enter, so Enter always reaches
    // "btnWykonaj".
    b->setAutoDefault(false);
    buttonLayout->addWidget(b);
    return b;
  };
  auto* wykonaj = button("btnWykonaj", text("btnWykonaj.caption"));
  auto* wyrownaj = button("btnWyrownajY", text("btnWyrownajY.caption"));
  auto* cancel = button("btnCancel", text("btnCancel.caption"));
  // These two buttons are created with their object names but stay hidden and have no connections.
  button("btnTestKolizji", "Test")->hide();
  button("btnPokazPanelPrzeszkody", "...")->hide();
  wykonaj->setDefault(true);
  connect(wykonaj, &QPushButton::clicked, this, &TfPochylStruneWindow::btnWykonajClick);
  connect(wyrownaj, &QPushButton::clicked, this, &TfPochylStruneWindow::btnWyrownajYClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Enter in any field reaches the default button (set); Escape cancels.

  auto* layout = new QVBoxLayout(this);
  for (QWidget* w : std::initializer_list<QWidget*>{angle, direction, obstacle, buttons})
    layout->addWidget(w);
}

void TfPochylStruneWindow::TakeFields() {
  model_.rgKierunekNachyleniaStruny = kierunek_->checkedId() == 1 ? kFrontHigher : kBackHigher;
  model_.fePrzeszkodaXodFrontu = x0_->value();
  model_.fePrzeszkodaY = h_->value();
  model_.fePrzeszkodaSzerokosc = w_->value();
  // The angle is set last and the per cent field is never read here: the model derives the slope
  // from the angle, so both stay consistent.
  model_.SetAngle(kat_->value());
}

void TfPochylStruneWindow::btnWykonajClick() {
  TakeFields();
  // A false result closes the dialog as rejected, so the caller can tell that the tilt did not
  // run.
  if (model_.btnWykonajClick())
    accept();
  else
    reject();
}

void TfPochylStruneWindow::btnWyrownajYClick() {
  TakeFields();
  model_.btnWyrownajYClick();
  // Levelling closes with OK whatever the model does.
  accept();
}

}  // namespace tresmont
