// The report of `quelmir survey`: the fitted parabola with its standard
// deviations, the surface's RMS and largest deviation, what does not fit,
// the focus by two tapes from the rim, the surface loss and gain at a
// frequency, the readings that reach a better fit, and the `quelmir feed`
// line for the dish. Lengths in the units the caller gives (the command's
// --inches, console/units.h).
#pragma once

#include "console/units.h"
#include "survey/survey_fit.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// The dish as the builder gave it, in mm.
struct SurveyedDish {
    bool offset = false;
    double large = 0, small = 0;  // offset: the rim's axes
    double diameter = 0;          // centre-fed
    std::size_t along = 0, across = 0;  // readings on each straightedge
};

struct SurveyLoss {
    double freq = 0;  // MHz
    double wavelength = 0;  // mm
    std::optional<double> efficiency;  // ratio
};

void write_survey(std::ostream& os, const SurveyedDish& dish, const SurveyFit& fit,
                  const std::optional<SurveyLoss>& loss, UnitSystem shown);

// The notes on readings that do not fit (a shape no parabola takes, a
// reading far off, a vertex far off the dish, a tilt the axes deny), each
// a line; none when the fit is sound.
std::vector<std::string> survey_warnings(const SurveyedDish& dish, const SurveyFit& fit, UnitSystem shown);

// The clearance a feed is designed for: the fit's, or 0 where it comes out
// below (the axis through the bottom edge within the readings' scatter).
double feed_clearance_of(const SurveyFit& fit);

// The dish as the feed line gives it, rounded as the line writes it (in
// `system`: 0.1 mm or 0.001 inch, the f/D to 4 places), so that
// `feed --survey` designs for the very figures of the line.
struct FeedFigures {
    double focal = 0, width = 0, clearance = 0;  // offset, in `system`
    double diameter = 0, f_over_D = 0;           // centre-fed
};
FeedFigures feed_figures(const SurveyedDish& dish, const SurveyFit& fit, UnitSystem system);

// The words after "quelmir feed" for this dish: the frequency (or MHZ
// where none is given), --inches for `shown` in inches, the focal
// length with the width and the clearance, or the diameter with the f/D.
std::string feed_arguments(const SurveyedDish& dish, const SurveyFit& fit, std::optional<double> freq,
                           UnitSystem shown);

// Two lines for `quelmir feed --survey`: the fitted focal length (and
// clearance) with their standard deviations and the surface's RMS.
void write_survey_summary(std::ostream& os, const SurveyedDish& dish, const SurveyFit& fit, UnitSystem shown);
