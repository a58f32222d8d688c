#pragma once
// "Model - właściwości": the RAW file's name (the full path as its hint) and
// size, and the model's sizes and extremes along X, Y and Z in the display
// unit.
#include <QDialog>
#include <filesystem>

#include "generators/RawMesh.h"

namespace tresmont {

class tInterfejs;

class TfModelInfo final : public QDialog {
  Q_OBJECT
 public:
  TfModelInfo(const tInterfejs& texts, const std::filesystem::path& file, const RawModel& model,
              int32_t displayUnit, QWidget* parent = nullptr);
};

}  // namespace tresmont
