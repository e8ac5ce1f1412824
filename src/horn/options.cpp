// Menu keys H, E and F: the pyramidal horn from a gain, from given
// dimensions and as a dish feed from the G3RPE approximation. Each option
// owns its Horn record and runs the steps in a fixed order.
#include "antenna/antenna.h"
#include "horn/horn.h"
#include "console/console.h"
#include "console/units.h"

#include <ostream>

namespace {

// H-plane mouth of the feed for a dish of this f/D, mm: the first of the
// two straight lines of the approximation.
double G3RPE_H_aperture(double wavelength, double target_f_over_D)
{
    return wavelength * (target_f_over_D * 2.864 - 0.575);
}

// Gain, flare, phase centres and the four result lines.
void evaluate(Horn& a)
{
    a.simple_gain();
    a.horn_angles();
    a.horn_calcgain();
    a.horn_phasecenters();
    a.write_data(console().out);
}

// Lists the horn, and again after each change of its dimensions.
void change_loop(Horn& a)
{
    char mode = 'Y';
    while (mode == 'Y') {
        evaluate(a);
        mode = console().ask_answer("\nDo you want to change horn dimensions [Yes or No]?  ");
        if (mode == 'Y')
            a.horn_dimensions();
    }
}

void offer_template(Horn& a, const CompanionOptions& options)
{
    if (console().ask_yes("\nDo you want to make a PostScript template [Yes or No]?  ")) {
        a.coords();
        a.PS_template(options);
    }
}

// An f/D up to about 0.2 gives no mouth at all; a huge one a horn that
// no template can draw (the flare length grows as the mouth squared).
double ask_f_over_D(const Antenna& a)
{
    Console& con = console();
    for (;;) {
        double f_over_D = con.ask_double("\nEnter f/D to be illuminated: ");
        double H_aperture = G3RPE_H_aperture(a.wavelength, f_over_D);
        double apex_length = H_aperture * H_aperture / a.wavelength;
        if (!(H_aperture > 0))
            con.out << " ERROR - f/D too small for a feedhorn \n";
        else if (!(apex_length <= horn_max_dimension))
            con.out << " ERROR - f/D out of range \n";
        else
            return f_over_D;
    }
}

}  // namespace

void Antenna::G3RPE_approximation(double target_f_over_D)
{
    H_aperture = G3RPE_H_aperture(wavelength, target_f_over_D);
    E_aperture = wavelength * (target_f_over_D * 1.727 - 0.129);
    // From the apex of the H-plane flare to the mouth.
    double apex_length = H_aperture * H_aperture / wavelength;
    // The part of the flare between the waveguide and the mouth, by
    // similar triangles.
    axial_length = (H_aperture - H_wg) / H_aperture * apex_length;
    console().out << "\n\nEstimated feedhorn dimensions:"
                  << "\n\n   H aperture = " << shown_length(H_aperture)
                  << "\n   E aperture = " << shown_length(E_aperture)
                  << "\n   Axial length = " << shown_length(axial_length) << "\n"
                  << "\n\n *** YOU must adjust the length of the horn to "
                  << "match phase centers ***\n";
}

void newhorn(const CompanionOptions& options)
{
    console().out << "\n\nDESIGN A HORN ANTENNA AND GENERATE A CONSTRUCTION TEMPLATE\n\n";
    Horn a;
    a.get_freq();
    a.get_wg();
    if (a.bad >= 3)
        return;
    a.lookup();
    change_loop(a);
    offer_template(a, options);
}

void oldhorn(const CompanionOptions& options)
{
    console().out << "\n\nHORN ANTENNA CALCULATIONS AND CONSTRUCTION TEMPLATE "
                  << "GENERATION\n\n";
    Horn a;
    a.get_freq();
    a.get_wg();
    if (a.bad >= 3)
        return;
    a.horn_dimensions();
    a.check_aperture();
    if (a.bad >= 3)
        return;
    evaluate(a);
    offer_template(a, options);
}

void feedhorn(const CompanionOptions& options)
{
    console().out << "\n\nDESIGN A RECTANGULAR FEEDHORN FROM G3RPE CURVES \n"
                  << " AND GENERATE A CONSTRUCTION TEMPLATE\n\n";
    Horn fh;
    fh.get_freq();
    fh.get_wg();
    if (fh.bad >= 3)
        return;
    double target_f_over_D = ask_f_over_D(fh);
    fh.G3RPE_approximation(target_f_over_D);
    fh.check_aperture();
    if (fh.bad >= 3)
        return;
    change_loop(fh);
    offer_template(fh, options);
}
