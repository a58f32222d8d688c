#pragma once
// The speed plot of a written program: machine speed against the length cut
// (SpeedProfile.h), with the pauses marked on the length axis. Painted with
// QPainter alone, so the project window shows it and tresmont-cli saves it
// as a picture with no window at all.
#include <QImage>
#include <QRect>
#include <QString>
#include <filesystem>
#include <string>

#include "sim/SpeedProfile.h"

class QPainter;

namespace tresmont {

// The plot's visible texts, from the language file (section SpeedPlot).
struct SpeedPlotTexts {
  QString caption, xAxis, yAxis, pauses, machineTime;
  QString none;  // shown when there is no program to plot
};

void PaintSpeedPlot(QPainter& painter, const QRect& area, const SpeedProfile& profile,
                    const SpeedPlotTexts& texts);

QImage SpeedPlotImage(const SpeedProfile& profile, const SpeedPlotTexts& texts, QSize size);

// Saves the plot as PNG, written whole or not at all: an old file stays as
// it was when the new one cannot be written. Empty on success, else why.
std::string SaveSpeedPlotPng(const SpeedProfile& profile, const SpeedPlotTexts& texts, QSize size,
                             const std::filesystem::path& file);

}  // namespace tresmont
