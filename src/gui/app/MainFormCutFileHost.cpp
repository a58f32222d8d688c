/*
 * Implements the main window's side of opening cut files: the open dialog, the project sub-windows
 * in the form's MDI area, error messages and the front and back captions. Every call goes through
 * the TMainForm reference the host holds. The dialog reads and writes the form's remembered filter
 * index. Each new sub-window passes through AddProjectWindow, which records it for
 * FitLastProjectWindow and posts a menu update to the form when the sub-window is destroyed.
 * Window content comes from the form's hooks when they are set, otherwise from a placeholder
 * label.
 */
#include "gui/app/MainFormCutFileHost.h"

#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"
#include "gui/app/QtText.h"
#include "gui/app/StatusBarPanels.h"

namespace tresmont {

// Shows only the file name without its folder, so "/data/a.plt" appears as "a.plt". The label has
// no parent, so the caller owns it until it is put into a sub-window.
QWidget* MakePlaceholderProjectWindow(const QString& file) {
  auto* w = new QLabel(QFileInfo(file).fileName());
  w->setObjectName("ProjectPlaceholder");
  w->setAlignment(Qt::AlignCenter);
  w->setMinimumSize(240, 160);
  w->setStyleSheet("background: white; color: #1f3b5c;");
  return w;
}

// Hidden sub-windows are left out. The count, the vertical tiling and the choice of first window
// below all rely on this list.
QList<QMdiSubWindow*> MainFormCutFileHost::ProjectWindows() const {
  QList<QMdiSubWindow*> open;
  for (QMdiSubWindow* w : form_.mdiArea()->subWindowList(QMdiArea::CreationOrder))
    if (!w->isHidden()) open.push_back(w);
  return open;
}

int MainFormCutFileHost::ProjectWindowCount() const {
  return int(ProjectWindows().size());
}

// Goes through the form's own Close All handler, so this follows the same path as the menu item.
void MainFormCutFileHost::CloseAllProjectWindows() {
  form_.CloseAllClick();
}

std::optional<ChosenFile> MainFormCutFileHost::AskForCutFile(const std::filesystem::path& folder,
                                                             const char* titleKey) {
  QFileDialog dialog(&form_, form_.Txt("Main_window", titleKey), ToQ(folder));
  dialog.setObjectName("OpenDialog");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  QStringList filters;
  // Each filter reads "caption (patterns)", with semicolons turned into the spaces Qt uses between
  // patterns. For example, "*.plt;*.hpgl" becomes "(*.plt *.hpgl)".
  for (const auto& f : kCutFileFilters)
    filters << QString::fromUtf8(f.caption.data(), f.caption.size()) + " (" +
                   QString::fromUtf8(f.patterns.data(), f.patterns.size()).replace(';', ' ') + ")";
  dialog.setNameFilters(filters);
  const int remembered = form_.openFilterIndex();
  // The stored index is 1-based. A value outside 1..filters.size() leaves the dialog's default
  // filter selected.
  if (remembered >= 1 && remembered <= filters.size()) dialog.selectNameFilter(filters[remembered - 1]);
  // Cancelling, or accepting with no file, returns nothing and leaves the remembered filter
  // unchanged.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // indexOf gives -1 when the selected text matches no filter, and max turns that into 1.
  // Otherwise the 0-based position plus one is stored, so the second filter stores 2.
  const int chosen = std::max(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1);
  form_.setOpenFilterIndex(chosen);
  return ChosenFile{dialog.selectedFiles().front().toStdString(), chosen};
}

QMdiSubWindow* MainFormCutFileHost::AddProjectWindow(QWidget* content, const QString& caption,
                                                     int seriesNumber) {
  // addSubWindow puts content inside the new sub-window. With WA_DeleteOnClose, closing it deletes
  // the sub-window together with its content.
  QMdiSubWindow* sub = form_.mdiArea()->addSubWindow(content);
  sub->setObjectName("TMDIChild");
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(caption);
  sub->setWindowIcon(GlyphIcon(Glyph::Open));
  // The series number is kept as a dynamic property; the mix window passes -1.
  sub->setProperty("numer_serii", seriesNumber);
  // The sub-window may go while the form itself is being destroyed, when it
  // is no longer a TMainForm: the update is posted to the form as a QObject,
  // and a form gone before it runs takes the posted call with it.
  QObject* receiver = &form_;
  // The outer connection uses the form as context, so it is dropped if the form goes first. The
  // queued call runs the menu update only after the destruction has finished.
  QObject::connect(sub, &QObject::destroyed, receiver, [receiver, form = &form_] {
    QMetaObject::invokeMethod(
        receiver, [form] { form->UpdateMenuItems(); }, Qt::QueuedConnection);
  });
  sub->show();
  // last_ is a QPointer, so it reads null once this sub-window has been deleted.
  last_ = sub;
  return sub;
}

bool MainFormCutFileHost::OpenProjectWindow(const ProjectWindowRequest& request) {
  const QString file = ToQ(request.file);
  form_.wyswietlStatus(0, "Open file " + file);
  // Starts at true, so the placeholder counts as holding figures.
  bool hasFigures = true;
  QWidget* content = form_.hooks().createProjectWindow
                         ? form_.hooks().createProjectWindow(request, hasFigures)
                         : MakePlaceholderProjectWindow(file);
  // A null widget means the create hook could not make the window. No sub-window is added and the
  // caller gets false.
  if (!content) return false;
  const QString caption = QString::fromStdString(request.caption);
  // The sub-window is added and shown before the load hook runs, so loading happens on a visible
  // window.
  QMdiSubWindow* sub = AddProjectWindow(content, caption, request.seriesNumber);
  if (form_.hooks().loadProjectWindow) {
    hasFigures = form_.hooks().loadProjectWindow(content, request);
    if (!hasFigures) {
      // Nothing to show: the window goes at once, before anything counts it.
      form_.mdiArea()->removeSubWindow(sub);
      delete sub;
      // Updated directly here as well, besides the queued update from the destroyed signal.
      form_.UpdateMenuItems();
      return false;
    }
    // Loading captions the window with the file; the mode's caption stays.
    sub->setWindowTitle(caption);
  }
  form_.UpdateMenuItems();
  // Without a load hook, this returns what the create hook set, or true for the placeholder.
  return hasFigures;
}

void MainFormCutFileHost::OpenMixWindow(const std::string& caption, const std::filesystem::path& sourceFile) {
  QWidget* content = form_.hooks().createMixWindow ? form_.hooks().createMixWindow(caption, sourceFile)
                                                   : MakePlaceholderProjectWindow(ToQ(sourceFile));
  // A null mix widget adds no window, but the menus are still updated.
  if (content) AddProjectWindow(content, QString::fromStdString(caption), -1);
  form_.UpdateMenuItems();
}

void MainFormCutFileHost::ShowError(const char* section, const char* key, const std::string& detail) {
  PokazKomunikat(&form_.context().texts(), form_.context().programDir(),
                 form_.Txt(section, key) + "\n" + QString::fromStdString(detail), true);
}

void MainFormCutFileHost::RememberOpenFolder(const std::filesystem::path& folder) {
  form_.RememberOpenFolder(ToQ(folder));
}

void MainFormCutFileHost::TileProjectWindows(bool vertically) {
  if (!vertically) {
    form_.mdiArea()->tileSubWindows();
    return;
  }
  // Side by side, each as high as the area.
  const auto windows = ProjectWindows();
  if (windows.isEmpty()) return;
  const QSize area = form_.mdiArea()->viewport()->size();
  // The viewport width is split evenly in creation order. For example, 1000 px over three windows
  // gives 333 px each, at x 0, 333 and 666. showNormal first leaves any maximised or minimised
  // state so that the geometry applies.
  const int w = area.width() / int(windows.size());
  for (int i = 0; i < windows.size(); ++i) {
    windows[i]->showNormal();
    windows[i]->setGeometry(i * w, 0, w, area.height());
  }
}

void MainFormCutFileHost::ShowFirstProjectWindow() {
  const auto windows = ProjectWindows();
  if (!windows.isEmpty()) form_.mdiArea()->setActiveSubWindow(windows.front());
}

void MainFormCutFileHost::FitLastProjectWindow() {
  // last_ is null once that sub-window is gone, and the null is passed on as it is.
  form_.Dostosuj_OknoPrj(last_);
}

std::string MainFormCutFileHost::FrontLabel() const {
  // Both labels are read from the language file's Control section on each call.
  return form_.context().texts().dajTxt("Control", "KeyFront.Caption");
}

std::string MainFormCutFileHost::BackLabel() const {
  return form_.context().texts().dajTxt("Control", "KeyBack.Caption");
}

}  // namespace tresmont
