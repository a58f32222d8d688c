// The configuration window's life: creation, activation, OK, Cancel, the
// other files, and the rules that tie its controls together.
#include "gui/config/TDlgkonfigWindow.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabWidget>

#include "controller/Controller.h"
#include "controller/KonfigMachineLink.h"
#include "gui/config/RadioGroup.h"
#include "gui/config/TCalibrationWindow.h"

namespace tresmont {

namespace {
// Converts a std::string to a QString for the Qt controls.
QString ToQ(const std::string& s) {
  return QString::fromStdString(s);
}
// Gives the folder of a file, used as the starting folder for the file dialogs.
QString Folder(const std::filesystem::path& file) {
  return QString::fromStdString(file.parent_path().string());
}
}  // namespace

TDlgkonfigWindow::TDlgkonfigWindow(TDlgkonfig& konfig, const ProgramContext& context, Controller* controller,
                                   KonfigMessages& messages, QWidget* parent)
    : QDialog(parent), konfig_(konfig), context_(context), controller_(controller), messages_(messages) {
  // buildPages must run before anything that looks up controls_ or child widgets by name.
  setObjectName("Dlgkonfig");
  setModal(true);
  buildPages();
  ApplyNumericFieldTexts(this, NumericFieldTextsFrom(context.texts()));
  // The calibration dialog is a child that shares this window's store, context, controller and
  // messages.
  calibration_ = new TCalibrationWindow(konfig_, context_, controller_, messages_, this);

  // Both file choosers filter on "*.tcf". btnZapisClick and btnOdczytClick treat an empty chooser,
  // or an empty result, as cancelled.
  const QString filter = "*.tcf";
  chooseSaveFile = [this, filter](const QString& folder) {
    return QFileDialog::getSaveFileName(this, QString(), folder, filter);
  };
  chooseOpenFile = [this, filter](const QString& folder) {
    return QFileDialog::getOpenFileName(this, Txt("Configuration", "opendialogkonfig.title"), folder, filter);
  };
  // Values are loaded before applyVisibility. applyVisibility rebuilds the Mode items, and
  // TRadioGroup::setItems keeps the loaded index when it still exists.
  loadControls();
  applyVisibility();
  refreshCaption();
}

TDlgkonfigWindow::~TDlgkonfigWindow() = default;

KonfigMachine TDlgkonfigWindow::machine() const {
  // With no controller the window works with a default-constructed KonfigMachine.
  return controller_ ? MachineOf(*controller_) : KonfigMachine{};
}

void TDlgkonfigWindow::refreshCaption() {
  setWindowTitle(ToQ(konfig_.WindowCaption()));
}

// ---- store <-> controls ----

void TDlgkonfigWindow::loadControls() {
  loading_ = true;
  // Limits are set on the numeric edits before any value is written into them.
  applyLimits();
  for (KonfigField* f : konfig_.Fields()) {
    QWidget* w = controls_.value(ToQ(f->Name()));
    // A field with no control of the same name is skipped.
    if (!w) continue;
    if (auto* n = dynamic_cast<KonfigNumber*>(f)) {
      // The static casts rely on each control having the widget type that matches its field's
      // kind.
      static_cast<TFltEdit*>(w)->setValue(n->Value());
    } else if (auto* c = dynamic_cast<KonfigCheck*>(f)) {
      auto* box = static_cast<QCheckBox*>(w);
      // Tristate is turned on only when the stored state is Grayed. Otherwise clicking the box
      // cycles only between checked and unchecked.
      box->setTristate(c->State() == CheckState::Grayed);
      box->setCheckState(c->State() == CheckState::Checked  ? Qt::Checked
                         : c->State() == CheckState::Grayed ? Qt::PartiallyChecked
                                                            : Qt::Unchecked);
    } else if (auto* r = dynamic_cast<KonfigChoice*>(f)) {
      static_cast<TRadioGroup*>(w)->setItemIndex(r->ItemIndex());
    } else if (auto* s = dynamic_cast<KonfigSlider*>(f)) {
      static_cast<QScrollBar*>(w)->setValue(s->Position());
    } else if (auto* e = dynamic_cast<KonfigEdit*>(f)) {
      auto* line = static_cast<QLineEdit*>(w);
      // The text is written only when it differs, so an unchanged line edit keeps its cursor and
      // undo history.
      if (line->text() != ToQ(e->Text())) line->setText(ToQ(e->Text()));
    }
  }
  loading_ = false;
  // Once every value is in place, the unit formats, rules, labels and enabled groups are derived
  // again from the store.
  applyUnits();
  applyRules();
  applyPowerLabel();
  applyLongLineGroup();
  applyTableRemoved();
  applyPrinting();
}

void TDlgkonfigWindow::applyLimits() {
  for (KonfigField* f : konfig_.Fields())
    if (auto* n = dynamic_cast<KonfigNumber*>(f))
      if (auto* w = qobject_cast<TFltEdit*>(controls_.value(ToQ(f->Name())))) {
        w->setMinValue(n->MinValue());
        w->setMaxValue(n->MaxValue());
        w->setIncrement(n->Increment());
      }
}

// Fields tied to a rule call that rule's handler on the store, and then every control is reloaded.
// Any other field only refreshes the group that follows its check box, and returns without a
// reload.
void TDlgkonfigWindow::stored(KonfigField& f) {
  if (&f == &konfig_.Mode) {
    konfig_.ModeClick();
  } else if (&f == &konfig_.CatDir) {
    konfig_.updateactiv();
  } else if (&f == &konfig_.radiounit) {
    konfig_.radiounitClick();
  } else if (&f == &konfig_.PowerOutput) {
    konfig_.PowerOutputClick();
  } else if (&f == &konfig_.KierunekObrotow || &f == &konfig_.StolikSwitch) {
    konfig_.VIChange();
  } else if (&f == &konfig_.feKalibracjaX || &f == &konfig_.feKalibracjaY) {
    konfig_.KalibracjaChange();
  } else if (&f == &konfig_.fePrzyspieszenie) {
    konfig_.fePrzyspieszenieChange();
  } else {
    // Nothing else ties fields together, but the groups that follow a check box.
    if (&f == &konfig_.cbSzybkoscNaProstych) applyLongLineGroup();
    if (&f == &konfig_.cbZwiekszZakresY) applyTableRemoved();
    if (&f == &konfig_.chkEnablePrinting) applyPrinting();
    return;
  }
  // The rules may have changed other fields: show them all again.
  loadControls();
}

// ---- rules ----

void TDlgkonfigWindow::applyRules() {
  // The enabled state of the mode-dependent controls and of the serial tab comes from the store's
  // mode rules.
  const ModeRuleState& s = konfig_.ModeRules();
  controls_["CatDir"]->setEnabled(s.CatDirEnabled);
  controls_["PowerOutput"]->setEnabled(s.PowerOutputEnabled);
  controls_["rgKatObrotu"]->setEnabled(s.SerialEnabled);
  if (QWidget* serial = PageControl1_->findChild<QWidget*>("tabSeryjne")) serial->setEnabled(s.SerialEnabled);
  const QStringList wire = {Txt("Configuration", "PowerOutput.Items0"),
                            Txt("Configuration", "PowerOutput.Items1")};
  controls_["Mode"]->setToolTip(
      s.ModeHintItem < 0 ? QString() : Txt("Configuration", "zalecane") + " : " + wire[s.ModeHintItem]);

  const QString unit = QString("[") + DisplayUnitName(konfig_.DisplayUnit()) + "]";
  // Speed labels add the per-minute text inside the brackets after the unit name.
  const QString speed =
      QString("[") + DisplayUnitName(konfig_.DisplayUnit()) + Txt("Configuration", "naMinute") + "]";
  for (const char* name : {"lJmGranicznaDlugoscProstej", "fuPlt_accuracyLabel", "lGruboscStoluObrotowegoJm",
                           "lKorektaStrunyJM", "lGruboscPodkladkiJM"})
    if (auto* l = findChild<QLabel*>(name)) l->setText(unit);
  for (const char* name : {"LabelszybkoscObrobki", "lJmSzybkoscNaProstych", "lSzybkoscPrzestawczaJM"})
    if (auto* l = findChild<QLabel*>(name)) l->setText(speed);

  // The feed direction callback is optional and gets the X feed direction from the store.
  if (onFeedDirection) onFeedDirection(konfig_.FeedDirectionX());
}

void TDlgkonfigWindow::applyUnits() {
  const int unit = konfig_.DisplayUnit();
  // Only names in DisplayUnitFields whose control is a TFltEditU are reformatted, using the digits
  // laid out for that field and unit.
  for (std::string_view name : DisplayUnitFields()) {
    auto* w =
        qobject_cast<TFltEditU*>(controls_.value(QString::fromLatin1(name.data(), qsizetype(name.size()))));
    if (!w) continue;
    const UnitFieldLayout l = DisplayUnitLayout(name, unit);
    w->setFormat({FloatFormat::Fixed, 15, l.digits});
    w->changeunit(unit);
    w->setDigit(l.digits);
    // The increment for the unit is written into the store's field itself, in millimetres.
    if (auto* f = dynamic_cast<KonfigNumber*>(konfig_.Field(name))) f->SetIncrement(l.incrementMm);
  }
}

void TDlgkonfigWindow::applyPowerLabel() {
  auto* l = findChild<QLabel*>("LabelPowerJM");
  // A plain wire labels power in the "obrotyJm" unit. A shaped wire shows "[%]" when the machine
  // has ramped heating, and no label otherwise.
  if (!konfig_.ShapedWire())
    l->setText("[" + Txt("Control", "obrotyJm") + "]");
  else
    l->setText(machine().rampedHeating ? "[%]" : QString());
}

void TDlgkonfigWindow::applyLongLineGroup() {
  const bool on = konfig_.cbSzybkoscNaProstych.Checked();
  // Disabled text takes the palette's inactive colour.
  findChild<QWidget*>("gbSzybkoscNaProstych")->setEnabled(on);
}

void TDlgkonfigWindow::applyTableRemoved() {
  const bool on = konfig_.cbZwiekszZakresY.Checked();
  // These controls are enabled only while cbZwiekszZakresY is checked.
  for (const char* name : {"lGruboscStoluObrotowego", "lGruboscStoluObrotowegoJm", "lZwiekszZakresYInfo",
                           "feuWysokoscStoluObrotowego"})
    findChild<QWidget*>(name)->setEnabled(on);
}

void TDlgkonfigWindow::applyPrinting() {
  const bool on = konfig_.chkEnablePrinting.Checked();
  // Every printing field, its label and the three printer boxes follow chkEnablePrinting.
  for (const char* name : {"txtPrnLeft", "txtPrnTop", "txtPrnRight", "txtPrnLabelTemplate", "txtIPPort",
                           "lPrnLeft", "lPrnTop", "lPrnRight", "lPrnLabelTemplate", "lIPPort",
                           "chkEnablePrinter_1", "chkEnablePrinter_2", "chkEnablePrinter_3"})
    findChild<QWidget*>(name)->setEnabled(on);
}

void TDlgkonfigWindow::trimWorkModes() {
  auto* mode = static_cast<TRadioGroup*>(controls_["Mode"]);
  const QStringList all = {Txt("Configuration", "mode.2D"),         Txt("Configuration", "mode.Obrotowe"),
                           Txt("Configuration", "mode.Seryjne"),    Txt("Configuration", "mode.Toczenie"),
                           Txt("Configuration", "mode.Niezalezne"), Txt("Configuration", "mode.Prostopadle")};
  // Only the first workModeListSize modes are offered. setItems keeps the chosen index if it is
  // still among them.
  mode->setItems(all.mid(0, visibility_.workModeListSize));
  // A mode this machine does not offer (a file from another machine) falls
  // back to plain cutting rather than show no mode at all.
  if (konfig_.Mode.ItemIndex() >= visibility_.workModeListSize) {
    konfig_.Mode.SetItemIndex(kModeCutting);
    konfig_.ModeClick();
  }
}

void TDlgkonfigWindow::applyVisibility() {
  // Visibility is worked out again on every call, from the command line and the current machine.
  visibility_ = KonfigVisibility(context_.cmd(), machine());
  const KonfigPageVisibility& v = visibility_;
  const std::pair<const char*, bool> pages[] = {
      {"Tabsheet2", v.Tabsheet2},         {"ploter", v.ploter},
      {"tabSeryjne", v.tabSeryjne},       {"tabInne", v.tabInne},
      {"tabParMaszyny", v.tabParMaszyny}, {"tsKSX", v.tsKSX},
      {"tsZnakowarka", v.tsZnakowarka},   {"tsSecondApplication", v.tsSecondApplication}};
  // Tabs are matched by object name. A tab not in the list keeps its visibility.
  for (int i = 0; i < PageControl1_->count(); ++i)
    for (const auto& [name, shown] : pages)
      if (PageControl1_->widget(i)->objectName() == name) PageControl1_->setTabVisible(i, shown);
  findChild<QWidget*>("pVnaProstych")->setVisible(v.pVnaProstych);
  findChild<QWidget*>("pAccelerationRatio")->setVisible(v.pAccelerationRatio);
  controls_["chkPowiadomieniePrzedObrotemStolu"]->setVisible(v.chkPowiadomieniePrzedObrotemStolu);
  for (const char* name : {"Labelskala", "skala", "lSkalaJM", "AddFrame"})
    findChild<QWidget*>(name)->setVisible(v.skalaAndFrame);
  findChild<QWidget*>("gbKalibracja")->setVisible(v.gbKalibracja);
  findChild<QWidget*>("gbCalibration")->setVisible(v.gbCalibration);
  // Must follow the visibility_ assignment, because trimWorkModes reads workModeListSize from it.
  trimWorkModes();
  showCalibration();
}

// Copies the controller's factors as seven-decimal text with a '.' separator into both the store's
// fields and their line edits. Without a controller both are left unchanged.
void TDlgkonfigWindow::showCalibration() {
  if (!controller_) return;
  const float f[] = {controller_->CalibrationX, controller_->CalibrationY, controller_->CalibrationZ};
  KonfigEdit* fields[] = {&konfig_.txtCalibX, &konfig_.txtCalibY, &konfig_.txtCalibZ};
  for (int a = 0; a < 3; ++a) {
    const std::string text = FormatFieldNumber(f[a], {FloatFormat::Fixed, 15, 7}, '.');
    fields[a]->SetText(text);
    static_cast<QLineEdit*>(controls_.value(ToQ(fields[a]->Name())))->setText(ToQ(text));
  }
}

// ---- life ----

void TDlgkonfigWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Only a show requested by the program reactivates the store. A spontaneous show keeps whatever
  // is being edited.
  if (e->spontaneous()) return;
  // The store is activated before the visibility and values are derived from it, and the first tab
  // is selected.
  konfig_.Activate();
  applyVisibility();
  PageControl1_->setCurrentIndex(0);
  if (context_.switches().touchPanel) SetBigNumPad(true);
  // With an independent Y axis, the memory fields are read from the controller before loadControls
  // shows them.
  if (machine().independentY && controller_) RefreshMemoryFields(konfig_, *controller_);
  loadControls();
  refreshCaption();
}

void TDlgkonfigWindow::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  // Only a hide requested by the program deactivates the store, matching showEvent.
  if (!e->spontaneous()) konfig_.Deactivate();
}

void TDlgkonfigWindow::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // The second application's panel and fields follow the page's width
  // (the layouts do it).
}

void TDlgkonfigWindow::ControllerChanged() {
  // New controller limits go into the store first, then the pages and values are rebuilt from it.
  konfig_.ApplyControllerLimits();
  applyVisibility();
  loadControls();
}

void TDlgkonfigWindow::SetBigNumPad(bool big) {
  // On a touch panel every numeric edit gets the big number pad and the one-click calculator.
  for (TFltEdit* f : findChildren<TFltEdit*>()) {
    f->BigNumPad = big;
    f->JedenKlikKalkulator = big;
  }
}

void TDlgkonfigWindow::accept() {
  // A field still being typed in is taken first.
  if (auto* f = qobject_cast<TFltEdit*>(focusWidget() ? focusWidget()->parentWidget() : nullptr)) f->commit();
  if (auto* f = qobject_cast<TFltEdit*>(focusWidget())) f->commit();
  const KonfigOkResult r = konfig_.Ok();
  // Each failed write is reported, but the dialog is still accepted.
  for (const std::error_code& ec : {r.konfig, r.lastPaths})
    if (ec)
      messages_.Show(
          {KonfigMessage::Kind::Error, {}, TextKey{"Universal", "nieMoznaUtworzycPliku"}, ec.message()});
  QDialog::accept();
}

void TDlgkonfigWindow::reject() {
  // After the store is cancelled, the controls are reloaded so they match it before the dialog
  // hides.
  konfig_.Cancel();
  loadControls();
  QDialog::reject();
}

void TDlgkonfigWindow::btnZapisClick() {
  // The chooser starts in the current configuration file's folder; an empty choice does nothing.
  const QString file = chooseSaveFile ? chooseSaveFile(Folder(konfig_.KonfigPath())) : QString();
  if (file.isEmpty()) return;
  if (const std::error_code ec = konfig_.Zapis(file.toStdString()))
    messages_.Show({KonfigMessage::Kind::Error,
                    {},
                    TextKey{"Universal", "nieMoznaUtworzycPliku"},
                    file.toStdString() + "\n" + ec.message()});
  // The caption is refreshed even after a failed save.
  refreshCaption();
}

void TDlgkonfigWindow::btnOdczytClick() {
  const QString file = chooseOpenFile ? chooseOpenFile(Folder(konfig_.KonfigPath())) : QString();
  if (file.isEmpty()) return;
  const KonfigLoadResult r = konfig_.Odczyt(file.toStdString());
  // Only a Failed status shows a message. loadedAnotherFile runs whatever the status.
  if (r.status == KonfigLoadStatus::Failed)
    messages_.Show(
        {KonfigMessage::Kind::Error, {}, TextKey{"Universal", "zbioruNieMoznaOtworzyc"}, file.toStdString()});
  loadedAnotherFile();
}

void TDlgkonfigWindow::loadedAnotherFile() {
  // Another machine's file: this machine's limits and pages still hold.
  konfig_.ApplyControllerLimits();
  konfig_.ApplyPowerLimits();
  applyVisibility();
  konfig_.updateactiv();
  loadControls();
  refreshCaption();
}

void TDlgkonfigWindow::btnCalibrateClick() {
  // exec blocks until the calibration dialog closes. The calibration is then refreshed whether or
  // not anything was stored, and the factor fields are redrawn.
  calibration_->exec();
  if (controller_) controller_->UpdateCalibration();
  showCalibration();
}

}  // namespace tresmont
