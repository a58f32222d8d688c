/*
 * Collects a move (a choice between two modes plus X, Y and an optional angle delta) and passes it
 * to a Tprzesun model, which runs it. The widgets are built once with the angle row hidden; each
 * show calls FormActivate, which takes the caption, the unit text and whether the angle row is
 * shown from the model. WykonajClick copies the fields into the model, starts the move with
 * onMoveEnded as its completion callback and closes with OK at once. MakeNumberField is also used
 * by the wire tilt dialog.
 */
#include "gui/manual/TprzesunWindow.h"
#include "gui/app/QtText.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tresmont {

QDoubleSpinBox* MakeNumberField(const char* name, int decimals, double min, double max, QWidget* parent) {
  auto* f = new QDoubleSpinBox(parent);
  f->setObjectName(name);
  f->setLocale(QLocale::c());
  f->setDecimals(decimals);
  f->setRange(min, max);
  f->setButtonSymbols(QAbstractSpinBox::NoButtons);
  return f;
}

TprzesunWindow::TprzesunWindow(Tprzesun& model, const tInterfejs& texts, QString turntableItem,
                               QWidget* parent)
    : QDialog(parent), model_(model), texts_(texts), turntableItem_(std::move(turntableItem)) {
  setObjectName("Tprzesun");
  setWindowTitle(Q(texts.dajTxt("Move_wire", "caption")));
  auto* main = new QFrame(this);
  main->setObjectName("pGlownyPrzesun");
  auto* group = new QGroupBox(Q(texts.dajTxt("Move_wire", "przesun.caption")), main);
  group->setObjectName("Przesun");
  przesun_ = new QButtonGroup(this);
  auto* groupLayout = new QVBoxLayout(group);
  for (int i = 0; i < 2; ++i) {
    auto* item =
        new QRadioButton(Q(texts.dajTxt("Move_wire", i == 0 ? "przesun.Item0" : "przesun.Item1")), group);
    item->setObjectName(QString("PrzesunItem%1").arg(i));
    przesun_->addButton(item, i);
    groupLayout->addWidget(item);
  }
  // Any Przesun other than 0 selects the second item; WykonajClick writes back only 0 or 1.
  przesun_->button(model_.Przesun == 0 ? 0 : 1)->setChecked(true);

  // X and Y allow ±1e6 with three decimals; the angle allows ±3600 degrees with two.
  const double big = 1e6;
  deltaX_ = MakeNumberField("delta_x", 3, -big, big, main);
  deltaY_ = MakeNumberField("delta_y", 3, -big, big, main);
  deltaZ_ = MakeNumberField("delta_z", 2, -3600, 3600, main);
  auto label = [main](const char* name, const QString& text) {
    auto* l = new QLabel(text, main);
    l->setObjectName(name);
    return l;
  };
  auto* grid = new QGridLayout;
  grid->addWidget(label("Label1", "X="), 0, 0);
  grid->addWidget(deltaX_, 0, 1);
  grid->addWidget(unitX_ = label("Label4", {}), 0, 2);
  grid->addWidget(label("Label2", "Y="), 1, 0);
  grid->addWidget(deltaY_, 1, 1);
  grid->addWidget(unitY_ = label("Label5", {}), 1, 2);
  grid->addWidget(lDeltaZ_ = label("lDelta_Z", {}), 2, 0);
  grid->addWidget(deltaZ_, 2, 1);
  grid->addWidget(lDeltaZJm_ = label("lDelta_Z_JM", QString::fromUtf8("°")), 2, 2);
  // The "&" that FormActivate puts in this label's text makes Alt plus that letter move the focus
  // to deltaZ_.
  lDeltaZ_->setBuddy(deltaZ_);
  auto* mainLayout = new QVBoxLayout(main);
  mainLayout->addWidget(group);
  mainLayout->addLayout(grid);

  auto* buttons = new QFrame(this);
  buttons->setObjectName("pPrzyciski");
  auto* wykonaj = new QPushButton(Q(texts.dajTxt("Move_wire", "wykonaj.caption")), buttons);
  wykonaj->setObjectName("wykonaj");
  wykonaj->setDefault(true);
  auto* cancel = new QPushButton(Q(texts.dajTxt("Move_wire", "cancel.caption")), buttons);
  cancel->setObjectName("cancel");
  auto* buttonLayout = new QHBoxLayout(buttons);
  buttonLayout->addWidget(wykonaj);
  buttonLayout->addWidget(cancel);
  connect(wykonaj, &QPushButton::clicked, this, &TprzesunWindow::WykonajClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(main);
  layout->addWidget(buttons);
  // The angle row stays hidden until FormActivate checks the model.
  for (QWidget* w : AngleRow()) w->hide();
}

void TprzesunWindow::showEvent(QShowEvent* e) {
  FormActivate();
  QDialog::showEvent(e);
}

void TprzesunWindow::FormActivate() {
  setWindowTitle(
      Q(model_.Caption(texts_.dajTxt("Move_wire", "caption"), texts_.dajTxt("Control", "KeyFront.Caption"),
                       texts_.dajTxt("Control", "KeyBack.Caption"))));
  const QString unit = Q(model_.UnitLabel());
  unitX_->setText(unit);
  unitY_->setText(unit);
  const bool angle = model_.AngleRowVisible();
  for (QWidget* w : AngleRow()) w->setVisible(angle);
  // The first letter of turntableItem_ names the angle field, or "S" when it is empty; for example
  // "Rotary" gives the label "&R=" and the shortcut Alt+R.
  const QString first = turntableItem_.isEmpty() ? QString("S") : turntableItem_.left(1);
  lDeltaZ_->setText("&" + first + "=");
  lDeltaZ_->setToolTip(turntableItem_);
  deltaZ_->setToolTip(turntableItem_);
}

void TprzesunWindow::WykonajClick() {
  model_.Przesun = przesun_->checkedId() == 0 ? 0 : 1;
  model_.delta_x = deltaX_->value();
  model_.delta_y = deltaY_->value();
  // When the angle row is hidden, 0 is sent, so a value left in the hidden field cannot turn the
  // table.
  model_.delta_z = deltaZ_->isVisible() ? deltaZ_->value() : 0;
  // The dialog closes right after the model is called; onMoveEnded runs whenever the model's move
  // sequence ends.
  model_.WykonajClick(onMoveEnded);
  accept();
}

}  // namespace tresmont
