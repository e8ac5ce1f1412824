/*
 * Computes conical horns from given dimensions: it tests the two diameters, derives the flare
 * angle or the axial length from the other, and works out the gain. The free functions hold the
 * formulas and take all they need as arguments, while the Conical_horn methods ask, store the
 * answers in the record and print. conhorn runs these steps in the order the record needs:
 * frequency, dimensions, simple gain, corrected gain, then a template if wanted. built_cone fills
 * the same record from a BuiltFeed without a dialogue. Diameters, lengths and wavelength must
 * share one unit, because the formulas work on their ratios.
 */
#include "conical/conical_horn.h"

#include "antenna/circular_guide.h"
#include "antenna/aperture_gain.h"
#include "console/console.h"
#include "console/units.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

namespace {

// Aperture efficiency assumed for the uncorrected gain of a conical horn.
constexpr double conical_efficiency = 0.52;

// Cubic fit of the phase-error loss in dB against the phase deviation s;
// index = power of s.
constexpr double Xlc[4] = {0.80375807, -0.98591418, 19.893228, -8.0330824};

}  // namespace

Conical_horn::Conical_horn() = default;

double Lc(double s)
{
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(s >= 0 && s <= 1)) {
        console().err << "ERROR: excessive phase error in Lc\n\n";
        return 999.0;
    }
    // pow(0, 0) is 1, so even a flat phase front costs the constant 0.80 dB. For s = 0.375 the
    // terms are 0.804 - 0.370 + 2.797 - 0.424, a loss of about 2.81 dB.
    double loss = 0;
    for (int i = 0; i < 4; ++i)
        loss += Xlc[i] * std::pow(s, i);
    return loss;
}

ConicalPair check_conical_pair(double circ_wg_diam, double con_aperture_dia, double wavelength)
{
    // The first test that matches decides the result. Equal diameters pass; with an axial length
    // they give a flare angle of 0.
    if (con_aperture_dia < circ_wg_diam)
        return ConicalPair::aperture_too_small;
    if (mode_state(TE11_cutoff_diameters, circ_wg_diam, wavelength) == ModeState::cut_off)
        return ConicalPair::below_cutoff;
    if (mode_state(TM01_cutoff_diameters, circ_wg_diam, wavelength) == ModeState::carried)
        return ConicalPair::multimode;
    return ConicalPair::accepted;
}

// The flare plays no part here: the result depends on the aperture and wavelength alone.
double conical_simple_gain(double con_aperture_dia, double wavelength)
{
    double radius = con_aperture_dia * 0.5;
    double area = pi * radius * radius;
    return aperture_gain(conical_efficiency, area, wavelength);
}

double conical_phase_deviation(double con_aperture_dia, double flare_angle, double wavelength)
{
    // Without flare the wall is a straight guide and the phase front is
    // flat: the limit of the deviation is 0.
    if (std::sin(flare_angle) == 0)
        return 0;
    // Slant length from the apex to the rim along the wall.
    double l = (con_aperture_dia * 0.5) / std::sin(flare_angle);
    // With an aperture of 60, a half-angle of 30 degrees and a wavelength of 20, l is 60 and the
    // deviation is 3600 / 9600 = 0.375 wavelengths.
    return con_aperture_dia * con_aperture_dia / (wavelength * 8.0 * l);
}

double conical_corrected_gain(double con_aperture_dia, double flare_angle, double wavelength)
{
    double s = conical_phase_deviation(con_aperture_dia, flare_angle, wavelength);
    // The first term is the gain of a fully efficient circular aperture. For that same horn it is
    // 19.49 dBi, and the loss of 2.81 dB leaves about 16.68 dBi.
    return 20 * std::log10(con_aperture_dia * pi / wavelength) - Lc(s);
}

double cone_axial_length(double circ_wg_diam, double con_aperture_dia, double flare_angle)
{
    // From 20 to 60 at 30 degrees the length is 20 / 0.577, about 34.6. An angle of 0 divides by
    // zero, so callers must keep it out or test the result.
    return (con_aperture_dia - circ_wg_diam) * 0.5 / std::tan(flare_angle);
}

bool Conical_horn::dimensions()
{
    Console& con = console();
    con.out << "\n"
            << "ENTER DESIRED PHYSICAL DIMENSIONS OF CONICAL HORN: \n";
    // The dialogue's own counter; the record's bad is left alone. Warnings
    // do not count, the third error ends the dialogue.
    std::int16_t dimension_bad = 1;
    while (dimension_bad >= 1) {
        circ_wg_diam = ask_length("\nEnter input circular waveguide diameter of horn in ");
        con_aperture_dia = ask_length("\nEnter aperture diameter of conical horn in ");
        // Only an accepted pair sets the counter to 0 and ends the loop; a multimode warning
        // leaves it unchanged, so both diameters are asked again.
        switch (check_conical_pair(circ_wg_diam, con_aperture_dia, wavelength)) {
        case ConicalPair::aperture_too_small:
            con.err << " ERROR - aperture smaller than waveguide \n";
            ++dimension_bad;
            break;
        case ConicalPair::below_cutoff:
            con.out << " ERROR - frequency below waveguide cutoff \n";
            ++dimension_bad;
            break;
        case ConicalPair::multimode:
            con.out << " WARNING - waveguide can propagate additional modes \n";
            break;
        case ConicalPair::accepted:
            dimension_bad = 0;
            break;
        }
        // The counter starts at 1, so the third error brings it to 4.
        if (dimension_bad > 3) {
            con.out << "\n *** Three errors in the dimensions: no conical horn is calculated \n";
            return false;
        }
    }

    for (;;) {
        char choice = con.ask_answer("\nNow we need either the AXIAL LENGTH or the FLARE ANGLE; \n"
                                     "Enter L to choose axial Length or F to choose Flare angle: ");
        if (choice == 'L') {
            for (;;) {
                axial_length = ask_length("\nEnter axial length of horn in ");
                if (axial_length > 0)
                    break;
                con.out << " ERROR - axial length must be greater than zero \n";
            }
            con.out << "\n\nThe Flare half-angle is measured from the axis to one side.";
            // The wall rises by half the difference of the diameters over the axial length, which
            // must be above 0 for this division.
            flare_angle = std::atan((con_aperture_dia - circ_wg_diam) * 0.5 / axial_length);
            con.digits(3);
            con.out << "\n     Flare half-angle = " << flare_angle * crad << " degrees\n";
            return true;
        }
        if (choice == 'F') {
            for (;;) {
                double degrees = con.ask_double(" \n The Flare half-angle is measured from the axis to one side."
                                                " \n Enter Flare half-angle in degrees: ");
                if (!(degrees > 0 && degrees < 90)) {
                    con.out << " ERROR - flare half-angle must be between 0 and 90 degrees \n";
                    continue;
                }
                flare_angle = degrees / crad;
                axial_length = cone_axial_length(circ_wg_diam, con_aperture_dia, flare_angle);
                // A tiny angle can pass the range test and still overflow the length; only the
                // angle is then asked again.
                if (std::isfinite(axial_length))
                    break;
                con.out << " ERROR - flare half-angle too small for these diameters \n";
            }
            con.digits(3);
            con.out << "\n\n     Axial length = " << shown_length(axial_length) << " \n\n";
            return true;
        }
    }
}

void Conical_horn::simple_gain()
{
    Console& con = console();
    efficiency = conical_efficiency;
    con_gain = conical_simple_gain(con_aperture_dia, wavelength);
    con.digits(3);
    con.out << "Simple (uncorrected aperture) gain for conical horn = " << con_gain << " dBi at ";
    con.digits(5);
    con.out << freq << " MHz\n"
            << "\n";
    con.flush();
}

void Conical_horn::gain()
{
    Console& con = console();
    // Replaces the uncorrected value in con_gain, so a template made afterwards carries the
    // corrected gain.
    con_gain = conical_corrected_gain(con_aperture_dia, flare_angle, wavelength);
    con.digits(3);
    con.out << "Gain for conical horn after phase error correction = " << con_gain << " dBi at ";
    con.digits(5);
    con.out << freq << " MHz"
            << "\n";
    con.flush();
    con.out << "\n Phase center is unknown!\n\n";
}

void conhorn(const CompanionOptions& options)
{
    Console& con = console();
    con.out << "\n\nCONICAL HORN ANTENNA CALCULATIONS AND CONSTRUCTION TEMPLATE "
            << "GENERATION\n\n";
    Conical_horn horn;
    // The frequency comes first because dimensions() tests the guide's modes against the
    // wavelength.
    horn.get_freq();
    if (!horn.dimensions())
        return;
    // Only absurd sizes against the wavelength overflow the gains.
    if (!std::isfinite(conical_simple_gain(horn.con_aperture_dia, horn.wavelength))
        || !std::isfinite(std::log10(horn.con_aperture_dia * pi / horn.wavelength))) {
        // The logarithm is tested directly rather than through conical_corrected_gain, which could
        // make Lc print its own error line.
        con.out << "\n *** ERROR - aperture out of range: no gain can be calculated \n";
        return;
    }
    horn.simple_gain();
    horn.gain();
    if (con.ask_yes("\nDo you want to make a PostScript template [Yes or No]?  "))
        horn.PS_template(options);
}

Conical_horn built_cone(const BuiltFeed& feed)
{
    Conical_horn h;
    h.freq = feed.freq;
    // With freq in MHz and c in m/s, the factor 1000 gives the wavelength in mm: 10000 MHz is
    // about 29.98 mm.
    h.wavelength = c / (feed.freq * 1000.0);
    h.circ_wg_diam = feed.guide_dia;
    h.con_aperture_dia = feed.mouth_dia;
    h.axial_length = feed.axial_length;
    h.flare_angle = std::atan((h.con_aperture_dia - h.circ_wg_diam) * 0.5 / h.axial_length);
    if (feed.kind == FeedKind::dual_mode) {
        // The dual-mode flare follows from the mouth and wavelength, so it replaces the angle
        // found above. The axial length must be recomputed after it, and the feed's own length is
        // dropped.
        h.flare_angle = dual_mode_flare_angle(h.con_aperture_dia, h.wavelength);
        h.axial_length = cone_axial_length(h.circ_wg_diam, h.con_aperture_dia, h.flare_angle);
        h.con_gain = conical_simple_gain(h.con_aperture_dia, h.wavelength);
        dual_mode_phasing_section(h.con_aperture_dia, h.wavelength, h.phasing_section_length);
    } else {
        h.con_gain = conical_corrected_gain(h.con_aperture_dia, h.flare_angle, h.wavelength);
    }
    h.titled_dual_mode = feed.kind == FeedKind::dual_mode;
    return h;
}
