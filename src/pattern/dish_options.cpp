/*
 * Checks the typed dish and copies it into a CheckedDish, stopping at the first rule it breaks. A
 * focal length selects the offset rules; failing that, an f/D or a depth selects the centre-fed
 * ones. The order matters, since later geometry relies on lengths already tested. A refusal can
 * leave the result partly filled, so it is meaningful only when no error comes back.
 */
#include "pattern/dish_options.h"

#include <cmath>

namespace {

// The aperture's width against the wavelength; an infinite width (a
// length typed past the largest double) is too large, not unknown.
Status check_size(double width, double wavelength)
{
    // The negated test refuses NaN as well. At a 30 mm wavelength the accepted widths run from 120
    // mm to 3 km.
    if (!(width >= least_dish_wavelengths * wavelength))
        return data_error("the dish is less than 4 wavelengths across: too small for the optics of a dish");
    if (!(width <= largest_dish_wavelengths * wavelength))
        return data_error("the dish is more than 100,000 wavelengths across");
    return std::nullopt;
}

bool within_f_over_D(double fd) { return fd >= least_f_over_D && fd <= largest_f_over_D; }

Status check_centre_fed(const DishOptions& o, double wavelength, CheckedDish& dish)
{
    if (o.diameter && !(*o.diameter > 0))
        return data_error("the diameter must be larger than 0");
    if (o.depth) {
        if (!(*o.depth > 0))
            return data_error("the depth must be larger than 0");
        // Must precede the division below, which reads the diameter.
        if (!o.diameter)
            return data_error("the depth gives the f/D only with the diameter");
        // A paraboloid has f = D^2 / (16 depth): 1000 mm across and 125 mm deep gives 0.5. A depth
        // overrides a typed f/D.
        dish.f_over_D = *o.diameter / (16 * *o.depth);
    } else {
        dish.f_over_D = o.fd;
    }
    // The value is present here because the caller requires an f/D or a depth.
    if (!within_f_over_D(*dish.f_over_D))
        return data_error("the f/D must be from 0.2 to 3");
    if (o.diameter) {
        if (auto too = check_size(*o.diameter, wavelength))
            return too;
        dish.diameter = o.diameter;
    }
    return std::nullopt;
}

Status check_offset(const DishOptions& o, double wavelength, CheckedDish& dish)
{
    OffsetReflector& d = dish.reflector;
    // Neither value is tested for presence here: the caller has seen focal, and width must come
    // with it.
    d.focal = *o.focal;
    d.width = *o.width;
    if (!(d.focal > 0) || !(d.width > 0))
        return data_error("the offset dish's focal length and width must be larger than 0");
    if (auto too = check_size(d.width, wavelength))
        return too;
    // An infinite focal length passes the test against 0; an infinite width was already refused by
    // check_size.
    if (!std::isfinite(d.focal))
        return data_error("the focal length is too large to compute with");
    d.clearance = o.clearance.value_or(0);
    // A height overrides a typed clearance.
    if (o.height) {
        std::optional<double> clearance = clearance_from_height(d.focal, d.width, *o.height);
        if (!clearance)
            return data_error("the rim's large axis (--height) must be at least the width");
        d.clearance = *clearance;
    }
    // Below -width/2 the aperture's centre lies beyond the axis: the same
    // dish turned over, with its rim angles the wrong way round. No rim's
    // height gives that: a flat rim is the centre-fed dish.
    if (!(d.clearance >= -d.width / 2))
        return data_error("the clearance must be at least minus half the width (a centre-fed dish)");
    if (rim_wraps_round_the_focus(d))
        return data_error("the rim reaches more than 150 degrees from the axis, round behind the focus: no feed lights such a "
               "dish");
    if (!std::isfinite(d.clearance))
        return data_error("no offset dish can be analysed for these dimensions");
    if (!within_f_over_D(equivalent_f_over_D(rim_angles(d))))
        return data_error("the dish subtends an angle beyond the f/D 0.2 to 3 of a centre-fed dish");
    if (o.aim) {
        // Exactly 180 degrees is refused, on either side, and so is NaN.
        if (!(std::fabs(*o.aim) < 180))
            return data_error("the aim must lie within 180 degrees of the axis");
        dish.aim = o.aim;
    }
    return std::nullopt;
}

}  // namespace

Status check_dish_options(const DishOptions& o, double wavelength, CheckedDish& dish)
{
    // Clears whatever an earlier check left in the caller's object.
    dish = CheckedDish();
    if (o.focal) {
        dish.offset = true;
        return check_offset(o, wavelength, dish);
    }
    // A diameter alone describes no dish: it is neither checked nor copied.
    if (o.fd || o.depth)
        return check_centre_fed(o, wavelength, dish);
    return std::nullopt;
}
