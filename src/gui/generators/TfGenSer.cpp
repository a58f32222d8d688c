/*
 * Drives the serial generator window. A chosen RAW file is read by ReadRawMesh on the jthread
 * RawOdczyt_, and the result is posted back to this window's thread into RawRead_, which fills the
 * view and enables Generate. btnGenerujClick checks the model against the machine range and the
 * grid limit, then starts TSerialOutlineRun. Its step and end reports come back tagged with
 * generation_; StepFinished buffers them in pending_, and PlaceStep turns them into project
 * windows in step order. Finish, StopGenerating and RunFinished end a run, and each bumps
 * generation_ so that reports still queued from it are dropped. generating() is true exactly while
 * run_ is held, and it blocks loading a file, closing the window and starting another run.
 */
#include "gui/generators/TfGenSer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "config/konfig.h"
#include "generators/GenSer.h"
#include "generators/PixelGrid.h"
#include "geometry/Units.h"
#include "gui/app/FltEdit.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/generators/GeneratorWindows.h"
#include "gui/generators/TRAWview.h"
#include "gui/generators/TfModelInfo.h"
#include "gui/project/TMDIChildWindow.h"
#include "project/ProjectSettings.h"
#include "project/okno_plt.h"

namespace tresmont {
namespace {

QString SerialPathText(const std::filesystem::path& p) {
  return QString::fromStdString(p.string());
}

QString SerialText(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

// Builds the real dialogs. askOkCancel is true only when Ok is chosen. chooseFile gives an empty
// string on cancel or when no file is selected. The lambdas hold form by reference, so the
// messages must not outlive form.
GenSerMessages ShownGenSerMessages(TMainForm& form) {
  GenSerMessages m;
  m.show = [&form](const QString& text, bool error) {
    PokazKomunikat(&form.context().texts(), form.context().programDir(), text, error);
  };
  m.askOkCancel = [](const QString& text) {
    return PytanieSystemowe(text, MessageButtonSet::OkCancel()) == ModalResult::Ok;
  };
  m.chooseFile = [&form](const QString& folder) {
    const tInterfejs& t = form.context().texts();
    auto txt = [&t](const char* section, const char* key) {
      return QString::fromStdString(t.dajTxt(section, key));
    };
    QFileDialog dialog(&form, txt("SerialCutFrom3D", "wybierzPlikModelu"), folder);
    dialog.setObjectName("OpenDialog");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("raw");
    dialog.setNameFilters(
        {txt("SerialCutFrom3D", "plikRhino") + " (*.raw)", txt("Universal", "wszystkiePliki") + " (*)"});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().front();
  };
  return m;
}

TfGenSer::TfGenSer(TMainForm& form, const ProjectWindowServices& services, GenSerMessages messages,
                   QWidget* parent)
    : QWidget(parent, Qt::Window), form_(form), services_(services), messages_(std::move(messages)) {
  setObjectName("TfGenSer");
  setWindowTitle(Txt("Main_window", "miGenSeryjnego3D.Caption"));
  setMinimumSize(329, 576);
  auto* layout = new QVBoxLayout(this);

  auto* fileRow = new QHBoxLayout;
  auto* lPlik = new QLabel(Txt("Main_window", "File1.Caption").remove('&'), this);
  lPlik->setObjectName("lPlik");
  ePlik_ = new QLineEdit(this);
  ePlik_->setObjectName("ePlik");
  // Read-only: the path changes only through LoadRaw. The event filter makes a double-click here
  // choose a file.
  ePlik_->setReadOnly(true);
  ePlik_->installEventFilter(this);
  btnPlikRaw_ = new QPushButton("...", this);
  btnPlikRaw_->setObjectName("btnPlikRaw");
  btnPlikRaw_->setAutoDefault(false);
  btnModelInfo_ = new QPushButton(Txt("SerialCutFrom3D", "btnModelInfo.caption"), this);
  btnModelInfo_->setObjectName("btnModelInfo");
  btnModelInfo_->setAutoDefault(false);
  // Stays off until RawRead_ has a model; LoadRaw turns it off again for each new read.
  btnModelInfo_->setEnabled(false);
  fileRow->addWidget(lPlik);
  fileRow->addWidget(ePlik_, 1);
  fileRow->addWidget(btnPlikRaw_);
  fileRow->addWidget(btnModelInfo_);
  layout->addLayout(fileRow);

  auto* gbModel = new QGroupBox(Txt("SerialCutFrom3D", "gbModel.caption"), this);
  gbModel->setObjectName("gbModel");
  // A double-click on the group box opens the model info; eventFilter matches it by its object
  // name "gbModel".
  gbModel->installEventFilter(this);
  auto* viewBox = new QVBoxLayout(gbModel);
  RAWview1_ = new TRAWview(gbModel);
  RAWview1_->installEventFilter(this);
  viewBox->addWidget(RAWview1_);
  layout->addWidget(gbModel, 1);

  auto* stepsRow = new QHBoxLayout;
  auto* lSteps = new QLabel(Txt("Configuration", "Labelilkrok.caption"), this);
  lSteps->setObjectName("Labelilkrok");
  feIloscObrotow_ = new TFltEdit(this);
  feIloscObrotow_->setObjectName("feIloscObrotow");
  feIloscObrotow_->setDigit(0);
  // The same bounds are applied again in btnGenerujClick, which rounds and clamps the field's
  // value before using it as steps_.
  feIloscObrotow_->setMinValue(kSerialStepsMin);
  feIloscObrotow_->setMaxValue(kSerialStepsMax);
  feIloscObrotow_->setValue(kSerialStepsDefault);
  feIloscObrotow_->setMinimumWidth(70);
  stepsRow->addWidget(lSteps);
  stepsRow->addWidget(feIloscObrotow_);
  stepsRow->addStretch(1);
  layout->addLayout(stepsRow);

  // Each check box takes its caption from key name + ".caption" in section SerialCutFrom3D and is
  // stacked under the previous row.
  auto check = [this, layout](const char* name, bool on) {
    auto* c = new QCheckBox(Txt("SerialCutFrom3D", (std::string(name) + ".caption").c_str()), this);
    c->setObjectName(name);
    c->setChecked(on);
    layout->addWidget(c);
    return c;
  };
  cbOdcinajPoZakonczeniu_ = check("cbOdcinajPoZakonczeniu", true);
  cbOdcinajPoZakonczeniu_->setToolTip(Txt("SerialCutFrom3D", "cbOdcinajPoZakonczeniu.hint"));
  cbZamkniOknoAut_ = check("cbZamkniOknoAut", true);
  cbZostawZamknieteFig_ = check("cbZostawZamknieteFig", false);
  // Unchecked and hidden at start, so PlaceStep passes false to WindowFigures unless the hidden
  // key combination has shown the box and it was ticked.
  cbZostawZamknieteFig_->setVisible(false);

  auto* buttons = new QHBoxLayout;
  btnAnuluj_ = new QPushButton(Txt("Configuration", "cancel.caption"), this);
  btnAnuluj_->setObjectName("btnAnuluj");
  btnAnuluj_->setAutoDefault(false);
  btnGeneruj_ = new QPushButton(Txt("SerialCutFrom3D", "btnGeneruj.caption"), this);
  btnGeneruj_->setObjectName("btnGeneruj");
  btnGeneruj_->setDefault(true);
  btnGeneruj_->setEnabled(false);
  buttons->addStretch(1);
  buttons->addWidget(btnAnuluj_);
  buttons->addWidget(btnGeneruj_);
  layout->addLayout(buttons);

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName("StatusBar");
  statusBar_->setSizeGripEnabled(false);
  // Panel 0 holds reading and import messages and is hidden while the progress bar takes its
  // place; panel 1 shows the caption of the step being made.
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel(statusBar_);
    panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    panels_[i]->setMinimumWidth(300);
    statusBar_->addWidget(panels_[i]);
  }
  layout->addWidget(statusBar_);

  connect(btnPlikRaw_, &QPushButton::clicked, this, [this] { btnPlikRawClick(); });
  connect(btnModelInfo_, &QPushButton::clicked, this, [this] { btnModelInfoClick(); });
  connect(btnGeneruj_, &QPushButton::clicked, this, [this] { btnGenerujClick(); });
  connect(btnAnuluj_, &QPushButton::clicked, this, [this] { btnAnulujClick(); });
}

// The reading thread is asked to stop through its stop_token and joined before run_ and the
// widgets go, so ReadRawMesh has ended. A result it already posted is discarded by Qt together
// with this window as the call's context.
TfGenSer::~TfGenSer() {
  if (RawOdczyt_.joinable()) {
    RawOdczyt_.request_stop();
    RawOdczyt_.join();
  }
  run_.reset();
}

QString TfGenSer::Txt(const char* section, const char* key) const {
  return QString::fromStdString(form_.context().texts().dajTxt(section, key));
}

// panel must be 0, 1 or 2; it is not checked.
QString TfGenSer::statusText(int panel) const {
  return panels_[panel]->text();
}

void TfGenSer::SetStatus(int panel, const QString& text) {
  panels_[panel]->setText(text);
}

void TfGenSer::btnPlikRawClick() {
  // Refused during a run, while a read is still in progress (RawOdczyt_ stays joinable until
  // RawRead_ joins it), and when no chooser is set.
  if (generating() || RawOdczyt_.joinable() || !messages_.chooseFile) return;
  const QString folder =
      form_.lastOpenDir.isEmpty() ? SerialPathText(form_.context().programDir()) : form_.lastOpenDir;
  const QString file = messages_.chooseFile(folder);
  if (file.isEmpty()) return;
  // All project windows are closed before the new model is read.
  form_.CloseAllClick();
  const std::filesystem::path path(file.toStdString());
  LoadRaw(path);
  // The folder is remembered even when LoadRaw refuses a missing file.
  form_.RememberOpenFolder(SerialPathText(path.parent_path()));
}

void TfGenSer::LoadRaw(const std::filesystem::path& file) {
  if (generating() || RawOdczyt_.joinable()) return;
  std::error_code ec;
  // A missing file, or one whose existence cannot be checked (ec set, result false), is reported
  // with its path. The previous model and path stay as they were.
  if (!std::filesystem::exists(file, ec)) {
    if (messages_.show)
      messages_.show(Txt("Universal", "txtPlikuBrak") + "\r\n" + SerialPathText(file), true);
    return;
  }
  rawFile_ = file;
  ePlik_->setText(SerialPathText(file));
  ePlik_->setToolTip(SerialPathText(file));
  RAWview1_->setLocked(true);
  SetStatus(0, Txt("SerialCutFrom3D", "odczytRAWtrwa"));
  btnPlikRaw_->setEnabled(false);
  btnGeneruj_->setEnabled(false);
  btnModelInfo_->setEnabled(false);
  // The old model is dropped before reading, so a failed read leaves no model. Generate and model
  // info then stay disabled.
  model_.reset();
  RAWview1_->LadujListeRAW(nullptr);
  const TDlgkonfig* konfig = services_.konfig;
  // Without a configuration the mesh is read in millimetres.
  const int32_t unit = konfig ? konfig->DisplayUnit() : kUnitMillimetre;
  const uint64_t maxPoints = form_.context().AppCfg().MaxPoints;
  RawOdczyt_ = std::jthread([this, file, unit, maxPoints](std::stop_token stop) {
    // The result is held in a shared_ptr so the queued functor can carry it to the window's thread
    // and move it out there. The QueuedConnection makes RawRead_ run on this window's thread, not
    // on the reader.
    auto read = std::make_shared<RawRead>(ReadRawMesh(file, unit, maxPoints, stop));
    QMetaObject::invokeMethod(
        this, [this, read] { RawRead_(std::move(*read)); }, Qt::QueuedConnection);
  });
}

void TfGenSer::RawRead_(RawRead read) {
  // The reader has posted its result and is ending. Joining makes RawOdczyt_ non-joinable again,
  // which btnPlikRawClick and LoadRaw check before another read.
  if (RawOdczyt_.joinable()) RawOdczyt_.join();
  RAWview1_->setLocked(false);
  btnPlikRaw_->setEnabled(true);
  SetStatus(0, {});
  // A read stopped through the stop token is not reported; the window is simply unlocked with no
  // model.
  if (read.error == RawReadError::Stopped) return;
  if (read.error != RawReadError::None) {
    const TextKey t = RawReadErrorText(read.error);
    QString text = Txt(t.section.c_str(), t.key.c_str()) + "\r\n" + SerialPathText(rawFile_);
    if (read.error == RawReadError::NonFinite) text += ":" + QString::number(read.line);
    if (messages_.show) messages_.show(text, true);
    return;
  }
  // A new model starts the step counter again at the first step.
  krokBiezacy_ = 1;
  SetStatus(0, Txt("SerialCutFrom3D", "importRAWzakonczony"));
  model_ = std::make_shared<const RawModel>(std::move(read.model));
  RAWview1_->LadujListeRAW(model_);
  btnGeneruj_->setEnabled(true);
  btnModelInfo_->setEnabled(true);
}

void TfGenSer::btnModelInfoClick() {
  if (!model_) return;
  TfModelInfo info(form_.context().texts(), rawFile_, *model_,
                   services_.konfig ? services_.konfig->DisplayUnit() : kUnitMillimetre, this);
  info.exec();
}

void TfGenSer::btnGenerujClick() {
  // Does nothing without a model or during a run.
  if (!model_ || generating()) return;
  const TDlgkonfig* konfig = services_.konfig;
  const std::optional<WorkingRange> range =
      services_.machineRange ? services_.machineRange() : std::optional<WorkingRange>();
  // Scale falls back to 100 and Ystolika to 0 without a configuration. An empty optional range is
  // passed when no machine range is available. Each refusal ends the click before any state
  // changes.
  switch (SprawdzRozmiarModelu(model_->bounds, konfig ? konfig->Scale() : 100, range,
                               konfig ? konfig->Ystolika.Value() : 0)) {
    case SerialSizeRefusal::None:
      break;
    case SerialSizeRefusal::ZaDuzy:
      if (messages_.show) messages_.show(Txt("Main_window", "projektZaDuzy"), true);
      return;
    case SerialSizeRefusal::ZaDuzaWysokosc:
      if (messages_.show)
        messages_.show(
            Txt("Main_window", "projektZaDuzaWysokosc") + "\r\n" + Txt("SerialCutFrom3D", "obnizYstolika"),
            true);
      return;
  }
  const auto grid = SerialGridFor(model_->bounds, form_.context().AppCfg().MaxGridCells);
  if (!grid) {
    const TextKey t = GridTooLargeText();
    if (messages_.show) messages_.show(Txt(t.section.c_str(), t.key.c_str()), true);
    return;
  }
  steps_ = std::clamp(Round(feIloscObrotow_->Value()), kSerialStepsMin, kSerialStepsMax);
  EnableControls(false);
  // StopGenerating leaves its bar in the status bar at zero. That bar is deleted here before a new
  // one takes its place; only Finish deletes it and shows panel 0 again.
  delete pbGenProc_;
  pbGenProc_ = new QProgressBar(statusBar_);
  pbGenProc_->setObjectName("pbGenProc");
  pbGenProc_->setRange(0, steps_);
  pbGenProc_->setValue(0);
  pbGenProc_->setFixedWidth(300);
  panels_[0]->hide();
  statusBar_->insertWidget(0, pbGenProc_);
  // Set before run_ exists so that StepFinished accepts the first report.
  moznaGenerowac_ = true;
  RAWview1_->ResetujPrzeksztalcenia();
  form_.CloseAllClick();
  krokBiezacy_ = 1;
  pending_.clear();
  lastWindow_ = nullptr;
  // The view turns by this much after each placed step. For example, 36 steps give 5°, and the
  // last step has turned the view by 180° in all.
  katZadany_ = 180.0 / steps_;
  SetStatus(1, SerialText(SerialStepCaption("", 0)).trimmed());
  // Each report carries the number of the run that made it. After Finish or StopGenerating bumps
  // generation_, reports of that run still in the queue are ignored.
  const unsigned generation = ++generation_;
  // Two workers compute the outlines. Their callbacks only copy the report and post it to this
  // window's thread; StepFinished and RunFinished run there.
  run_ = std::make_unique<TSerialOutlineRun>(
      model_, *grid, steps_, 2,
      [this, generation](SerialStepOutline step) {
        auto s = std::make_shared<SerialStepOutline>(std::move(step));
        QMetaObject::invokeMethod(
            this,
            [this, generation, s] {
              if (generation == generation_) StepFinished(std::move(*s));
            },
            Qt::QueuedConnection);
      },
      [this, generation](SerialRunEnd end) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, end] {
              if (generation == generation_) RunFinished(end);
            },
            Qt::QueuedConnection);
      });
}

void TfGenSer::StepFinished(SerialStepOutline step) {
  if (!moznaGenerowac_) return;
  // Keyed by step number. A report for a step already waiting replaces it.
  pending_[step.step] = std::move(step);
  // A question shown while a window is made lets further reports in: they
  // wait for the window being made.
  if (placing_) return;
  // Windows are made in step order, whatever order the workers finish in.
  while (moznaGenerowac_ && run_) {
    // For example, if steps 3 then 1 arrive: step 3 waits, step 1 is placed, and krokBiezacy_
    // becomes 2. The loop then returns, and when step 2 arrives, steps 2 and 3 are placed in one
    // pass.
    auto next = pending_.find(krokBiezacy_);
    if (next == pending_.end()) return;
    SerialStepOutline s = std::move(next->second);
    pending_.erase(next);
    placing_ = true;
    // moznaGenerowac_ and run_ are checked again on each turn because PlaceStep may have stopped
    // or finished the run.
    const bool more = PlaceStep(std::move(s));
    placing_ = false;
    if (!more) return;
  }
}

// Makes one step's project window. Returns false when the run has been stopped or finished, so
// that StepFinished stops placing.
bool TfGenSer::PlaceStep(SerialStepOutline step) {
  SetStatus(0, {});
  SetStatus(1, {});
  std::vector<tfigura> figures = WindowFigures(step.figures, cbZostawZamknieteFig_->isChecked());
  const std::string stem = rawFile_.stem().string();
  TMDIChildWindow* window = nullptr;
  QMdiSubWindow* sub =
      NewGeneratedProjectWindow(form_, services_, SerialText(SerialStepCaption(stem, step.angle)), window);
  // The window's series number is the step number, 1 to steps_.
  sub->setProperty("numer_serii", step.step);
  TMDIChild& prj = window->project();
  if (services_.konfig) prj.SetSettings(ProjectSettingsFrom(*services_.konfig));
  prj.ImportFileType = 1;
  prj.MaxPoints = services_.MaxPoints;
  prj.plikZrodlowy = rawFile_.string();
  // Counted before the figures are moved into the project.
  const bool many = figures.size() > 1;
  // The plan of one outline is short: it takes no messages from the queue,
  // so no other step and no click comes in while the window is half made.
  EventPump* const pump = prj.pump;
  prj.pump = nullptr;
  WypelnijProjektSerii(prj, std::move(figures), step.step);
  // The project's pump is restored as soon as the project is filled.
  prj.pump = pump;
  window->resetZoom();
  window->update();
  lastWindow_ = sub;
  if (many) {
    QApplication::beep();
    const QString question =
        Txt("SerialCutFrom3D", "wieleFigur") + "\r\n" + Txt("SerialCutFrom3D", "czyKontynuowac");
    if (messages_.askOkCancel && !messages_.askOkCancel(question)) {
      // Cancel on the question stops the run, and all windows made so far are closed.
      StopGenerating();
      return false;
    }
    // "Anuluj" may have been pressed while the question was open.
    if (!moznaGenerowac_) return false;
  }
  RAWview1_->ObrocPoziomo(-katZadany_);
  // Once the last step's window is made, the windows are tiled.
  if (step.step == steps_) form_.mdiArea()->tileSubWindows();
  ++krokBiezacy_;
  if (pbGenProc_) pbGenProc_->setValue(step.step);
  // Past the last step the series is complete and the window is finished.
  if (krokBiezacy_ > steps_) {
    Finish();
    return false;
  }
  // Panel 1 now names the angle of the step expected next.
  SetStatus(1, SerialText(SerialStepCaption("", SerialStepAngle(krokBiezacy_, steps_))).trimmed());
  return true;
}

void TfGenSer::Finish() {
  // run_ is dropped first so generating() is false. Otherwise the close() below would be refused
  // by closeEvent.
  run_.reset();
  ++generation_;
  EnableControls(true);
  delete pbGenProc_;
  pbGenProc_ = nullptr;
  panels_[0]->show();
  // What the serial start reads of the series: whether the last window's
  // program cuts the model off its base.
  if (lastWindow_) lastWindow_->setProperty("OdcinajPoZakonczeniu", cbOdcinajPoZakonczeniu_->isChecked());
  // Switches the configured mode to serial when the main window has a configuration.
  if (TDlgkonfig* konfig = form_.konfig()) konfig->Mode.SetItemIndex(kModeSerial);
  form_.UpdateMenuItems();
  if (cbZamkniOknoAut_->isChecked()) close();
}

void TfGenSer::RunFinished(SerialRunEnd end) {
  // Only a failed run is handled here. A run that completes ends through PlaceStep and Finish once
  // its last step is placed.
  if (end != SerialRunEnd::Failed) return;
  StopGenerating();
  if (messages_.show) messages_.show(Txt("SerialCutFrom3D", "brakPamieci"), true);
}

void TfGenSer::btnAnulujClick() {
  // Cleared first so that PlaceStep, back from an open question, sees the run has been stopped.
  moznaGenerowac_ = false;
  // With no run in progress, Cancel closes the window.
  if (!run_) {
    close();
    return;
  }
  StopGenerating();
}

void TfGenSer::StopGenerating() {
  moznaGenerowac_ = false;
  if (run_) run_->RequestStop();
  run_.reset();
  // Reports of the stopped run still in the queue are dropped, and steps waiting in pending_ are
  // discarded.
  ++generation_;
  pending_.clear();
  if (pbGenProc_) pbGenProc_->setValue(0);
  RAWview1_->ResetujPrzeksztalcenia();
  // Closes the project windows made so far by this run.
  form_.CloseAllClick();
  EnableControls(true);
  SetStatus(1, {});
  krokBiezacy_ = 1;
}

void TfGenSer::EnableControls(bool enable) {
  btnPlikRaw_->setEnabled(enable);
  feIloscObrotow_->setEnabled(enable);
  // Generate comes back only when a model is loaded.
  btnGeneruj_->setEnabled(enable && model_);
  RAWview1_->setLocked(!enable);
}

// Waits for both kinds of worker. Their reports are still posted and need the event loop to
// arrive.
void TfGenSer::WaitForWorkers() {
  if (RawOdczyt_.joinable()) RawOdczyt_.join();
  if (run_) run_->Join();
}

void TfGenSer::closeEvent(QCloseEvent* e) {
  // Closing is refused during a run. The reason is shown as a message, not as an error.
  if (generating()) {
    e->ignore();
    if (messages_.show) messages_.show(Txt("SerialCutFrom3D", "zakonczGenPlikowWy"), false);
    return;
  }
  QWidget::closeEvent(e);
}

void TfGenSer::keyPressEvent(QKeyEvent* e) {
  // Only Ctrl, Shift and Alt are compared, so other modifier flags such as the keypad flag do not
  // block these keys.
  const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (e->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
    close();
  } else if (e->key() == Qt::Key_F3 && mods == Qt::NoModifier) {
    btnPlikRawClick();
  } else if (e->key() == Qt::Key_F12 && mods == (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) {
    cbZostawZamknieteFig_->setVisible(!cbZostawZamknieteFig_->isVisible());
  } else {
    // Keys not handled here are passed on and not accepted.
    QWidget::keyPressEvent(e);
    return;
  }
  e->accept();
}

bool TfGenSer::eventFilter(QObject* watched, QEvent* e) {
  // Double-clicking the path or the view chooses a file, except during a run.
  if (e->type() == QEvent::MouseButtonDblClick && (watched == ePlik_ || watched == RAWview1_) &&
      !generating()) {
    btnPlikRawClick();
    return true;
  }
  if (e->type() == QEvent::MouseButtonDblClick && watched->objectName() == "gbModel") {
    btnModelInfoClick();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void InstallSerialFrom3DWindow(TMainForm& form, const ProjectWindowServices& services) {
  form.SetCommandHandler("miGenSeryjnego3D", [&form, &services] {
    // The single generator window is found among the main window's children by its object name and
    // reused; a new one is made only if none exists.
    auto* existing = form.findChild<TfGenSer*>("TfGenSer");
    TfGenSer* window = existing ? existing : new TfGenSer(form, services, ShownGenSerMessages(form), &form);
    window->show();
    window->raise();
    window->activateWindow();
  });
}

}  // namespace tresmont
