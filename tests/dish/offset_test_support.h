// Test helper of the offset-dish tests: a dish as the user measured it,
// lengths in mm.
#pragma once

#include "dish/offset_dish.h"

// The two axes, the depth at the deepest point and its distance from the
// bottom edge along the large axis.
inline OffsetDish measured(double large, double small, double depth, double position)
{
    OffsetDish od;
    od.large_diameter = large;
    od.small_diameter = small;
    od.odepth = depth;
    od.odepth_position = position;
    return od;
}
