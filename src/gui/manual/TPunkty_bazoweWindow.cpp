/*
 * Shows the base points held by a TPunkty_bazowe model and sends every user action back to it. The
 * list widget holds no state of its own: each click, button press and show calls into the model
 * and then rebuilds the list, the current row and the enabled state of "usun" and "ustaw" in
 * Refresh. Double click and "ustaw" both go through ustawClick, which hands onMoveEnded to the
 * model and closes with OK only when the model says the move was accepted.
 */
#include "gui/manual/TPunkty_bazoweWindow.h"
#include "gui/app/QtText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tresmont {

TPunkty_bazoweWindow::TPunkty_bazoweWindow(TPunkty_bazowe& model, const tInterfejs& texts, QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName("TPunkty_bazowe");
  setWindowTitle(Q(texts.dajTxt("Base_points", "caption")));
  auto* panel = new QFrame(this);
  panel->setObjectName("Panel1");
  lista_ = new QListWidget(panel);
  lista_->setObjectName("lista");
  // Several rows can be selected, but only one row index, the clicked or current one, ever reaches
  // the model.
  lista_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QFont mono("Monospace");
  mono.setStyleHint(QFont::TypeWriter);
  lista_->setFont(mono);
  (new QVBoxLayout(panel))->addWidget(lista_);

  auto* buttons = new QFrame(this);
  buttons->setObjectName("pPrzyciski");
  auto button = [&](const char* name) {
    auto* b = new QPushButton(Q(texts.dajTxt("Base_points", std::string(name) + ".Caption")), buttons);
    b->setObjectName(name);
    return b;
  };
  ustaw_ = button("ustaw");
  auto* anuluj = button("anuluj");
  auto* dodaj = button("Dodaj");
  usun_ = button("usun");
  auto* buttonLayout = new QHBoxLayout(buttons);
  for (QPushButton* b : {ustaw_, anuluj, dodaj, usun_}) buttonLayout->addWidget(b);

  // The row goes to the model first, and then the list is rebuilt, so any change the model makes
  // to selection or button enablement shows at once.
  connect(lista_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    model_.listaClick(lista_->row(item));
    Refresh();
  });
  connect(lista_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    model_.listaClick(lista_->row(item));
    ustawClick();
  });
  connect(dodaj, &QPushButton::clicked, this, [this] {
    model_.DodajClick();
    Refresh();
  });
  connect(usun_, &QPushButton::clicked, this, [this] {
    model_.usunClick();
    Refresh();
  });
  connect(ustaw_, &QPushButton::clicked, this, &TPunkty_bazoweWindow::ustawClick);
  connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addWidget(buttons);
  Refresh();
}

void TPunkty_bazoweWindow::showEvent(QShowEvent* e) {
  Refresh();
  QDialog::showEvent(e);
}

void TPunkty_bazoweWindow::Refresh() {
  // The list is rebuilt from model_.lista; an ItemIndex below zero leaves no current row.
  lista_->clear();
  for (const std::string& item : model_.lista) lista_->addItem(Q(item));
  if (model_.ItemIndex >= 0) lista_->setCurrentRow(model_.ItemIndex);
  usun_->setEnabled(model_.usunEnabled);
  ustaw_->setEnabled(model_.ustawEnabled);
}

void TPunkty_bazoweWindow::ustawClick() {
  // The current row is sent again because keyboard navigation moves it without firing itemClicked,
  // so the model acts on the row the user sees.
  if (lista_->currentRow() >= 0) model_.listaClick(lista_->currentRow());
  // When the model returns false, the dialog stays open.
  if (model_.ustawClick(onMoveEnded)) accept();
}

}  // namespace tresmont
