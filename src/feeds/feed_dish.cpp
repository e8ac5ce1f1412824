#include "feeds/feed_dish.h"

#include "pattern/dish_efficiency.h"

#include <cmath>

double aperture_diameter(const FeedDish& d) { return d.offset ? d.width : d.diameter; }

double focal_length(const FeedDish& d) { return d.offset ? d.focal : d.f_over_D * d.diameter; }

RimView rim_view(const FeedDish& d)
{
    if (!d.offset) {
        double edge = edge_angle(d.f_over_D);
        return RimView{-edge, edge};
    }
    return RimView{2 * std::atan(d.clearance / (2 * d.focal)), 2 * std::atan((d.clearance + d.width) / (2 * d.focal))};
}

double sizing_f_over_D(const FeedDish& d)
{
    if (!d.offset)
        return d.f_over_D;
    return 1 / (4 * std::tan(rim_view(d).half_angle() / 2));
}

double clearance_from_height(double focal, double width, double height)
{
    if (!(height >= width))
        return -1;
    // The far edge lies width (2 clearance + width) / 4 focal higher along
    // the axis than the near one.
    double rise = std::sqrt(height * height - width * width);
    return 0.5 * (4 * focal * rise / width - width);
}

Lighting light_dish(const FeedPattern& feed, double focus_mm, const FeedDish& dish)
{
    DishIllumination d = DishEfficiency(feed, focus_mm).at(sizing_f_over_D(dish));
    Lighting l;
    l.spillover = d.spillover;
    l.illumination = d.illumination();
    l.aperture = d.aperture;
    return l;
}
