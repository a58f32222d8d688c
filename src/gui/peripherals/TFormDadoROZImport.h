#pragma once
// The question before a DadoROZ import: a complete ready-to-cut drawing, or
// a partial drawing repeated in rows (feRows) of elements (feCols). OK takes
// both numbers cut to whole numbers.
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace tresmont {

class TFltEdit;
class tInterfejs;

class TFormDadoROZImport final : public QDialog {
  Q_OBJECT
 public:
  explicit TFormDadoROZImport(const tInterfejs& texts, QWidget* parent = nullptr);

  int32_t FCols = 1;
  int32_t FRows = 1;
  bool FFileOfParts = false;

  void btnOKClick();

 private:
  void PartsChosen(bool parts);

  QRadioButton* rbPrgWhitoutEntryNumPieces_;
  QRadioButton* rbPrgWhitEntryNumPieces_;
  QLabel* labCols_;
  QLabel* labRows_;
  TFltEdit* feCols_;
  TFltEdit* feRows_;
};

}  // namespace tresmont
