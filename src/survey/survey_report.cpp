/*
 * Turns a finished fit into the builder's text: a full report, a short summary and the command
 * line for the feed. The caller supplies the dish as measured and the fit. Figures stay in
 * millimetres and radians until they are printed, when small formatting helpers convert them to
 * the units asked for. The report and the summary draw their notes from one routine, so both warn
 * alike, and the feed's command line takes its rounded figures from the same function that callers
 * can use directly. Nothing here changes the fit or keeps state between calls.
 */
#include "survey/survey_report.h"

#include "antenna/exact_pi.h"
#include "console/units.h"
#include "survey/surface_loss.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace {

constexpr double degrees_per_radian = 180 / exact_pi;

// A length in the report's units to `decimals` places in mm (two more in
// inches), with its symbol.
std::string length(double mm, UnitSystem shown, int decimals = 1) { return fixed_length(mm, decimals, shown); }

std::string fixed(double v, int decimals)
{
    // A stream of its own keeps the fixed notation and the precision from sticking to the caller's
    // stream, where they would alter every later number.
    std::ostringstream os;
    os << std::fixed << std::setprecision(decimals) << v;
    return os.str();
}

// Value and deviation share one count of decimals, so the reader can set the one against the other
// digit for digit.
std::string with_sd(const Estimate& e, UnitSystem shown, int decimals = 1)
{
    return length(e.value, shown, decimals) + " +/- " + length(e.sd, shown, decimals);
}

// The same setting of the figures whatever the run's units: a typed axis
// as the builder wrote it.
std::string general(double v)
{
    // Without std::fixed the precision counts significant digits and trailing zeros are dropped:
    // 600 prints as "600" and 23.625 in full, but 1234.567 as "1234.57".
    std::ostringstream os;
    os.precision(6);
    os << v;
    return os.str();
}

const char* straightedge_name(const SurveyedDish& dish) { return dish.offset ? "the large axis" : "the diameter"; }

// The fewest readings spread evenly along the straightedge that bring the
// standard deviation that `of` picks to `target`, and at least 11, whose
// scatter is then known to a quarter; none when 1000 do not.
// (The rim's axes weigh in as a fixed measure, so the spread does not fall
// as one over the root of the count.)
std::optional<long> readings_for(const SurveyFit& fit, const SurveyedDish& dish, double sigma, double target,
                                 double Spread::*of)
{
    double span = dish.offset ? dish.large : dish.diameter;
    // A count for which no spread can be planned is taken as not reaching the target. The 0 leaves
    // out the cross readings, so the answer holds for the main straightedge alone.
    auto reaches = [&](long n) {
        std::optional<Spread> s = planned_spread(fit, span, dish.small, static_cast<int>(n), 0, sigma);
        return s && (*s).*of <= target;
    };
    // Both ends are tried before the search. If 1000 readings fail there is no answer to look for,
    // and if 11 suffice the floor is the answer.
    long lo = 11, hi = 1000;
    if (!reaches(hi))
        return std::nullopt;
    if (reaches(lo))
        return lo;
    // From here on lo fails and hi reaches the target, and each step keeps it so: the first
    // midpoint, 505, becomes hi if it reaches and lo if not. When the two are neighbours hi is the
    // smallest count that reaches. This rests on the deviation not rising as readings are added.
    while (hi - lo > 1) {
        long mid = (lo + hi) / 2;
        (reaches(mid) ? hi : lo) = mid;
    }
    return hi;
}

// The wording repeats the upper limit of the search in readings_for; change the two together.
std::string count_text(std::optional<long> n) { return n ? std::to_string(*n) : "more than 1000"; }

void write_advice(std::ostream& os, const SurveyedDish& dish, const SurveyFit& fit, UnitSystem shown)
{
    // Below a tenth of a millimetre the readings' own scatter says little;
    // a ruler reads to about that.
    constexpr double ruler = 0.1;
    // The floor also keeps a fit with almost no scatter from promising the impossible: an RMS of
    // 0.03 mm is planned at 0.1 mm, and the heading then says that this is a ruler's figure.
    double sigma = std::fmax(fit.rms, ruler);
    const int plan = 41, across = 21;
    double span = dish.offset ? dish.large : dish.diameter;
    // Worked out before anything is written, so that when no plan can be made the section is left
    // out whole, heading included.
    std::optional<Spread> alone = planned_spread(fit, span, dish.small, plan, 0, sigma);
    if (!alone)
        return;
    os << "\nReadings for a closer fit, spread evenly from edge to edge, at " << length(sigma, shown, 2) << " RMS"
       << (fit.rms < ruler ? " (what a ruler reads)" : " (these readings')");
    if (dish.offset)
        os << ", the rim's axes measured to " << length(axis_accuracy, shown, 0);
    os << ":\n";
    double f = fit.focal.value;
    // The target is one per cent of the fitted focal length in mm: for f = 600 the search looks
    // for a deviation of 6 mm or less. The percentage for the fixed plan goes the other way, 4.5
    // mm being 0.75 %.
    os << "  f to +/-1 %: " << count_text(readings_for(fit, dish, sigma, 0.01 * f, &Spread::focal)) << " along "
       << straightedge_name(dish) << "; " << plan << " give +/-" << fixed(100 * alone->focal / f, 2) << " %";
    if (!dish.offset) {
        os << "\n";
        return;
    }
    os << " and the clearance +/-" << length(alone->clearance, shown) << "\n";
    double five = 5;  // mm: the clearance a builder sets the feed's arm to
    os << "  clearance to +/-" << length(five, shown, 0) << ": " << count_text(readings_for(fit, dish, sigma, five, &Spread::clearance))
       << " along the large axis\n";
    // The same 41 readings with 21 cross ones added, to set beside the figures above. If this plan
    // fails only its line is missing, since the one before is already ended.
    std::optional<Spread> both = planned_spread(fit, span, dish.small, plan, across, sigma);
    if (both)
        os << "  with " << across << " across the small axis as well (--cross): f +/-" << fixed(100 * both->focal / f, 2)
           << " %, clearance +/-" << length(both->clearance, shown) << ", since that straightedge gives the curvature\n";
}

}  // namespace

// A fit may put the axis above the bottom edge, which gives a negative clearance; the feed's
// figures then take 0, so -12 mm becomes 0. The report and the summary test the same sign to tell
// the reader.
double feed_clearance_of(const SurveyFit& fit) { return std::fmax(fit.clearance.value, 0.0); }

// The focal length's standard deviation, over f, past which the fit is
// said to fix no feed.
constexpr double loose_focal = 0.10;

// Notes are gathered in a fixed order, from the fit as a whole through a single reading to the
// dish's geometry. Several can apply at once, and an empty list means that no test was met.
std::vector<std::string> survey_warnings(const SurveyedDish& dish, const SurveyFit& fit, UnitSystem shown)
{
    std::vector<std::string> notes;
    // The text reads fit.shape without testing it, so not_a_parabola may be true only for a fit
    // that holds a shape.
    if (not_a_parabola(fit))
        notes.push_back("These readings do not fit a parabola: they leave a W-shaped departure of "
                        + length(fit.shape->rms, shown, 2) + " RMS, "
                        + (fit.shape->t > 1000 ? std::string("over 1000") : fixed(fit.shape->t, 0))
                        + " times its uncertainty (as a sphere does); the figures are the nearest parabola's.");
    // A ruler's readings of a real dish fix f to a few per cent; a tenth
    // is readings that trace no parabola (a figure in the wrong column,
    // the straightedge moved between readings).
    if (fit.focal.sd > loose_focal * std::fabs(fit.focal.value))
        notes.push_back("These readings fix the focal length only to +/- " + fixed(100 * fit.focal.sd / std::fabs(fit.focal.value), 0)
                        + " % (their scatter is " + length(fit.rms, shown, 2)
                        + " RMS): no feed should be built for this f; check the readings, or take more.");
    // Both limits must be passed. A reading 0.008 mm off where the others scatter by 0.001 mm is
    // eight times their RMS, yet draws no note.
    std::optional<Outlier> worst = worst_reading(fit);
    // Readings within a hundredth of a millimetre are exact to any ruler.
    if (worst && worst->times > 5 && std::fabs(worst->reading.normal) > 0.01)
        notes.push_back("The reading on line " + std::to_string(worst->reading.line) + (worst->reading.cross ? " of the cross file" : "")
                        + " (at " + length(worst->reading.position, shown) + ") lies " + length(std::fabs(worst->reading.normal), shown, 2)
                        + " off the parabola, " + (worst->times > 1000 ? std::string("over 1000") : fixed(worst->times, 0))
                        + " times the RMS of the others: measure it again.");
    // The limits scale with the small axis. For one of 600 mm, a clearance above 600 or below -300
    // is noted; -100 passes here, though the feed's figure is then taken as 0.
    if (dish.offset) {
        double c = fit.clearance.value;
        if (c > dish.small)
            notes.push_back("The fit puts the parabola's axis " + length(c, shown)
                            + " below the bottom edge, farther than the dish is wide: these readings hardly fix it.");
        else if (c < -0.5 * dish.small)
            notes.push_back("The fit puts the parabola's axis through the upper half of the dish, " + length(-c, shown)
                            + " above the bottom edge: no offset dish is made so; check that the positions run from "
                              "the bottom edge.");
        if (!fit.axes_agree)
            notes.push_back("The readings' tilt, " + fixed(fit.free_tilt.value * degrees_per_radian, 1)
                            + " degrees, is not the " + fixed(fit.axes_tilt.value * degrees_per_radian, 1)
                            + " that the rim's axes give, so the axes are left out of the fit: check them, and that "
                              "the positions run from the bottom edge (the one nearer the parabola's axis).");
    } else {
        // At most one of these two notes is given. On a diameter of 1000 mm a vertex at 1050 is
        // off the dish, one at 620 is 120 from the middle and so past the 100 allowed, and one at
        // 560 passes.
        double v = fit.vertex_position.value;
        if (v < 0 || v > dish.diameter)
            notes.push_back("The fit puts the vertex at " + length(v, shown) + " along the diameter, off the dish: "
                            "these readings are no centre-fed dish's.");
        else if (std::fabs(v - 0.5 * dish.diameter) > 0.1 * dish.diameter)
            notes.push_back("The vertex lies " + length(std::fabs(v - 0.5 * dish.diameter), shown)
                            + " from the middle of the diameter: the straightedge may not lie across the centre, or the "
                              "dish is an offset one.");
    }
    return notes;
}

FeedFigures feed_figures(const SurveyedDish& dish, const SurveyFit& fit, UnitSystem system)
{
    // Steps of a thousandth of an inch or a tenth of a millimetre: 652.34 mm becomes 652.3 mm, or
    // 25.683 inches. The powers of ten must match the decimals that feed_arguments prints, or the
    // command line would show other figures than these.
    double places = system == UnitSystem::english ? 1000 : 10;
    auto rounded = [&](double mm) { return std::round(length_in(system, mm) * places) / places; };
    FeedFigures g;
    if (dish.offset) {
        // Only the fitted figures are rounded. The width, and the diameter below, are the
        // builder's own measures and are just converted.
        g.focal = rounded(fit.focal.value);
        g.width = length_in(system, dish.small);
        g.clearance = rounded(feed_clearance_of(fit));
    } else {
        g.diameter = length_in(system, dish.diameter);
        // A ratio has no unit, so both lengths stay in mm whatever the system; 385.24 over 1000
        // gives 0.3852.
        g.f_over_D = std::round(fit.focal.value / dish.diameter * 10000) / 10000;
    }
    return g;
}

std::string feed_arguments(const SurveyedDish& dish, const SurveyFit& fit, std::optional<double> freq, UnitSystem shown)
{
    std::ostringstream os;
    os << "--freq ";
    if (freq) {
        std::ostringstream f;
        // Ten digits rather than the stream's usual six, so that a frequency such as 10368.125 is
        // passed on whole and not as 10368.1.
        f.precision(10);
        f << *freq;
        os << f.str();
    } else {
        // A placeholder for the reader to fill in; write_survey explains it below the command.
        os << "MHZ";
    }
    // The figures that follow are then in inches, so the flag has to go with them.
    if (shown == UnitSystem::english)
        os << " --inches";
    FeedFigures g = feed_figures(dish, fit, shown);
    int places = shown == UnitSystem::english ? 3 : 1;
    if (dish.offset)
        os << " --focal " << fixed(g.focal, places) << " --width " << general(g.width) << " --clearance "
           << fixed(g.clearance, places);
    else
        os << " --diameter " << general(g.diameter) << " --fd " << fixed(g.f_over_D, 4);
    return os.str();
}

void write_survey(std::ostream& os, const SurveyedDish& dish, const SurveyFit& fit,
                  const std::optional<SurveyLoss>& loss, UnitSystem shown)
{
    if (dish.offset)
        os << "\nSURVEY OF AN OFFSET DISH, RIM " << length(dish.large, shown) << " BY " << length(dish.small, shown) << ", "
           << dish.along << " READINGS ALONG THE LARGE AXIS";
    else
        os << "\nSURVEY OF A CENTRE-FED DISH OF " << length(dish.diameter, shown) << " DIAMETER, " << dish.along
           << " READINGS ALONG A DIAMETER";
    // A count of zero means that no cross readings were given, and everything about the second
    // straightedge is left out.
    if (dish.across)
        os << " AND " << dish.across << " ACROSS THE SMALL ONE";
    os << "\n\nThe parabola fitted to the readings (+/- one standard deviation, from their scatter):\n";
    double f = fit.focal.value;
    os << "  Focal length f = " << with_sd(fit.focal, shown) << " (" << fixed(100 * fit.focal.sd / f, 2) << " %)\n";
    if (dish.offset) {
        os << "  Clearance = " << with_sd(fit.clearance, shown)
           << ", the rim's bottom edge from the parabola's axis\n";
        os << "  Tilt = " << fixed(fit.tilt.value * degrees_per_radian, 2) << " +/- "
           << fixed(fit.tilt.sd * degrees_per_radian, 2) << " degrees, the large axis from the parabola's axis\n"
           << "    (the readings alone give " << fixed(fit.free_tilt.value * degrees_per_radian, 2) << " +/- "
           << fixed(fit.free_tilt.sd * degrees_per_radian, 2) << ", the rim's axes "
           << fixed(fit.axes_tilt.value * degrees_per_radian, 2) << " +/- "
           << fixed(fit.axes_tilt.sd * degrees_per_radian, 2) << " measured to " << length(axis_accuracy, shown, 0)
           << (fit.axes_used ? ", weighed in" : ", left out") << ")\n";
        // The sign becomes a word: a lift of -0.35 mm reads "0.35 mm under" and one of 0.35 "0.35
        // mm over".
        auto over = [shown](double lift) { return length(std::fabs(lift), shown, 2) + (lift < 0 ? " under" : " over"); };
        os << "  The straightedge stands " << over(fit.section.lift) << " the surface at the bottom edge";
        if (dish.across)
            os << ", the cross one " << over(fit.section.cross_lift) << " the large one's line";
        os << "\n";
    } else {
        // The diameter is taken as exact, so the deviation of f/D is that of f over D: 400 +/- 4
        // mm on 1000 mm gives 0.4000 +/- 0.0040.
        os << "  f/D = " << fixed(f / dish.diameter, 4) << " +/- " << fixed(fit.focal.sd / dish.diameter, 4) << "\n";
        os << "  Vertex " << with_sd(fit.vertex_position, shown) << " along the diameter, " << with_sd(fit.vertex_depth, shown)
           << " deep\n";
    }
    os << "\nSurface: RMS error normal to it = " << length(fit.rms, shown, 3) << " (" << fit.degrees_of_freedom
       << " degrees of freedom)";
    // Compared by size, so a bump can win over a hollow, while the signed value is what gets
    // printed. Of equal deviations the first is kept, and with no residuals the line is left out.
    auto worst = std::max_element(fit.residuals.begin(), fit.residuals.end(), [](const SurveyResidual& a, const SurveyResidual& b) {
        return std::fabs(a.normal) < std::fabs(b.normal);
    });
    if (worst != fit.residuals.end())
        os << "\nLargest deviation " << length(worst->normal, shown, 3) << " (+: deeper than the parabola) at "
           << length(worst->position, shown) << (worst->cross ? " across the small axis" : std::string(" along ") + straightedge_name(dish))
           << ", line " << worst->line;
    os << "\n";
    // A surface without error loses nothing at any frequency, so there is none to name. Ruze's
    // loss in dB grows with the square of the frequency, so the 0.1 dB figure is about 0.32 of the
    // 1 dB one: 10 GHz goes with 3.2.
    if (fit.rms > 0)
        os << "Ruze's loss from this surface reaches 1 dB at " << fixed(frequency_for_loss(fit.rms, 1) / 1000, 1)
           << " GHz and 0.1 dB at " << fixed(frequency_for_loss(fit.rms, 0.1) / 1000, 1) << " GHz\n";

    std::vector<std::string> notes = survey_warnings(dish, fit, shown);
    if (!notes.empty()) {
        os << "\n";
        for (const std::string& n : notes)
            os << "Note: " << n << "\n";
    }

    os << "\nThe focus, for two tapes: ";
    if (dish.offset)
        os << with_sd(fit.to_bottom, shown) << " from the rim's bottom edge and " << with_sd(fit.to_top, shown)
           << " from its top edge, on the large axis\n";
    else
        os << with_sd(fit.to_bottom, shown) << " from the rim at the readings' zero and " << with_sd(fit.to_top, shown)
           << " from the rim opposite; " << with_sd(fit.focus_height, shown) << " over the straightedge\n";

    if (loss) {
        // The gain depends on the opening seen along the parabola's axis. For an offset dish the
        // tilted large axis is foreshortened to the small one, so the small axis is the diameter
        // to use.
        double aperture = dish.offset ? dish.small : dish.diameter;
        os << "\nAt " << general(loss->freq) << " MHz: the surface costs " << fixed(ruze_loss_dB(fit.rms, loss->wavelength), 2)
           << " dB (Ruze); the dish reaches " << fixed(surveyed_gain_dBi(aperture, loss->wavelength, fit.rms, 1.0), 1)
           << " dBi lit uniformly (100 % illumination)";
        // The efficiency may be absent even when a frequency is given; the gain for uniform
        // lighting then stands alone.
        if (loss->efficiency)
            os << ", " << fixed(surveyed_gain_dBi(aperture, loss->wavelength, fit.rms, *loss->efficiency), 1)
               << " dBi at the feed's " << fixed(100 * *loss->efficiency, 1) << " %";
        os << "\n";
    }

    write_advice(os, dish, fit, shown);

    os << "\nThe feed for this dish";
    if (dish.offset && fit.clearance.value < 0)
        os << " (the clearance taken as 0: the fit's is below it)";
    // With no loss there is no frequency to hand on, so the command carries the placeholder and
    // the line after it says what to put there.
    os << ":\n  quelmir feed " << feed_arguments(dish, fit, loss ? std::optional<double>(loss->freq) : std::nullopt, shown)
       << "\n";
    if (!loss)
        os << "  (MHZ: the frequency the feed is for)\n";
}

void write_survey_summary(std::ostream& os, const SurveyedDish& dish, const SurveyFit& fit, UnitSystem shown)
{
    // The sum is formed before it is streamed, as + binds tighter than <<: 20 along and 9 across
    // print as 29.
    os << "\nSurveyed from " << dish.along + dish.across << " readings: focal length " << with_sd(fit.focal, shown);
    if (dish.offset)
        os << ", clearance " << with_sd(fit.clearance, shown) << (fit.clearance.value < 0 ? " (taken as 0)" : "");
    else
        os << ", f/D " << fixed(fit.focal.value / dish.diameter, 4);
    os << ", surface RMS " << length(fit.rms, shown, 3) << "\n";
    for (const std::string& n : survey_warnings(dish, fit, shown))
        os << "Note: " << n << "\n";
}
