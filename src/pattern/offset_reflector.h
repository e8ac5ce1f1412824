// An offset dish: a circular piece of a parent paraboloid, seen along the
// paraboloid's axis as a circle `width` across whose nearest point lies
// `clearance` from the axis (0: the vertex at the bottom edge of the rim, as
// the menu's O and T take it). Angles are measured at the focus from the
// axis direction that points to the vertex, positive towards the dish.
// The rim, seen from the focus, is a circular cone: the paraboloid maps
// directions to the aperture plane by r = 2 f tan(psi / 2), a stereographic
// projection, which takes circles to circles. Its axis is the bisector of
// the rim angles and its half-angle half their difference. Lengths in mm,
// angles in radians. Pure computation.
#pragma once

#include "antenna/exact_pi.h"

#include <optional>

struct OffsetReflector {
    double focal = 0;      // the parent paraboloid's focal length
    double width = 0;      // the projected aperture's diameter (the rim's small axis)
    double clearance = 0;  // from the axis to the projected aperture's near edge
};

// The clearance of a dish whose rim is planar and `height` across along its
// large axis: the rim's far point lies width (2 clearance + width) / 4 focal
// higher along the axis than its near point. None when the height is below
// the width, which no rim of a paraboloid has.
std::optional<double> clearance_from_height(double focal, double width, double height);
// The rim's large axis, the inverse of clearance_from_height.
double rim_height(const OffsetReflector& dish);
// From the axis to the centre of the projected aperture.
double centre_height(const OffsetReflector& dish);

struct RimAngles {
    double lower = 0;  // to the near edge (negative where the rim reaches past the axis)
    double upper = 0;  // to the far edge
    // The aim that points a feed at the middle of the rim's cone.
    double bisector() const { return 0.5 * (lower + upper); }
    // The half-angle the dish subtends about the bisector.
    double half_angle() const { return 0.5 * (upper - lower); }
};

RimAngles rim_angles(const OffsetReflector& dish);

// Beyond this the rim wraps round behind the focus (radians, 150 degrees):
// the feed would face away from the dish, and the integration over the
// projected aperture no longer holds (its spillover passes 100 %).
inline constexpr double largest_rim_angle = 150 * exact_pi / 180;
bool rim_wraps_round_the_focus(const OffsetReflector& dish);

// The direction from the focus to the centre of the projected aperture,
// steeper than the bisector.
double centre_angle(const OffsetReflector& dish);

// The f/D of the centre-fed dish that subtends the same half-angle: the
// common shortcut for an offset dish's feed.
double equivalent_f_over_D(const RimAngles& rim);
