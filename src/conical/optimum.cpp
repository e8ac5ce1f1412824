// Menu key G: the optimum conical horn for a gain.
#include "conical/conical_horn.h"

#include "antenna/circular_guide.h"
#include "console/console.h"
#include "console/units.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace {

// The counter only grows while the user keeps typing gains out of range;
// held at its top it can never wrap round to 0 and end the dialogue.
void count(std::int16_t& bad)
{
    if (bad < std::numeric_limits<std::int16_t>::max())
        ++bad;
}

}  // namespace

// At 20 dBi and a 30 mm wavelength the circumference is about 415 mm, the aperture 132 mm, the
// slant length 194 mm and the half-angle 19.9 degrees.
OptimumCone optimum_cone(double gain, double circ_wg_diam, double wavelength)
{
    OptimumCone o;
    // The circumference for which an aperture of 0.522 efficiency
    // (10 to the power -0.282) has the gain asked for.
    double circum = std::pow(10.0, (gain + 2.82) / 20) * wavelength;
    o.con_aperture_dia = circum / pi;
    // This slant length makes the phase deviation D^2 / (8 lambda l) 3/8.
    double l = o.con_aperture_dia * o.con_aperture_dia / (wavelength * 3.0);
    // This reduces to 1.5 wavelengths over the diameter, so an aperture under 1.5 wavelengths has
    // no real angle; that is where the 10.64 dBi limit comes from.
    double sine = o.con_aperture_dia * 0.5 / l;
    if (!(sine <= 1))
        return o;
    o.real = true;
    o.flare_angle = std::asin(sine);
    o.axial_length = cone_axial_length(circ_wg_diam, o.con_aperture_dia, o.flare_angle);
    return o;
}

bool Conical_horn::optimum_horn()
{
    Console& con = console();
    double gain = 0;
    bad = 1;
    while (bad != 0) {
        gain = con.ask_double("\nEnter desired gain of conical horn in dBi: ");
        if (gain < 10 || gain > 25) {
            con.out << "Gain must be between 10 and 25 dB";
            // A refused gain doesn't skip the diameter question; both are asked again on the next
            // round.
            count(bad);
        } else {
            bad = 0;
        }
        circ_wg_diam = ask_length("\nEnter input circular waveguide diameter of horn in ");
        if (mode_state(TE11_cutoff_diameters, circ_wg_diam, wavelength) == ModeState::cut_off) {
            con.out << " ERROR - frequency below waveguide cutoff \n";
            count(bad);
            // A gain in range has just reset bad to 0, so the count passes 3 only on refused
            // gains: two rounds with both errors take it from 1 to 5. The gain may therefore be
            // out of range after the loop.
            if (bad > 3)
                break;
        } else if (mode_state(TM01_cutoff_diameters, circ_wg_diam, wavelength) == ModeState::carried) {
            con.out << " WARNING - waveguide can propagate additional modes \n";
        }
    }

    OptimumCone o = optimum_cone(gain, circ_wg_diam, wavelength);
    // An enormous gain also ends up not real, through infinity over infinity; the test against 25
    // leaves it to the next message.
    if (!o.real && gain < 25) {
        con.out << "\n\n *** No real flare angle: an optimum conical horn needs a gain"
                << " above about 10.64 dBi \n";
        return false;
    }
    // The real flag alone is not enough: when the squared diameter overflows, the slant length is
    // infinite and the sine 0, which passes as real.
    if (!o.real || !std::isfinite(o.axial_length) || !std::isfinite(std::log10(o.con_aperture_dia * pi / wavelength))) {
        con.out << "\n\n *** ERROR - gain out of range: no conical horn is calculated \n";
        return false;
    }
    // Stored only after every check, so a false return leaves these three members as they were.
    con_aperture_dia = o.con_aperture_dia;
    flare_angle = o.flare_angle;
    axial_length = o.axial_length;

    con.digits(4);
    con.out << "\n\n     The optimum conical horn for has an aperture diameter = "
            << shown_length(con_aperture_dia) << " \n";
    // The setting is sticky: the angle and the axial length both print with 3 digits.
    con.digits(3);
    con.out << "with a flare half-angle = " << flare_angle * crad << " degrees\n"
            << "and an axial length = " << shown_length(axial_length) << " \n\n"
            << "The Flare half-angle is measured from the axis to one side.\n";
    return true;
}

void con_opt(const CompanionOptions& options)
{
    Console& con = console();
    con.out << "\n\nOPTIMAL CONICAL HORN ANTENNA DESIGN AND CONSTRUCTION TEMPLATE "
            << "GENERATION\n\n";
    Conical_horn horn;
    // Must come before optimum_horn, which uses wavelength without asking for it. The gain and
    // template steps need the dimensions that a true return has stored.
    horn.get_freq();
    if (!horn.optimum_horn())
        return;
    horn.gain();
    if (con.ask_yes("\nDo you want to make a PostScript template [Yes or No]?  "))
        horn.PS_template(options);
}
