/*
 * Turns an aperture diameter, a range length and a measurement height typed at the console into a
 * minimum range length and a source antenna height. All arithmetic is in mm; the long unit enters
 * only where a number is typed or shown. range() asks for the frequency before range_calc(), which
 * uses the wavelength without asking for it. Each answer is checked together with the result
 * computed from it, so a value that overflows is asked for again.
 */
#include "measure/range.h"

#include "antenna/antenna.h"
#include "console/console.h"
#include "console/units.h"

#include <cmath>
#include <ostream>
#include <string>

LongUnit long_unit(float metric_setting)
{
    if (metric_setting == 1.0f)
        return {1000.0f, "meters"};
    // The two trailing spaces pad the label to the six characters of "meters".
    return {304.8f, "feet  "};
}

double rayleigh_distance(double aperture, double wavelength)
{
    // For example, 1000 mm at a wavelength of 30 mm gives 2000000 / 30, about 66667 mm.
    return aperture * 2.0 * aperture / wavelength;
}

double source_antenna_height(double wavelength, double range_length, double meas_height)
{
    // For example, a 30 mm wavelength, a 66667 mm range and a 4000 mm height give about 125 mm.
    // The height must not be zero, which the caller ensures.
    return wavelength * range_length / (4.0 * meas_height);
}

void Antenna::range_calc()
{
    Console& con = console();
    for (;;) {
        aperture = ask_length("\nLargest aperture diameter to be measured, in ");
        rayleigh_dist = rayleigh_distance(aperture, wavelength);
        // Written as a negated test so that NaN is refused along with zero and negative numbers.
        // The distance above is already computed because its square can overflow for a diameter
        // that is itself finite.
        if (!(aperture > 0))
            con.out << " ERROR - aperture diameter must be greater than zero \n";
        else if (std::isfinite(rayleigh_dist))
            break;
        else
            con.out << " ERROR - aperture diameter too large \n";
    }

    const LongUnit lu = long_unit(metric);
    const float big_u = lu.big_u;
    const char* big_units = lu.big_units;

    con.digits(3);
    con.out << "\n\nRayleigh distance (minimum range length) = " << rayleigh_dist / big_u << " "
            << big_units << "\n\n";
    // Heights go in apertures: 4 is suggested; below 3.2 the ground-reflected
    // ray arrives too close to the main beam of the antenna under test.
    con.out << "Suggested measurement height = " << aperture * 4.0 / big_u << " " << big_units
            << "\n\n";

    const std::string length_prompt = std::string("Enter desired range length in ") + big_units + ": ";
    double range_length = 0;
    for (;;) {
        // Typed long units become mm here: 10 feet is stored as about 3048 mm.
        range_length = con.ask_double(length_prompt) * big_u;
        // A range of no length puts the source on the antenna: the source
        // height would come out zero or negative.
        if (!(range_length > 0))
            con.out << " ERROR - range length must be greater than zero \n";
        else if (std::isfinite(range_length))
            break;
        else
            con.out << " ERROR - number too large, please type it again \n";
    }
    // Only a warning: the calculation goes on with the short range.
    if (rayleigh_dist > range_length)
        con.out << "\n\nWARNING - range too short for "
                << "accurate gain measurement\n\n";

    const std::string height_prompt =
        std::string("\n\nEnter desired measurement height in ") + big_units + ": ";
    double meas_height = 0;
    double source_height = 0;
    for (;;) {
        meas_height = con.ask_double(height_prompt) * big_u;
        if (!(meas_height > 0)) {
            con.out << " ERROR - measurement height must be greater than zero \n";
            // Leaves before the division, so a height of zero never reaches it. A tiny positive
            // height can still overflow the quotient, which the finite test below catches.
            continue;
        }
        source_height = source_antenna_height(wavelength, range_length, meas_height);
        if (std::isfinite(source_height))
            break;
        con.out << " ERROR - measurement height too small for this range length \n";
    }
    // A 1000 mm aperture is offered 4000 mm above and warned about below 3200 mm.
    if (aperture * 3.2 > meas_height)
        con.out << "\n\nWARNING - measurement height insufficient for "
                << "accurate gain measurement\n\n";

    // Left at 4 digits for the rest of the task.
    con.digits(4);
    con.out << "\n\nHeight of source antenna should be " << shown_length(source_height)
            << " \n\n";
}

void range()
{
    console().out << "\n\nANTENNA RANGE DESIGN CALCULATIONS\n\n";
    Antenna range;
    range.get_freq();
    range.range_calc();
}
