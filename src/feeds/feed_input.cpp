/*
 * Converts the request's lengths to mm and checks that a dish and waveguide of that size can be
 * used at the wavelength. With a survey, read_survey has to run before read_dish: it replaces the
 * rim's axes by the fitted figures, and read_dish then takes them as if they had been typed. Both
 * count on the combinations having passed parse_feed_request, since a length that must be there is
 * fetched with at(), which throws when it is absent.
 */
#include "feeds/feed_input.h"

#include "antenna/circular_guide.h"
#include "antenna/exact_pi.h"
#include "console/units.h"
#include "feeds/standard_guides.h"
#include "pattern/dish_options.h"
#include "survey/survey_command.h"

#include <cmath>

namespace {

// Above zero; a length typed past the largest double is infinite in mm,
// and the bounds in wavelengths refuse it as too large.
bool positive(double v) { return v > 0; }

Status dish_and_guide(const FeedRequest& r, double wavelength, FeedDish& dish, Waveguide& guide)
{
    auto mm = [&](const char* n) { return length_in_mm(r.lengths.at(n), r.inches); };
    // An option that wasn't typed stays empty instead of becoming 0, so the dish check can tell
    // the two apart.
    auto typed = [&](const char* n) { return r.has(n) ? std::optional<double>(mm(n)) : std::nullopt; };
    DishOptions options;
    options.fd = r.fd;
    options.depth = typed("--depth");
    options.diameter = typed("--diameter");
    options.focal = typed("--focal");
    options.width = typed("--width");
    options.height = typed("--height");
    options.clearance = typed("--clearance");
    options.aim = r.aim;
    CheckedDish checked;
    if (Status refused = check_dish_options(options, wavelength, checked))
        return refused;
    dish.offset = checked.offset;
    if (checked.offset) {
        dish.focal = checked.reflector.focal;
        dish.width = checked.reflector.width;
        dish.clearance = checked.reflector.clearance;
    } else {
        // Both optionals are read without a test: a centre-fed dish that passed check_dish_options
        // must have them set, whether --fd or --depth was typed.
        dish.diameter = *checked.diameter;
        dish.f_over_D = *checked.f_over_D;
    }
    // Typed in degrees, kept in radians: 45 becomes 0.785.
    if (checked.aim)
        dish.aim = *checked.aim * exact_pi / 180;
    // With neither kind of waveguide typed, `guide` is left as the caller passed it.
    if (r.has("--guide-h")) {
        guide.kind = Waveguide::rectangular;
        guide.H = mm("--guide-h");
        guide.E = mm("--guide-e");
        if (!positive(guide.H) || !positive(guide.E))
            return data_error("the waveguide must be larger than 0");
        // The lowest mode, TE10, is cut off at a wavelength of 2H: at 100 mm the width must be
        // more than 50 mm, and exactly 50 is refused.
        if (2 * guide.H <= wavelength)
            return data_error("the waveguide is below cutoff: its H-plane width must exceed half a wavelength");
        // Written as a negated comparison so that a NaN is refused too, along with an infinite
        // width.
        if (!(guide.H <= 2 * wavelength))
            return data_error("the waveguide is more than 2 wavelengths wide: it carries more than one mode");
        if (Status fault = rectangular_guide_fault(guide.H, guide.E, wavelength))
            return fault;
    } else if (r.has("--guide-dia")) {
        guide.kind = Waveguide::circular;
        guide.dia = mm("--guide-dia");
        if (!positive(guide.dia))
            return data_error("the waveguide must be larger than 0");
        if (mode_state(TE11_cutoff_diameters, guide.dia, wavelength) != ModeState::carried)
            return data_error("the circular waveguide is below cutoff: its diameter must exceed 0.586 wavelength");
        if (!(guide.dia <= 2 * wavelength))
            return data_error("the circular waveguide is more than 2 wavelengths across: it carries more than one mode");
        if (Status fault = circular_guide_fault(guide.dia, wavelength))
            return fault;
    }
    return std::nullopt;
}

Status survey_of(FeedRequest& r, SurveyedDish& dish, SurveyFit& fit)
{
    auto mm = [&](const char* n) { return length_in_mm(r.lengths.at(n), r.inches); };
    dish.offset = r.has("--large");
    if (dish.offset) {
        dish.large = mm("--large");
        dish.small = mm("--small");
    } else {
        dish.diameter = mm("--diameter");
    }
    if (Status failed = survey_dish(SurveyFiles{r.survey, r.cross, r.inches}, dish, fit))
        return failed;
    // The figures are asked for in the request's own units because they go back among the typed
    // lengths, which read_dish converts to mm.
    FeedFigures g = feed_figures(dish, fit, unit_system(r.inches));
    if (dish.offset) {
        // Once the axes are gone has("--large") is false, so a second call on the same request
        // would take the dish for a centre-fed one.
        r.lengths.erase("--large");
        r.lengths.erase("--small");
        r.lengths["--focal"] = g.focal;
        r.lengths["--width"] = g.width;
        r.lengths["--clearance"] = g.clearance;
    } else {
        // The --diameter stays in the request, and f/D, being a ratio, needs no units.
        r.fd = g.f_over_D;
    }
    return std::nullopt;
}

}  // namespace

Status read_dish(const FeedRequest& r, double wavelength, FeedDish& dish, Waveguide& guide)
{
    return dish_and_guide(r, wavelength, dish, guide);
}

Status read_survey(FeedRequest& r, SurveyedDish& dish, SurveyFit& fit)
{
    if (Status failed = survey_of(r, dish, fit))
        return data_error(failed->reason, r.survey);
    return std::nullopt;
}
