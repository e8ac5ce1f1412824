/*
 * Branches on `offset` in each question about a dish: the centre-fed one is worked from its
 * diameter and f/D, the offset one through the reflector that offset_dish builds from its focal
 * length, width and clearance. light_dish copies whichever integration's result into the one
 * Lighting.
 */
#include "feeds/feed_dish.h"

#include "pattern/dish_efficiency.h"
#include "pattern/offset_efficiency.h"

#include <cmath>
#include <optional>

double aperture_diameter(const FeedDish& d) { return d.offset ? d.width : d.diameter; }

// A centre-fed dish of 1000 mm and f/D 0.4 gives 400 mm.
double focal_length(const FeedDish& d) { return d.offset ? d.focal : d.f_over_D * d.diameter; }

OffsetReflector offset_dish(const FeedDish& d) { return OffsetReflector{d.focal, d.width, d.clearance}; }

RimView rim_view(const FeedDish& d)
{
    if (!d.offset) {
        double edge = edge_angle(d.f_over_D);
        return RimView{-edge, edge};
    }
    RimAngles rim = rim_angles(offset_dish(d));
    return RimView{rim.lower, rim.upper};
}

double sizing_f_over_D(const FeedDish& d)
{
    if (!d.offset)
        return d.f_over_D;
    RimAngles rim = rim_angles(offset_dish(d));
    return equivalent_f_over_D(rim);
}

double feed_clearance(double focal, double width, double height)
{
    std::optional<double> c = clearance_from_height(focal, width, height);
    // -1 tells the caller that no clearance fits, so its test for 0 or more refuses it.
    return c ? *c : -1;
}

Lighting light_dish(const FeedPattern& feed, double focus_mm, const FeedDish& dish)
{
    Lighting l;
    if (dish.offset) {
        OffsetReflector o = offset_dish(dish);
        OffsetIllumination i = offset_illumination(feed, focus_mm, o, dish.aim ? *dish.aim : rim_angles(o).bisector());
        l.spillover = i.spillover;
        l.illumination = i.illumination;
        l.cross_polar = i.cross_polar;
        l.aperture = i.aperture;
        return l;
    }
    // cross_polar is left at its default of 1 here.
    DishIllumination d = DishEfficiency(feed, focus_mm).at(dish.f_over_D);
    l.spillover = d.spillover;
    l.illumination = d.illumination();
    l.aperture = d.aperture;
    return l;
}
