/*
 * Draws a RawModel's triangles with one shader program and one vertex buffer. The mesh is uploaded
 * on the first paint after LadujListeRAW or initializeGL clears uploaded_, because GL calls need
 * the widget's context, and Qt makes it current for paintGL. Turning, tilting, zooming and panning
 * only change fields and call update(). transform() rebuilds the matrix from those fields each
 * frame. If the context or the shader program fails, glReady_ stays false and frames are left
 * unpainted.
 */
#include "gui/generators/TRAWview.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tresmont {
namespace {

// Lambert light from the viewer; both sides of a face are lit, since meshes
// come with either winding.
constexpr const char* kVertexShader = R"(
attribute highp vec3 aPos;
attribute highp vec3 aNormal;
uniform highp mat4 uMvp;
uniform highp mat3 uNormal;
varying highp float vLight;
void main() {
  highp vec3 n = normalize(uNormal * aNormal);
  vLight = 0.3 + 0.7 * abs(n.z);
  gl_Position = uMvp * vec4(aPos, 1.0);
})";

// The colour is a fixed light blue scaled by vLight: a face turned straight at the viewer
// (abs(n.z) = 1) gets the full colour, an edge-on face (0) gets 30%.
constexpr const char* kFragmentShader = R"(
varying highp float vLight;
void main() {
  gl_FragColor = vec4(vec3(0.55, 0.68, 0.85) * vLight, 1.0);
})";

}  // namespace

// The buffer is only typed here; its GL object is created in upload.
TRAWview::TRAWview(QWidget* parent) : QOpenGLWidget(parent), vertices_(QOpenGLBuffer::VertexBuffer) {
  setObjectName("RAWview1");
  setMinimumSize(200, 200);
}

TRAWview::~TRAWview() {
  // The buffer and the program belong to the context.
  if (context()) {
    // GL objects can only be destroyed with their context current; with no context they were never
    // created.
    makeCurrent();
    vertices_.destroy();
    program_.reset();
    doneCurrent();
  }
}

void TRAWview::LadujListeRAW(std::shared_ptr<const RawModel> model) {
  model_ = std::move(model);
  // The new mesh is uploaded on the next paint; until then the old buffer contents stay.
  uploaded_ = false;
  ResetujPrzeksztalcenia();
}

void TRAWview::ResetujPrzeksztalcenia() {
  halfDegrees_ = 0;
  tilt_ = 0;
  zoom_ = 1;
  pan_ = {};
  update();
}

void TRAWview::ObrocPoziomo(double degrees) {
  // The angle is kept as whole half degrees modulo 720, so repeated turns do not drift. For
  // example 0.3 degrees rounds to 1 half degree, and -10 degrees gives -20. C++ % keeps the sign,
  // so the range is -719 to 719.
  halfDegrees_ = (halfDegrees_ + int(std::lround(degrees * 2))) % 720;
  update();
}

void TRAWview::PochylPionowo(double degrees) {
  // The clamp stops the tilt at straight up or straight down.
  tilt_ = std::clamp(tilt_ + degrees, -90.0, 90.0);
  update();
}

void TRAWview::initializeGL() {
  glReady_ = false;
  // Without a valid context glReady_ stays false and paintGL returns at once.
  if (!context() || !context()->isValid()) return;
  initializeOpenGLFunctions();
  program_ = std::make_unique<QOpenGLShaderProgram>();
  if (!program_->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
      !program_->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) || !program_->link()) {
    // If either shader fails to compile, or the program fails to link, the program is dropped and
    // glReady_ stays false.
    program_.reset();
    return;
  }
  // initializeGL can run again for a new context; the mesh is then uploaded again on the next
  // paint.
  uploaded_ = false;
  glReady_ = true;
}

void TRAWview::upload() {
  // Per vertex: position relative to the model's centre, the face's normal.
  std::vector<float> data;
  vertexCount_ = 0;
  if (model_) {
    const RawBounds& b = model_->bounds;
    // Subtracting the box centre makes the model turn about its centre and sit at the origin of
    // the projection box.
    const float cx = float(b.cx()), cy = float(b.cy()), cz = float(b.cz());
    // Each triangle needs 18 floats: 3 vertices with 6 floats each.
    data.reserve(model_->triangles.size() * 18);
    for (const TRawTriangle& t : model_->triangles) {
      const QVector3D p1(t.x1 - cx, t.y1 - cy, t.z1 - cz), p2(t.x2 - cx, t.y2 - cy, t.z2 - cz),
          p3(t.x3 - cx, t.y3 - cy, t.z3 - cz);
      // The normal comes from the edges' cross product; the winding only flips its sign, and the
      // shader's abs() ignores the sign.
      const QVector3D n = QVector3D::normal(p1, p2, p3);
      for (const QVector3D& p : {p1, p2, p3})
        data.insert(data.end(), {p.x(), p.y(), p.z(), n.x(), n.y(), n.z()});
    }
    vertexCount_ = int(model_->triangles.size() * 3);
  }
  if (!vertices_.isCreated()) vertices_.create();
  vertices_.bind();
  // With no model, data is empty, a zero-size buffer is allocated and vertexCount_ stays 0.
  vertices_.allocate(data.data(), int(data.size() * sizeof(float)));
  vertices_.release();
  uploaded_ = true;
}

QMatrix4x4 TRAWview::transform() const {
  QMatrix4x4 m;
  double radius = 1;
  if (model_) {
    const RawBounds& b = model_->bounds;
    // radius is half the box diagonal, with a floor of 1e-6 so an empty or flat box still gives a
    // non-zero projection. For example, a 300 x 400 x 0 box has a diagonal of 500, so radius is
    // 250.
    radius = std::max(1e-6, std::sqrt(b.dx() * b.dx() + b.dy() * b.dy() + b.dz() * b.dz()) / 2);
  }
  const double aspect = double(std::max(1, width())) / std::max(1, height());
  // The shorter side of the widget gets r and the longer side gets r times the aspect. For
  // example, radius 250 gives r 275; a 400 x 200 widget (aspect 2) then gets w 550 and h 275.
  const float r = float(radius * 1.1), w = float(aspect >= 1 ? r * aspect : r),
              h = float(aspect >= 1 ? r : r / aspect);
  m.ortho(-w, w, -h, h, -4 * r, 4 * r);
  // The view spans 2w by 2h, so pan fractions scale by those: pan.x 0.25 moves the model a quarter
  // of the width. Translating before scaling keeps the pan in view fractions at any zoom.
  m.translate(float(pan_.x()) * 2 * w, float(pan_.y()) * 2 * h, 0);
  m.scale(float(zoom_));
  m.rotate(float(tilt_), 1, 0, 0);
  m.rotate(float(katPoziomy()), 0, 1, 0);
  return m;
}

void TRAWview::paintGL() {
  if (!glReady_) return;
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!model_) return;
  if (!uploaded_) upload();
  glEnable(GL_DEPTH_TEST);
  program_->bind();
  // turn repeats only the rotations of transform(), so the normal matrix leaves out zoom and
  // projection, and the z used for lighting stays a true facing.
  QMatrix4x4 turn;
  turn.rotate(float(tilt_), 1, 0, 0);
  turn.rotate(float(katPoziomy()), 0, 1, 0);
  program_->setUniformValue("uMvp", transform());
  program_->setUniformValue("uNormal", turn.normalMatrix());
  vertices_.bind();
  const int pos = program_->attributeLocation("aPos"), normal = program_->attributeLocation("aNormal");
  program_->enableAttributeArray(pos);
  program_->enableAttributeArray(normal);
  // The stride is 6 floats, and the normal starts 3 floats in, matching the layout written by
  // upload.
  program_->setAttributeBuffer(pos, GL_FLOAT, 0, 3, 6 * sizeof(float));
  program_->setAttributeBuffer(normal, GL_FLOAT, 3 * sizeof(float), 3, 6 * sizeof(float));
  glDrawArrays(GL_TRIANGLES, 0, vertexCount_);
  program_->disableAttributeArray(pos);
  program_->disableAttributeArray(normal);
  vertices_.release();
  program_->release();
}

void TRAWview::mousePressEvent(QMouseEvent* e) {
  // The press point is stored so the first move measures from where the button went down.
  last_ = e->position().toPoint();
}

void TRAWview::mouseMoveEvent(QMouseEvent* e) {
  if (locked_) return;
  const QPoint at = e->position().toPoint(), d = at - last_;
  last_ = at;
  if (e->buttons() & Qt::LeftButton) {
    // Both directions use half a degree per pixel: a 40-pixel drag to the right turns the model 20
    // degrees.
    ObrocPoziomo(d.x() * 0.5);
    PochylPionowo(d.y() * 0.5);
  } else if (e->buttons() & Qt::RightButton) {
    // The pixel delta becomes a fraction of the widget's size. y is negated because widget y grows
    // downward while the projection's y grows upward.
    pan_ += QPointF(double(d.x()) / std::max(1, width()), -double(d.y()) / std::max(1, height()));
  }
  update();
}

void TRAWview::wheelEvent(QWheelEvent* e) {
  if (locked_) return;
  // A standard wheel notch reports 120: 1.0015^120 is about 1.197, so each notch zooms by about
  // 20%. The zoom is clamped to 0.05 ... 50.
  zoom_ = std::clamp(zoom_ * std::pow(1.0015, e->angleDelta().y()), 0.05, 50.0);
  update();
}

}  // namespace tresmont
