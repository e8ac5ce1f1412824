/*
 * Runs the survey from typed words to printed report. survey_command parses the request, checks
 * the frequency and efficiency, converts the lengths to mm and hands them to survey_dish, which
 * checks the dish, reads the files and picks the offset or the centre-fed fit. The report is
 * written only after all of that has succeeded, so a refusal leaves no partial report on the
 * output.
 */
#include "survey/survey_command.h"

#include "antenna/constants.h"
#include "console/console.h"
#include "console/option_words.h"
#include "console/units.h"
#include "survey/survey_command_line.h"
#include "survey/survey_input.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ostream>

const char* const survey_usage =
    "  quelmir survey --large L --small L --depths FILE [--cross FILE] [OPTION]...\n"
    "  quelmir survey --diameter L --depths FILE [OPTION]...\n"
    "\n"
    "A dish measured from depth readings along a straightedge laid across its rim:\n"
    "the focal length (an offset dish's clearance and tilt too) fitted with its\n"
    "uncertainty, the surface's RMS error and its loss, where the focus is, how many\n"
    "readings a closer fit needs, and the quelmir feed line for the dish.\n"
    "  --large L --small L   offset dish: the rim's axes, as O asks them\n"
    "  --depths FILE   the readings, a line each: the position along the straightedge\n"
    "                  from the rim's bottom edge (or, centre-fed, from one edge) and\n"
    "                  the depth from it to the surface, square to the straightedge;\n"
    "                  blank lines and # comments allowed\n"
    "  --cross FILE    offset dish: readings across the small axis, from one edge\n"
    "  --diameter L    centre-fed dish: its diameter, the readings along a diameter\n"
    "  --freq MHZ      the surface's loss by Ruze's formula and the gain at MHZ\n"
    "  --efficiency P  with --freq: the gain at the feed's aperture efficiency, P %\n"
    "  --inches        lengths typed, read and shown in inches\n"
    "Lengths L are in mm unless --inches.\n"
    "Status 0, 1 for bad data or an output that could not be written, 2 for a usage error.\n";

namespace {

constexpr int bad_data = 1;

// Hands the status back so that a caller can print and return in one statement.
int refuse(int status, const std::string& why)
{
    console().err << "quelmir survey: " << why << "\n";
    return status;
}

// NaN fails the comparison and infinity the second test.
bool positive(double v) { return v > 0 && std::isfinite(v); }

// The dishes a builder measures with a straightedge, in mm.
constexpr double smallest_dish = 10, largest_dish = 100000;
bool dish_size(double v) { return v >= smallest_dish && v <= largest_dish; }

}  // namespace

// Fills `dish` with the counts of readings and `fit` with the result. An engaged Status is a
// refusal, so each step returns at the first one. `cross` is read whenever it is named, but only
// the offset fit uses it.
Status survey_dish(const SurveyFiles& files, SurveyedDish& dish, SurveyFit& fit)
{
    if (dish.offset) {
        // Checked in this order so that the message fits the mistake: a zero or negative axis
        // first, then swapped axes, then the size. The order of the axes also keeps small / large
        // at 1 or below for the tilt taken from its arcsine.
        if (!positive(dish.large) || !positive(dish.small))
            return data_error("the rim's axes must be larger than 0");
        if (dish.small > dish.large)
            return data_error("the small axis is longer than the large one: give the rim's longer axis as --large");
        if (!dish_size(dish.large) || !dish_size(dish.small))
            return data_error("the rim's axes must be from 10 mm to 100 m");
    } else if (!positive(dish.diameter)) {
        return data_error("the diameter must be larger than 0");
    } else if (!dish_size(dish.diameter)) {
        return data_error("the diameter must be from 10 mm to 100 m");
    }
    std::vector<Reading> along, cross;
    // The dish's length goes along with the file, with its name for messages and the fewest
    // readings accepted.
    ReadingsFile main{files.depths, dish.offset ? dish.large : dish.diameter,
                      dish.offset ? "the large axis" : "the diameter", least_readings};
    if (Status unread = read_readings(main, files.inches, along))
        return unread;
    if (!files.cross.empty()) {
        ReadingsFile across{files.cross, dish.small, "the small axis", least_cross_readings};
        if (Status unread = read_readings(across, files.inches, cross))
            return unread;
    }
    // Set before the fit, so the counts stand even when the fit is refused.
    dish.along = along.size();
    dish.across = cross.size();
    return dish.offset ? fit_offset(along, cross, dish.large, dish.small, fit)
                       : fit_centre(along, dish.diameter, fit);
}

int survey_command(const std::vector<std::string>& args)
{
    Console& con = console();
    // Comes before parsing, which would refuse the words for naming no dish.
    if (help_alone(args)) {
        con.out << "Usage:\n" << survey_usage;
        return 0;
    }
    SurveyRequest r;
    if (Status refused = parse_survey_request(args, r))
        return refuse(refused->status, refused->reason);
    std::optional<SurveyLoss> loss;
    // Stays empty without --freq. The values are checked before any file is read.
    if (r.freq) {
        if (!positive(*r.freq))
            return refuse(bad_data, "the frequency must be above 0 MHz");
        SurveyLoss l;
        l.freq = *r.freq;
        l.wavelength = c / (*r.freq * 1000.0);
        // Catches extremes that pass the first test: at 1e306 MHz the product overflows to
        // infinity and the wavelength becomes 0, while a tiny frequency makes it infinite.
        if (!positive(l.wavelength))
            return refuse(bad_data, "the frequency is out of range");
        if (r.efficiency) {
            // Refuses a ratio typed for a percentage: 0.7 is below 1. Accepted values are stored
            // as a ratio, 70 as 0.7.
            if (!(*r.efficiency >= 1 && *r.efficiency <= 100))
                return refuse(bad_data, "the efficiency is a percentage from 1 to 100 (70 for 70 %)");
            l.efficiency = *r.efficiency / 100;
        }
        loss = l;
    }
    // `at` throws for a length that was not typed. The parser has already made sure that --small
    // comes with --large, and that --diameter is there when they are not, so only those names may
    // be asked for below.
    auto mm = [&](const char* name) { return length_in_mm(r.lengths.at(name), r.inches); };
    SurveyedDish dish;
    dish.offset = r.offset();
    if (dish.offset) {
        dish.large = mm("--large");
        dish.small = mm("--small");
    } else {
        dish.diameter = mm("--diameter");
    }
    SurveyFit fit;
    // Only the reason is kept; whatever status the refusal carries, the command ends with
    // bad_data.
    if (Status failed = survey_dish(SurveyFiles{r.depths, r.cross, r.inches}, dish, fit))
        return refuse(bad_data, failed->reason);
    // The report in the units the lengths were typed in; the run's
    // setting stays as it is.
    write_survey(con.out, dish, fit, loss, unit_system(r.inches));
    // Cleared so that an old error is not given as the reason, and flushed here because buffered
    // text may fail only when it is really written.
    errno = 0;
    con.flush();
    if (!con.out) {
        // Copied at once, since writing the message can change errno.
        int reason = errno;
        con.err << "quelmir survey: could not write the report to the standard output"
                << (reason != 0 ? std::string(": ") + std::strerror(reason) : "") << "\n";
        return bad_data;
    }
    return 0;
}
