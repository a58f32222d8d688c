#pragma once
// TRAWview: the triangle mesh of serial cutting from 3-D, drawn with OpenGL
// for the operator to look at. The left button turns it (sideways about the
// vertical axis, up and down about the horizontal one), the right button
// moves it, the wheel zooms. Nothing the generator computes depends on it:
// where no OpenGL context can be made the view stays empty.
#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QPoint>
#include <memory>

#include "generators/RawMesh.h"

namespace tresmont {

class TRAWview final : public QOpenGLWidget, protected QOpenGLFunctions {
  Q_OBJECT
 public:
  explicit TRAWview(QWidget* parent = nullptr);
  ~TRAWview() override;

  // The mesh to show (null: none); the view fits it and starts unturned.
  void LadujListeRAW(std::shared_ptr<const RawModel> model);
  // Back to the fitted, unturned view.
  void ResetujPrzeksztalcenia();
  // Turns the view sideways by degrees, in steps of half a degree.
  void ObrocPoziomo(double degrees);
  // Tilts the view towards the viewer by degrees (-90 ... 90).
  void PochylPionowo(double degrees);
  // A locked view ignores the mouse (while a file is read or outlines are made).
  void setLocked(bool locked) { locked_ = locked; }
  bool locked() const { return locked_; }

  double katPoziomy() const { return halfDegrees_ / 2.0; }
  double katPionowy() const { return tilt_; }
  double zoom() const { return zoom_; }
  bool hasModel() const { return model_ != nullptr; }
  // Whether OpenGL drew the last frame.
  bool glReady() const { return glReady_; }

  QSize sizeHint() const override { return {300, 300}; }

 protected:
  void initializeGL() override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void upload();
  QMatrix4x4 transform() const;

  std::shared_ptr<const RawModel> model_;
  bool uploaded_ = false;
  bool glReady_ = false;
  bool locked_ = false;
  int halfDegrees_ = 0;  // sideways turn
  double tilt_ = 0;      // degrees
  double zoom_ = 1;
  QPointF pan_;  // in fractions of the view
  QPoint last_;
  std::unique_ptr<QOpenGLShaderProgram> program_;
  QOpenGLBuffer vertices_;
  int vertexCount_ = 0;
};

}  // namespace tresmont
