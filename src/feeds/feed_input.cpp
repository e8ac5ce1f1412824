#include "feeds/feed_input.h"

#include "antenna/circular_guide.h"
#include "antenna/exact_pi.h"
#include "console/units.h"
#include "feeds/standard_guides.h"
#include "pattern/offset_reflector.h"

#include <cmath>

namespace {

bool positive(double v) { return v > 0 && std::isfinite(v); }

}  // namespace

std::optional<std::string> read_dish(const FeedRequest& r, double wavelength, FeedDish& dish, Waveguide& guide)
{
    auto mm = [&](const char* n) { return length_in_mm(r.lengths.at(n), r.inches); };
    if (r.offset()) {
        dish.offset = true;
        dish.focal = mm("--focal");
        dish.width = mm("--width");
        if (!positive(dish.focal) || !positive(dish.width))
            return "the focal length and the width must be larger than 0";
        if (r.has("--clearance")) {
            dish.clearance = mm("--clearance");
            if (!(dish.clearance >= 0 && std::isfinite(dish.clearance)))
                return "the clearance must be 0 or more";
        }
        if (r.has("--height")) {
            dish.clearance = feed_clearance(dish.focal, dish.width, mm("--height"));
            if (!(mm("--height") >= dish.width))
                return "the height must be at least the width";
            if (!(dish.clearance >= 0) || !std::isfinite(dish.clearance))
                return "the rim reaches past the parabola's axis at this height: give a height that clears it, "
                       "or --clearance 0 or more";
        }
    } else {
        dish.diameter = mm("--diameter");
        if (!positive(dish.diameter))
            return "the diameter must be larger than 0";
        if (r.fd) {
            dish.f_over_D = *r.fd;
        } else {
            double depth = mm("--depth");
            if (!positive(depth))
                return "the depth must be larger than 0";
            dish.f_over_D = dish.diameter / (16 * depth);
        }
        if (!(dish.f_over_D >= 0.2 && dish.f_over_D <= 3))
            return "the f/D must be from 0.2 to 3";
    }
    if (r.aim) {
        if (!(std::fabs(*r.aim) < 180))
            return "the aim must lie within 180 degrees of the axis";
        dish.aim = *r.aim * exact_pi / 180;
    }
    if (!(aperture_diameter(dish) >= 4 * wavelength))
        return "the dish is less than 4 wavelengths across: no feed here is sized for it";
    if (!(aperture_diameter(dish) <= 100000 * wavelength))
        return "the dish is more than 100,000 wavelengths across";
    if (dish.offset && !(sizing_f_over_D(dish) >= 0.2 && sizing_f_over_D(dish) <= 3))
        return "the dish subtends an angle beyond the f/D 0.2 to 3 of a centre-fed dish";
    if (dish.offset && !(rim_view(dish).upper <= largest_rim_angle))
        return "the rim reaches more than 150 degrees from the axis, round behind the focus: no feed lights such a dish";
    if (r.has("--guide-h")) {
        guide.kind = Waveguide::rectangular;
        guide.H = mm("--guide-h");
        guide.E = mm("--guide-e");
        if (!positive(guide.H) || !positive(guide.E))
            return "the waveguide must be larger than 0";
        if (2 * guide.H <= wavelength)
            return "the waveguide is below cutoff: its H-plane width must exceed half a wavelength";
        if (guide.H > 2 * wavelength)
            return "the waveguide is more than 2 wavelengths wide: it carries more than one mode";
        if (auto why = rectangular_guide_fault(guide.H, guide.E, wavelength))
            return why;
    } else if (r.has("--guide-dia")) {
        guide.kind = Waveguide::circular;
        guide.dia = mm("--guide-dia");
        if (!positive(guide.dia))
            return "the waveguide must be larger than 0";
        if (mode_state(TE11_cutoff_diameters, guide.dia, wavelength) != ModeState::carried)
            return "the circular waveguide is below cutoff: its diameter must exceed 0.586 wavelength";
        if (guide.dia > 2 * wavelength)
            return "the circular waveguide is more than 2 wavelengths across: it carries more than one mode";
        if (auto why = circular_guide_fault(guide.dia, wavelength))
            return why;
    }
    return std::nullopt;
}
