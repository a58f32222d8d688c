#pragma once
// "Generator plików seryjnych z 3D": reads a RAW triangle mesh (on a worker
// thread), shows it in the OpenGL view and makes one project window per
// rotation step over half a turn, holding the model's outline seen from
// that step's angle, with the step as its series number. The outlines are
// computed by TSerialOutlineRun on two workers; the windows are made here,
// in step order, as the steps arrive. "Anuluj" stops the workers and closes
// the windows made so far; closing is refused while they run.
//
// Keys: Escape closes, F3 chooses a file, Ctrl+Shift+Alt+F12 shows or hides
// "cbZostawZamknieteFig" (keep closed outlines: holes seen through the model).
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "generators/RawMesh.h"
#include "generators/SerialOutlineRun.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace tresmont {

class TFltEdit;
class TMainForm;
class TRAWview;
struct ProjectWindowServices;

// How the window speaks to the operator; tests record instead of showing.
struct GenSerMessages {
  std::function<void(const QString& text, bool error)> show;
  std::function<bool(const QString& text)> askOkCancel;
  // The open dialog starting in folder; empty when cancelled.
  std::function<QString(const QString& folder)> chooseFile;
};
GenSerMessages ShownGenSerMessages(TMainForm& form);

class TfGenSer final : public QWidget {
  Q_OBJECT
 public:
  TfGenSer(TMainForm& form, const ProjectWindowServices& services, GenSerMessages messages,
           QWidget* parent = nullptr);
  ~TfGenSer() override;

  void btnPlikRawClick();
  void btnGenerujClick();
  void btnAnulujClick();
  void btnModelInfoClick();
  // Reads the mesh on the reading thread; the view and the buttons follow
  // when it is done.
  void LoadRaw(const std::filesystem::path& file);

  // Waits for the reading thread and the outline workers (tests), without
  // handling their reports: those are posted to this window's thread.
  void WaitForWorkers();
  bool generating() const { return run_ != nullptr; }
  int krokBiezacy() const { return krokBiezacy_; }
  std::shared_ptr<const RawModel> model() const { return model_; }
  TRAWview* view() const { return RAWview1_; }
  QString statusText(int panel) const;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QString Txt(const char* section, const char* key) const;
  void RawRead_(RawRead read);
  void StepFinished(SerialStepOutline step);
  bool PlaceStep(SerialStepOutline step);
  void RunFinished(SerialRunEnd end);
  void Finish();
  void StopGenerating();
  void EnableControls(bool enable);
  void SetStatus(int panel, const QString& text);

  TMainForm& form_;
  const ProjectWindowServices& services_;
  GenSerMessages messages_;
  std::filesystem::path rawFile_;
  std::shared_ptr<const RawModel> model_;

  QLineEdit* ePlik_;
  QPushButton *btnPlikRaw_, *btnModelInfo_, *btnAnuluj_, *btnGeneruj_;
  TRAWview* RAWview1_;
  TFltEdit* feIloscObrotow_;
  QCheckBox *cbOdcinajPoZakonczeniu_, *cbZamkniOknoAut_, *cbZostawZamknieteFig_;
  QStatusBar* statusBar_;
  QLabel* panels_[3];
  QProgressBar* pbGenProc_ = nullptr;

  bool moznaGenerowac_ = false;
  int krokBiezacy_ = 1;
  int steps_ = 0;
  double katZadany_ = 0;
  bool placing_ = false;     // a step's window is being made
  unsigned generation_ = 0;  // reports of an earlier run are dropped
  std::map<int, SerialStepOutline> pending_;
  QPointer<QMdiSubWindow> lastWindow_;
  std::unique_ptr<TSerialOutlineRun> run_;
  std::jthread RawOdczyt_;
};

// Sets the main window's handler of "miGenSeryjnego3D": one generator
// window, shown and raised. services must outlive the main window.
void InstallSerialFrom3DWindow(TMainForm& form, const ProjectWindowServices& services);

}  // namespace tresmont
