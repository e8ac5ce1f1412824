// What the feed and its supports hide from the dish's aperture, as the
// gain kept: |1 - B / A|^2, A the aperture field integrated over the whole
// aperture and B over the shadows the plane wave from the dish meets on
// its way out (Kildal, Foundations of Antennas, section 6.4; Rusch and
// Potter, Analysis of Reflector Antennas, section 3.7). A centre-fed dish:
// the feed's front as a disc of the same area at the aperture's centre,
// and N straight struts of a width running from its rim to the feed, each
// shading a strip at the aperture's mean field of its ring. An offset
// dish: the part of the feed's front that reaches into the reflected
// beam, at the aperture's mean field. Lengths in mm, angles in radians,
// the result a ratio. Pure computation.
#pragma once

#include "feeds/feed_dish.h"
#include "pattern/feed_pattern.h"

struct Struts {
    int count = 0;
    double width = 0;  // mm
};

// The gain kept by a centre-fed dish whose feed (phase centre at the
// focus, `focus_mm` behind its mouth) has a front of `front_area` mm^2.
double centre_fed_blockage(const FeedPattern& feed, double focus_mm, double f_over_D, double diameter,
                           double front_area, const Struts& struts);

// The gain kept by an offset dish whose feed's mouth, `mouth_dia` mm
// across and `focus_mm` on the dish's side of the focus, is aimed at
// `aim` from the parabola's axis: 1 when the mouth stays out of the
// reflected beam, as it usually does.
double offset_blockage(const FeedDish& dish, double mouth_dia, double focus_mm, double aim);

// The farthest the feed's mouth reaches from the parabola's axis towards
// the dish, mm: beyond the clearance it stands in the beam.
double offset_mouth_reach(double mouth_dia, double focus_mm, double aim);
