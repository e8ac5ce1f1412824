// Where the feed goes, in distances a builder can measure on the dish.
// An offset dish: from the feed's phase centre (at the focus) and from the
// mouth's centre to the middle of the rim's bottom and top edges (the rim's
// points in the plane of symmetry nearest and farthest from the parabola's
// axis), set with two tapes, and where the feed's axis crosses the chord
// between them. A centre-fed dish: the mouth's height above the plane of
// the rim, along the axis. Lengths in mm, angles in radians from the
// parabola's axis towards the dish. Pure computation.
#pragma once

#include "feeds/feed_dish.h"

struct OffsetPlacing {
    double focus_to_bottom = 0, focus_to_top = 0;  // from the phase centre
    double mouth_to_bottom = 0, mouth_to_top = 0;  // from the mouth's centre
    double chord = 0;                              // the rim's bottom edge to its top edge
    double axis_on_chord = 0;  // the feed's axis crosses the chord this far from the bottom edge
};

// The feed aimed at `aim`, its mouth `focus_mm` on the dish's side of
// the focus (negative: behind it).
OffsetPlacing offset_placing(const FeedDish& dish, double aim, double focus_mm);

// A centre-fed dish's rim lies in a plane D^2 / 16 f from the vertex; the
// mouth, `focus_mm` nearer the dish than the focus, stands this far beyond
// it (negative: inside the dish).
double mouth_beyond_rim_plane(const FeedDish& dish, double focus_mm);
