// The dish a feed is chosen for: centre-fed (its diameter and f/D) or
// offset (a circle of `width` across, seen along the parent paraboloid's
// axis, whose near edge lies `clearance` from that axis), and how a
// sampled feed with its phase centre at the focus lights it. Angles are
// taken at the focus from the axis towards the vertex; lengths in mm,
// angles in radians, efficiencies as ratios. Pure computation.
#pragma once

#include "pattern/feed_pattern.h"

#include <optional>

struct FeedDish {
    bool offset = false;
    double diameter = 0;   // centre-fed
    double f_over_D = 0;   // centre-fed
    double focal = 0;      // offset: the parent paraboloid's focal length
    double width = 0;      // offset: the projected aperture's diameter
    double clearance = 0;  // offset: from the axis to its near edge
    std::optional<double> aim;  // offset: the feed's axis, when not on the rim's bisector
};

// The width of the aperture that makes the gain: the diameter, or the
// offset dish's projected circle.
double aperture_diameter(const FeedDish& dish);
double focal_length(const FeedDish& dish);

// The rim seen from the focus (pattern/offset_reflector.h): a centre-fed
// dish's from minus to plus its edge angle, an offset dish's from its near
// to its far edge, a cone about their bisector.
struct RimView {
    double lower = 0, upper = 0;
    double aim() const { return 0.5 * (lower + upper); }  // the bisector
    double half_angle() const { return 0.5 * (upper - lower); }
};
RimView rim_view(const FeedDish& dish);

// The f/D of the centre-fed dish that subtends the same half-angle: what
// a feed is sized for (for an offset dish only a first guess, which the
// integration over the real reflector then judges).
double sizing_f_over_D(const FeedDish& dish);

// The clearance of an offset dish whose planar rim is `height` across
// along its large axis; negative when the height is below the width.
double feed_clearance(double focal, double width, double height);

struct Lighting {
    double spillover = 0;
    double illumination = 0;  // taper and phase
    double cross_polar = 1;   // the aperture's co-polar power over all of it
    double aperture = 0;      // the product of the three
};

// The feed's phase centre at the focus, `focus_mm` behind the mouth to
// which the pattern is referred (negative: in front of it), its axis on
// the dish's centre line or, offset, on the rim's bisector (or the dish's
// aim where one is given), where physical
// optics over the real reflector (pattern/offset_efficiency.h) judges it,
// the E-plane in the dish's plane of symmetry.
Lighting light_dish(const FeedPattern& feed, double focus_mm, const FeedDish& dish);
