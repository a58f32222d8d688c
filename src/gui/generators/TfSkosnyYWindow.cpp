/*
 * Runs the roof panel cutting station as a modal, maximised dialog over the TfSkosnyY model, which
 * it also serves as host for messages, questions, transmission, pausing, journal entries and the
 * time of day. A chosen CSV list goes to the model and its rows to the table. Buttons and row
 * clicks call the model and then ShowModel, which follows the model's selected row, counters,
 * panel info and START state. A 500 ms timer ticks the model and shows its status and idle texts.
 * While open, the window chains itself into the manual panel's job-end callback and puts the
 * previous one back when destroyed.
 */
#include "gui/generators/TfSkosnyYWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "config/konfig.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/app/MainJobControl.h"
#include "gui/controller/ControllerLink.h"
#include "gui/controller/TransmitTimer.h"
#include "gui/manual/ManualMotionWindows.h"
#include "gui/manual/ManualPanel.h"

namespace tresmont {
namespace {

// Every model string reaches Qt through here, read as UTF-8 by fromStdString.
QString FunnelQ(const std::string& s) {
  return QString::fromStdString(s);
}

constexpr unsigned kCutRowColour = 0x0000FF;  // red text, 0x00BBGGRR
// Fixed width given to each computed column whenever those columns are shown, overriding the width
// from resizeColumnsToContents.
constexpr int kComputedColumnWidth = 100;

}  // namespace

TfSkosnyYWindow::TfSkosnyYWindow(TMainForm& form, ControllerLink& link, ManualPanel& panel,
                                 JobControlWindow& job, const TDlgkonfig& konfig, FunnelJournal journal,
                                 QWidget* parent)
    : QDialog(parent), form_(form), link_(link), panel_(&panel), job_(job), journal_(std::move(journal)) {
  setObjectName("TfSkosnyY");
  // Deleted on close; InstallFunnelStation keeps no pointer and finds an open window again by the
  // object name set above.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Panele dachowe");
  setModal(true);
  const ProgramContext& c = form.context();
  const tInterfejs* texts = &c.texts();
  // The model gets this window as its host, a text lookup capturing a pointer to the context's
  // texts, the data folder and station settings taken from konfig.
  model_ = std::make_unique<TfSkosnyY>(
      link.controller(), panel.motion().context(), link.clock(), *this,
      [texts](std::string_view s, std::string_view k) { return texts->dajTxt(s, k); }, c.dataDir(),
      FunnelStationSettingsFrom(konfig));
  // The file dialog starts in the data folder; LoadList later moves it to the folder of the last
  // chosen list.
  listFolder_ = QString::fromStdString(c.dataDir().string());

  auto* load = new QPushButton("Pobierz listę do cięcia", this);
  load->setObjectName("btnPobierzListe");
  connect(load, &QPushButton::clicked, this, [this] { ChooseList(); });
  ePlik_ = new QLineEdit(this);
  ePlik_->setObjectName("ePlik");
  ePlik_->setReadOnly(true);
  auto* bar = new QWidget(this);
  bar->setObjectName("pGora");
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(0, 0, 0, 0);
  barLayout->addWidget(load);
  barLayout->addWidget(ePlik_, 1);
  // Ctrl and a double click on the upper bar show or hide the computed columns.
  bar->installEventFilter(this);

  // One row exists even before a list is loaded, so ShowRows always has a row for the zero
  // counters.
  sgLista_ = new QTableWidget(1, funnel_col::kCount, this);
  sgLista_->setObjectName("sgLista");
  sgLista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgLista_->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgLista_->setSelectionMode(QAbstractItemView::SingleSelection);
  sgLista_->verticalHeader()->hide();
  sgLista_->setStyleSheet("QTableView::item:selected { background: #FF0080; color: white; }");
  QStringList headers;
  for (const char* h : FunnelColumnHeaders()) headers << QString::fromUtf8(h);
  sgLista_->setHorizontalHeaderLabels(headers);
  connect(sgLista_, &QTableWidget::cellClicked, this, [this](int row, int) {
    model_->SelectRow(row);
    ShowModel();
  });
  pmLista_ = new QMenu(this);
  pmLista_->setObjectName("pmLista");
  QAction* remove = pmLista_->addAction("Usuń z kolejki wydruku");
  remove->setObjectName("miUsunZKolejki");
  connect(remove, &QAction::triggered, this, [this] {
    model_->RemoveFromPrintQueue();
    ShowRows();
  });
  QAction* again = pmLista_->addAction("Wydrukuj ponownie");
  again->setObjectName("miWydrukujPonownie");
  connect(again, &QAction::triggered, this, [this] {
    model_->PrintAgain();
    ShowRows();
  });
  sgLista_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(sgLista_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The menu opens only once a list is loaded; both of its actions change the model's queue and
    // then redraw all rows to show the new counters.
    if (model_->dataLoaded) pmLista_->popup(sgLista_->viewport()->mapToGlobal(at));
  });

  mInfo_ = new QPlainTextEdit(this);
  mInfo_->setObjectName("mInfo");
  mInfo_->setReadOnly(true);
  mInfo_->setMaximumHeight(70);

  const auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setMinimumHeight(56);
    QFont f = b->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    b->setFont(f);
    return b;
  };
  QPushButton* ustaw = button("btnUstaw", "USTAW");
  btnStart_ = button("btnStart", "START");
  QPushButton* stop = button("btnStop", "STOP");
  QPushButton* wylacz = button("btnWylacz", "WYŁĄCZ");
  QPushButton* zamknij = button("btnZamknij", "&Zamknij");
  connect(ustaw, &QPushButton::clicked, this, [this] {
    model_->btnUstawClick();
    ShowModel();
  });
  connect(btnStart_, &QPushButton::clicked, this, [this] {
    model_->btnStartClick();
    ShowModel();
  });
  connect(stop, &QPushButton::clicked, this, [this] { model_->btnStopClick(); });
  connect(wylacz, &QPushButton::clicked, this, [this] { model_->btnWylaczClick(); });
  connect(zamknij, &QPushButton::clicked, this, [this] { close(); });

  lStatus_ = new QLabel(this);
  lStatus_->setObjectName("lStatus");
  QFont big = lStatus_->font();
  big.setPointSize(big.pointSize() + 8);
  big.setBold(true);
  lStatus_->setFont(big);
  lBezczynnosc_ = new QLabel(this);
  lBezczynnosc_->setObjectName("lBezczynnosc");

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {ustaw, btnStart_, stop, wylacz}) buttons->addWidget(b, 1);
  buttons->addSpacing(40);
  buttons->addWidget(zamknij);
  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(lStatus_, 1);
  statusRow->addWidget(lBezczynnosc_);
  auto* top = new QVBoxLayout(this);
  top->addWidget(bar);
  top->addWidget(sgLista_, 1);
  top->addWidget(mInfo_);
  top->addLayout(statusRow);
  top->addLayout(buttons);

  // Create runs after every widget exists and before the first ShowRows and ShowModel, which read
  // the model's rows and state.
  model_->Create();
  lBezczynnosc_->setVisible(model_->IdleLabelShown());
  // The end of a program reported by the panel's polling ends the panel's cut.
  previousJobEnded_ = panel.host().jobEnded;
  panel.host().jobEnded = [this] {
    if (previousJobEnded_) previousJobEnded_();
    model_->oglosZakonczenieCieciaPanelaDachowego();
    ShowModel();
  };
  tmrStatus_ = new QTimer(this);
  tmrStatus_->setObjectName("tmrStatus");
  connect(tmrStatus_, &QTimer::timeout, this, [this] { ShowStatus(); });
  // Every 500 ms ShowStatus ticks the model; closeEvent stops the timer once closing is allowed.
  tmrStatus_->start(500);
  ShowRows();
  ShowModel();
}

TfSkosnyYWindow::~TfSkosnyYWindow() {
  // Puts back the handler saved in the constructor, so the panel no longer calls into this window
  // after it is destroyed.
  if (panel_) panel_->host().jobEnded = previousJobEnded_;
}

void TfSkosnyYWindow::ChooseList() {
  const QString file =
      QFileDialog::getOpenFileName(this, form_.Txt("Main_window", "otworz"), listFolder_, "CVS (*.csv)");
  if (!file.isEmpty()) LoadList(file);
}

void TfSkosnyYWindow::LoadList(const QString& file) {
  ePlik_->setText(QDir::toNativeSeparators(file));
  listFolder_ = QFileInfo(file).absolutePath();
  model_->LoadList(file.toStdString());
  ShowRows();
  ShowModel();
}

void TfSkosnyYWindow::ShowRows() {
  const auto& rows = model_->rows;
  // An empty list still keeps one row, showing "0" in the cut and print counters after the other
  // cells are cleared.
  sgLista_->setRowCount(rows.empty() ? 1 : static_cast<int>(rows.size()));
  if (rows.empty()) {
    sgLista_->clearContents();
    for (const int col : {funnel_col::kWycieto, funnel_col::kDruk})
      sgLista_->setItem(0, col, new QTableWidgetItem("0"));
  }
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const FunnelRow& row = rows[static_cast<std::size_t>(r)];
    // A row counts as cut when its cut counter is neither empty nor "0"; for example "2" is cut
    // and "" is not.
    const bool cut = row[funnel_col::kWycieto] != "0" && !row[funnel_col::kWycieto].empty();
    for (int col = 0; col < funnel_col::kCount; ++col) {
      auto* item = new QTableWidgetItem(FunnelQ(row[static_cast<std::size_t>(col)]));
      if (cut)
        item->setForeground(QColor(kCutRowColour & 0xFF, (kCutRowColour >> 8) & 0xFF, kCutRowColour >> 16));
      if (col >= funnel_col::kFirstComputed && col <= funnel_col::kLastComputed)
        item->setBackground(QColor(0xA6, 0xCA, 0xF0));  // sky blue
      sgLista_->setItem(r, col, item);
    }
  }
  sgLista_->resizeColumnsToContents();
  // The computed columns stay hidden unless toggled on; when shown they get the fixed width after
  // the content resize above.
  for (int col = funnel_col::kFirstComputed; col <= funnel_col::kLastComputed; ++col) {
    sgLista_->setColumnHidden(col, !pokazUkryteKol_);
    if (pokazUkryteKol_) sgLista_->setColumnWidth(col, kComputedColumnWidth);
  }
}

void TfSkosnyYWindow::ShowModel() {
  const int selected = model_->nrPobranegoWiersza;
  // Selection follows the model's fetched row only when it names a table row; -1 selects nothing.
  if (selected >= 0 && selected < sgLista_->rowCount()) sgLista_->selectRow(selected);
  // Counters change when a panel has been cut or printed.
  if (model_->dataLoaded) {
    // The first counter cell that differs from the model rebuilds the whole table, which drops the
    // selection, hence the reselect.
    for (int r = 0; r < static_cast<int>(model_->rows.size()); ++r)
      for (const int col : {funnel_col::kWycieto, funnel_col::kDruk})
        if (QTableWidgetItem* item = sgLista_->item(r, col);
            item && item->text() !=
                        FunnelQ(model_->rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)])) {
          ShowRows();
          sgLista_->selectRow(selected);
          break;
        }
  }
  // Info text of the selected row's panel, empty when no row is selected.
  mInfo_->setPlainText(selected >= 0 ? FunnelQ(model_->pp.GetPanel(selected).PanelData.Info) : QString());
  btnStart_->setEnabled(model_->StartEnabled());
}

void TfSkosnyYWindow::ShowStatus() {
  // Tick comes first so the texts and START state shown are those after this tick.
  model_->Tick();
  lStatus_->setText(FunnelQ(model_->statusText));
  lBezczynnosc_->setText(FunnelQ(model_->idleText));
  btnStart_->setEnabled(model_->StartEnabled());
}

void TfSkosnyYWindow::ToggleComputedColumns() {
  pokazUkryteKol_ = !pokazUkryteKol_;
  ShowRows();
}

void TfSkosnyYWindow::closeEvent(QCloseEvent* e) {
  // The model may refuse to close and the event is then ignored; closing_ lets a later close event
  // after acceptance skip the model's check.
  if (!closing_ && !model_->Close()) {
    e->ignore();
    return;
  }
  closing_ = true;
  tmrStatus_->stop();
  QDialog::closeEvent(e);
}

void TfSkosnyYWindow::reject() {
  // Escape and other rejections go through close(), so they meet the same model check as the close
  // button.
  close();
}

bool TfSkosnyYWindow::eventFilter(QObject* watched, QEvent* event) {
  // Installed on the upper bar only; a double click with Ctrl toggles the computed columns and is
  // consumed, while any other event passes on.
  if (event->type() == QEvent::MouseButtonDblClick &&
      (static_cast<QMouseEvent*>(event)->modifiers() & Qt::ControlModifier)) {
    ToggleComputedColumns();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfSkosnyYWindow::Message(PanelMessageKind kind, const std::string& header, const std::string& text) {
  // A set onMessage hook takes every message; otherwise any kind other than Information is shown
  // as an error.
  if (onMessage) return onMessage(FunnelQ(header), FunnelQ(text));
  const ProgramContext& c = form_.context();
  PokazKomunikat(&c.texts(), c.programDir(), FunnelQ(text), kind != PanelMessageKind::Information,
                 FunnelQ(header));
}

bool TfSkosnyYWindow::AskYesNo(const std::string& text) {
  if (onQuestion) return onQuestion(FunnelQ(text));
  // Only Yes and No buttons are offered; the answer is true only for Yes.
  return PytanieSystemowe(FunnelQ(text), MessageButtonSet{true, true, false, false}) == ModalResult::Yes;
}

bool TfSkosnyYWindow::StartTransmission(const std::filesystem::path& program) {
  return job_.transmission().start(program);
}

void TfSkosnyYWindow::PauseProgram() {
  // The job is paused before the transmission stops.
  job_.job().Wstrzymaj1Click();
  job_.transmission().stop();
}

void TfSkosnyYWindow::Report(TEventType type, const std::vector<std::pair<std::string, std::string>>& data) {
  if (journal_) journal_(type, data);
}

std::string TfSkosnyYWindow::TimeOfDay() {
  // 24-hour local time, for example "14:05:09".
  return QTime::currentTime().toString("HH:mm:ss").toStdString();
}

void InstallFunnelStation(TMainForm& form, ControllerLink& link, ManualPanel& panel, JobControlWindow& job,
                          const TDlgkonfig& konfig, FunnelJournal journal) {
  // Form, link, panel, job and konfig are captured by reference and must outlive the handler;
  // journal is copied.
  form.SetCommandHandler("miCiecieSkosowZobrotem", [&form, &link, &panel, &job, &konfig, journal] {
    // A window already open is shown maximised and raised instead of making a second one; the
    // lookup uses the object name set in the constructor.
    if (auto* open = form.findChild<TfSkosnyYWindow*>("TfSkosnyY")) {
      open->showMaximized();
      open->raise();
      return;
    }
    // The wait cursor covers only construction, where the model is created and the first rows are
    // shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* window = new TfSkosnyYWindow(form, link, panel, job, konfig, journal, &form);
    QApplication::restoreOverrideCursor();
    window->showMaximized();
  });
}

}  // namespace tresmont
