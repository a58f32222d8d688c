/*
 * A grid dialog over the TFormLayerCutStartPoints model. The constructor builds kRows rows, each
 * with a read-only layer number and an editable offset that starts at 0.00. OK copies every offset
 * cell's text into the model and lets the model check the values. On success it builds a new
 * project window from the model. InstallLayerCutWindow opens the dialog modally on the active
 * project window.
 */
#include "gui/project/TFormLayerCutStartPointsWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/app/MainForm.h"
#include "gui/generators/GeneratorWindows.h"
#include "gui/project/TMDIChildWindow.h"
#include "project/okno_plt.h"

namespace tresmont {

namespace {
constexpr const char* kSection = "FormLayerCutStartPoints";
}  // namespace

TFormLayerCutStartPointsWindow::TFormLayerCutStartPointsWindow(TMainForm& form,
                                                               const ProjectWindowServices& services,
                                                               TMDIChildWindow& PatternWindow,
                                                               std::function<void(const QString&)> error,
                                                               QWidget* parent)
    : QDialog(parent),
      form_(form),
      services_(services),
      model_(PatternWindow.project()),
      error_(std::move(error)) {
  setObjectName("FormLayerCutStartPoints");
  setWindowTitle(form.Txt(kSection, "FormLayerCutStartPoints.Caption"));
  grdStartPoints_ = new QTableWidget(TFormLayerCutStartPoints::kRows, 2, this);
  grdStartPoints_->setObjectName("grdStartPoints");
  grdStartPoints_->setHorizontalHeaderLabels(
      {form.Txt(kSection, "grdStartPoints.Header1"), form.Txt(kSection, "grdStartPoints.Header2")});
  grdStartPoints_->verticalHeader()->hide();
  grdStartPoints_->horizontalHeader()->setStretchLastSection(true);
  // The default locale formats the offsets, so a locale with a decimal comma shows "0,00".
  const QLocale locale;
  for (int r = 0; r < TFormLayerCutStartPoints::kRows; ++r) {
    auto* number = new QTableWidgetItem(QString::number(r + 1));
    // With only ItemIsEnabled, the number column can be neither selected nor edited.
    number->setFlags(Qt::ItemIsEnabled);
    grdStartPoints_->setItem(r, 0, number);
    grdStartPoints_->setItem(r, 1, new QTableWidgetItem(locale.toString(0.0, 'f', 2)));
  }
  auto* ok = new QPushButton(form.Txt(kSection, "btnOK.Caption"), this);
  ok->setObjectName("btnOk");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { btnOkClick(); });
  auto* cancel = new QPushButton(form.Txt(kSection, "btnCancel.Caption"), this);
  cancel->setObjectName("btnCancel");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* top = new QVBoxLayout(this);
  top->addWidget(grdStartPoints_);
  top->addLayout(buttons);
  resize(320, 560);
}

void TFormLayerCutStartPointsWindow::btnOkClick() {
  for (int r = 0; r < TFormLayerCutStartPoints::kRows; ++r) {
    const QTableWidgetItem* cell = grdStartPoints_->item(r, 1);
    // A missing cell passes as an empty string, and the model then judges that row like any other
    // text.
    model_.grdStartPoints[size_t(r)] = cell ? cell->text().toStdString() : std::string();
  }
  // The model returns 0 when every row passes, otherwise the 1-based number of the refused row.
  // Example: 3 puts the focus on grid row 2, column 1.
  if (const int row = model_.btnOkClick(); row != 0) {
    if (error_) error_(form_.Txt(kSection, "MsgInvalidValue") + " " + QString::number(row));
    grdStartPoints_->setFocus();
    grdStartPoints_->setCurrentCell(row - 1, 1);
    return;
  }
  TMDIChildWindow* window = nullptr;
  // The new window comes back through the out parameter. Fill copies the layers into its project,
  // and RebuildPlan plans it before Dostosuj_OknoPrj adjusts the sub-window.
  newWindow_ =
      NewGeneratedProjectWindow(form_, services_, form_.Txt(kSection, "NewProjectWindow.Caption"), window);
  model_.Fill(window->project());
  window->RebuildPlan();
  form_.Dostosuj_OknoPrj(newWindow_);
  // accept is reached only after a successful build, so exec returns Accepted only then.
  accept();
}

void InstallLayerCutWindow(TMainForm& form, const ProjectWindowServices& services) {
  form.SetCommandHandler("miProjektyWielowarstwowe", [&form, &services] {
    QMdiSubWindow* sub = form.mdiArea()->activeSubWindow() ? form.mdiArea()->activeSubWindow()
                                                           : form.mdiArea()->currentSubWindow();
    auto* pattern = sub ? qobject_cast<TMDIChildWindow*>(sub->widget()) : nullptr;
    // Nothing opens unless an active project window holds at least one figure.
    if (!pattern || pattern->project().FigCount() == 0) return;
    const GeneratorMessages messages = ShownMessages(form);
    // Refusals go out through the main form's shown error message. The dialog lives on the stack
    // only for the duration of exec.
    TFormLayerCutStartPointsWindow dialog(
        form, services, *pattern, [messages](const QString& text) { messages.error(text, {}); }, &form);
    dialog.exec();
  });
}

}  // namespace tresmont
