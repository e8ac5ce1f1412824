// Menu key W: the W2IMU dual-mode feedhorn. A short cone from the input
// guide excites TM11 beside TE11; in the straight output section of the
// aperture diameter the two modes slip 3/4 cycle to arrive in phase.
#include "conical/conical_horn.h"

#include "antenna/circular_guide.h"
#include "conical/dual_mode.h"

#include "console/console.h"
#include "console/units.h"

#include <cmath>
#include <ostream>
#include <string>

namespace {

// The aperture that suits a dish of the given f/D, in wavelengths; asked
// for again when the f/D is too large to give a size.
void suggest_aperture(Conical_horn& horn)
{
    Console& con = console();
    for (;;) {
        horn.con_aperture_dia = con.ask_double(" \n Enter f/D ratio: ");
        horn.con_aperture_dia = 2.35 * horn.con_aperture_dia;
        if (std::isfinite(user_length(horn.con_aperture_dia * horn.wavelength)))
            break;
        con.out << " ERROR - f/D out of range \n";
    }
    con.digits(3);
    con.out << "\n    Estimated aperture diameter = " << horn.con_aperture_dia << " wavelengths = "
            << shown_length(horn.con_aperture_dia * horn.wavelength) << " \n\n";
}

}  // namespace

DualModePair check_dual_mode_pair(double circ_wg_diam, double con_aperture_dia, double wavelength)
{
    if (mode_state(TE11_cutoff_diameters, circ_wg_diam, wavelength) == ModeState::cut_off)
        return DualModePair::input_below_cutoff;
    if (mode_state(TM11_cutoff_diameters, con_aperture_dia, wavelength) == ModeState::cut_off)
        return DualModePair::aperture_too_small;
    if (mode_state(TE12_cutoff_diameters, con_aperture_dia, wavelength) == ModeState::carried)
        return DualModePair::multimode;
    return DualModePair::accepted;
}

bool Conical_horn::W2IMU_feedhorn()
{
    Console& con = console();
    if (con.ask_yes("\nWould you like a suggestion for the aperture diameter [Yes or No]?  "))
        suggest_aperture(*this);

    con.out << "\n"
            << "ENTER DESIRED PHYSICAL DIMENSIONS OF W2IMU Dual-Mode FEEDHORN: \n";
    bad = 1;
    while (bad >= 1) {
        circ_wg_diam = ask_length("\nEnter input circular waveguide diameter of horn in ");
        con_aperture_dia = ask_length("\nEnter aperture diameter of dual-mode horn in ");
        switch (check_dual_mode_pair(circ_wg_diam, con_aperture_dia, wavelength)) {
        case DualModePair::input_below_cutoff:
            con.out << " ERROR - frequency below input waveguide cutoff \n";
            ++bad;
            break;
        case DualModePair::aperture_too_small:
            con.err << " ERROR - aperture too small for TM11 mode \n";
            ++bad;
            break;
        case DualModePair::multimode:
            con.out << " WARNING - output section can propagate additional modes \n";
            break;
        case DualModePair::accepted:
            bad = 0;
            break;
        }
        // After the third error the feed is still calculated from the
        // last diameters, when they allow it.
        if (bad > 3)
            break;
    }

    phasing_section_length = 0;
    if (!dual_mode_phasing_section(con_aperture_dia, wavelength, phasing_section_length)) {
        con.out << "\n *** ERROR - the aperture is too small to carry TM11: no guide wavelength,"
                << " no feedhorn is calculated \n";
        return false;
    }
    if (!std::isfinite(phasing_section_length)) {
        con.out << "\n *** ERROR - aperture out of range: TE11 and TM11 do not slip in phase,"
                << " no feedhorn is calculated \n";
        return false;
    }

    flare_angle = dual_mode_flare_angle(con_aperture_dia, wavelength);
    con.digits(3);
    con.out << "\n     Flare half-angle = " << flare_angle * crad << " degrees\n";
    con.out << "\n\n    Output phasing section length = " << shown_length(phasing_section_length)
            << " \n\n";

    // Not shown on the screen, but carried into the template's comments and
    // label: the length of the cone between the two diameters, and the
    // gain of the output aperture at the usual 0.52 efficiency (its phase
    // front is flat after the straight section).
    axial_length = cone_axial_length(circ_wg_diam, con_aperture_dia, flare_angle);
    con_gain = conical_simple_gain(con_aperture_dia, wavelength);
    return true;
}

void imu_horn(const CompanionOptions& options)
{
    Console& con = console();
    con.out << "\n\nW2IMU Dual-mode FEEDHORN CALCULATIONS AND CONSTRUCTION TEMPLATE "
            << "GENERATION\n\n";
    Conical_horn horn;
    horn.get_freq();
    if (!horn.W2IMU_feedhorn())
        return;
    if (con.ask_yes("\nDo you want to make a PostScript template "
                    "for the flare section[Yes or No]?  "))
        horn.PS_template(options);
}
