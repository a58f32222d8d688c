/*
 * Builds the depth dialog and turns its value into a notching path for the active project's
 * profile, shown in a new project window. btnGenerujClick commits the depth and lets CheckProfile
 * decide whether the profile may be used. It then builds the path with MakeNotchingPath and copies
 * the source project's settings, import type and source file into a new window before adding the
 * path and rebuilding its plan. A clean path maximises that window and accepts the dialog. A path
 * flagged bladPrzebiegu keeps the dialog open, and the next click closes that window first.
 */
#include "gui/generators/TfZaginacz.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

#include "config/KonfigPages.h"
#include "config/konfig.h"
#include "generators/Zaginacz.h"
#include "geometry/Units.h"
#include "gui/app/FltEdit.h"
#include "gui/app/MainForm.h"
#include "gui/project/TMDIChildWindow.h"

namespace tresmont {
namespace {

constexpr const char* kBenderSection = "Arch_cutting";
// The largest depth the field accepts; the lowest is zero.
constexpr double kDeepestMm = 9999;

}  // namespace

TfZaginacz::TfZaginacz(TMainForm& form, const ProjectWindowServices& services, TMDIChildWindow& plt,
                       GeneratorMessages messages, QWidget* parent)
    : QDialog(parent), form_(form), services_(services), plt_(plt), messages_(std::move(messages)) {
  setObjectName("TfZaginacz");
  setWindowTitle(Txt("caption"));
  // Without a configuration, both the field and its unit label use millimetres.
  const int unit = services.konfig ? services.konfig->DisplayUnit() : kUnitMillimetre;
  lSzerMat_ = new QLabel(Txt("lSzerMat.caption"), this);
  lSzerMat_->setObjectName("lSzerMat");
  feuGlebokoscNaciec_ = new TFltEditU(this);
  feuGlebokoscNaciec_->setObjectName("feuGlebokoscNaciec");
  feuGlebokoscNaciec_->changeunit(unit);
  feuGlebokoscNaciec_->setMinValue(0);
  feuGlebokoscNaciec_->setMaxValue(kDeepestMm);
  // Lets eventFilter act on Enter and Escape typed in this field.
  feuGlebokoscNaciec_->installEventFilter(this);
  auto* unitLabel = new QLabel(QString("[%1]").arg(DisplayUnitName(unit)), this);
  unitLabel->setObjectName("lJednostka");
  auto* generuj = new QPushButton(Txt("btnGeneruj.caption"), this);
  generuj->setObjectName("btnGeneruj");
  generuj->setDefault(true);
  connect(generuj, &QPushButton::clicked, this, [this] { btnGenerujClick(); });
  auto* cancel = new QPushButton(form.Txt("Configuration", "cancel.caption"), this);
  cancel->setObjectName("btnAnuluj");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(lSzerMat_);
  row->addWidget(feuGlebokoscNaciec_);
  row->addWidget(unitLabel);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(generuj);
  buttons->addWidget(cancel);
  auto* top = new QVBoxLayout(this);
  top->addLayout(row);
  top->addLayout(buttons);
  feuGlebokoscNaciec_->setFocus();
}

QString TfZaginacz::Txt(const char* key) const {
  return form_.Txt(kBenderSection, key);
}

void TfZaginacz::btnGenerujClick() {
  // Commits the edited text first, so frvalue reads the depth as typed.
  feuGlebokoscNaciec_->commit();
  const double depth = feuGlebokoscNaciec_->frvalue();
  // Common answer to a refused profile: it shows the reason followed by the wymaganaKrzywa text,
  // then puts focus back on the depth. Nothing is shown when no error callback was given.
  auto refuse = [this](const QString& text) {
    if (messages_.error) messages_.error(text + "\r\n\r\n" + Txt("wymaganaKrzywa"), {});
    feuGlebokoscNaciec_->setFocus();
  };
  switch (CheckProfile(plt_.project(), depth)) {
    case ProfileCheck::Ok:
      break;
    // No input gets no message, only the focus back.
    case ProfileCheck::NoInput:
      feuGlebokoscNaciec_->setFocus();
      return;
    case ProfileCheck::NotOneLine:
      return refuse(Txt("projWieloelementNiedozwolony"));
    case ProfileCheck::niedozwolonaWypuklosc:
      return refuse(Txt("niedozwolonaWypuklosc"));
    // An oversized project is refused with the main window's text and without refocusing the
    // field.
    case ProfileCheck::TooLarge:
      if (messages_.error) messages_.error(form_.Txt("Main_window", "projektZaDuzy"), {});
      return;
  }
  // The depth goes through MmNaJednostki before the path is built from the project's profile.
  const NotchingPath path = MakeNotchingPath(ProfileOf(plt_.project()), MmNaJednostki(depth));

  // A later generation replaces the window of the earlier one.
  if (newPlt_) {
    // newPlt_ is a QPointer, so if the operator already closed that window it reads null and this
    // step is skipped.
    newPlt_->close();
    newPlt_ = nullptr;
  }
  // The caption comes from the MDI subwindow holding the source project, or from plikZrodlowy when
  // there is none.
  auto* source = qobject_cast<QMdiSubWindow*>(plt_.parentWidget());
  const QString sourceCaption =
      source ? source->windowTitle() : QString::fromStdString(plt_.project().plikZrodlowy);
  bladPrzebiegu_ = path.bladPrzebiegu;
  // With bladPrzebiegu the caption reads "!!! <blednyPrzebieg> !!!  <source>"; otherwise it reads
  // "<source> : <caption>".
  const QString caption = bladPrzebiegu_ ? "!!! " + Txt("blednyPrzebieg") + " !!!  " + sourceCaption
                                         : sourceCaption + " : " + Txt("caption");
  TMDIChildWindow* window = nullptr;
  // Returns the new subwindow and fills window with its project window, whose project receives the
  // settings and the path.
  newPlt_ = NewGeneratedProjectWindow(form_, services_, caption, window);
  TMDIChild& out = window->project();
  out.SetSettings(plt_.project().settings());
  out.ImportFileType = plt_.project().ImportFileType;
  out.plikZrodlowy = plt_.project().plikZrodlowy;
  AddNotchingPath(path, out);
  // The plan is rebuilt only after the path has been added, so it covers the new content.
  window->RebuildPlan();

  if (!bladPrzebiegu_) {
    newPlt_->showMaximized();
    accept();
    return;
  }
  // A faulty path's window takes the source window's geometry. The dialog is not accepted, so the
  // operator can try another depth.
  if (source) newPlt_->setGeometry(source->geometry());
  if (messages_.error)
    messages_.error(Txt("bledneParametryDlaKrzywej") + "\r\n\r\n" + Txt("zmienParametry") + " '" +
                        lSzerMat_->text() + "' ",
                    Txt("caption") + " : " + Txt("blednyPrzebieg"));
  feuGlebokoscNaciec_->setFocus();
}

// Enter runs the same generation as the button, and Escape rejects. Returning true keeps the field
// from handling the key itself. Other keys and other objects go to QDialog.
bool TfZaginacz::eventFilter(QObject* watched, QEvent* e) {
  if (watched == feuGlebokoscNaciec_ && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      btnGenerujClick();
      return true;
    }
    if (key == Qt::Key_Escape) {
      reject();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace tresmont
