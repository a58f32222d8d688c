// SVG drawings: libxml2 builds the document tree, SVG++ walks it and hands
// this builder each shape as path commands in absolute coordinates (basic
// shapes and shorthand forms already converted), with the
// transforms of the elements and the viewport as matrices and lengths in
// user units (96 per inch). Curves are flattened as the DXF reader flattens
// its own, measured at the size they are drawn.
#include "formats/SvgDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <boost/array.hpp>
#include <boost/exception/get_error_info.hpp>
#include <boost/mpl/set.hpp>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <svgpp/policy/xml/libxml2.hpp>
#include <svgpp/svgpp.hpp>
#include <vector>

#include "formats/SvgCurves.h"
#include "geometry/Units.h"
#include "geometry/matma.h"

namespace tresmont {
namespace {

namespace tag = svgpp::tag;

constexpr double kMmPerUserUnit = 25.4 / 96.0;
constexpr const char* kSvgNamespace = "http://www.w3.org/2000/svg";

// A failure found while the drawing is walked; SVG++ adds the element it
// met it in, which gives the line of the message.
struct SvgStop : virtual boost::exception, virtual std::exception {
  enum class Why { OutOfRange, TooManyPoints, CurveTooLarge };
  SvgStop(Why w, std::string m) : why(w), message(std::move(m)) {}
  const char* what() const noexcept override { return message.c_str(); }
  Why why;
  std::string message;
};

// The colour codes the other readers give: red the back arm, green the
// front arm, yellow; any other stroke 0.
uint8_t SvgColourCode(int rgb) {
  const int r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
  if (r == 255 && g == 0 && b == 0) return 3;
  if (r == 0 && (g == 255 || g == 128) && b == 0) return 4;
  if (r == 255 && g == 255 && b == 0) return 6;
  return 0;
}

// x' = a x + c y + e, y' = b x + d y + f (the order of an SVG matrix).
struct SvgAffine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  // This transform applied after m.
  SvgAffine After(const SvgAffine& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b,     a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.e + c * m.f + e, b * m.e + d * m.f + f};
  }
  trealpoint Apply(const trealpoint& p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // How much lengths grow, on average over directions.
  double Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

struct SvgFrame {
  SvgAffine ctm;
  uint8_t colour = 0;
  bool hidden = false;
};

// The one context SVG++ reports every element to; groups push a frame so
// transforms, stroke and visibility pass to their children.
class SvgBuilder {
 public:
  using length_factory_type = svgpp::factory::length::unitless<>;

  SvgBuilder(ReaderContext& ctx, std::deque<SvgFigure>& out) : ctx_(ctx), out_(out) {
    frames_.emplace_back();
  }

  length_factory_type& length_factory() { return lengths_; }

  template <class ElementTag>
  void on_enter_element(ElementTag) {
    frames_.push_back(frames_.back());
  }
  void on_exit_element() {
    EndSubpath();
    if (frames_.size() > 1) frames_.pop_back();
  }

  void transform_matrix(const boost::array<double, 6>& m) {
    frames_.back().ctm = frames_.back().ctm.After(SvgAffine{m[0], m[1], m[2], m[3], m[4], m[5]});
  }
  void set_viewport(double, double, double, double height) {
    // The outermost viewport's height: y is turned to point up within it.
    if (!haveRoot_) rootHeightMm_ = height * kMmPerUserUnit;
    haveRoot_ = true;
  }
  void set_viewbox_size(double, double) {}
  void disable_rendering() { frames_.back().hidden = true; }

  void set(tag::attribute::stroke, tag::value::none) { frames_.back().colour = 0; }
  void set(tag::attribute::stroke, tag::value::inherit) {}
  void set(tag::attribute::stroke, int rgb, tag::skip_icc_color = tag::skip_icc_color()) {
    frames_.back().colour = SvgColourCode(rgb);
  }
  // currentColor and paint servers (gradients, patterns) name no colour.
  template <class... Rest>
  void set(tag::attribute::stroke, Rest&&...) {
    frames_.back().colour = 0;
  }
  void set(tag::attribute::display, tag::value::none) { frames_.back().hidden = true; }
  template <class... Rest>
  void set(tag::attribute::display, Rest&&...) {}

  void path_move_to(double x, double y, tag::coordinate::absolute) {
    if (Hidden()) return;
    EndSubpath();
    start_ = cur_ = {x, y};
    open_ = true;
    Emit(cur_);
  }
  void path_line_to(double x, double y, tag::coordinate::absolute) {
    if (Hidden()) return;
    Resume();
    cur_ = {x, y};
    Emit(cur_);
  }
  void path_cubic_bezier_to(double x1, double y1, double x2, double y2, double x, double y,
                            tag::coordinate::absolute) {
    if (Hidden()) return;
    Resume();
    curve_.clear();
    if (!SvgCubicPoints(cur_, {x1, y1}, {x2, y2}, {x, y}, Params(), curve_))
      throw SvgStop(SvgStop::Why::CurveTooLarge, "curve too large");
    EmitCurve({x, y});
  }
  void path_quadratic_bezier_to(double x1, double y1, double x, double y, tag::coordinate::absolute) {
    // The same curve as a cubic.
    path_cubic_bezier_to(cur_.x + 2.0 / 3.0 * (x1 - cur_.x), cur_.y + 2.0 / 3.0 * (y1 - cur_.y),
                         x + 2.0 / 3.0 * (x1 - x), y + 2.0 / 3.0 * (y1 - y), x, y,
                         tag::coordinate::absolute());
  }
  void path_elliptical_arc_to(double rx, double ry, double rotation, bool largeArc, bool sweep, double x,
                              double y, tag::coordinate::absolute) {
    if (Hidden()) return;
    Resume();
    curve_.clear();
    if (!SvgArcPoints(cur_, rx, ry, rotation, largeArc, sweep, {x, y}, Params(), curve_))
      throw SvgStop(SvgStop::Why::CurveTooLarge, "arc too large");
    EmitCurve({x, y});
  }
  // Circles and ellipses are whole curves of their own, so they get the
  // density of a DXF circle or ellipse rather than of four arcs.
  void set_circle(double cx, double cy, double r) { set_ellipse(cx, cy, r, r); }
  void set_ellipse(double cx, double cy, double rx, double ry) {
    // A zero radius draws nothing; a negative one is refused as malformed.
    if (Hidden() || !(rx > 0.0) || !(ry > 0.0)) return;
    EndSubpath();
    curve_.clear();
    if (!SvgEllipsePoints({cx, cy}, rx, ry, 0.0, 0.0, 2 * kPi, Params(), curve_))
      throw SvgStop(SvgStop::Why::CurveTooLarge, "ellipse too large");
    start_ = curve_.front();
    open_ = true;
    EmitCurve(start_);
    path_close_subpath();
  }
  void path_close_subpath() {
    if (Hidden() || !open_) return;
    // A single segment has no inside and stays as it is.
    if (fig_.p.size() >= 3 && fig_.p.front() != fig_.p.back()) AddPoint(fig_.p.front());
    EndSubpath();
    cur_ = start_;
  }
  void path_exit() { EndSubpath(); }

 private:
  bool Hidden() const { return frames_.back().hidden; }

  DxfCurveParams Params() {
    DxfCurveParams cp;
    cp.unit = kUnitMillimetre;
    cp.curveStep = ctx_.settings.DxfCurveStep;
    cp.lengthScale = frames_.back().ctm.Scale() * kMmPerUserUnit;
    cp.maxPoints = std::min(kMaxCurvePoints, double(ctx_.PointsLeft()));
    return cp;
  }

  // Drawing on after a close goes on from the closed subpath's start.
  void Resume() {
    if (open_) return;
    open_ = true;
    Emit(cur_);
  }

  void EmitCurve(const trealpoint& end) {
    for (const trealpoint& q : curve_) Emit(q);
    cur_ = end;
  }

  void Emit(const trealpoint& local) {
    const trealpoint q = frames_.back().ctm.Apply(local);
    const double xMm = q.x * kMmPerUserUnit;
    const double yMm = rootHeightMm_ - q.y * kMmPerUserUnit;
    if (!(std::fabs(xMm * kUnitsPerMm) <= kMaxCoordinate) ||
        !(std::fabs(yMm * kUnitsPerMm) <= kMaxCoordinate))
      throw SvgStop(SvgStop::Why::OutOfRange, "coordinate out of range");
    if (fig_.p.empty()) fig_.colour = frames_.back().colour;
    const TPoint p{MmNaJednostki(xMm), MmNaJednostki(yMm)};
    if (!fig_.p.empty() && fig_.p.back() == p) return;
    AddPoint(p);
  }

  void AddPoint(const TPoint& p) {
    if (ctx_.PointsLeft() == 0) throw SvgStop(SvgStop::Why::TooManyPoints, "");
    ++ctx_.Points();
    fig_.p.push_back(p);
  }

  // A subpath of a single point draws nothing.
  void EndSubpath() {
    open_ = false;
    if (fig_.p.size() >= 2) {
      out_.push_back(std::move(fig_));
    } else {
      ctx_.ReturnPoints(fig_.p.size());
    }
    fig_ = SvgFigure{};
  }

  ReaderContext& ctx_;
  std::deque<SvgFigure>& out_;
  length_factory_type lengths_;
  std::vector<SvgFrame> frames_;
  SvgFigure fig_;
  std::vector<trealpoint> curve_;
  trealpoint start_, cur_;
  bool open_ = false;
  bool haveRoot_ = false;
  double rootHeightMm_ = 0.0;
};

// Path data and point lists are read after the transform and the stroke of
// their element, whatever the order of the attributes.
struct SvgDeferredAttributes {
  template <class ElementTag>
  struct apply {
    using type = boost::mpl::set0<>;
  };
};
template <>
struct SvgDeferredAttributes::apply<tag::element::path> {
  using type = boost::mpl::set1<tag::attribute::d>;
};
template <>
struct SvgDeferredAttributes::apply<tag::element::polyline> {
  using type = boost::mpl::set1<tag::attribute::points>;
};
template <>
struct SvgDeferredAttributes::apply<tag::element::polygon> {
  using type = boost::mpl::set1<tag::attribute::points>;
};

struct SvgAttributeTraversal : svgpp::policy::attribute_traversal::default_policy {
  using get_deferred_attributes_by_element = SvgDeferredAttributes;
};

// Elements and attributes this program has no use for (an editor's own, a
// newer version's) are passed over; values it needs must be well formed.
struct SvgErrorPolicy : svgpp::policy::error::raise_exception<SvgBuilder> {
  template <class XMLElement, class ElementName>
  static bool unknown_element(const SvgBuilder&, const XMLElement&, const ElementName&) {
    return true;
  }
  template <class XMLAttribute, class AttributeName, class Namespace>
  static bool unknown_attribute(const SvgBuilder&, const XMLAttribute&, const AttributeName&, Namespace,
                                tag::source::attribute) {
    return true;
  }
  template <class XMLAttribute, class AttributeName>
  static bool unknown_attribute(const SvgBuilder&, const XMLAttribute&, const AttributeName&,
                                tag::source::css) {
    return true;
  }
};

// A switch is drawn as a group: drawing programs wrap their whole drawing in
// one beside a foreignObject of their own data, which is passed over.
using SvgElements =
    boost::mpl::set<tag::element::svg, tag::element::g, tag::element::a, tag::element::switch_,
                    tag::element::path, tag::element::rect, tag::element::circle, tag::element::ellipse,
                    tag::element::line, tag::element::polyline, tag::element::polygon>::type;

struct SvgBasicShapes {
  using convert_to_path =
      boost::mpl::set4<tag::element::rect, tag::element::line, tag::element::polyline, tag::element::polygon>;
  using collect_attributes = boost::mpl::set2<tag::element::circle, tag::element::ellipse>;
  static const bool convert_only_rounded_rect_to_path = false;
};

using SvgAttributes = boost::mpl::fold<
    boost::mpl::protect<boost::mpl::joint_view<svgpp::traits::shapes_attributes_by_element,
                                               svgpp::traits::viewport_attributes>>,
    boost::mpl::set<tag::attribute::transform, tag::attribute::stroke, tag::attribute::display>::type,
    boost::mpl::insert<boost::mpl::_1, boost::mpl::_2>>::type;

using SvgTraversal = svgpp::document_traversal<
    svgpp::processed_elements<SvgElements>, svgpp::processed_attributes<SvgAttributes>,
    svgpp::viewport_policy<svgpp::policy::viewport::as_transform>, svgpp::basic_shapes_policy<SvgBasicShapes>,
    svgpp::attribute_traversal_policy<SvgAttributeTraversal>, svgpp::error_policy<SvgErrorPolicy>,
    svgpp::length_policy<
        svgpp::policy::length::forward_to_method<SvgBuilder, SvgBuilder::length_factory_type>>>;

struct XmlDocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct XmlParserFree {
  void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

bool IsSvgElement(const xmlNode* n, const char* name) {
  return n->type == XML_ELEMENT_NODE &&
         (!n->ns || !n->ns->href ||
          std::strcmp(reinterpret_cast<const char*>(n->ns->href), kSvgNamespace) == 0) &&
         (!name || std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0);
}

// Elements of the drawing that give no outline, found outside definitions.
struct SvgSkipped {
  int64_t text = 0, image = 0, use = 0;
};

void CountSkipped(const xmlNode* root, SvgSkipped& s) {
  static constexpr const char* kNotDrawn[] = {"defs",     "symbol", "clipPath", "mask", "pattern",
                                              "metadata", "marker", "title",    "desc", "style"};
  const xmlNode* n = root->children;
  while (n && n != root) {
    bool descend = IsSvgElement(n, nullptr);
    if (descend) {
      const char* name = reinterpret_cast<const char*>(n->name);
      if (std::strcmp(name, "text") == 0) ++s.text;
      if (std::strcmp(name, "image") == 0) ++s.image;
      if (std::strcmp(name, "use") == 0) ++s.use;
      for (const char* skip : kNotDrawn)
        if (std::strcmp(name, skip) == 0) descend = false;
      if (std::strcmp(name, "text") == 0) descend = false;
    }
    if (descend && n->children) {
      n = n->children;
      continue;
    }
    while (n && n != root && !n->next) n = n->parent;
    if (n && n != root) n = n->next;
  }
}

std::string Counted(int64_t n, const char* one, const char* many, const char* advice) {
  return std::to_string(n) + " " + (n == 1 ? one : many) + " skipped: " + advice;
}

void NoteSkipped(const xmlNode* root, ReaderContext& ctx) {
  SvgSkipped s;
  CountSkipped(root, s);
  if (s.text) ctx.Note(Counted(s.text, "text element", "text elements", "convert text to paths"));
  if (s.image) ctx.Note(Counted(s.image, "image", "images", "images have no outline"));
  if (s.use)
    ctx.Note(
        Counted(s.use, "use element", "use elements", "copies of other shapes are not read, unlink them"));
}

// Percentages of the outermost element are of its viewBox, so a drawing
// without width and height keeps the size of its user units.
void SetPercentBase(const xmlNode* root, svgpp::factory::length::unitless<>& lengths) {
  std::unique_ptr<xmlChar, decltype(xmlFree)> box(xmlGetProp(root, BAD_CAST "viewBox"), xmlFree);
  if (!box) return;
  const char* p = reinterpret_cast<const char*>(box.get());
  const char* end = p + std::strlen(p);
  double v[4];
  for (double& x : v) {
    while (p < end && (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    auto [next, ec] = std::from_chars(p, end, x);
    if (ec != std::errc()) return;
    p = next;
  }
  if (v[2] > 0 && v[3] > 0 && std::isfinite(v[2]) && std::isfinite(v[3]))
    lengths.set_viewport_size(v[2], v[3]);
}

// Line of the element a failure was met in, 0 when unknown.
int64_t SvgErrorLine(const boost::exception& e) {
  if (const auto* n = boost::get_error_info<boost::error_info<tag::error_info::xml_element, xmlNode*>>(e))
    return *n ? xmlGetLineNo(*n) : 0;
  if (const auto* a = boost::get_error_info<boost::error_info<tag::error_info::xml_attribute, xmlAttr*>>(e))
    return *a && (*a)->parent ? xmlGetLineNo((*a)->parent) : 0;
  return 0;
}

// The drawing has no byte position for its failures; the line of the
// element where there is one.
void FailAt(ReaderContext& ctx, int64_t line, ReadErrorKind kind, std::string text, std::string message) {
  if (line > 0) {
    ctx.line = line;
    ctx.Fail(kind, std::move(text), std::move(message));
    return;
  }
  const bool nested = ctx.nested;
  ctx.nested = true;
  ctx.Fail(kind, std::move(text), std::move(message));
  ctx.nested = nested;
}

}  // namespace

void ReadSvgDocument(std::string_view bytes, ReaderContext& ctx, std::deque<SvgFigure>& out) {
  const size_t before = out.size();
  std::unique_ptr<xmlParserCtxt, XmlParserFree> parser(xmlNewParserCtxt());
  if (!parser) {
    FailAt(ctx, 0, ReadErrorKind::Io, "", "no memory to read the SVG drawing");
    return;
  }
  // No DTD loaded, no entity replaced by an external file, nothing fetched;
  // libxml2's limits on depth and size stay in force.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  std::unique_ptr<xmlDoc, XmlDocFree> doc(
      xmlCtxtReadMemory(parser.get(), bytes.data(), int(bytes.size()), nullptr, nullptr, options));
  if (!doc || !parser->wellFormed) {
    const xmlError* err = xmlCtxtGetLastError(parser.get());
    std::string what = err && err->message ? err->message : "not well-formed XML";
    while (!what.empty() && (what.back() == '\n' || what.back() == ' ')) what.pop_back();
    FailAt(ctx, err ? err->line : 0, ReadErrorKind::MalformedNumber, "", "malformed SVG: " + what);
    return;
  }
  xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root || !IsSvgElement(root, "svg")) {
    FailAt(ctx, root ? xmlGetLineNo(root) : 0, ReadErrorKind::MalformedNumber, "",
           "not an SVG drawing: the outermost element is not <svg>");
    return;
  }
  NoteSkipped(root, ctx);

  SvgBuilder builder(ctx, out);
  SetPercentBase(root, builder.length_factory());
  try {
    SvgTraversal::load_document(root, builder);
  } catch (const SvgStop& e) {
    // Failures of the drawing's geometry: where no element is known, the
    // message goes without a position.
    const int64_t line = SvgErrorLine(e);
    const bool nested = ctx.nested;
    ctx.line = line;
    ctx.nested = nested || line <= 0;
    switch (e.why) {
      case SvgStop::Why::OutOfRange:
        ctx.Fail(ReadErrorKind::OutOfRange, "", e.message);
        break;
      case SvgStop::Why::TooManyPoints:
        ctx.RoomFor(ctx.PointsLeft() + 1);
        break;
      case SvgStop::Why::CurveTooLarge:
        ctx.FailCurve("", e.message);
        break;
    }
    ctx.nested = nested;
  } catch (const svgpp::exception_base& e) {
    FailAt(ctx, SvgErrorLine(e), ReadErrorKind::MalformedNumber, "",
           std::string("malformed SVG: ") + e.what());
  }
  if (ctx.error) out.erase(out.begin() + std::ptrdiff_t(before), out.end());
}

}  // namespace tresmont
