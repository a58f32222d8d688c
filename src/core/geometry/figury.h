#pragma once
// The figure: one contour of a cutting project with its point lists, the
// planning data the cut plan attaches to it and its bounding box. A figure
// owns its lists by value; whoever holds the figure owns all of it.
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "geometry/Points.h"
#include "geometry/matma.h"

namespace tresmont {

// Plan data of one vertex.
struct tpar {
  double katy = 0.0;  // turning angle at the vertex, radians
  int32_t wspx = 0;   // weight set by the cut plan
  bool pref = false;  // flag set by the cut plan
};

// Process values attached to one point by files that carry them.
struct TParamPPS {
  double Pause = 0.0;  // milliseconds
  double Power = 0.0;
  double Speed = 0.0;
};

class tfigura {
 public:
  // Default-constructed: every list empty, every value zero or false.
  tfigura() = default;

  // Appends a copy of px to the contour.
  void dodajPunkt(const TPoint& px) { p.push_back(px); }

  // Bounding box of p (fig_pp, fig_pk, fig_x_size, fig_y_size); a figure
  // without points keeps its box unchanged.
  void ObliczObwiednie();

  // Values the project window recomputes for a figure it takes from a reader:
  // extreme indices, box, centre, open/closed by the join tolerance (plotter
  // units) and the load flags. A figure without points becomes invalid.
  // Closed or open by ContourCloses.
  void PrzeliczPoWczytaniu(double joinTolerance);
  // Closed only because its ends meet within the tolerance (a gap wider
  // than one unit): joining may still carry such a figure on where a piece
  // continues it exactly.
  bool ClosedWithGap(double joinTolerance) const;

  // Writes one "x y org_color" line per point, CR LF ended, replacing the file.
  std::error_code ZapiszPunktyFigury(const std::filesystem::path& plik) const;

  // Fields are grouped by size so that a figure stays small: projects hold
  // hundreds of thousands of them.
  std::vector<TPoint> p;      // the contour in cutting order
  std::vector<TPoint> pRzut;  // projected contour (serial cutting from 3-D)
  std::vector<TPoint> op;     // outline offset by the wire allowance
  std::vector<TParamPPS> ListaPPS;
  std::vector<tpar> par;         // one entry per point of p, built by the cut plan
  std::vector<int32_t> tab_naj;  // cut plan: up to 22 nearest figures
  double org_width = 0.0;
  double lenwork = 0.0;
  double lenPrzes = 0.0;
  double dlugosc = 0.0;
  double LenRzutowane = 0.0;
  TPoint fig_pp, fig_pk;  // lower-left and upper-right corner of the box
  TPoint cent;
  int32_t org_speed = 0;
  int32_t org_index = 0;
  int32_t fig_x_size = 0, fig_y_size = 0;
  int32_t os_size_x = 0, os_size_y = 0;
  int32_t xp = 0, yp = 0;
  int32_t poziom = 0;
  int32_t kolejnosc = 0;
  int32_t jestponad = -1;  // the figure this one lies over (-1: none)
  int32_t lezy_w = 0;
  int32_t z = 0;
  int32_t from = 0;
  int32_t entry = 0;
  int32_t iloscw = 0;
  int32_t len = 0;
  int32_t pomoc = 0;
  int32_t wxmin = 0, wxmax = 0, wymin = 0, wymax = 0;
  int32_t pochodzi = 0;
  uint16_t ref_nr_k = 0, ref_nr_p = 0;
  uint8_t org_color = 0;
  uint8_t pen = 0;
  uint8_t typ = 0;
  uint8_t stat = 0;
  uint8_t refx = 0;
  bool orginal = false;
  bool profil = false;
  bool tocut = false;
  bool valid = false;
  bool otwarta = false;
  bool wycieta = false;
  bool werr = false;
  bool powt = false;
  bool save = false;
  bool zamknieta = false;
  bool Gprzestawcza = false;
};

// Whether a contour of `points` points with these ends counts as closed:
// three or more points whose ends coincide (EndsCoincide), or whose ends
// meet within the tolerance while the contour's box is longer than
// kClosingExtent tolerances on its longer side (extent() gives that
// length; it is asked only then). A few segments shorter than the
// tolerance, or a thin spike, are not a closed contour.
inline constexpr double kClosingExtent = 2.0;
template <class Extent>
bool ContourCloses(std::size_t points, const TPoint& first, const TPoint& last, double joinTolerance,
                   Extent extent) {
  if (points < 3) return false;
  if (EndsCoincide(first, last, joinTolerance)) return true;
  return PunktyBliskie(first, last, joinTolerance) && double(extent()) > kClosingExtent * joinTolerance;
}

}  // namespace tresmont
